/*
 * Reprint dialog. Every time it is shown, it sets both date boxes to today and searches. The list
 * grid shows Q_PosDyxp, and DocumentGrids fills the lines of the current row through
 * openReprintLines. The print button, a double click and handleDialogKey's action pass the current
 * record's number to printReceiptOf with 1 copy, and the slip button passes −1. An event filter on
 * the dialog and its children takes F2 for the search. done() closes both queries and clears the
 * grids.
 */
#include "checkout/ui/posxs_dyxp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "checkout/reprint.h"
#include "checkout/ui/receiptPrinting.h"
#include "common/ui/dateRangeMenu.h"
#include "common/ui/documentGrids.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/queryModel.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "platform/clock.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// The field names must match the columns that searchReprints selects; hy_bh and hy_name come from
// the member join.
const std::vector<QueryModel::Column> kListColumns = {
    {"销售单号", "gl_djh"},  {"销售时间", "pos_xsrq"}, {"会员编号", "hy_bh"},
    {"会员姓名", "hy_name"}, {"应付金额", "pos_yfje"}, {"操作员", "a_name"}};

// dhdj is the discounted price computed in openReprintLines' query; the other fields are columns
// of jxc_posxssp.
const std::vector<QueryModel::Column> kLineColumns = {
    {"商品编号", "g_sn"}, {"商品名称", "g_name"}, {"单价", "pos_dj"}, {"折扣", "pos_dzl"},
    {"折后单价", "dhdj"}, {"数量", "pos_sl"},     {"金额", "pos_zje"}};

}  // namespace

TF_Posxs_Dyxp::TF_Posxs_Dyxp(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("补打当天小票"));
    setModal(true);
    resize(900, 600);

    // The helper builds the date boxes, the drop-down button and its menu, and it runs search() as
    // its callback.
    const DateRangeBoxes dates = makeDateRangeBoxes(*this, ctx_.clock, [this] { search(); });
    date1 = dates.from;
    date2 = dates.to;
    btnDate = dates.button;
    dateMenu = dates.menu;
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnPrint = new QPushButton(QStringLiteral("打印F5"), this);
    btnSlip = new QPushButton(QStringLiteral("配镜单"), this);
    btnExit = new QPushButton(QStringLiteral("退出Esc"), this);
    // With autoDefault off, Enter in the dialog does not press whichever button had the focus
    // last.
    for (QPushButton* b : {btnSearch, btnPrint, btnSlip, btnExit}) b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    dates.addTo(*bar);
    bar->addSpacing(8);
    for (QPushButton* b : {btnSearch, btnPrint, btnSlip, btnExit}) bar->addWidget(b);
    bar->addStretch();

    // The lines grid fills itself through openReprintLines whenever the current list row changes.
    grids = new DocumentGrids(*this, {.list = &ctx_.db.Q_PosDyxp,
                                      .listColumns = kListColumns,
                                      .lines = &ctx_.db.Q_PosDyxp2,
                                      .lineColumns = kLineColumns,
                                      .openLines = [this] { return openReprintLines(ctx_); }});
    cxGrid1 = grids->listGrid;
    listModel = grids->listModel;
    listFooter = grids->listFooter;
    lblDetail = grids->caption;
    cxGrid2 = grids->linesGrid;
    linesModel = grids->linesModel;
    linesFooter = grids->linesFooter;

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    grids->addTo(*page);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Dyxp::search);
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(1); });
    connect(btnSlip, &QPushButton::clicked, this, [this] { print(-1); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a record prints its receipt, the same as the print button.
    connect(cxGrid1, &QTableView::doubleClicked, this, [this] { print(1); });

    // The dialog handles its keys before any of its controls does; the drop-down
    // menu keeps its own (Esc closes the menu, not the dialog).
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

void TF_Posxs_Dyxp::showEvent(QShowEvent* e) {
    // Each showing starts again on today's records, whatever range was searched before.
    const std::string today = ctx_.clock.now().date();
    setDateEdits(*date1, *date2, {today, today});
    search();
    // Formats are applied on every showing, after the search, so a change to the shop's decimals
    // takes effect.
    applyFormats();
    centerOnScreen(*this);
    QDialog::showEvent(e);
    // The focus is set after the base showEvent, so that it lands on the list once the dialog is
    // visible.
    cxGrid1->setFocus();
}

void TF_Posxs_Dyxp::applyFormats() {
    const SystemParameters& p = ctx_.params;
    setPriceColumnFormat(*cxGrid1, listModel->columnOf("pos_yfje"), p);
    setAmountFooterFormat(*listFooter, listModel->columnOf("pos_yfje"), p);
    grids->applyLineFormats(p);
}

void TF_Posxs_Dyxp::search() {
    // The date boxes only ever hold dates, so the search is never refused here.
    searchReprints(ctx_, dateText(*date1), dateText(*date2));
    grids->showList();
}

void TF_Posxs_Dyxp::print(int copies) {
    Query& list = ctx_.db.Q_PosDyxp;
    // Nothing is printed when there is no current row.
    if (!list.active() || list.isEmpty() || list.eof()) return;
    // printReceiptOf tells the cashier itself when nothing was printed.
    printReceiptOf(ctx_, this, list.fieldText("gl_djh"), copies, ReceiptOccasion::Reprint);
}

void TF_Posxs_Dyxp::done(int result) {
    // Closing both queries and clearing the grids means the next opening starts from the fresh
    // search that showEvent runs.
    ctx_.db.Q_PosDyxp.close();
    ctx_.db.Q_PosDyxp2.close();
    grids->clear();
    QDialog::done(result);
}

bool TF_Posxs_Dyxp::eventFilter(QObject* watched, QEvent* event) {
    // F2 is consumed here for every watched object, so no control ever receives it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        search();
        return true;
    }
    // Any other key goes to handleDialogKey, with printing one copy as its action.
    if (handleDialogKey(*this, event, [this] { print(1); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
