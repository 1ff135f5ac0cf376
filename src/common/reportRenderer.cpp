/*
 * Turns a parsed report template into a ReportLayout of printable lines. Bracketed placeholders
 * are filled from variables, bound data sets and an optional clock, text is wrapped to the paper's
 * cell width, @row lines are laid out in columns, and a band repeats its body once per data-set
 * row. A caller loads a template with load or loadText (both clear it first), sets variables and
 * binds data sets, then calls render. render walks the item tree with renderItems, which hands
 * rows to renderRow and codes to renderCode; each text goes through expand, placeholder and value
 * in turn. A query binding is re-read into a fresh ReportTable on every dataSet call.
 */
#include "common/reportRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/numberFormats.h"
#include "common/reportCheck.h"
#include "common/reportCodes.h"
#include "common/reportEscPos.h"
#include "common/reportNames.h"
#include "common/reportText.h"
#include "common/textGuards.h"
#include "database/query.h"
#include "database/rounding.h"
#include "database/value.h"
#include "platform/clock.h"
#include "platform/programDir.h"

namespace pos {
namespace {

// Case-insensitive for ASCII letters only: each byte goes through tolower, so the bytes of a
// multibyte UTF-8 character must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number in a pattern such as "0.00"; other text as it is.
std::string withPattern(const std::string& text, const std::string& pattern) {
    double v = 0;
    // An empty pattern, or text that does not parse as a number, leaves the text unchanged, so a
    // pattern on a name that prints words does nothing.
    if (pattern.empty() || !parseNumber(text, v)) return text;
    return formatWithPattern(v, pattern);
}

// The lines of a text that holds line breaks ("\n").
std::vector<std::string> splitLines(const std::string& text) {
    // Always gives at least one part: an empty text yields one empty line, and "a\n" yields "a"
    // and an empty line.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A text line broken into pieces of at most `cells`, as wrapCells does, but
// never inside a number: a figure that would be split starts the next piece.
std::vector<std::string> wrapKeepingNumbers(const std::string& utf8, int cells) {
    // Works on decoded code points so that a wide character's cellWidth counts, and a piece is
    // never cut inside a UTF-8 sequence.
    const std::u32string text = decodeUtf8(utf8);
    auto inNumber = [](char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.'; };
    std::vector<std::string> pieces;
    std::size_t start = 0;
    int used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int w = cellWidth(text[i]);
        // The i > start test lets a character wider than `cells` still make a piece of its own, so
        // the loop always moves forward.
        if (used + w > cells && i > start) {
            std::size_t cut = i;
            // The cut falls between two number characters, so move it back to where the number
            // begins. If the number began at the piece's start it cannot move, so a number wider
            // than the paper is still split. With cells 5, "ab 123456" gives "ab ", then "12345",
            // then "6".
            if (inNumber(text[i]) && inNumber(text[i - 1])) {
                std::size_t first = i;
                while (first > start && inNumber(text[first - 1])) --first;
                if (first > start) cut = first;
            }
            pieces.push_back(encodeUtf8(text.substr(start, cut - start)));
            start = cut;
            used = 0;
            // The characters carried over to the new piece already take room on it, so their
            // widths are counted again.
            for (std::size_t k = cut; k < i; ++k) used += cellWidth(text[k]);
        }
        used += w;
    }
    // The last piece; an empty text still yields one empty piece, so every text line prints at
    // least one line.
    if (start < text.size() || pieces.empty()) pieces.push_back(encodeUtf8(text.substr(start)));
    return pieces;
}

std::string dropTrailingBlanks(std::string s) {
    // A text made only of blanks becomes empty.
    const std::size_t end = s.find_last_not_of(' ');
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

// The printed size of a barcode: bars 10 mm high, each module 3 dots wide
// where the paper has room, else 2 (the narrowest a scanner reads well).
constexpr int kBarcodeHeightDots = 80;
constexpr int kBarcodeModuleDots = 3;
constexpr int kBarcodeNarrowestDots = 2;
// A QR code takes at most half the paper's width, modules of 2 to 8 dots.
constexpr int kQrLargestModuleDots = 8;
constexpr int kQrSmallestModuleDots = 2;

// The folder a template's pictures are in: the template's own, or the report
// folder for a template given as text.
std::string pictureFolder(const std::string& templatePath) {
    // Without a slash, an empty path (a template from loadText, since clear empties path_) uses
    // the report folder, and a bare file name uses the current directory. Otherwise the folder is
    // everything up to and including the last slash.
    const std::size_t slash = templatePath.find_last_of("/\\");
    if (slash == std::string::npos) return templatePath.empty() ? reportFolder() : "./";
    return templatePath.substr(0, slash + 1);
}

// A picture's name stays inside the template's folder.
bool pictureNameAllowed(const std::string& name) {
    // Refuses an empty name, a name starting with a slash, any colon, and any "..". That also
    // refuses a file name such as "a..png".
    return !name.empty() && name[0] != '/' && name[0] != '\\' &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

}  // namespace

std::string reportFolder() { return programDirectory() + "report/"; }

// Linear scan; the first column that matches case-insensitively wins when two names differ only in
// case.
int ReportTable::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i], name)) return static_cast<int>(i);
    return -1;
}

