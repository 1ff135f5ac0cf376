/*
 * Builds the refund window and keeps its six tender fields in step with a RefundTenders object.
 * Each show started by the program clears the result, opens tenders_ for the total and member flag
 * given beforehand by setRefund or refund, and writes the fields from it with showing_ raised, so
 * those writes do not count as typing. Each edit passes the typed value to tenders_ and writes
 * back only the values the rules changed, along with the change label. OK stores the result only
 * when allowed accepts checkConfirm's answer; Esc leaves result_ empty.
 */
#include "returns/ui/posxs_thje.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>

#include "common/ui/currencyEdit.h"
#include "common/ui/numberFormatting.h"
#include "database/posContext.h"
#include "platform/refusal.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Most characters a tender field takes; set again on each opening.
constexpr int kTenderLength = 10;

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TF_Posxs_Thje::TF_Posxs_Thje(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle("退货金额");
    setModal(true);

    posyfje = new QLabel(this);
    posyfje->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 22pt;");
    tfkje = new CurrencyEdit(this);
    tczk = new CurrencyEdit(this);
    tyhk = new CurrencyEdit(this);
    tdjq = new CurrencyEdit(this);
    twxje = new CurrencyEdit(this);
    tzfbje = new CurrencyEdit(this);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(kRefundNoteLength);
    zlje = new QLabel(this);
    zlje->setStyleSheet("color: #c0392b; font-weight: bold; font-size: 14pt;");
    chkXp = new QCheckBox("打印小票(F4)", this);
    btnSave = new QPushButton("确定(F5)", this);
    btnExit = new QPushButton("退出(Esc)", this);
    // Enter moves between the fields; no button may take it as the default.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* fields = new QGridLayout;
    int row = 0;
    auto add = [&](const char* caption, QWidget* field) {
        fields->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        fields->addWidget(field, row++, 1);
    };
    add("商品总额：", posyfje);
    add("现金金额：", tfkje);
    add("储值卡：", tczk);
    add("银行卡：", tyhk);
    add("医保卡：", tdjq);
    add("微信：", twxje);
    add("支付宝：", tzfbje);
    add("单据备注：", tnote);
    add("找零金额：", zlje);
    fields->addWidget(chkXp, row, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(buttons);

    // Tab goes down the tenders in screen order, then to the note, the print box and the buttons;
    // posyfje and zlje are labels and take no focus.
    const QList<QWidget*> chain = {tfkje,  tczk,  tyhk,  tdjq,    twxje,
                                   tzfbje, tnote, chkXp, btnSave, btnExit};
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    for (int i = 0; i < kTenderCount; ++i) {
        const auto t = static_cast<Tender>(i);
        // Each lambda keeps its own tender by value, so an edit reports which tender changed.
        connect(tenderEdit(t), &CurrencyEdit::valueChanged, this, [this, t] { tenderTyped(t); });
    }
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Thje::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Children made after this get no filter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Only stores the values; the fields change at the next show started by the program, when open()
// reads them.
void TF_Posxs_Thje::setRefund(Money total, bool hasMember) {
    total_ = total;
    hasMember_ = hasMember;
}

// exec() shows the window, which runs open() and so clears result_, then blocks until OK or Esc;
// after Esc the empty result comes back.
std::optional<RefundResult> TF_Posxs_Thje::refund(Money total, bool hasMember) {
    setRefund(total, hasMember);
    exec();
    return result_;
}

CurrencyEdit* TF_Posxs_Thje::tenderEdit(Tender t) const {
    // The cast indexes this array directly, so its order must follow the Tender values.
    const std::array<CurrencyEdit*, kTenderCount> edits = {tfkje, tczk, tyhk, tdjq, twxje, tzfbje};
    return edits[static_cast<size_t>(t)];
}

void TF_Posxs_Thje::showEvent(QShowEvent* e) {
    // Every opening starts afresh; a window restored from the task bar keeps its values.
    if (!e->spontaneous()) {
        open();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
}

// tenders_ is opened before the fields are read from it; showing_ stays up while setValue fires
// valueChanged, so tenderTyped returns early and no value goes back into tenders_.
void TF_Posxs_Thje::open() {
    result_.reset();
    tenders_.open(total_, hasMember_);
    showing_ = true;
    for (int i = 0; i < kTenderCount; ++i) {
        CurrencyEdit* e = tenderEdit(static_cast<Tender>(i));
        setPriceEditFormat(*e, ctx_.params);
        e->setMaxLength(kTenderLength);
        e->setValue(tenders_.tender(static_cast<Tender>(i)).toDouble());
    }
    showing_ = false;
    posyfje->setText(qs(total_.toText()));
    // The card field is enabled only when tenders_ allows it for this opening.
    tczk->setEnabled(tenders_.cardEnabled());
    tnote->clear();
    zlje->setText(qs(tenders_.changeText()));
    tfkje->setFocus();
    // The cash field's text is selected, so typing replaces what it shows.
    tfkje->selectAll();
}

void TF_Posxs_Thje::tenderTyped(Tender t) {
    if (showing_) return;
    // The typed value goes to tenders_ as Money, then the rules' result is shown.
    tenders_.setTender(t, Money::fromDouble(tenderEdit(t)->value()));
    showValues();
}

void TF_Posxs_Thje::showValues() {
    // Only a field whose value the rules changed (the capped card): rewriting
    // the one being typed in would lose a half-typed "12." and move the cursor.
    showing_ = true;
    for (int i = 0; i < kTenderCount; ++i) {
        CurrencyEdit* e = tenderEdit(static_cast<Tender>(i));
        const Money v = tenders_.tender(static_cast<Tender>(i));
        // Values are compared as Money, and a field is rewritten only when its value differs from
        // the rules' value.
        if (Money::fromDouble(e->value()) != v) e->setValue(v.toDouble());
    }
    showing_ = false;
    // The change label is refreshed after every edit, whether a field was rewritten or not.
    zlje->setText(qs(tenders_.changeText()));
}

void TF_Posxs_Thje::save() {
    // When allowed returns false, nothing is stored and the window stays open.
    if (!allowed(ctx_.messages, tenders_.checkConfirm())) return;
    // result_ is set before accept(), so refund() and result() see it once exec() returns.
    result_ = tenders_.result(tnote->text().toStdString(), chkXp->isChecked());
    accept();
}

bool TF_Posxs_Thje::eventFilter(QObject* watched, QEvent* event) {
    // F4 toggles the print box from any control and is consumed; other keys go to handleDialogKey
    // with save as its action.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        chkXp->toggle();
        return true;
    }
    if (handleDialogKey(*this, event, [this] { save(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
