#include "common/reportRenderer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "common/numberFormats.h"
#include "common/reportCodes.h"
#include "common/reportEscPos.h"
#include "common/textGuards.h"
#include "database/query.h"
#include "database/rounding.h"
#include "database/value.h"
#include "platform/clock.h"
#include "platform/programDir.h"

namespace pos {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number in a pattern such as "0.00"; other text as it is.
std::string withPattern(const std::string& text, const std::string& pattern) {
    double v = 0;
    if (pattern.empty() || !parseNumber(text, v)) return text;
    return formatWithPattern(v, pattern);
}

std::string dropTrailingBlanks(std::string s) {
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
    const std::size_t slash = templatePath.find_last_of("/\\");
    if (slash == std::string::npos) return templatePath.empty() ? reportFolder() : "./";
    return templatePath.substr(0, slash + 1);
}

// A picture's name stays inside the template's folder.
bool pictureNameAllowed(const std::string& name) {
    return !name.empty() && name[0] != '/' && name[0] != '\\' &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

}  // namespace

std::string reportFolder() { return programDirectory() + "report/"; }

int ReportTable::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i], name)) return static_cast<int>(i);
    return -1;
}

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

bool ReportRenderer::load(const std::string& path) {
    clear();
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    template_ = parseReportTemplate(text.str());
    return true;
}

void ReportRenderer::loadText(const std::string& text) {
    clear();
    template_ = parseReportTemplate(text);
}

void ReportRenderer::clear() {
    template_ = {};
    path_.clear();
}

void ReportRenderer::setVariable(const std::string& name, const std::string& value) {
    variables_[name] = value;
}

std::string ReportRenderer::variable(const std::string& name) const {
    const auto it = variables_.find(name);
    if (it != variables_.end()) return it->second;
    for (const auto& [key, v] : variables_)
        if (sameName(key, name)) return v;
    return {};
}

void ReportRenderer::bindDataSet(const std::string& name, const Query& query) {
    dataSets_[name] = Binding{&query, {}};
}

void ReportRenderer::bindDataSet(const std::string& name, ReportTable rows) {
    dataSets_[name] = Binding{nullptr, std::move(rows)};
}

ReportTable ReportRenderer::dataSet(const std::string& name) const {
    const auto it = dataSets_.find(name);
    if (it == dataSets_.end()) return {};
    return it->second.query ? snapshotOf(*it->second.query) : it->second.rows;
}

void ReportRenderer::close() {
    dataSets_.clear();
    variables_.clear();
}

std::string ReportRenderer::value(const std::string& name, const Row& row) const {
    if (row.table) {
        const int c = row.table->columnIndex(name);
        if (c >= 0) return row.table->rows[static_cast<std::size_t>(row.index)][c];
        if (name == "row") return std::to_string(row.index + 1);
    }
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        // data set.field: the current row inside its band, else the first row.
        const ReportTable table = dataSet(name.substr(0, dot));
        const int c = table.columnIndex(name.substr(dot + 1));
        if (c < 0 || table.rows.empty()) return {};
        const bool inBand = row.table && sameName(row.dataSet, name.substr(0, dot)) &&
                            row.index < static_cast<int>(table.rows.size());
        return table.rows[inBand ? static_cast<std::size_t>(row.index) : 0][c];
    }
    const std::string v = variable(name);
    if (!v.empty() || variables_.count(name)) return v;
    if (clock_ && name == "now") return clock_->now().dateTime();
    if (clock_ && name == "today") return clock_->now().date();
    return {};
}

// One placeholder without its brackets: name, name:pattern, sum(ds,field),
// count(ds).
std::string ReportRenderer::placeholder(const std::string& inner, const Row& row) const {
    std::string expr = inner, pattern;
    const std::size_t close = inner.rfind(')');
    const std::size_t colon = inner.find(':', close == std::string::npos ? 0 : close);
    if (colon != std::string::npos) {
        expr = trimBlanks(inner.substr(0, colon));
        pattern = trimBlanks(inner.substr(colon + 1));
    }
    expr = trimBlanks(expr);
    const std::size_t open = expr.find('(');
    if (open != std::string::npos && expr.back() == ')') {
        const std::string fn = trimBlanks(expr.substr(0, open));
        std::string args = expr.substr(open + 1, expr.size() - open - 2);
        const std::size_t comma = args.find(',');
        const std::string ds = trimBlanks(args.substr(0, comma));
        const std::string field =
            comma == std::string::npos ? std::string() : trimBlanks(args.substr(comma + 1));
        const ReportTable table = dataSet(ds);
        if (sameName(fn, "count")) return std::to_string(table.rows.size());
        if (sameName(fn, "sum")) {
            const int c = table.columnIndex(field);
            double total = 0;
            if (c >= 0)
                for (const auto& r : table.rows) total += numberOrZero(r[c]);
            return withPattern(formatNumber(roundDec(total, 6)), pattern);
        }
        return {};
    }
    return withPattern(value(expr, row), pattern);
}

