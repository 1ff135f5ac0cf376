/*
 * Member selection for the sale in progress: the typed card text and password go to the select_
 * callback, and the MemberChoice it returns decides whether the dialog closes. Each show clears
 * the two fields and empties session.memberBalance after saving it. done() puts the saved value
 * back on any result but Accepted, so a cancelled dialog leaves the sale's balance as it was. Keys
 * reach handleDialogKey through the filter, with confirm as its action.
 */
#include "members/ui/posxs_selehy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

TF_Posxs_SeleHy::TF_Posxs_SeleHy(PosContext& ctx, Select select, QWidget* parent)
    : QDialog(parent), ctx_(ctx), select_(std::move(select)) {
    setModal(true);
    setWindowTitle("选择会员");
    lblHint = new QLabel("若会员编号为空，则删除已选会员", this);
    lblHint->setStyleSheet("color: red; font-weight: bold;");
    tbh = new QLineEdit(this);
    tbh->setMaxLength(32);
    tbh->setMinimumWidth(220);
    tpwd = new QLineEdit(this);
    tpwd->setMaxLength(16);
    tpwd->setEchoMode(QLineEdit::Password);
    // The mask character is a style property; the platform's own would be a dot.
    tpwd->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
    btnOK = new QPushButton("确定(F5)", this);
    btnCancel = new QPushButton("取消(Esc)", this);
    // Enter moves between the fields; no button may take it as the default.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel("会员卡号或电话：", this), 0, 0, Qt::AlignRight);
    form->addWidget(tbh, 0, 1);
    form->addWidget(new QLabel("请输入会员密码：", this), 1, 0, Qt::AlignRight);
    form->addWidget(tpwd, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lblHint);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_SeleHy::confirm);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Posxs_SeleHy::reject);
    // The window handles its keys before any of its controls does.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TF_Posxs_SeleHy::showEvent(QShowEvent* e) {
    tbh->clear();
    tpwd->clear();
    // Saved before clearing, so done() can restore it; this runs on every show, including a
    // restore from the task bar.
    balanceBefore_ = ctx_.session.memberBalance;
    ctx_.session.memberBalance.clear();
    centerOnScreen(*this);
    QDialog::showEvent(e);
    // Focus is set after the base show so it lands on the shown field.
    tbh->setFocus();
}

void TF_Posxs_SeleHy::confirm() {
    // Keeps a key routed through the filter from selecting while the window is hidden.
    if (!isVisible()) return;
    const MemberChoice choice = select_(tbh->text().toStdString(), tpwd->text().toStdString());
    // Any other choice leaves the dialog open.
    if (choice == MemberChoice::Attached || choice == MemberChoice::Removed) {
        accept();
        return;
    }
    // The refusal was shown; the cashier corrects what was typed.
    tbh->setFocus();
    tbh->selectAll();
}

void TF_Posxs_SeleHy::done(int result) {
    // Reject, Esc and closing the window all arrive here with a result other than Accepted.
    if (result != QDialog::Accepted) ctx_.session.memberBalance = balanceBefore_;
    QDialog::done(result);
}

bool TF_Posxs_SeleHy::eventFilter(QObject* watched, QEvent* event) {
    if (handleDialogKey(*this, event, [this] { confirm(); })) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
