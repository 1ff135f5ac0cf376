/*
 * Builds the sale picker: a search bar over a date range, the matching sales in the upper grid
 * with sums under the money columns, and the lines of the selected sale in a panel below. Each
 * show started by the program resets the range to this month up to today, clears the key,
 * reapplies the number formats and searches. searchSales fills Q_Poslsz, and DocumentGrids opens
 * the lines of the current sale through openPickedSaleLines. Confirming reads the picked number,
 * accepts, then passes the number to picked; done() closes the picker's queries and clears the
 * grids however the dialog ends.
 */
#include "returns/ui/posxs_thimport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "common/dateRanges.h"
#include "common/ui/documentGrids.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/inputValidator.h"
#include "common/ui/numberFormatting.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "platform/clock.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"
#include "returns/salePicker.h"

namespace pos {

namespace {

// Each entry pairs a caption with a field of Q_Poslsz; the money fields are the ones kListSums
// names, which applyFormats finds here by name with columnOf.
const std::vector<QueryModel::Column> kListColumns = {{"单据编号", "gl_djh"},
                                                      {"销售日期", "pos_xsrq", ColumnKind::Date},
                                                      {"会员编号", "hy_bh"},
                                                      {"会员姓名", "hy_name"},
                                                      {"总金额", "pos_yfje", ColumnKind::Money},
                                                      {"现金", "pos_xj", ColumnKind::Money},
                                                      {"储值卡", "pos_czk", ColumnKind::Money},
                                                      {"银行卡", "pos_yhk", ColumnKind::Money},
                                                      {"医保卡", "pos_djq", ColumnKind::Money},
                                                      {"微信", "pos_wxje", ColumnKind::Money},
                                                      {"支付宝", "pos_zfbje", ColumnKind::Money},
                                                      {"营业员", "u_name"},
                                                      {"仓库", "ck_name"},
                                                      {"操作员", "a_name"},
                                                      {"备注", "pos_note"}};

// The lines of the selected sale as Q_Poslsz2 returns them; applyFormats formats pos_dj, pos_zje
// and pos_sl, and finds them by name.
const std::vector<QueryModel::Column> kLineColumns = {
    {"商品编号", "g_sn"}, {"商品名称", "g_name"}, {"规格", "gg_name"},       {"单位", "dw_name"},
    {"单价", "pos_dj"},   {"折扣", "pos_dzl"},    {"数量", "pos_sl"},        {"总金额", "pos_zje"},
    {"生产批号", "t_ph"}, {"有效期至", "t_yxq"},  {"注册证号", "color_name"}};

// The money columns of the list, each with its sum.
const std::vector<const char*> kListSums = {"pos_yfje", "pos_xj",   "pos_czk",  "pos_yhk",
                                            "pos_djq",  "pos_wxje", "pos_zfbje"};

}  // namespace

// Windows up to 650 px high give the lines a fixed 245 px; taller ones give half of what is left
// after 260 px, e.g. 900 gives (900 - 260) / 2 = 320.
int linesPanelHeight(int windowHeight) {
    return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2;
}

// dates is made in the initializer list, before the body, and is given search as the action for
// its range choices.
TF_Posxs_ThImport::TF_Posxs_ThImport(PosContext& ctx, QWidget* parent)
    : QDialog(parent),
      dates(makeDateRangeBoxes(*this, ctx.clock, [this] { search(); })),
      ctx_(ctx) {
    setWindowTitle(QStringLiteral("查找销售单"));
    setModal(true);
    // At 640 px high the resize event gives the lines panel 245 px and its grid 245 - 36 = 209 px.
    resize(960, 640);

    tKey = new QLineEdit(this);
    tKey->setValidator(new RefusedCharacters(tKey));
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnOk = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    // Hidden until setExporter is given a callable.
    btnExport->hide();
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // No button becomes the default when it takes focus, so Enter does not press whichever button
    // was last focused; keys go through eventFilter instead.
    for (QPushButton* b : {btnSearch, btnOk, btnExport, btnExit}) b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请输入单据号/会员编号或姓名查询："), this));
    bar->addWidget(tKey, 1);
    bar->addWidget(new QLabel(QStringLiteral("销售日期："), this));
    dates.addTo(*bar);
    bar->addSpacing(8);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSearch, btnOk, btnExport, btnExit})
        bar->addWidget(w);

    // openLines is what DocumentGrids calls for the lines of the selected sale; it runs
    // openPickedSaleLines with this window's context.
    grids = new DocumentGrids(*this, {.list = &ctx_.db.Q_Poslsz,
                                      .listColumns = kListColumns,
                                      .listSums = kListSums,
                                      .lines = &ctx_.db.Q_Poslsz2,
                                      .lineColumns = kLineColumns,
                                      .openLines = [this] { return openPickedSaleLines(ctx_); }});

    // The lines sit in a panel whose height follows the window (resizeEvent).
    linesPanel = new QWidget(this);
    auto* lines = new QVBoxLayout(linesPanel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(grids->caption);
    lines->addWidget(grids->linesGrid);
    lines->addWidget(grids->linesFooter);
    lines->addStretch();

    // The list grid has stretch 1, so it gets whatever height the bar, the list footer and the
    // fixed-height lines panel leave.
    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addWidget(grids->listGrid, 1);
    page->addWidget(grids->listFooter);
    page->addWidget(linesPanel);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_ThImport::search);
    connect(btnOk, &QPushButton::clicked, this, &TF_Posxs_ThImport::confirm);
    connect(btnExport, &QPushButton::clicked, this, &TF_Posxs_ThImport::exportList);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grids->listGrid, &QTableView::doubleClicked, this, &TF_Posxs_ThImport::confirm);

    // The dialog handles its keys before any of its controls does; the drop-down
    // menu keeps its own (Esc closes the menu, not the dialog).
    installEventFilter(this);
    // The search runs once, so only widgets that exist at this point get the filter; children made
    // later get none.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