std::string ReportRenderer::expand(const std::string& text, const Row& row) const {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "[[") == 0) {
            out += '[';
            i += 2;
            continue;
        }
        if (text[i] == '[') {
            const std::size_t end = text.find(']', i);
            if (end != std::string::npos) {
                out += placeholder(text.substr(i + 1, end - i - 1), row);
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

void ReportRenderer::renderItems(const std::vector<ReportItem>& items, const Row& row, int width,
                                 ReportLayout& out) const {
    for (const ReportItem& item : items) {
        if (!item.condition.empty()) {
            // A remark stored as a blank (as the posting keeps an empty one) is empty.
            const std::string v = trimBlanks(value(item.condition, row));
            double number = 0;
            if (v.empty() || (parseNumber(v, number) && number == 0)) continue;
        }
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
                for (const std::string& piece : wrapCells(expand(item.text, row), cells))
                    add(fitCells(piece, cells, item.align));
                break;
            case ReportItem::Kind::Rule: {
                const int w = std::max(1, textCells(item.text));
                std::string rule;
                for (int i = 0; i + w <= cells; i += w) rule += item.text;
                add(rule);
                break;
            }
            case ReportItem::Kind::Blank:
                for (int i = 0; i < item.count; ++i) add({});
                break;
            case ReportItem::Kind::Cut:
                out.lines.push_back({ReportLine::Kind::Cut, {}, false, false});
                break;
            case ReportItem::Kind::Drawer:
                out.lines.push_back({ReportLine::Kind::Drawer, {}, false, false});
                break;
            case ReportItem::Kind::Row: {
                const std::size_t n = item.columns.size();
                int fixed = static_cast<int>(n) - 1, stars = 0;
                for (const ReportColumn& c : item.columns) {
                    fixed += c.width;
                    if (c.width == 0) ++stars;
                }
                const int rest = std::max(0, cells - fixed);
                std::vector<std::vector<std::string>> pieces(n);
                std::vector<int> widths(n);
                std::size_t height = 1;
                int starsLeft = stars, restLeft = rest;
                for (std::size_t i = 0; i < n; ++i) {
                    const ReportColumn& c = item.columns[i];
                    int w = c.width;
                    if (w == 0) {
                        w = restLeft / starsLeft;
                        restLeft -= w;
                        --starsLeft;
                    }
                    widths[i] = w;
                    const std::string text =
                        i < item.cells.size() ? expand(item.cells[i], row) : std::string();
                    pieces[i] =
                        c.wrap ? wrapCells(text, std::max(1, w)) : std::vector<std::string>{text};
                    height = std::max(height, pieces[i].size());
                }
                for (std::size_t k = 0; k < height; ++k) {
                    std::string line;
                    for (std::size_t i = 0; i < n; ++i) {
                        if (i > 0) line += ' ';
                        const std::string text = k < pieces[i].size() ? pieces[i][k] : "";
                        line += fitCells(text, widths[i], item.columns[i].align);
                    }
                    add(line);
                }
                break;
            }
            case ReportItem::Kind::Barcode:
            case ReportItem::Kind::Qr:
            case ReportItem::Kind::Image:
                renderCode(item, row, width, out);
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
    if (item.text.empty()) {
        out.warnings.push_back(command + "：没有写要打印的内容");
        return;
    }
    const std::string value = trimBlanks(expand(item.text, row));
    if (value.empty()) return;  // an empty value prints nothing, as an empty line would
    const int paperDots = width * kDotsPerCell;
    auto asText = [&](const std::string& problem) {
        out.warnings.push_back(command + " " + item.text + "：" + problem);
        if (item.kind == ReportItem::Kind::Image) return;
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
            if (!code128Printable(value)) return asText("条码只能有字母、数字和英文符号");
            const int modules = code128PrinterModules(value);
            const std::optional<ReportDots> bars = code128Modules(value);
            if (!bars || modules * kBarcodeNarrowestDots > paperDots)
                return asText("条码太长，纸宽放不下");
            line.kind = ReportLine::Kind::Barcode;
            line.dots = *bars;
            line.moduleDots = std::min(kBarcodeModuleDots, paperDots / modules);
            line.heightDots = kBarcodeHeightDots;
            standIn = "[条码 " + value + "]";
            break;
        }
        case ReportItem::Kind::Qr: {
            const std::optional<ReportDots> matrix = qrModules(value);
            const int side = matrix ? matrix->width : 0;
            if (!matrix || side * kQrSmallestModuleDots > paperDots)
                return asText("内容太长，印不成二维码");
            line.kind = ReportLine::Kind::Qr;
            line.dots = *matrix;
            line.moduleDots =
                std::clamp(paperDots / 2 / side, kQrSmallestModuleDots, kQrLargestModuleDots);
            standIn = "[二维码 " + value + "]";
            break;
        }
        default: {
            if (!pictureNameAllowed(value)) return asText("图片只能放在模板所在的文件夹里");
            Picture picture = readPicture(pictureFolder(path_) + value, paperDots);
            if (!picture.dots) return asText(picture.problem);
            line.kind = ReportLine::Kind::Image;
            line.dots = std::move(*picture.dots);
            standIn = "[图片 " + value + " " + std::to_string(line.dots.width) + "×" +
                      std::to_string(line.dots.height) + "]";
            break;
        }
    }
    line.text = dropTrailingBlanks(fitCells(standIn, width, item.align));
    out.lines.push_back(std::move(line));
}

ReportLayout ReportRenderer::render(int width) const {
    ReportLayout layout;
    layout.width = width;
    renderItems(template_.items, Row{}, width, layout);
    return layout;
}

std::string ReportRenderer::renderEscPos(int width) const { return escPosBytes(render(width)); }

}  // namespace pos