// An inactive query gives a table with no columns and no rows. Otherwise every value is stored as
// its asText form, in the same column order as `columns`.
ReportTable snapshotOf(const Query& q) {
    ReportTable t;
    if (!q.active()) return t;
    t.columns = q.columns();
    for (int r = 0; r < q.recordCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            row.push_back(q.valueAt(r, static_cast<int>(c)).asText());
        t.rows.push_back(std::move(row));
    }
    return t;
}

// clear empties path_, but path_ is then set before the open is tried, so a failed load leaves an
// empty template that still reports its path. Variables and bindings are not touched.
bool ReportRenderer::load(const std::string& path) {
    clear();
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // The raw bytes pass through templateTextAsUtf8 before parsing, since the parser and the
    // renderer work on UTF-8.
    template_ = parseReportTemplate(templateTextAsUtf8(text.str()));
    return true;
}

// path_ stays empty, so pictures named by this template are looked for in the report folder.
void ReportRenderer::loadText(const std::string& text) {
    clear();
    template_ = parseReportTemplate(text);
}

void ReportRenderer::clear() {
    template_ = {};
    path_.clear();
}

void ReportRenderer::setVariable(const std::string& name, const std::string& value) {
    // Keyed by the exact name; setting a name again replaces its value.
    variables_[name] = value;
}

std::string ReportRenderer::variable(const std::string& name) const {
    const auto it = variables_.find(name);
    if (it != variables_.end()) return it->second;
    // No exact match, so fall back to a case-insensitive scan. std::map iterates in key order, so
    // among keys that differ only in case, the one first in byte order wins.
    for (const auto& [key, v] : variables_)
        if (sameName(key, name)) return v;
    return {};
}

void ReportRenderer::bindDataSet(const std::string& name, const Query& query) {
    // Only a pointer is kept: the query must outlive the binding until close or a rebind, and it
    // is read afresh at each render. Binding a name again replaces the old binding.
    dataSets_[name] = Binding{&query, {}};
}

void ReportRenderer::bindDataSet(const std::string& name, ReportTable rows) {
    dataSets_[name] = Binding{nullptr, std::move(rows)};
}

// Exact-name lookup (unlike columns and variables). An unknown name gives an empty table, so its
// band prints nothing and count() gives 0. The table is copied on each call.
ReportTable ReportRenderer::dataSet(const std::string& name) const {
    const auto it = dataSets_.find(name);
    if (it == dataSets_.end()) return {};
    return it->second.query ? snapshotOf(*it->second.query) : it->second.rows;
}

