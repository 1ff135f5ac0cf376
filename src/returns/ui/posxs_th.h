#pragma once
// The return window ("退货"): a sale brought back, named by its number (typed,
// scanned from the receipt or picked), its lines trimmed to what comes back,
// the refund split in the refund window and the return confirmed. Its rules
// are SaleReturn; the window shows them and passes input in.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "common/ui/quantityPanel.h"
#include "returns/saleReturn.h"

namespace pos {

struct PosContext;
class CurrencyEdit;
class GridFooterBar;
class QueryModel;
class SummedGrid;
class TF_Posxs_Thje;
class TF_Posxs_ThImport;

class TF_Posxs_Th : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_Th(PosContext& ctx, QWidget* parent = nullptr);

    SaleReturn& saleReturn() { return return_; }
    TF_Posxs_Thje* refundWindow();
    TF_Posxs_ThImport* picker();

    QLabel* thdh;    // 退货单号
    QLineEdit* tdh;  // 销售单号(F6): typed, or a receipt scanned into it
    QLabel* hybh;    // the sale's member
    QLabel* xsrq;    // the sale's date
    QLineEdit* tcx;  // 商品编号/名称/简码(F2)
    QTableView* cxGrid;
    QueryModel* linesModel;
    GridFooterBar* footer;
    QPushButton *btnFind, *btnDelete, *btnQuantity, *btnConfirm, *btnExit;
    // The quantity panel: 原  数  量 is what the line may still take back.
    QuantityPanel* RzPanel_Sl;
    CurrencyEdit* xsl;

    // Loads the sale named in the sale-number box.
    void loadSale();
    void deleteLine();
    void editQuantity();
    void saveQuantity();
    // The refund window, then the return written; true when it is in the books.
    bool confirm();

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showReturn();
    void showLines();
    void filterLines();
    void showPicker();
    long long lineId() const;

    PosContext& ctx_;
    SaleReturn return_;
    QPointer<TF_Posxs_Thje> refund_;
    QPointer<TF_Posxs_ThImport> picker_;
    SummedGrid* lines_;
};

}  // namespace pos
