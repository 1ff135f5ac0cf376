#pragma once
// The reprint dialog ("补打当天小票"): the POS records of a date range (today
// when it opens), newest first, with the lines of the selected one; prints its
// receipt again (F5, a double click) or its spectacles order slip.
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace pos {

struct PosContext;
class QueryModel;
class GridFooterBar;
class DocumentGrids;

class TF_Posxs_Dyxp : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Posxs_Dyxp(PosContext& ctx, QWidget* parent = nullptr);

    QDateEdit* date1;
    QDateEdit* date2;
    QToolButton* btnDate;  // drops the date-range menu
    QMenu* dateMenu;
    QPushButton* btnSearch;
    QPushButton* btnPrint;
    QPushButton* btnSlip;  // the spectacles order slip
    QPushButton* btnExit;
    QTableView* cxGrid1;  // POS records (Q_PosDyxp)
    QueryModel* listModel;
    GridFooterBar* listFooter;
    QLabel* lblDetail;    // "单据 … 的详细信息"
    QTableView* cxGrid2;  // lines of the selected record (Q_PosDyxp2)
    QueryModel* linesModel;
    GridFooterBar* linesFooter;
    DocumentGrids* grids;  // the list and the lines above

    void search();
    // Prints the selected record: copies 1 the receipt, −1 the spectacles order slip.
    void print(int copies);

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyFormats();

    PosContext& ctx_;
};

}  // namespace pos
