#pragma once
// The member dialog of the sales screen: the cashier types the member's card
// number (or telephone, mobile, letter code, name) and password; an empty
// card number removes the member from the sale. Closing without a choice keeps
// the member the sale had.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "members/memberSelection.h"

namespace pos {

struct PosContext;

class TF_Posxs_SeleHy : public QDialog {
    Q_OBJECT
  public:
    // The member selection of the sale in progress, given what was typed.
    using Select =
        std::function<MemberChoice(const std::string& cardText, const std::string& password)>;

    TF_Posxs_SeleHy(PosContext& ctx, Select select, QWidget* parent = nullptr);

    QLabel* lblHint;
    QLineEdit* tbh;   // card number or telephone
    QLineEdit* tpwd;  // password
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Closes once the member was attached or removed; a refusal keeps it open.
    void confirm();

  protected:
    void showEvent(QShowEvent* e) override;
    // Leaving without a choice gives the sale back the balance of its member.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PosContext& ctx_;
    Select select_;
    std::string balanceBefore_;  // memberBalance when the dialog opened
};

}  // namespace pos
