/*
 * Shows the return window: a header with the return number and the sale number entry, a goods
 * filter, buttons, a hidden quantity panel and a summed grid over Q_Posth. Every action goes to
 * SaleReturn and is followed by a redraw of the grid from Q_Posth, whose rows the filter only
 * hides. Each showing starts a new return, and the sale picker and the refund window are made on
 * first use. Keys reach eventFilter, installed on the dialog and its children, before the controls
 * see them. Closing with lines left asks whether to return them.
 */
#include "returns/ui/posxs_th.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "checkout/ui/receiptPrinting.h"
#include "common/numberFormats.h"
#include "common/textGuards.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/gridExport.h"
#include "common/ui/gridFooterBar.h"
#include "common/ui/inputValidator.h"
#include "common/ui/numberFormatting.h"
#include "common/ui/quantityPanel.h"
#include "common/ui/queryModel.h"
#include "common/ui/summedGrid.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/messages.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"
#include "returns/ui/posxs_thimport.h"
#include "returns/ui/posxs_thje.h"

namespace pos {

namespace {

// th_zhje is the sale line's quantity as copied into the return, shown beside th_sl, the quantity
// coming back.
const std::vector<QueryModel::Column> kLineColumns = {
    {"商品编号", "g_sn"},
    {"商品名称", "g_name"},
    {"规格型号", "gg_name"},
    {"单位", "dw_name"},
    {"单价", "th_dj", ColumnKind::Money},
    {"折扣", "th_dzl", ColumnKind::Number},
    {"销售数量", "th_zhje", ColumnKind::Quantity},
    {"退货数量", "th_sl", ColumnKind::Quantity},
    {"总金额", "th_zje", ColumnKind::Money},
    {"生产批号", "t_ph"},
    {"有效期至", "t_yxq", ColumnKind::Date},
};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TF_Posxs_Th::TF_Posxs_Th(PosContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), return_(ctx) {
    setWindowTitle(QStringLiteral("退货"));
    setModal(true);
    resize(900, 580);

    thdh = new QLabel(this);
    thdh->setStyleSheet("color: #c0392b; font-weight: bold;");
    tdh = new QLineEdit(this);
    tdh->setValidator(new RefusedCharacters(tdh, true));
    hybh = new QLabel(this);
    xsrq = new QLabel(this);
    for (QLabel* l : {hybh, xsrq}) l->setMinimumWidth(120);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("退货单号："), this));
    top->addWidget(thdh);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("销售单号(F6)："), this));
    top->addWidget(tdh, 1);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), this));
    top->addWidget(hybh);
    top->addWidget(new QLabel(QStringLiteral("销售日期："), this));
    top->addWidget(xsrq);

    tcx = new QLineEdit(this);
    btnFind = dialogButton("查找(F8)", this);
    btnDelete = dialogButton("删除(F3)", this);
    btnQuantity = dialogButton("数量(F4)", this);
    btnConfirm = dialogButton("确定(F5)", this);
    btnExit = dialogButton("退出(Esc)", this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("商品编号/名称/简码(F2)："), this));
    bar->addWidget(tcx, 1);
    for (QWidget* b : {btnFind, btnDelete, btnQuantity, btnConfirm, btnExit}) bar->addWidget(b);

    // The panel stays hidden until editQuantity opens it; its OK calls saveQuantity, which reads
    // xsl.
    RzPanel_Sl = new QuantityPanel({"确定(F7)", "退出(Esc)", "新  数  量：", Qt::Key_F7}, this);
    RzPanel_Sl->save = [this] { saveQuantity(); };
    xsl = RzPanel_Sl->quantity;

    // The footer sums th_zhje, th_sl and th_zje.
    lines_ = new SummedGrid(*this, ctx_.db.Q_Posth, kLineColumns, {{"th_zhje", "th_sl", "th_zje"}});
    cxGrid = lines_->view;
    linesModel = lines_->model;
    footer = lines_->footer;

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(bar);
    page->addWidget(RzPanel_Sl);
    page->addWidget(cxGrid, 1);
    page->addWidget(footer);

    connect(tcx, &QLineEdit::textChanged, this, [this] { filterLines(); });
    connect(btnFind, &QPushButton::clicked, this, &TF_Posxs_Th::showPicker);
    connect(btnDelete, &QPushButton::clicked, this, &TF_Posxs_Th::deleteLine);
    connect(btnQuantity, &QPushButton::clicked, this, &TF_Posxs_Th::editQuantity);
    connect(btnConfirm, &QPushButton::clicked, this, &TF_Posxs_Th::confirm);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Only the widgets that exist at this point get the filter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TF_Posxs_Thje* TF_Posxs_Th::refundWindow() {
    // The refund window is made on first use and kept, parented to this dialog.
    if (!refund_) refund_ = new TF_Posxs_Thje(ctx_, this);
    return refund_;
}

