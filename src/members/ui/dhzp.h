#pragma once
// The gift redemption window ("兑换赠品"): the member (or a walk-in customer),
// the gifts picked for points, their quantities, and the confirm that books
// the redemption document. The rules are GiftRedemption's; the window shows
// its state and passes the cashier's input in.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "common/ui/quantityPanel.h"
#include "members/giftRedemption.h"

namespace pos {

struct PosContext;
class QueryModel;
class SummedGrid;
class GridFooterBar;
class CurrencyEdit;

class TF_Dhzp : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Dhzp(PosContext& ctx, QWidget* parent = nullptr);

    GiftRedemption& redemption() { return redemption_; }

    // Top panel.
    QLabel* gldjh;     // the document number
    QLineEdit* thybh;  // member card or telephone
    QCheckBox* chkGk;  // walk-in customer
    QLabel* hyBh;      // 会员编号
    QLabel* hyName;    // 会员名称
    QLabel* hyLevel;   // 会员级别
    QLabel* hyJf;      // 会员积分
    // Second panel.
    QLineEdit* tzpmc;  // gift name
    QToolButton* btnPick;
    QComboBox* comCk;
    QPushButton* btnDelete;
    QPushButton* btnQuantity;
    QPushButton* btnConfirm;
    QPushButton* btnExit;
    // The lines.
    QTableView* cxGrid1;
    QueryModel* linesModel;
    GridFooterBar* footer;
    // Gift picker (hidden until asked for).
    QFrame* RzPanel_Goods;
    QTableView* cxGrid2;
    QueryModel* goodsModel;
    QPushButton* btnPickOk;
    QPushButton* btnPickExit;
    // Quantity panel (hidden until F4).
    QuantityPanel* RzPanel_Sl;
    QLabel* slName;
    QLabel* slOld;
    CurrencyEdit* xsl;
    QPushButton* btnSlOk;
    QPushButton* btnSlExit;

    void lookUpMember();
    void showPicker();
    void pickGift();
    void deleteLine();
    void editQuantity();
    void saveQuantity();
    void confirm();

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows the document as the logic holds it after activation or a confirm.
    void showDocument();
    void showMember();
    void showLines();
    void walkInToggled(bool on);
    void searchGifts();
    int lineRow() const;

    PosContext& ctx_;
    GiftRedemption redemption_;
    SummedGrid* lines_;
};

}  // namespace pos
