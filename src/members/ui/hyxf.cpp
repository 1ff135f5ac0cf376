/*
 * The top-up window's flow: each opening made by the program (not a restore from the task bar)
 * reads the member named by session.memberSnArg into member_ and blanks the fields. Typing the
 * amount paid refills the actual top-up from the member's group. save() packs the fields into a
 * TopUpRequest and lets topUpMember drive two callbacks, one taking the money through the fee
 * window and one printing the slip. The window closes only when a number comes back. Every key
 * passes eventFilter first, because the filter is installed on the window and on each child that
 * exists at construction.
 */
#include "members/ui/hyxf.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/currencyEdit.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "members/ui/hygl_sf.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

namespace {

// Characters an amount field accepts, so "99999.99" is the longest entry.
constexpr int kAmountLength = 8;
constexpr int kNoteLength = 64;

QString qs(const std::string& text) { return QString::fromStdString(text); }

CurrencyEdit* amountEdit(QWidget* parent) {
    auto* e = new CurrencyEdit(parent);
    e->setDecimals(2);
    e->setDisplayPattern("0.00;-0.00");
    e->setMaxLength(kAmountLength);
    return e;
}

}  // namespace

TF_Hyxf::TF_Hyxf(PosContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle("储值续费");
    setModal(true);

    memberBox = new QGroupBox("会员卡信息", this);
    hy_bh = new QLabel(memberBox);
    hy_name = new QLabel(memberBox);
    hy_ye = new QLabel(memberBox);
    hh_name = new QLabel(memberBox);
    auto* info = new QGridLayout(memberBox);
    int row = 0;
    // Each caption/label pair fills one grid row, rows 0 to 3, caption right-aligned in column 0.
    for (auto [caption, value] :
         {std::pair{"会员卡号：", hy_bh}, std::pair{"会员姓名：", hy_name},
          std::pair{"卡内余额：", hy_ye}, std::pair{"优惠方式：", hh_name}}) {
        info->addWidget(new QLabel(caption, memberBox), row, 0, Qt::AlignRight);
        info->addWidget(value, row++, 1);
    }
    info->setColumnMinimumWidth(1, 200);

    tje = amountEdit(this);
    tsjje = amountEdit(this);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(kNoteLength);
    chkXp = new QCheckBox("保存后打印小票(F4)", this);
    btnSave = new QPushButton("保存(F5)", this);
    btnExit = new QPushButton("退出(Esc)", this);
    // Enter moves between the fields; no button may take it as the default.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* fields = new QGridLayout;
    row = 0;
    auto add = [&](const char* caption, QWidget* field) {
        fields->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
        fields->addWidget(field, row++, 1);
    };
    add("续费金额：", tje);
    add("实际续费：", tsjje);
    add("备注信息：", tnote);
    fields->addWidget(chkXp, row, 1);
    fields->setColumnMinimumWidth(1, 200);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);

    auto* all = new QVBoxLayout(this);
    all->addWidget(memberBox);
    all->addLayout(fields);
    all->addLayout(buttons);

    const QList<QWidget*> chain = {tje, tsjje, tnote, chkXp, btnSave, btnExit};
    // Links each field to the next, so Tab runs tje, tsjje, tnote, chkXp, btnSave, btnExit.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    // The actual top-up follows the amount; the cashier may still change it.
    connect(tje, &CurrencyEdit::valueChanged, this, [this] {
        // open() resets both amounts with showing_ set, so the reset is not taken as typing;
        // without a member there is no group whose bonus could apply.
        if (showing_ || !member_) return;
        // Overwrites whatever the cashier put in tsjje, but only when tje changes, so an edit of
        // tsjje alone is kept.
        tsjje->setValue(actualTopUp(member_->group, Money::fromDouble(tje->value())).toDouble());
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf::save);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    // Only children that exist now get the filter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TF_Hyxf::showEvent(QShowEvent* e) {
    // Every opening starts afresh; a window restored from the task bar keeps its values.
    if (!e->spontaneous()) {
        open();
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
}

void TF_Hyxf::open() {
    // An empty result leaves the four labels blank, and save() then refuses.
    member_ = readTopUpMember(ctx_, ctx_.session.memberSnArg);
    hy_bh->setText(member_ ? qs(member_->card) : QString());
    hy_name->setText(member_ ? qs(member_->name) : QString());
    hy_ye->setText(member_ ? qs(member_->balance) : QString());
    hh_name->setText(member_ ? qs(member_->group.name) : QString());
    showing_ = true;
    tje->setValue(0);
    tsjje->setValue(0);
    showing_ = false;
    tnote->clear();
    // Focus and selection on the amount let the cashier type over the 0.00.
    tje->setFocus();
    tje->selectAll();
}

void TF_Hyxf::save() {
    std::optional<std::string> number;
    if (!member_) {
        // number stays empty here, so focus returns to the amount below.
        ctx_.messages.inform(kUnknownTopUpMemberMessage);
    } else {
        TopUpRequest r;
        r.amount = Money::fromDouble(tje->value());
        r.actual = Money::fromDouble(tsjje->value());
        r.note = tnote->text().toStdString();
        r.printSlip = chkXp->isChecked();
        TopUpSteps steps;
        steps.collectFee = [this](const FeeDue& due) {
            // Parented to this window, so it is destroyed with it; later saves reuse the same
            // instance.
            if (!fee_) fee_ = new TF_Hygl_Sf(ctx_, this);  // kept for the run
            return fee_->collect(due);
        };
        steps.printSlip = [this](const std::string& n, int copies) {
            printTopUpSlip(ctx_, n, copies, this);
        };
        // An empty result means nothing was posted, and the window stays open for another try.
        number = topUpMember(ctx_, *member_, r, steps);
    }
    if (number) {
        accept();
        return;
    }
    tje->setFocus();
    tje->selectAll();
}

bool TF_Hyxf::eventFilter(QObject* watched, QEvent* event) {
    // F4 only ever ticks the box, never clears it, and returning true stops the focused control
    // from seeing the key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        chkXp->setChecked(true);
        return true;
    }
    // The confirm action passed here is save(), the same one the button runs.
    if (handleDialogKey(*this, event, [this] { save(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