TF_Posxs_ThImport* TF_Posxs_Th::picker() {
    if (!picker_) {
        picker_ = new TF_Posxs_ThImport(ctx_, this);
        // A picked sale goes through the same load as a typed number.
        picker_->picked = [this](const std::string& number) {
            tdh->setText(text(number));
            loadSale();
        };
        picker_->setExporter(
            [this](QTableView& list) { exportGrid(ctx_, list, "销售单", picker_); });
    }
    return picker_;
}

void TF_Posxs_Th::showEvent(QShowEvent* e) {
    // Each showing starts a new return and clears the labels and entries.
    return_.activate();
    showReturn();
    const SystemParameters& p = ctx_.params;
    for (const char* price : {"th_dj", "th_zje"})
        setPriceColumnFormat(*cxGrid, linesModel->columnOf(price), p);
    setAmountFooterFormat(*footer, linesModel->columnOf("th_zje"), p);
    for (const char* qty : {"th_zhje", "th_sl"}) {
        setQtyColumnFormat(*cxGrid, linesModel->columnOf(qty), p);
        setQtyFooterFormat(*footer, linesModel->columnOf(qty), p);
    }
    xsl->setDecimals(0);  // whole numbers come back
    centerOnScreen(*this);
    QDialog::showEvent(e);
    tdh->setFocus();
}

void TF_Posxs_Th::showReturn() {
    thdh->setText(text(return_.number()));
    tdh->clear();
    tcx->clear();
    hybh->setText(text(return_.sale().memberNumber));
    xsrq->setText(text(return_.sale().date));
    RzPanel_Sl->hide();
    showLines();
}

void TF_Posxs_Th::showLines() {
    lines_->show();
    cxGrid->resizeColumnsToContents();
    filterLines();
}

void TF_Posxs_Th::filterLines() {
    const std::string typed = tcx->text().toStdString();
    // Rows are hidden, not removed, so a grid row stays the same row of Q_Posth, as lineId needs.
    for (int row = 0; row < linesModel->rowCount(); ++row)
        cxGrid->setRowHidden(row, !lineMatchesFilter(ctx_.db.Q_Posth, row, typed));
}

long long TF_Posxs_Th::lineId() const {
    const Query& lines = ctx_.db.Q_Posth;
    const QModelIndex current = cxGrid->currentIndex();
    // With no current index the first row is taken; a row beyond the query's records, as in an
    // empty list, gives -1.
    const int row = current.isValid() ? current.row() : 0;
    if (row >= lines.recordCount()) return -1;
    return lines.valueAt(row, lines.columnIndex("id")).asInteger();
}

void TF_Posxs_Th::loadSale() {
    const Check refused = return_.setPosxsd(tdh->text().toStdString());
    // On a refusal the entry is cleared for another number. The labels and grid below show
    // whatever the return holds either way.
    if (!allowed(ctx_.messages, refused)) {
        tdh->clear();
        tdh->setFocus();
    }
    hybh->setText(text(return_.sale().memberNumber));
    xsrq->setText(text(return_.sale().date));
    showLines();
    // The grid gets focus only after a load that went through and left lines.
    if (!refused && linesModel->rowCount() > 0) {
        cxGrid->setFocus();
        cxGrid->selectRow(0);
    }
}

void TF_Posxs_Th::showPicker() { picker()->exec(); }

