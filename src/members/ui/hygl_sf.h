#pragma once
// The fee window ("收费窗口"): the money paid into a member's stored value,
// taken in cash, Alipay, WeChat or credit card, with the change. It posts
// nothing itself: the registration and the top-up post what it hands back.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "members/memberFees.h"

namespace pos {

struct PosContext;
class CurrencyEdit;

class TF_Hygl_Sf : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Hygl_Sf(PosContext& ctx, QWidget* parent = nullptr);

    // Opens modally for `due`; the payment after a confirm, nothing after Esc.
    std::optional<FeePayment> collect(const FeeDue& due);

    QLabel* yfje;         // the amount due
    CurrencyEdit* tfkje;  // cash
    CurrencyEdit* tzfb;   // Alipay
    CurrencyEdit* twx;    // WeChat
    CurrencyEdit* tyhk;   // credit card
    QLabel* zlje;         // the change
    QLineEdit* tnote;
    QCheckBox* chkXp;
    QLineEdit* txp;     // copies
    QLabel* lblCopies;  // "份"
    QPushButton* btnSave;
    QPushButton* btnExit;

    // Confirm (button and F5): refused while the tenders fall short.
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();
    FeeTenders tenders() const;
    void showChange();

    PosContext& ctx_;
    FeeDue due_;
    std::optional<FeePayment> payment_;
    // Set while the window writes its own fields, which is no typing.
    bool showing_ = false;
};

// The top-up slip of record `number`, `copies` times, as the print settings
// say (to the printer or first in the preview).
void printTopUpSlip(PosContext& ctx, const std::string& number, int copies, QWidget* parent);

}  // namespace pos