void ReportRenderer::close() {
    // The template and path stay, so the same template can be rendered again with new values.
    dataSets_.clear();
    variables_.clear();
}

std::string ReportRenderer::value(const std::string& name, const Row& row) const {
    if (row.table) {
        // Inside a band, a column of the current row wins over everything else, even a variable of
        // the same name.
        const int c = row.table->columnIndex(name);
        if (c >= 0) return row.table->rows[static_cast<std::size_t>(row.index)][c];
        // "row" is the 1-based row number, reached only when the data set has no column of that
        // name.
        if (name == "row") return std::to_string(row.index + 1);
    }
    const std::size_t dot = name.find('.');
    // A dotted name always returns from this branch, so a variable whose own name holds a dot is
    // never reached.
    if (dot != std::string::npos) {
        // data set.field: the current row inside its band, else the first row.
        const ReportTable table = dataSet(name.substr(0, dot));
        const int c = table.columnIndex(name.substr(dot + 1));
        if (c < 0 || table.rows.empty()) return {};
        // For example, [frxDBDataset1.price] inside frxDBDataset1's band reads the current row;
        // outside it, or in a band over another set, it reads the first row.
        const bool inBand = row.table && sameName(row.dataSet, name.substr(0, dot)) &&
                            row.index < static_cast<int>(table.rows.size());
        return table.rows[inBand ? static_cast<std::size_t>(row.index) : 0][c];
    }
    const std::string v = variable(name);
    // A variable set to an empty text under its exact name still prints nothing, even if the name
    // is now or today.
    if (!v.empty() || variables_.count(name)) return v;
    // Without a clock, [now] and [today] print nothing.
    if (clock_ && name == "now") return clock_->now().dateTime();
    if (clock_ && name == "today") return clock_->now().date();
    return {};
}

// One placeholder without its brackets: name, name:pattern, sum(ds,field),
// count(ds).
std::string ReportRenderer::placeholder(const std::string& inner, const Row& row) const {
    std::string expr = inner, pattern;
    // The pattern's colon is looked for after the last ')', so a colon inside a function's
    // arguments is not a pattern. "sum(ds, price):0.00" gives the expression "sum(ds, price)" and
    // the pattern "0.00".
    const std::size_t close = inner.rfind(')');
    const std::size_t colon = inner.find(':', close == std::string::npos ? 0 : close);
    if (colon != std::string::npos) {
        expr = trimBlanks(inner.substr(0, colon));
        pattern = trimBlanks(inner.substr(colon + 1));
    }
    expr = trimBlanks(expr);
    const std::size_t open = expr.find('(');
    // A function form needs both a '(' and a closing ')' at the end; anything else is treated as a
    // name.
    if (open != std::string::npos && expr.back() == ')') {
        const std::string fn = trimBlanks(expr.substr(0, open));
        std::string args = expr.substr(open + 1, expr.size() - open - 2);
        const std::size_t comma = args.find(',');
        // Without a comma the whole argument is the data set and the field is empty.
        const std::string ds = trimBlanks(args.substr(0, comma));
        const std::string field =
            comma == std::string::npos ? std::string() : trimBlanks(args.substr(comma + 1));
        const ReportTable table = dataSet(ds);
        // count takes no field and ignores any pattern.
        if (sameName(fn, "count")) return std::to_string(table.rows.size());
        if (sameName(fn, "sum")) {
            const int c = table.columnIndex(field);
            double total = 0;
            // An unknown field leaves the sum at 0.
            if (c >= 0)
                for (const auto& r : table.rows) total += numberOrZero(r[c]);
            // The total is rounded with roundDec to 6 decimals before formatting; a double sum
            // such as 0.1 + 0.2 is not exactly 0.3.
            return withPattern(formatNumber(roundDec(total, 6)), pattern);
        }
        // Any other function name prints nothing.
        return {};
    }
    return withPattern(value(expr, row), pattern);
}

