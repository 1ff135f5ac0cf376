#pragma once
// The window of a cash movement, shown after a supervisor authorised it: the
// number the record will get, the cashier and the amount. The cash-in and
// cash-out windows are this one with their own kind and texts.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "shift/cashInOut.h"

namespace pos {

struct PosContext;
class CurrencyEdit;

// What differs between the cash-in and the cash-out window.
struct CashWindowTexts {
    const char* caption;
    const char* numberCaption;
    const char* amountCaption;
    int amountLength;  // characters of the typed amount
};

class CashWindow : public QDialog {
    Q_OBJECT
  public:
    CashWindow(PosContext& ctx, const CashKind& kind, const CashWindowTexts& texts,
               QWidget* parent);

    QLabel* lblDjh;  // the number
    QLabel* lblSyy;  // the cashier
    CurrencyEdit* tje;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // OK (button, F5 or Enter anywhere): saves and closes; a refused amount
    // keeps the window open.
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PosContext& ctx_;
    const CashKind& kind_;
};

}  // namespace pos
