#pragma once
// The one way every window prints: a template from the report folder, its
// variables and up to two data sets, rendered to a layout that the back-ends
// (plain text, ESC/POS bytes, the painted page in common/ui/reportPage.h)
// turn into output.
//
// The convention of every document:
//   1. load the template (clears first; a missing file is an empty document);
//   2. set the variables by name (text values; an empty value prints nothing);
//   3. bind "frxDBDataset1" (and "frxDBDataset2") to the data-module queries
//      the caller opened with the document's statement;
//   4. render (and show or print what was rendered);
//   5. close: the bindings and variables go, the caller closes its queries.
#include <map>
#include <string>
#include <vector>

#include "common/reportLayout.h"
#include "common/reportTemplate.h"

namespace pos {

class Clock;
class Query;

// The report folder beside the program (with a trailing '/').
std::string reportFolder();

// The template file extension of the report folder.
inline constexpr const char* kReportExtension = ".rpt";

inline constexpr const char* kDataSet1 = "frxDBDataset1";
inline constexpr const char* kDataSet2 = "frxDBDataset2";

// Rows of a data set as text, by column name (a snapshot of a query, or rows
// a test writes down).
struct ReportTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    int columnIndex(const std::string& name) const;  // -1 when missing (case-insensitive)
};

// The rows of an open query as text.
ReportTable snapshotOf(const Query& q);

class ReportRenderer {
  public:
    // With a clock the templates can print [now] (yyyy-MM-dd HH:mm:ss) and [today].
    explicit ReportRenderer(const Clock* clock = nullptr) : clock_(clock) {}

    // Clears and loads; false (and an empty document) when the file is missing
    // or unreadable.
    bool load(const std::string& path);
    void loadText(const std::string& text);
    void clear();
    bool empty() const { return template_.empty(); }
    const std::string& templatePath() const { return path_; }

    void setVariable(const std::string& name, const std::string& value);
    std::string variable(const std::string& name) const;
    const std::map<std::string, std::string>& variables() const { return variables_; }

    // Binds a data set to a query: its rows are read when rendering, so the
    // query must be open then (a closed query has no rows).
    void bindDataSet(const std::string& name, const Query& query);
    void bindDataSet(const std::string& name, ReportTable rows);
    ReportTable dataSet(const std::string& name) const;

    // The layout at `width` cells, with the template's warnings (a [name] is
    // known when the documents set it, or it is a variable set or a field of a
    // data set bound here).
    ReportLayout render(int width) const;
    std::string renderText(int width) const { return layoutText(render(width)); }
    std::string renderEscPos(int width) const;

    // Unbinds the data sets and forgets the variables; the template stays.
    void close();

  private:
    struct Binding {
        const Query* query = nullptr;
        ReportTable rows;
    };
    struct Row {
        const ReportTable* table = nullptr;
        int index = 0;
        std::string dataSet;
    };
    std::string value(const std::string& name, const Row& row) const;
    // The text with its placeholders filled in, control characters made safe
    // ("\n" for a line break); `number` is set when a placeholder printed a number.
    std::string expand(const std::string& text, const Row& row, bool* number = nullptr) const;
    void renderRow(const ReportItem& item, const Row& row, int cells,
                   std::vector<std::string>& lines) const;
    bool knownName(std::string_view name) const;
    std::string placeholder(const std::string& inner, const Row& row) const;
    void renderItems(const std::vector<ReportItem>& items, const Row& row, int width,
                     ReportLayout& out) const;
    void renderCode(const ReportItem& item, const Row& row, int width, ReportLayout& out) const;

    const Clock* clock_;
    ReportTemplate template_;
    std::string path_;
    std::map<std::string, std::string> variables_;
    std::map<std::string, Binding> dataSets_;
};

}  // namespace pos
