/*
 * Walks a parsed report template and collects warnings about placeholders, conditions, data sets,
 * and rows too wide for the paper. Checker holds the paper width, the name predicate and the
 * warnings. items recurses into bands and blocks and hands text to text, which finds bracketed
 * placeholders for placeholder to split into function, data set and name. checkReportTemplate
 * merges the parser's warnings with these and orders them by line.
 */
#include "common/reportCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "common/reportLayout.h"
#include "common/reportNames.h"
#include "common/textGuards.h"

namespace pos {
namespace {

struct Checker {
    int width;
    std::function<bool(std::string_view)> known;
    std::vector<std::string> warnings;
    // Keyed by line * 2, plus one for double size, so a column layout shared by several rows is
    // measured once per size.
    std::set<int> columnsChecked;

    void warn(int line, const std::string& what) {
        warnings.push_back("line " + std::to_string(line) + ": " + what);
    }

    void name(int line, const std::string& n) {
        if (!n.empty() && !known(n)) warn(line, "unknown name [" + n + "]");
    }

    // One placeholder without its brackets: name, name:pattern, ds.field,
    // sum(ds,field), count(ds).
    void placeholder(int line, const std::string& inner) {
        std::string expr = inner;
        const std::size_t close = inner.rfind(')');
        // The pattern colon is looked for after the last ')', so in "sum(frxDBDataset1,je):#,0.00"
        // the expression is "sum(frxDBDataset1,je)"; without parentheses the first colon splits
        // it.
        const std::size_t colon = inner.find(':', close == std::string::npos ? 0 : close);
        if (colon != std::string::npos) expr = inner.substr(0, colon);
        expr = trimBlanks(expr);
        const std::size_t open = expr.find('(');
        if (open != std::string::npos && !expr.empty() && expr.back() == ')') {
            std::string fn = trimBlanks(expr.substr(0, open));
            for (char& ch : fn)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const std::string args = expr.substr(open + 1, expr.size() - open - 2);
            const std::size_t comma = args.find(',');
            // count(ds) has no comma, so substr takes the whole argument. sum also checks the
            // field after the first comma, and a sum without a comma checks only the data set.
            dataSet(line, trimBlanks(args.substr(0, comma)));
            if (fn == "sum" && comma != std::string::npos)
                name(line, trimBlanks(args.substr(comma + 1)));
            else if (fn != "count" && fn != "sum")
                warn(line, "unknown function " + fn + "() in [" + inner + "]");
            return;
        }
        // The first dot separates the data set from the field, as in "frxDBDataset1.je".
        const std::size_t dot = expr.find('.');
        if (dot != std::string::npos) {
            dataSet(line, expr.substr(0, dot));
            name(line, expr.substr(dot + 1));
            return;
        }
        name(line, expr);
    }

    void dataSet(int line, const std::string& ds) {
        if (ds != "frxDBDataset1" && ds != "frxDBDataset2")
            warn(line, "unknown data set " + ds + " (frxDBDataset1 or frxDBDataset2)");
    }

    void text(int line, const std::string& s) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            // "[[" is an escaped bracket and is skipped whole, so it starts no placeholder; an
            // unclosed "[" ends the scan of the text.
            if (s.compare(i, 2, "[[") == 0) {
                ++i;
                continue;
            }
            if (s[i] != '[') continue;
            const std::size_t end = s.find(']', i);
            if (end == std::string::npos) return;
            placeholder(line, s.substr(i + 1, end - i - 1));
            i = end;
        }
    }

    void columns(const ReportItem& row) {
        // A row may report its column layout's own line; a doubleSize row has half the cells.
        const int line = row.columnsLine ? row.columnsLine : row.line;
        const int cells = row.doubleSize ? width / 2 : width;
        if (!columnsChecked.insert(line * 2 + (row.doubleSize ? 1 : 0)).second) return;
        // One cell goes between adjacent columns, and a width of 0 counts as 1: widths 10, 0 and
        // 20 need 2 + 10 + 1 + 20 = 33 cells, too many for 32.
        int need = static_cast<int>(row.columns.size()) - 1;
        for (const ReportColumn& c : row.columns) need += c.width == 0 ? 1 : c.width;
        if (need > cells)
            warn(line, "the columns take " + std::to_string(need) + " cells, the paper has " +
                           std::to_string(cells) + (row.doubleSize ? " (@double)" : ""));
    }

    void items(const std::vector<ReportItem>& list) {
        for (const ReportItem& item : list) {
            if (!item.condition.empty()) placeholder(item.line, item.condition);
            switch (item.kind) {
                case ReportItem::Kind::Text:
                    text(item.line, item.text);
                    break;
                case ReportItem::Kind::Row:
                    columns(item);
                    for (const std::string& cell : item.cells) text(item.line, cell);
                    break;
                case ReportItem::Kind::Band:
                    // A band names its data set in its text.
                    dataSet(item.line, item.text);
                    items(item.body);
                    break;
                case ReportItem::Kind::Block:
                    items(item.body);
                    break;
                case ReportItem::Kind::Barcode:
                case ReportItem::Kind::Qr:
                    text(item.line, item.text);
                    break;
                default:
                    break;
            }
        }
    }
};

}  // namespace

std::vector<std::string> checkReportTemplate(const ReportTemplate& t, int width,
                                             const std::function<bool(std::string_view)>& known) {
    Checker c{
        width, known ? known : [](std::string_view n) { return isKnownReportName(n); }, {}, {}};
    c.items(t.items);
    std::vector<std::string> all = t.warnings;
    all.insert(all.end(), c.warnings.begin(), c.warnings.end());
    // In the order of the file ("line 7: …").
    std::stable_sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        // Skips the five characters of "line " and compares the line numbers; stable_sort keeps
        // the parser's warnings ahead of the checker's on the same line.
        return std::atoi(a.c_str() + 5) < std::atoi(b.c_str() + 5);
    });
    return all;
}

}  // namespace pos