// An empty function hides the button again; exportList also checks exporter_ before calling it.
void TF_Posxs_ThImport::setExporter(ListExport exporter) {
    exporter_ = std::move(exporter);
    btnExport->setVisible(static_cast<bool>(exporter_));
}

// A show from the window system, such as restoring from the task bar, skips the reset, so the
// range, the key and the list stay as they were. The dates and the key are set before search() so
// the search uses them, and the formats are applied first so the new rows show formatted.
void TF_Posxs_ThImport::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        setDateEdits(*dates.from, *dates.to,
                     {datesOf(DateRange::ThisMonth, ctx_.clock).from, ctx_.clock.now().date()});
        tKey->clear();
        applyFormats();
        search();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
    // Focus goes back to the key box on every show, spontaneous or not.
    tKey->setFocus();
}

// Sizes follow the new height, e.g. 900 px gives a 320 px panel and a 320 - 36 = 284 px grid.
void TF_Posxs_ThImport::resizeEvent(QResizeEvent* e) {
    const int panel = linesPanelHeight(e->size().height());
    linesPanel->setFixedHeight(panel);
    grids->linesGrid->setFixedHeight(panel - kLinesGridInset);
    QDialog::resizeEvent(e);
}

// Runs on each show started by the program and reads ctx_.params every time, so changed parameters
// reach the grids the next time the picker opens.
void TF_Posxs_ThImport::applyFormats() {
    const SystemParameters& p = ctx_.params;
    QueryModel& list = *grids->listModel;
    for (const char* money : kListSums) {
        setPriceColumnFormat(*grids->listGrid, list.columnOf(money), p);
        setAmountFooterFormat(*grids->listFooter, list.columnOf(money), p);
    }
    QueryModel& lines = *grids->linesModel;
    setPriceColumnFormat(*grids->linesGrid, lines.columnOf("pos_dj"), p);
    setPriceColumnFormat(*grids->linesGrid, lines.columnOf("pos_zje"), p);
    setAmountFooterFormat(*grids->linesFooter, lines.columnOf("pos_zje"), p);
    setQtyColumnFormat(*grids->linesGrid, lines.columnOf("pos_sl"), p);
    setQtyFooterFormat(*grids->linesFooter, lines.columnOf("pos_sl"), p);
    // Amounts are for those who may see them.
    const bool amounts = p.canSeeAmounts;
    // setColumnHidden takes !amounts in both directions, so a later opening with the right shows
    // the columns again.
    grids->listGrid->setColumnHidden(list.columnOf("pos_yfje"), !amounts);
    grids->linesGrid->setColumnHidden(lines.columnOf("pos_dj"), !amounts);
    grids->linesGrid->setColumnHidden(lines.columnOf("pos_zje"), !amounts);
}

void TF_Posxs_ThImport::search() {
    // The key goes untrimmed here, and the two dates go as text.
    searchSales(ctx_, tKey->text().toStdString(), dateText(*dates.from), dateText(*dates.to));
    grids->showList();
}

// An empty number means nothing is selected, and the dialog stays open. The number is copied
// before accept(), because accept() goes through done(), which closes the picker's queries and
// clears the grids before picked receives it.
void TF_Posxs_ThImport::confirm() {
    const std::string number = pickedSaleNumber(ctx_);
    if (number.empty()) return;
    accept();
    if (picked) picked(number);
}

void TF_Posxs_ThImport::exportList() {
    // Nothing happens without an exporter or when the list has no records.
    if (exporter_ && ctx_.db.Q_Poslsz.recordCount() > 0) exporter_(*grids->listGrid);
}

// OK, Esc, the exit button and closing the window all end here, so the queries are closed and the
// grids cleared before the base class hides the dialog.
void TF_Posxs_ThImport::done(int result) {
    closeSalePicker(ctx_);
    grids->clear();
    QDialog::done(result);
}

// F2 searches from any control, because every child sends its events here first; the event is
// consumed, so the control never sees it. Other events go to handleDialogKey with confirm as its
// action, and those it does not take go on as usual.
bool TF_Posxs_ThImport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        search();
        return true;
    }
    if (handleDialogKey(*this, event, [this] { confirm(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
