#pragma once
// The export button of the list windows: the list a grid shows, written to a
// spreadsheet (.xlsx). Columns as the grid shows them, every row of its query;
// codes stay text, money has two decimals, quantities and numbers are numbers,
// dates are dates; the header row is bold and frozen.
#include <string>
#include <vector>

#include "common/ui/queryModel.h"

class QTableView;
class QWidget;

namespace pos {

class Clock;
class MessageService;
class Query;
struct PosContext;

// The columns a view shows, in the order it shows them, under its captions.
// Empty when the view is not over a QueryModel.
std::vector<QueryModel::Column> shownColumns(const QTableView& view);

// Writes every row of `rows` under `columns` to the file `path`, on a sheet
// named `title`. When the file cannot be written, says why through `messages`
// and returns false; a file already at `path` is then left as it was.
bool writeSpreadsheet(const std::string& path, const std::string& title,
                      const std::vector<QueryModel::Column>& columns, const Query& rows,
                      MessageService& messages);

// "<title>_yyyy-MM-dd.xlsx" for today's date.
std::string proposedExportName(const std::string& title, const Clock& clock);

// Asks where to save the list of `view`, then writes it; false when the
// cashier cancelled or it was not written.
bool exportGrid(PosContext& ctx, const QTableView& view, const std::string& title, QWidget* parent);

}  // namespace pos
