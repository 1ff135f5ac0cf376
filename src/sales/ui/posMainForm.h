#pragma once
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "sales/lineEdit.h"
#include "sales/saleScreen.h"
#include "sales/salesWindowFlow.h"
#include "sales/shortcutKeys.h"
#include "sales/ui/keyLegend.h"
#include "sales/ui/lineEditBox.h"
#include "sales/ui/memberBar.h"
#include "sales/ui/salesWindowCheckout.h"
#include "sales/ui/salesWindowReturns.h"
#include "sales/ui/salesWindowShift.h"

namespace pos {

struct PosContext;
class QueryModel;
class TF_Hygl_Add;
class GridFooterBar;
class QtRegistrationPrompt;
class TF_Dhzp;
class TF_Hyxf;
class TF_Posxs_Jg;
class TF_Posxs_SeleHy;
class TF_PwdModi;
class TF_PosKey;
class TF_PosPrinSet;
class QtSupervisorPrompt;

// The sales window, the terminal's main window. Created hidden; startRun()
// applies the first skin, runs the login and the start-up sequence, which
// shows it.
class TF_PosMainForm : public QMainWindow, public SalesWindowSetup {
    Q_OBJECT
  public:
    // `checkout` is the checkout's side of the window (makeTillCheckout).
    TF_PosMainForm(PosContext& ctx, std::unique_ptr<SalesWindowCheckout> checkout,
                   QWidget* parent = nullptr);
    ~TF_PosMainForm() override;

    // The returns' side of the window (makeTillReturns); without it the menu
    // entry says returns are not available.
    void setReturns(std::unique_ptr<SalesWindowReturns> returns) { returns_ = std::move(returns); }
    // The shift and cash side (makeTillShift): cash in and out, the cashier
    // detail, the handover; without it those entries say they are not available.
    void setShift(std::unique_ptr<SalesWindowShift> shift) { shift_ = std::move(shift); }

    // False when the run must end (login cancelled, no right to the terminal).
    bool startRun();

    // What the tests and the menu's callers reach.
    QToolButton* btnMenu;
    QLabel* gldjh;
    QLabel* pos_Name;
    QComboBox* comCk;
    QComboBox* comYg;
    QLabel* compName;
    QLineEdit* tbh;
    QLabel* hjje;
    QToolButton* btnHelp1;  // hides the bottom panel
    // Goods lookup and sale grids.
    QFrame* RzPanel_Goods;
    QTableView* cxGrid1;
    QLabel* moreGoodsNote;  // above the pick list when more goods match than it shows
    QTableView* cxGrid2;
    QueryModel* goodsModel;
    QueryModel* linesModel;
    GridFooterBar* footer;
    QLabel* pos_Status;

    // The parts: the bottom panel shows the key legend or the member bar; the
    // line edit panel floats over the grid.
    MemberBar* memberBar() const { return memberBar_; }
    KeyLegend* keyLegend() const { return keyLegend_; }
    LineEditBox* lineEdit() const { return lineEdit_; }

    SaleScreen& sale() { return sale_; }
    const KeyTable& keys() const { return keys_; }

    // Window methods of the sale in progress.
    void setInitValue(const std::string& number);
    void setFilterGoods(const std::string& key);
    void selectGoods();
    void delCurrRec();
    void delAllRec();

    // SalesWindowSetup
    void untickWholeSaleDiscount() override;
    void showKeyNames(const std::vector<std::string>& names) override;
    void setSoftPane(const std::string& text) override;
    void setCompanyName(const std::string& text) override;
    void setCaption(const std::string& text) override;
    void setStaffLists(const ComboItems& optometrists, const ComboItems& processors,
                       const ComboItems& salespersons) override;
    void initCustomerDisplay() override;
    void newSale() override;
    void showWindow() override;
    void applyNumberFormats() override;
    void showDiscountColumns(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void tickClock();
    void changePassword();
    void setShortcutKeys();
    void printSettings();
    void reprintReceipts();
    void addMember();
    void redeemGifts();
    void topUpMember();
    void posFk();
    void payKey();
    // The window sees every key first: true when the key was one of its functions.
    bool formKeyDown(QKeyEvent* key);
    void posYxsp(LineEditMode mode);
    void btnSaveClick();
    void btnExitClick();
    void setGift();
    void dispPic();
    void posHy();
    // The bottom panel, shown or hidden, with the member bar or the key legend;
    // its button shows or hides it.
    void showBottomPanel(bool shown, bool member);
    // The screen of a new sale, after the reset that started it.
    void showNewSale(ResetOutcome outcome);
    void setGridFont();
    void notYet(const char* what);
    int selectedRow() const;
    // Moves the selected line up (-1) or down (+1), staying within the lines.
    void moveSelection(int step);
    void holdSale();
    void recallHeld();
    // Shows the state of the sale: header, grid, footer, totals, status.
    void refresh();
    void fitSaleColumns();
    void entered();

    QComboBox* comUser;
    QComboBox* comJg;
    QComboBox* comXs;
    QToolButton* btnHelp2;  // shows the bottom panel
    QFrame* RzPanel_Bottom;
    MemberBar* memberBar_;
    KeyLegend* keyLegend_;
    LineEditBox* lineEdit_;
    QLabel* Image_Pic;  // the goods picture
    QLabel* RzStatusPane_Soft;
    QLabel* clockPane;

    PosContext& ctx_;
    std::unique_ptr<SalesWindowCheckout> checkout_;
    std::unique_ptr<SalesWindowReturns> returns_;
    std::unique_ptr<SalesWindowShift> shift_;
    SaleScreen sale_;
    KeyTable keys_;
    std::unique_ptr<QtRegistrationPrompt> registration_;
    TF_Posxs_Jg* heldSales_ = nullptr;
    TF_Posxs_SeleHy* memberDialog_ = nullptr;
    TF_PwdModi* pwdModi_ = nullptr;
    TF_PosKey* posKey_ = nullptr;
    TF_PosPrinSet* prinSet_ = nullptr;
    TF_Hygl_Add* hyglAdd_ = nullptr;
    TF_Dhzp* dhzp_ = nullptr;
    TF_Hyxf* hyxf_ = nullptr;
    std::unique_ptr<QtSupervisorPrompt> supervisor_;
    QTimer clockTimer_;
    // Runs the store's checkpoint once the till has had no key for a while, so
    // that neither a scan nor a posting waits for one.
    QTimer idleTimer_;
    bool leaving_ = false;
};

}  // namespace pos
