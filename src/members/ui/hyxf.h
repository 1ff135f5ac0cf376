#pragma once
// The top-up window ("储值续费"): the member handed in through memberSnArg,
// the amount paid and the actual top-up with the group's bonus, a note and
// whether the slip prints. Saving takes the money through the fee window and
// posts the top-up (topUpMember).
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "members/memberTopUp.h"

namespace pos {

struct PosContext;
class CurrencyEdit;
class TF_Hygl_Sf;

class TF_Hyxf : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Hyxf(PosContext& ctx, QWidget* parent = nullptr);

    QGroupBox* memberBox;  // "会员卡信息"
    QLabel* hy_bh;
    QLabel* hy_name;
    QLabel* hy_ye;  // the balance
    QLabel* hh_name;
    CurrencyEdit* tje;    // paid in
    CurrencyEdit* tsjje;  // the actual top-up
    QLineEdit* tnote;
    QCheckBox* chkXp;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // The fee window it opens (created on first use).
    TF_Hygl_Sf* feeWindow() const { return fee_; }

    // Save (button and F5): the checks, the fee window, the posting; closes
    // after a top-up, stays open otherwise.
    void save();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void open();

    PosContext& ctx_;
    std::optional<TopUpMember> member_;
    TF_Hygl_Sf* fee_ = nullptr;
    bool showing_ = false;
};

}  // namespace pos