std::string ReportRenderer::expand(const std::string& text, const Row& row, bool* number) const {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // "[[" prints a single '['. A lone ']' is copied as it stands.
        if (text.compare(i, 2, "[[") == 0) {
            out += '[';
            i += 2;
            continue;
        }
        if (text[i] == '[') {
            // Placeholders do not nest: the first ']' ends one. A '[' with no ']' after it is
            // copied as text.
            const std::size_t end = text.find(']', i);
            if (end != std::string::npos) {
                const std::string v = placeholder(text.substr(i + 1, end - i - 1), row);
                double n = 0;
                // `number` is only ever set, never cleared, so one numeric placeholder marks the
                // whole text as a number.
                if (number && parseNumber(v, n)) *number = true;
                out += v;
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return printableText(out, true);
}

void ReportRenderer::renderItems(const std::vector<ReportItem>& items, const Row& row, int width,
                                 ReportLayout& out) const {
    for (const ReportItem& item : items) {
        // The condition names a value, looked up as a bare placeholder name (no brackets or
        // pattern).
        if (!item.condition.empty()) {
            // A remark stored as a blank (as the posting keeps an empty one) is empty.
            const std::string v = trimBlanks(value(item.condition, row));
            double number = 0;
            // Skipped when the value is empty or blank, or reads as zero: "0.00" and " 0" skip the
            // item, while "abc" prints it.
            if (v.empty() || (parseNumber(v, number) && number == 0)) continue;
        }
        // Double-size characters take two cells each, so the line holds half as many: width 42
        // gives 21, and an odd width rounds down.
        const int cells = item.doubleSize ? width / 2 : width;
        auto add = [&](std::string text) {
            ReportLine line;
            line.text = dropTrailingBlanks(std::move(text));
            line.bold = item.bold;
            line.doubleSize = item.doubleSize;
            out.lines.push_back(std::move(line));
        };
        switch (item.kind) {
            case ReportItem::Kind::Text:
                // Placeholders are filled first, then the text is split at its line breaks, each
                // line is wrapped without breaking numbers, and each piece is aligned.
                for (const std::string& part : splitLines(expand(item.text, row)))
                    for (const std::string& piece : wrapKeepingNumbers(part, cells))
                        add(fitCells(piece, cells, item.align));
                break;
            case ReportItem::Kind::Rule: {
                // At least 1 so that an empty rule text cannot loop forever. Only whole copies of
                // the rule text are printed: a 5-cell pattern on 42 cells gives 8 copies (40
                // cells), and a pattern wider than the line gives an empty line.
                const int w = std::max(1, textCells(item.text));
                std::string rule;
                for (int i = 0; i + w <= cells; i += w) rule += item.text;
                add(rule);
                break;
            }
            case ReportItem::Kind::Blank:
                // A count of 0 adds nothing; the parser drops items whose count is negative.
                for (int i = 0; i < item.count; ++i) add({});
                break;
            case ReportItem::Kind::Cut:
                out.lines.push_back({ReportLine::Kind::Cut, {}, false, false});
                break;
            case ReportItem::Kind::Drawer:
                out.lines.push_back({ReportLine::Kind::Drawer, {}, false, false});
                break;
            case ReportItem::Kind::Row: {
                std::vector<std::string> lines;
                renderRow(item, row, cells, lines);
                for (std::string& line : lines) add(std::move(line));
                break;
            }
            case ReportItem::Kind::Barcode:
            case ReportItem::Kind::Qr:
            case ReportItem::Kind::Image:
                // Codes get the full width, so @double does not shrink them.
                renderCode(item, row, width, out);
                break;
            case ReportItem::Kind::Block:
                // The block's body keeps the current row, so an @if block inside a band tests and
                // prints that band's fields.
                renderItems(item.body, row, width, out);
                break;
            case ReportItem::Kind::Band: {
                const ReportTable table = dataSet(item.text);
                for (std::size_t r = 0; r < table.rows.size(); ++r)
                    renderItems(item.body, Row{&table, static_cast<int>(r), item.text}, width, out);
                break;
            }
        }
    }
}

// A barcode, QR code or picture: the line the back-ends print it from, or a
// warning (and for a code its value as text, so the number still prints)
// when it cannot be printed.
void ReportRenderer::renderCode(const ReportItem& item, const Row& row, int width,
                                ReportLayout& out) const {
    const std::string command = item.kind == ReportItem::Kind::Barcode ? "@barcode"
                                : item.kind == ReportItem::Kind::Qr    ? "@qr"
                                                                       : "@image";
    // Said once, as the template check says it ("line 7: …"), however many
    // rows of a band ran into it.
    auto warn = [&](const std::string& what) {
        // Identical warning text is added only once, since every row of a band reaches this code.
        const std::string w = "line " + std::to_string(item.line) + ": " + what;
        if (std::find(out.warnings.begin(), out.warnings.end(), w) == out.warnings.end())
            out.warnings.push_back(w);
    };
    // An @barcode, @qr or @image with nothing after it.
    if (item.text.empty()) {
        warn(command + " has nothing to print");
        return;
    }
    const std::string value = trimBlanks(expand(item.text, row));
    // An empty value after expansion prints nothing and raises no warning.
    if (value.empty()) return;  // an empty value prints nothing, as an empty line would
    const int paperDots = width * kDotsPerCell;
    auto asText = [&](const std::string& problem) {
        warn(command + " " + item.text + ": " + problem);
        if (item.kind == ReportItem::Kind::Image) return;
        // The value prints as plain text across the full width; a picture prints nothing in its
        // place.
        for (const std::string& piece : wrapCells(value, width)) {
            ReportLine line;
            line.text = dropTrailingBlanks(fitCells(piece, width, item.align));
            out.lines.push_back(std::move(line));
        }
    };
    ReportLine line;
    line.align = item.align;
    line.data = value;
    std::string standIn;
    switch (item.kind) {
        case ReportItem::Kind::Barcode: {
            if (!code128Printable(value))
                return asText(
                    "a barcode holds letters, digits and English signs only (printed as text)");
            const int modules = code128PrinterModules(value);
            const std::optional<ReportDots> bars = code128Modules(value);
            // The code must fit at the narrowest module size, and a value code128Modules cannot
            // encode also falls back to text.
            if (!bars || modules * kBarcodeNarrowestDots > paperDots)
                return asText("too long for a barcode on this paper (printed as text)");
            line.kind = ReportLine::Kind::Barcode;
            line.dots = *bars;
            // Modules are 3 dots wide when the paper allows, else narrower. With paperDots 384,
            // 100 modules give min(3, 3) = 3, and 150 modules give 384/150 = 2. The check above
            // guarantees at least 2.
            line.moduleDots = std::min(kBarcodeModuleDots, paperDots / modules);
            line.heightDots = kBarcodeHeightDots;
            standIn = "[条码 " + value + "]";
            break;
        }
        case ReportItem::Kind::Qr: {
            const std::optional<ReportDots> matrix = qrModules(value);
            const int side = matrix ? matrix->width : 0;
            // The matrix must fit at 2 dots per module across the whole paper.
            if (!matrix || side * kQrSmallestModuleDots > paperDots)
                return asText("too long for a QR code (printed as text)");
            line.kind = ReportLine::Kind::Qr;
            line.dots = *matrix;
            // The module size aims for half the paper width, clamped to 2..8. With paperDots 576,
            // side 25 gives 11, clamped to 8; side 57 gives 5; side 150 gives 1, raised to 2 (300
            // dots, more than half).
            line.moduleDots =
                std::clamp(paperDots / 2 / side, kQrSmallestModuleDots, kQrLargestModuleDots);
            standIn = "[二维码 " + value + "]";
            break;
        }
        default: {
            if (!pictureNameAllowed(value))
                return asText("a picture must be in the template's folder");
            // The picture is read from the template's folder, given the paper's width in dots. On
            // failure, the problem it reports becomes the warning.
            Picture picture = readPicture(pictureFolder(path_) + value, paperDots);
            if (!picture.dots) return asText(picture.problem);
            line.kind = ReportLine::Kind::Image;
            line.dots = std::move(*picture.dots);
            standIn = "[图片 " + value + " " + std::to_string(line.dots.width) + "×" +
                      std::to_string(line.dots.height) + "]";
            break;
        }
    }
    // The code line carries both the dots to print and a text line naming the kind, the value and,
    // for a picture, its size in dots; the text is fitted and aligned to the paper.
    line.text = dropTrailingBlanks(fitCells(standIn, width, item.align));
    out.lines.push_back(std::move(line));
}

// One @row: each column at its width, one blank between two. A cell that
// prints a number (its text reads as a number, or a placeholder in it printed
// one) is never cut: it takes the cells it needs from the room its neighbours
// leave blank, nearest on the left first; when they have too little, the
// number prints whole on a line of its own below the row, ending where its
// column ends. Only text is cut, or wrapped in a ~ column; a line break in a
// value starts a new line in a ~ column and is a blank in the others.
void ReportRenderer::renderRow(const ReportItem& item, const Row& row, int cells,
                               std::vector<std::string>& lines) const {
    const std::size_t n = item.columns.size();
    // `fixed` counts one separating blank between each pair of columns plus every fixed width;
    // star columns (width 0) share whatever remains.
    int fixed = static_cast<int>(n) - 1, stars = 0;
    for (const ReportColumn& c : item.columns) {
        fixed += c.width;
        if (c.width == 0) ++stars;
    }
    std::vector<int> widths(n);
    int starsLeft = stars, restLeft = std::max(0, cells - fixed);
    for (std::size_t i = 0; i < n; ++i) {
        widths[i] = item.columns[i].width;
        if (widths[i] == 0) {
            // Later stars take the remainder: with 13 cells left, the first of two stars gets 6
            // and the second 7. When the fixed widths already exceed the paper, stars get 0.
            widths[i] = restLeft / starsLeft;
            restLeft -= widths[i];
            --starsLeft;
        }
    }
    std::vector<std::vector<std::string>> pieces(n);
    std::vector<bool> whole(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        bool number = false;
        // A missing cell prints empty; cells beyond the last column are ignored.
        std::string text = i < item.cells.size() ? expand(item.cells[i], row, &number) : "";
        double v = 0;
        whole[i] = number || parseNumber(text, v);
        // A number is never wrapped. Only a ~ column that does not print a number wraps, at no
        // less than 1 cell.
        if (item.columns[i].wrap && !whole[i]) {
            for (const std::string& part : splitLines(text))
                for (std::string& piece : wrapCells(part, std::max(1, widths[i])))
                    pieces[i].push_back(std::move(piece));
        } else {
            // Outside a wrapping column a line break becomes a blank, and the cell stays one
            // piece.
            std::replace(text.begin(), text.end(), '\n', ' ');
            pieces[i] = {text};
        }
    }
    // The blank cells a column leaves: its width minus its widest piece.
    auto room = [&](std::size_t j) {
        int used = 0;
        for (const std::string& p : pieces[j]) used = std::max(used, textCells(p));
        return std::max(0, widths[j] - used);
    };
    std::vector<std::size_t> own;  // numbers that print on a line of their own
    for (std::size_t i = 0; i < n; ++i) {
        if (!whole[i]) continue;
        // How many cells the number lacks.
        int short_ = textCells(pieces[i][0]) - widths[i];
        // Cells are borrowed from neighbours by growing distance, left first. With widths 10, 6, 8
        // and cells "Coffee", "1234.50", "x", the number lacks 1 and takes it from "Coffee"'s 4
        // spare cells, giving 9, 7, 8. A number that has grown has no room left to lend to a later
        // one.
        for (std::size_t k = 1; short_ > 0 && k < n; ++k) {
            // Neighbours by distance, the left one first.
            for (const std::size_t j : {i - k, i + k}) {
                if (j >= n || short_ <= 0) continue;  // i - k wraps past 0 to a huge index
                const int take = std::min(short_, room(j));
                widths[j] -= take;
                widths[i] += take;
                short_ -= take;
            }
        }
        // Still too wide, so it prints on its own line below, and its column is left blank on the
        // row's lines.
        if (short_ > 0) own.push_back(i);
    }
    std::size_t height = 1;
    for (std::size_t i = 0; i < n; ++i) height = std::max(height, pieces[i].size());
    // The row takes as many lines as its most-wrapped column; other columns print blank on the
    // extra lines.
    for (std::size_t k = 0; k < height; ++k) {
        std::string line;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) line += ' ';
            const bool below = std::find(own.begin(), own.end(), i) != own.end();
            const std::string text = k < pieces[i].size() && !below ? pieces[i][k] : "";
            line += fitCells(text, widths[i], item.columns[i].align);
        }
        lines.push_back(line);
    }
    for (const std::size_t i : own) {
        const std::string& text = pieces[i][0];
        const int need = textCells(text);
        // The column's left edge: one separating blank for each earlier column plus their widths.
        int start = static_cast<int>(i);  // the blanks between the columns before it
        for (std::size_t j = 0; j < i; ++j) start += widths[j];
        // Right and centred columns both end the number where the column ends.
        if (item.columns[i].align != Align::Left) start += widths[i] - need;
        // Kept on the paper: with 32 cells and a 12-cell number starting at 25, it moves to 20. A
        // number longer than the paper starts at 0 and wraps at the paper width.
        start = std::clamp(start, 0, std::max(0, cells - need));
        for (const std::string& piece : wrapCells(text, std::max(1, cells)))
            lines.push_back(std::string(static_cast<std::size_t>(start), ' ') + piece);
    }
}

