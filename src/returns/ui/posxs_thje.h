#pragma once
// The refund window ("退货金额"): the refund total of a return split over six
// tenders, the change, a note and whether the return receipt prints. Its
// rules are RefundTenders; the return window reads the result after OK.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "returns/refundTenders.h"

namespace pos {

struct PosContext;
class CurrencyEdit;

class TF_Posxs_Thje : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_Thje(PosContext& ctx, QWidget* parent = nullptr);

    // The refund the next opening shows: the total (all of it in cash) and
    // whether the sale being returned has a member (the card field open).
    void setRefund(Money total, bool hasMember);
    // Opens modally for that refund; the result after OK, nothing after Esc.
    std::optional<RefundResult> refund(Money total, bool hasMember);
    // The result of the last opening: set by OK only.
    const std::optional<RefundResult>& result() const { return result_; }
    const RefundTenders& tenders() const { return tenders_; }

    QLabel* posyfje;       // the refund total
    CurrencyEdit* tfkje;   // cash
    CurrencyEdit* tczk;    // stored-value card
    CurrencyEdit* tyhk;    // bank card
    CurrencyEdit* tdjq;    // medical-insurance card
    CurrencyEdit* twxje;   // WeChat
    CurrencyEdit* tzfbje;  // Alipay
    QLineEdit* tnote;
    QLabel* zlje;  // change
    QCheckBox* chkXp;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // OK (button and F5): refused while the tenders do not cover the total.
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();
    CurrencyEdit* tenderEdit(Tender t) const;
    void tenderTyped(Tender t);
    void showValues();

    PosContext& ctx_;
    Money total_;
    bool hasMember_ = false;
    RefundTenders tenders_;
    std::optional<RefundResult> result_;
    // Set while the window writes its own fields, which is no typing.
    bool showing_ = false;
};

}  // namespace pos
