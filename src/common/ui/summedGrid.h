#pragma once
// A read-only grid over a query of the data module with its footer: the
// record count and the sums of some columns (in red), refreshed together. The
// document windows and the list windows show their lines in one.
#include <QObject>
#include <QTableView>
#include <vector>

#include "common/ui/queryModel.h"

namespace pos {

class GridFooterBar;
class Query;

class SummedGrid : public QObject {
  public:
    struct Footer {
        std::vector<const char*> sums;
        // "记录数：" stands under `countCaption`; the count under `count`, or
        // after the caption when no column is given for it.
        const char* countCaption = "g_sn";
        const char* count = nullptr;
    };

    SummedGrid(QWidget& owner, Query& query, std::vector<QueryModel::Column> columns,
               Footer footer);

    // Reloads the grid after its query was opened again, with its count and sums.
    void show();

    QTableView* view;
    QueryModel* model;
    GridFooterBar* footer;

  private:
    Query& query_;
    Footer setup_;
};

}  // namespace pos