// Used by the template check: a name is known if it is a listed report name, any set variable, or
// any column of any bound data set, all compared case-insensitively.
bool ReportRenderer::knownName(std::string_view name) const {
    if (isKnownReportName(name)) return true;
    const std::string n(name);
    for (const auto& [key, v] : variables_)
        if (sameName(key, n)) return true;
    for (const auto& [set, binding] : dataSets_) {
        const std::vector<std::string>& columns =
            binding.query ? binding.query->columns() : binding.rows.columns;
        for (const std::string& c : columns)
            if (sameName(c, n)) return true;
    }
    return false;
}

ReportLayout ReportRenderer::render(int width) const {
    ReportLayout layout;
    layout.width = width;
    // Rendering starts outside any band, so bare field names resolve only to variables and
    // computed names here.
    renderItems(template_.items, Row{}, width, layout);
    // The template's own warnings and what could not be printed, in the order
    // of the file.
    std::vector<std::string> warnings =
        checkReportTemplate(template_, width, [this](std::string_view n) { return knownName(n); });
    warnings.insert(warnings.end(), layout.warnings.begin(), layout.warnings.end());
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const std::string& a, const std::string& b) {
                         // Orders warnings by the number after the five characters of "line ",
                         // using atoi. The sort is stable, so within one line the check's warnings
                         // stay ahead of those raised while rendering.
                         return std::atoi(a.c_str() + 5) < std::atoi(b.c_str() + 5);
                     });
    layout.warnings = std::move(warnings);
    return layout;
}

// Renders afresh on each call, reading bound queries again.
std::string ReportRenderer::renderEscPos(int width) const { return escPosBytes(render(width)); }

}  // namespace pos
