/*
 * Runs the fee dialog for the opening stored value of a registration, and prints top-up slips.
 * collect stores the FeeDue, runs the dialog modally and returns the FeePayment set by save. Any
 * other close returns nullopt, because each show that is not spontaneous clears payment_ in open.
 * The four tender edits feed tenders(), whose total against the amount due gives the change shown
 * as the cashier types and the change booked. printTopUpSlip is a free function that the
 * registration uses as its print step.
 */
#include "members/ui/hygl_sf.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/printSettings.h"
#include "common/ui/currencyEdit.h"
#include "common/ui/documentPrinting.h"
#include "common/ui/numberFormatting.h"
#include "database/posContext.h"
#include "members/memberTopUp.h"
#include "platform/messages.h"
#include "platform/refusal.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Tender edits hold at most ten characters. open applies this cap again after setPriceEditFormat.
constexpr int kTenderLength = 10;
constexpr int kNoteLength = 32;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The change is rounded to two places and then shown with two decimals, so a change of 5 reads
// "5.00".
QString changeText(Money change) { return QString::number(change.roundedTo(2).toDouble(), 'f', 2); }

}  // namespace

TF_Hygl_Sf::TF_Hygl_Sf(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle("收费窗口");
    setModal(true);

    yfje = new QLabel(this);
    yfje->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 22pt;");
    tfkje = new CurrencyEdit(this);
    tzfb = new CurrencyEdit(this);
    twx = new CurrencyEdit(this);
    tyhk = new CurrencyEdit(this);
    zlje = new QLabel(this);
    zlje->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 14pt;");
    tnote = new QLineEdit(this);
    tnote->setMaxLength(kNoteLength);
    chkXp = new QCheckBox("打印小票(F4)", this);
    txp = new QLineEdit(this);
    txp->setMaxLength(1);
    // The number of copies is a single digit from 0 to 9.
    txp->setValidator(new QIntValidator(0, 9, txp));
    txp->setFixedWidth(32);
    lblCopies = new QLabel("份", this);
    btnSave = new QPushButton("确定(F5)", this);
    btnExit = new QPushButton("取消(Esc)", this);
    // Enter moves between the fields; no button may take it as the default.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* fields = new QGridLayout;
    int row = 0;
    auto add = [&](const char* caption, QWidget* field) {
        fields->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        fields->addWidget(field, row++, 1);
    };
    add("应收金额：", yfje);
    add("现金金额：", tfkje);
    add("支付宝：", tzfb);
    add("微信：", twx);
    add("信用卡：", tyhk);
    add("找零金额：", zlje);
    add("单据备注：", tnote);
    auto* print = new QHBoxLayout;
    print->addWidget(chkXp);
    print->addWidget(txp);
    print->addWidget(lblCopies);
    print->addStretch();
    fields->addLayout(print, row, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(buttons);

    // The tab chain skips the amount-due and change labels, which are display only.
    const QList<QWidget*> chain = {tfkje, tzfb, twx, tyhk, tnote, chkXp, txp, btnSave, btnExit};
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    for (CurrencyEdit* e : {tfkje, tzfb, twx, tyhk})
        connect(e, &CurrencyEdit::valueChanged, this, [this] {
            // showing_ holds back the change display while open sets the edits one by one; open
            // then shows the change once at the end.
            if (!showing_) showChange();
        });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hygl_Sf::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

std::optional<FeePayment> TF_Hygl_Sf::collect(const FeeDue& due) {
    // due_ must be set before exec, because the show it triggers resets the window from due_.
    due_ = due;
    exec();
    return payment_;
}

void TF_Hygl_Sf::showEvent(QShowEvent* e) {
    // Every opening starts afresh; a window restored from the task bar keeps its values.
    if (!e->spontaneous()) {
        open();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
}

void TF_Hygl_Sf::open() {
    payment_.reset();
    showing_ = true;
    for (CurrencyEdit* e : {tfkje, tzfb, twx, tyhk}) {
        setPriceEditFormat(*e, ctx_.params);
        e->setMaxLength(kTenderLength);
        e->setValue(0);
    }
    // The whole amount in cash to begin with.
    tfkje->setValue(due_.amount.toDouble());
    showing_ = false;
    yfje->setText(qs(due_.amount.toText()));
    tnote->clear();
    chkXp->setChecked(false);
    txp->setText("1");
    // The print controls appear only for a printable fee.
    for (QWidget* w : std::initializer_list<QWidget*>{chkXp, txp, lblCopies})
        w->setVisible(due_.printable);
    showChange();
    tfkje->setFocus();
    tfkje->selectAll();
}

FeeTenders TF_Hygl_Sf::tenders() const {
    return {Money::fromDouble(tfkje->value()), Money::fromDouble(tyhk->value()),
            Money::fromDouble(tzfb->value()), Money::fromDouble(twx->value())};
}

void TF_Hygl_Sf::showChange() { zlje->setText(changeText(feeChange(tenders(), due_.amount))); }

void TF_Hygl_Sf::save() {
    const FeeTenders t = tenders();
    // A refused set of tenders puts the focus back on the cash field, and the dialog stays open.
    if (!allowed(ctx_.messages, checkFeeTenders(t, due_.amount))) {
        tfkje->setFocus();
        tfkje->selectAll();
        return;
    }
    FeePayment p;
    p.tenders = t;
    p.change = feeChange(t, due_.amount).roundedTo(2);
    p.note = tnote->text().toStdString();
    // printable is tested again, so a hidden but checked box cannot ask for a slip.
    p.printSlip = due_.printable && chkXp->isChecked();
    // An empty copies field gives 0.
    p.copies = txp->text().toInt();
    payment_ = p;
    accept();
}

bool TF_Hygl_Sf::eventFilter(QObject* watched, QEvent* event) {
    // F4 is handled before handleDialogKey and is swallowed even when the fee is not printable, so
    // no control receives it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        if (due_.printable) {
            chkXp->setChecked(true);
            txp->setFocus();
            txp->selectAll();
        }
        return true;
    }
    if (handleDialogKey(*this, event, [this] { save(); })) return true;
    return QDialog::eventFilter(watched, event);
}

// The settings choose between a preview and a direct print. A failure is only reported, and
// nothing is undone.
void printTopUpSlip(PosContext& ctx, const std::string& number, int copies, QWidget* parent) {
    const TopUpSlip slip = topUpSlip(ctx, number);
    const std::string title = "会员充值小票 " + number;
    const PrintResult result = loadPrintSettings(ctx).preview
                                   ? previewDocument(ctx, slip.layout, copies, title, parent)
                                   : printDocument(ctx, slip.layout, copies, title);
    // The money is booked whatever the printer did; the cashier hears of a lost slip.
    if (!result.ok)
        ctx.messages.inform(printFailureMessage({"充值小票", "充值已经保存。"}, result));
}

}  // namespace pos
