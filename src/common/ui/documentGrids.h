#pragma once
// A list of documents over one query and, under a caption, the lines of its
// current row over another: the two grids with their footers (the record
// count, the sums) and the following of the current row. The held-sales and
// the reprint windows each show one.
#include <QLabel>
#include <QObject>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/queryModel.h"

class QBoxLayout;

namespace pos {

class GridFooterBar;
class SummedGrid;
class Query;
struct SystemParameters;

class DocumentGrids : public QObject {
  public:
    struct Setup {
        Query* list = nullptr;  // document headers: gl_djh, pos_xsrq and `listSums`
        std::vector<QueryModel::Column> listColumns;
        std::vector<const char*> listSums = {"pos_yfje"};
        Query* lines = nullptr;  // their lines: g_sn, g_name and `lineSums`
        std::vector<QueryModel::Column> lineColumns;
        std::vector<const char*> lineSums = {"pos_sl", "pos_zje"};
        // Opens the lines of the list's current row; its number (empty for none).
        std::function<std::string()> openLines;
    };

    DocumentGrids(QWidget& owner, Setup setup);

    // The list (3 parts of the height), its footer, the caption, the lines (2
    // parts) and their footer.
    void addTo(QBoxLayout& page);
    // Reloads the list after its query was opened again, then its lines.
    void showList();
    void showLines();
    // The display formats of the lines: prices, rates and quantities as
    // quantities, the amount as a price, their sums.
    void applyLineFormats(const SystemParameters& params);
    // Reloads both grids after their queries were closed.
    void clear();

    QTableView* listGrid;
    QueryModel* listModel;
    GridFooterBar* listFooter;
    QLabel* caption;
    QTableView* linesGrid;
    QueryModel* linesModel;
    GridFooterBar* linesFooter;

  private:
    void currentRowChanged(const QModelIndex& current);

    Setup setup_;
    SummedGrid* list_;
    SummedGrid* lines_;
};

}  // namespace pos
