/*
 * Runs the dialog that lists held sales for a member text and a date range, shows the lines of the
 * selected one, and recalls, deletes or prints them. Each search goes through searchHeldSales into
 * ctx_.db.Q_PosJg, and DocumentGrids then redraws the list and fills Q_PosJg2 for the selected row
 * through openHeldSaleLines. A successful recall hands the sale to sale_ and accepts the dialog.
 * done() closes Q_PosJg and clears the grids whichever way the dialog closes.
 */
#include "sales/ui/posxs_jg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QValidator>

#include "common/ui/dateRangeMenu.h"
#include "common/ui/documentGrids.h"
#include "common/ui/documentPrinting.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/inputValidator.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/queryModel.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"
#include "sales/heldSales.h"

namespace pos {

namespace {

// Each pair is a caption and a Q_PosJg column. applyFormats looks up pos_yfje by name, so renaming
// that entry here breaks the lookup.
const std::vector<QueryModel::Column> kListColumns = {
    {"单据编号", "gl_djh"}, {"挂单日期", "pos_xsrq"}, {"会员卡号", "hybh"},
    {"会员姓名", "hyname"}, {"挂单金额", "pos_yfje"}, {"操作员", "a_name"}};

// Captions paired with the Q_PosJg2 columns of the lines grid.
const std::vector<QueryModel::Column> kLineColumns = {
    {"商品编号", "g_sn"}, {"商品名称", "g_name"}, {"单位", "dw_name"}, {"单价", "pos_dj"},
    {"折扣", "pos_dzl"},  {"折后价", "dhdj"},     {"数量", "pos_sl"},  {"金额", "pos_zje"},
    {"生产批号", "t_ph"}, {"有效期至", "t_yxq"}};

}  // namespace

TF_Posxs_Jg::TF_Posxs_Jg(PosContext& ctx, SaleScreen& sale, QWidget* parent)
    : QDialog(parent), ctx_(ctx), sale_(sale) {
    setWindowTitle(QStringLiteral("解挂"));
    setModal(true);
    resize(900, 600);

    hyxx = new QLineEdit(this);
    hyxx->setValidator(new RefusedCharacters(hyxx));
    // The range helper gets search() as its callback, so whatever it triggers runs the query again
    // with the new dates.
    const DateRangeBoxes dates = makeDateRangeBoxes(*this, ctx_.clock, [this] { search(); });
    date1 = dates.from;
    date2 = dates.to;
    btnDate = dates.button;
    dateMenu = dates.menu;
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnRecall = new QPushButton(QStringLiteral("解挂F5"), this);
    btnDelete = new QPushButton(QStringLiteral("删除F3"), this);
    btnPrint = new QToolButton(this);
    btnPrint->setText(QStringLiteral("打印"));
    printMenu = new QMenu(btnPrint);
    printMenu->addAction(QStringLiteral("汇总表(&Y)"), this, [this] { print(true); });
    printMenu->addAction(QStringLiteral("明细表(&Z)"), this, [this] { print(false); });
    btnPrint->setMenu(printMenu);
    btnPrint->setPopupMode(QToolButton::InstantPopup);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // None of these buttons is auto-default, so Enter is not taken by whichever one has focus.
    for (QPushButton* b : {btnSearch, btnRecall, btnDelete, btnExit}) b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("会员卡号/姓名："), this));
    bar->addWidget(hyxx, 1);
    bar->addWidget(new QLabel(QStringLiteral("挂单日期："), this));
    dates.addTo(*bar);
    bar->addSpacing(8);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSearch, btnRecall, btnDelete, btnPrint, btnExit})
        bar->addWidget(w);

    // Binds the list grid to Q_PosJg and the lines grid to Q_PosJg2. openLines is how the grids
    // fill the lines query for the current selection.
    grids = new DocumentGrids(*this, {.list = &ctx_.db.Q_PosJg,
                                      .listColumns = kListColumns,
                                      .lines = &ctx_.db.Q_PosJg2,
                                      .lineColumns = kLineColumns,
                                      .openLines = [this] { return openHeldSaleLines(ctx_); }});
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

    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Jg::search);
    connect(btnRecall, &QPushButton::clicked, this, &TF_Posxs_Jg::recall);
    connect(btnDelete, &QPushButton::clicked, this, &TF_Posxs_Jg::deleteSelected);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog handles its keys before any of its controls does; the drop-down
    // menus keep theirs (Esc closes a menu, not the dialog).
    installEventFilter(this);
    // findChildren sees only the widgets that exist at this point, so any control added after this
    // loop needs its own filter.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

// Runs on every show, including a restore that does not close the dialog first. Each time it sets
// the range back to today and searches again, and only then applies the formats and centres the
// window.
void TF_Posxs_Jg::showEvent(QShowEvent* e) {
    const std::string today = ctx_.clock.now().date();
    setDateEdits(*date1, *date2, {today, today});
    search();
    applyFormats();
    centerOnScreen(*this);
    QDialog::showEvent(e);
    hyxx->setFocus();
}

void TF_Posxs_Jg::applyFormats() {
    const SystemParameters& p = ctx_.params;
    // The amount column and its footer use the quantity format from the system parameters; the
    // line grids get their formats in applyLineFormats.
    setQtyColumnFormat(*cxGrid1, listModel->columnOf("pos_yfje"), p);
    setQtyFooterFormat(*listFooter, listModel->columnOf("pos_yfje"), p);
    grids->applyLineFormats(p);
}

void TF_Posxs_Jg::search() {
    searchHeldSales(ctx_, hyxx->text().toStdString(), dateText(*date1), dateText(*date2));
    grids->showList();
}

void TF_Posxs_Jg::recall() {
    // Accepting ends exec() with Accepted, which callers take as a recalled sale.
    if (recallHeldSale(ctx_, sale_)) {
        accept();
        return;
    }
    // Nothing recalled: an empty list, or the sale left the list meanwhile.
    grids->showList();
}

void TF_Posxs_Jg::deleteSelected() {
    // The list is only redrawn when a deletion is reported; otherwise it stays as it was.
    if (deleteHeldSale(ctx_)) grids->showList();
}

void TF_Posxs_Jg::print(bool summary) {
    const ReportLayout layout =
        heldSalesReport(ctx_, summary ? HeldSalesPrint::Summary : HeldSalesPrint::Detail,
                        dateText(*date1), dateText(*date2));
    const std::string what = summary ? "解挂单据汇总表" : "解挂单据明细表";
    const PrintResult printed = previewDocument(ctx_, layout, 1, what, this);
    if (!printed) ctx_.messages.inform(printFailureMessage({what, ""}, printed));
}

// Recall, Esc and the exit button all pass through here, so the list query is closed and the grids
// are emptied before the dialog returns.
void TF_Posxs_Jg::done(int result) {
    ctx_.db.Q_PosJg.close();
    grids->clear();
    QDialog::done(result);
}

// F2 and F3 are consumed for any watched widget, so a focused control never sees them. Other keys
// go on to handleDialogKey with recall as its action, and events it does not handle go to the base
// filter.
bool TF_Posxs_Jg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_F2:
                search();
                return true;
            case Qt::Key_F3:
                deleteSelected();
                return true;
            default:
                break;
        }
    }
    if (handleDialogKey(*this, event, [this] { recall(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