void TF_Posxs_Th::deleteLine() {
    if (!return_.hasLines()) return;
    // delCurrRec has already reopened Q_Posth, so only the grid needs showing again.
    if (return_.delCurrRec(lineId())) showLines();
}

void TF_Posxs_Th::editQuantity() {
    if (!return_.hasLines()) return;
    const Query& lines = ctx_.db.Q_Posth;
    const long long id = lineId();
    const QModelIndex current = cxGrid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // The panel opens with the goods name, what the line may still take back, and the line's
    // current quantity as the starting value.
    RzPanel_Sl->open(text(lines.valueAt(row, lines.columnIndex("g_name")).asText()),
                     text(formatNumber(return_.returnableQuantity(id))),
                     lines.valueAt(row, lines.columnIndex("th_sl")).asFloat());
}

void TF_Posxs_Th::saveQuantity() {
    const int row = cxGrid->currentIndex().isValid() ? cxGrid->currentIndex().row() : 0;
    // A refused quantity leaves the panel open with the value selected for retyping.
    if (!allowed(ctx_.messages, return_.setQuantity(lineId(), xsl->value()))) {
        xsl->setFocus();
        xsl->selectAll();
        return;
    }
    RzPanel_Sl->hide();
    showLines();
    // The same row index is selected again after the reload.
    cxGrid->selectRow(row);
}

bool TF_Posxs_Th::confirm() {
    // Without lines there is nothing to confirm, and returning false keeps the window open when
    // called from done.
    if (!return_.hasLines()) return false;
    const Money total = return_.refundTotal();
    // The total is checked before the refund window opens, so a total at or below zero never
    // reaches it.
    if (!allowed(ctx_.messages, checkRefundTotal(total))) return false;
    const std::optional<RefundResult> refund = refundWindow()->refund(total, return_.hasMember());
    // An empty result ends the confirm without writing anything.
    if (!refund) return false;
    std::string number;
    try {
        // Only a Refusal is handled here; any other exception leaves this method.
        number = return_.confirm(*refund);
    } catch (const Refusal& refused) {
        // Nothing was written: the lines stay for another try.
        ctx_.messages.inform(refused.message());
        showLines();
        return false;
    }
    // The return is in the books: a printer's trouble costs it nothing.
    if (refund->print) printReceiptOf(ctx_, this, number, 1, ReceiptOccasion::Return);
    // This shows the new return that confirm started.
    showReturn();
    tdh->setFocus();
    return true;
}

// Every close comes here, including the exit button's reject. With lines left, the cashier chooses
// to return them, drop them, or stay in the window.
void TF_Posxs_Th::done(int result) {
    if (return_.hasLines()) {
        switch (ctx_.messages.askYesNoCancel(kLinesLeftQuestion)) {
            case Answer::Yes:
                // A return that did not go through keeps the window, so the
                // cashier sees why or tries again.
                if (!confirm()) return;
                break;
            case Answer::No:
                return_.discard();
                break;
            default:
                return;
        }
    }
    // The session's member balance is cleared, and Q_Posth is closed with the model reloaded, so
    // the grid is empty the next time.
    ctx_.session.memberBalance.clear();
    ctx_.db.Q_Posth.close();
    linesModel->reload();
    QDialog::done(result);
}

bool TF_Posxs_Th::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes on unchanged.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The quantity panel gets each key first, ahead of the window's own keys.
    if (RzPanel_Sl->takeKey(event)) return true;
    switch (key) {
        case Qt::Key_F2:
            tcx->setFocus();
            return true;
        case Qt::Key_F3:
            deleteLine();
            return true;
        case Qt::Key_F4:
            editQuantity();
            return true;
        case Qt::Key_F6:
            tdh->setFocus();
            tdh->selectAll();
            return true;
        case Qt::Key_F8:
            showPicker();
            return true;
        default:
            break;
    }
    // A scanned receipt is the number followed by Enter.
    if (enter && watched == tdh) {
        loadSale();
        return true;
    }
    // Remaining keys go to handleDialogKey, with confirm as its action.
    if (handleDialogKey(*this, event, [this] { confirm(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
