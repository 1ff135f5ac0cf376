/*
 * Lists the goods the logged-in operator sold over a date range, with the quantity and amount
 * columns summed in the footer. Each non-spontaneous show resets the title, sets both dates to
 * today, applies the number formats and searches. search reruns Q_PosxsSyy through
 * searchCashierDetail and refreshes the SummedGrid. print builds the report first and searches
 * again. Every button also has a function key in the event filter.
 */
#include "shift/ui/posxs_syymx.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/documentPrinting.h"
#include "common/ui/gridExport.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/summedGrid.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"
#include "shift/cashierDetail.h"

namespace pos {

namespace {

// Only the sl and zje columns are given kinds and summed; the g_sn footer cell holds the goods
// count.
const std::vector<QueryModel::Column> kColumns = {{"商品编号", "g_sn"},
                                                  {"商品名称", "gname"},
                                                  {"商品数量", "sl", ColumnKind::Quantity},
                                                  {"商品金额", "zje", ColumnKind::Money}};

}  // namespace

// The date boxes are built from the ctx parameter because dates is declared before ctx_ and is
// initialised first.
TF_Posxs_Syymx::TF_Posxs_Syymx(PosContext& ctx, QWidget* parent)
    : QDialog(parent),
      dates(makeDateRangeBoxes(*this, ctx.clock, [this] { search(); })),
      ctx_(ctx) {
    setModal(true);
    resize(760, 560);

    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    btnPrint = new QPushButton(QStringLiteral("打印明细(F3)"), this);
    btnExport = new QPushButton(QStringLiteral("导出Excel(F4)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton* b : {btnSearch, btnPrint, btnExport, btnExit}) b->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("开始时间："), this));
    bar->addWidget(dates.from);
    bar->addWidget(new QLabel(QStringLiteral("截止时间："), this));
    bar->addWidget(dates.to);
    bar->addWidget(dates.button);
    bar->addSpacing(8);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSearch, btnPrint, btnExport, btnExit})
        bar->addWidget(w);
    bar->addStretch();

    // The grid reads Q_PosxsSyy and sums its sl and zje columns in the footer.
    grid = new SummedGrid(*this, ctx_.db.Q_PosxsSyy, kColumns, {.sums = {"sl", "zje"}});
    lblNote = new QLabel(QStringLiteral("说明：查询的商品总金额不包括抹零金额"), this);

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    // A stretch factor of 1 lets the grid take all the spare height.
    page->addWidget(grid->view, 1);
    page->addWidget(grid->footer);
    page->addWidget(lblNote);

    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Syymx::search);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Posxs_Syymx::print);
    connect(btnExport, &QPushButton::clicked, this, &TF_Posxs_Syymx::exportList);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog handles its keys before any of its controls does; the drop-down
    // menu keeps its own (Esc closes the menu, not the dialog).
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

void TF_Posxs_Syymx::showEvent(QShowEvent* e) {
    // Spontaneous shows, such as a restore by the window system, keep the range and rows as they
    // were.
    if (!e->spontaneous()) {
        setWindowTitle(QString::fromStdString(cashierDetailCaption(ctx_.session.operatorName)));
        const std::string today = ctx_.clock.now().date();
        setDateEdits(*dates.from, *dates.to, {today, today});
        // The formats are applied before the first search, so the rows and sums are shown with the
        // parameters' decimals from the start.
        applyFormats();
        search();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
}

void TF_Posxs_Syymx::applyFormats() {
    const SystemParameters& p = ctx_.params;
    // The column indexes are looked up by name from the model, so the formats follow the columns
    // wherever they sit.
    const int sl = grid->model->columnOf("sl");
    const int zje = grid->model->columnOf("zje");
    setQtyColumnFormat(*grid->view, sl, p);
    setQtyFooterFormat(*grid->footer, sl, p);
    setPriceColumnFormat(*grid->view, zje, p);
    setAmountFooterFormat(*grid->footer, zje, p);
}

void TF_Posxs_Syymx::search() {
    // The query is rerun for the two dates alone; the operator comes from the session inside
    // searchCashierDetail.
    searchCashierDetail(ctx_, dateText(*dates.from), dateText(*dates.to));
    grid->show();
    // The count of goods, not of records.
    grid->footer->setText(grid->model->columnOf("g_sn"),
                          QStringLiteral("品种：") + QString::number(grid->model->rowCount()));
}

void TF_Posxs_Syymx::print() {
    // The report is built before the grid is searched again, so the preview and the grid both
    // reflect the dates on screen.
    const CashierDetailDocument doc =
        cashierDetailReport(ctx_, dateText(*dates.from), dateText(*dates.to));
    search();  // the grid shows what was printed
    const PrintResult printed =
        previewDocument(ctx_, doc.layout, 1, doc.variables.at("title"), this);
    if (!printed) ctx_.messages.inform(printFailureMessage({"收银员明细", ""}, printed));
}

void TF_Posxs_Syymx::exportList() {
    // Export only runs when the grid has at least one row.
    if (grid->model->rowCount() > 0) exportGrid(ctx_, *grid->view, "收银员明细", this);
}

void TF_Posxs_Syymx::done(int result) {
    // Closing the query and reloading empties the grid when the dialog ends. The next show
    // searches again.
    ctx_.db.Q_PosxsSyy.close();
    grid->model->reload();
    QDialog::done(result);
}

bool TF_Posxs_Syymx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_F2:
                search();
                return true;
            case Qt::Key_F3:
                print();
                return true;
            case Qt::Key_F4:
                exportList();
                return true;
            default:
                break;
        }
    }
    // No confirm action is given here, so handleDialogKey only supplies the common dialog keys.
    if (handleDialogKey(*this, event, [] {})) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
