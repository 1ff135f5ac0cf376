/*
 * Runs a modal window for one kind of cash movement. Each fresh opening shows the cashier, the
 * number the record would get and a zero amount, and save() hands the amount to saveCash. A saved
 * record shows its actual number before the window accepts. A refused amount keeps the window open
 * with the amount selected. The window filters its own events and those of each child, so keys go
 * to handleDialogKey with save as the action.
 */
#include "shift/ui/cashWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/ui/currencyEdit.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "platform/ui/dialogKeys.h"
#include "platform/ui/windowPlacement.h"

namespace pos {

CashWindow::CashWindow(PosContext& ctx, const CashKind& kind, const CashWindowTexts& texts,
                       QWidget* parent)
    : QDialog(parent), ctx_(ctx), kind_(kind) {
    setWindowTitle(texts.caption);
    setModal(true);

    lblDjh = new QLabel(this);
    lblSyy = new QLabel(this);
    tje = new CurrencyEdit(this);
    tje->setDecimals(2);
    tje->setDisplayPattern("￥,0.00;-￥,0.00");
    tje->setMaxLength(texts.amountLength);
    tje->setMinimumWidth(180);
    btnOK = new QPushButton("确定(F5)", this);
    btnCancel = new QPushButton("取消(Esc)", this);
    // Enter is the window's own key; no button may take it as the default.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(texts.numberCaption, this), 0, 0, Qt::AlignRight);
    form->addWidget(lblDjh, 0, 1);
    form->addWidget(new QLabel("收银员：", this), 1, 0, Qt::AlignRight);
    form->addWidget(lblSyy, 1, 1);
    form->addWidget(new QLabel(texts.amountCaption, this), 2, 0, Qt::AlignRight);
    form->addWidget(tje, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &CashWindow::save);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The window sees every key before its controls.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void CashWindow::showEvent(QShowEvent* e) {
    // Every opening starts afresh; a window restored from the task bar keeps its values.
    if (!e->spontaneous()) {
        lblSyy->setText(QString::fromStdString(ctx_.session.operatorName));
        // This number is only a preview: saveCash takes the number again, and save() then shows
        // the one actually used.
        lblDjh->setText(QString::fromStdString(nextCashNumber(ctx_, kind_)));
        tje->setValue(0);
        centerOnScreen(*this);
    }
    QDialog::showEvent(e);
    tje->setFocus();
    tje->selectAll();
}

void CashWindow::save() {
    // A save that arrives while the window is not shown writes nothing.
    if (!isVisible()) return;
    const auto number = saveCash(ctx_, kind_, Money::fromDouble(tje->value()));
    // No number means saveCash refused the amount and has already shown the reason.
    if (!number) {
        tje->setFocus();
        tje->selectAll();
        return;
    }
    lblDjh->setText(QString::fromStdString(*number));
    accept();
}

bool CashWindow::eventFilter(QObject* watched, QEvent* event) {
    // EnterKey::Confirm makes Enter confirm, as F5 does.
    if (handleDialogKey(
            *this, event, [this] { save(); }, EnterKey::Confirm))
        return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace pos
