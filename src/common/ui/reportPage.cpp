/*
 * Renders a ReportLayout onto any QPainter on a grid of character cells. The area's width is
 * divided into the layout's width in cells plus two margin cells on each side, and each line moves
 * the drawing position down by its height in cells. receiptPaperSize and paintPage both use
 * lineCells, so the computed paper is as tall as what paintPage draws plus blank margin. Text is
 * placed one character per box, and barcodes, QR codes and images are painted from their dot
 * matrices as black runs. writePdf joins the two on a page sized to the receipt.
 */
#include "common/ui/reportPage.h"

#include <QFont>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace pos {
namespace {

constexpr double kMarginCells = 2;                  // blank cells left and right of the text
constexpr double kLineHeight = 2.5;                 // a line's height in cells
// The 80 mm cell size: 72 mm of printable width divided by that paper's cell count.
constexpr double kMmPerCell80 = 72.0 / kCells80mm;  // 80 mm paper prints 72 mm

QFont receiptFont() {
    // Monospaced CJK font families are tried first, and the system fixed font is the fallback.
    for (const char* family : {"WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei"}) {
        if (QFontDatabase::families().contains(QString::fromUtf8(family)))
            return QFont(QString::fromUtf8(family));
    }
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return f;
}

double paperMm(int width) {
    if (width == kCells58mm) return 58;
    if (width == kCells80mm) return 80;
    // Other widths use the 80 mm cell size plus 8 mm, which is the margin 80 mm paper has beyond
    // its 72 mm of print.
    return width * kMmPerCell80 + 8;
}

// The height of a printed line in cells: a text line's, or a code's or
// picture's at the printer's dots (a barcode with its number under the bars).
double lineCells(const ReportLine& line) {
    const double dot = 1.0 / kDotsPerCell;
    switch (line.kind) {
        case ReportLine::Kind::Text:
            // Double-size text is twice as tall.
            return kLineHeight * (line.doubleSize ? 2 : 1);
        case ReportLine::Kind::Cut:
            return kLineHeight;
        case ReportLine::Kind::Drawer:
            // A drawer pulse takes no paper.
            return 0;
        case ReportLine::Kind::Barcode:
            // The bars' height, plus one text line for the number printed under them.
            return line.heightDots * dot + kLineHeight;
        case ReportLine::Kind::Qr:
            // The modules' total height in dots, plus half a line of space after the code.
            return line.dots.height * line.moduleDots * dot + kLineHeight / 2;
        case ReportLine::Kind::Image:
            return line.dots.height * dot;
    }
    return 0;
}

double printedCells(const ReportLayout& layout) {
    double cells = 0;
    for (const ReportLine& line : layout.lines) cells += lineCells(line);
    return cells;
}

// Where a code or picture `width` wide starts on the line.
double startOf(const ReportLine& line, double left, double room, double width) {
    // For example, centring a 10-cell-wide code in 48 cells of room starts it at left + 19.
    if (line.align == Align::Centre) return left + (room - width) / 2;
    if (line.align == Align::Right) return left + room - width;
    return left;
}

// The black runs of row y of `dots`, each module `w` wide and `h` high.
void paintDots(QPainter& painter, const ReportDots& dots, double x0, double y0, double w,
               double h) {
    // Each row is scanned for runs of set dots, and each run is filled as one rectangle instead of
    // one fill per dot.
    for (int y = 0; y < dots.height; ++y) {
        for (int x = 0; x < dots.width;) {
            if (!dots.at(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < dots.width && dots.at(end, y)) ++end;
            painter.fillRect(QRectF(x0 + x * w, y0 + y * h, (end - x) * w, h), Qt::black);
            x = end;
        }
    }
}

void paintText(QPainter& painter, const QFont& base, const std::string& text, double x, double y,
               double cell, double scale, bool bold) {
    QFont font = base;
    // The glyph height is 90% of two cells times the scale, with a minimum of 1 pixel so that very
    // small areas still get a valid font size.
    font.setPixelSize(std::max(1, static_cast<int>(2 * cell * scale * 0.9)));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double height = kLineHeight * cell * scale;
    for (char32_t c : decodeUtf8(text)) {
        // cellWidth decides how many cells the character takes. The position advances by that
        // amount rather than by the font's own advance, so columns line up across lines.
        const int cells = cellWidth(c);
        const QRectF box(x, y, cells * cell * scale, height);
        // Spaces only advance the position.
        if (c != U' ') painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&c, 1));
        x += cells * cell * scale;
    }
}

}  // namespace

QSizeF receiptPaperSize(const ReportLayout& layout) {
    const double width = paperMm(layout.width);
    // The cell size is the paper width divided by the layout's cells plus four margin cells, the
    // same division paintPage makes for its area.
    const double cell = width / (layout.width + 2 * kMarginCells);
    // The height is the printed lines plus four line heights of blank paper for the top and
    // bottom.
    return {width, (printedCells(layout) + 4 * kLineHeight) * cell};
}

void paintPage(QPainter& painter, const ReportLayout& layout, const QRectF& area) {
    // save() and restore() return the caller's pen, font and other painter state unchanged.
    painter.save();
    painter.fillRect(area, Qt::white);
    const double cell = area.width() / (layout.width + 2 * kMarginCells);
    const double lineHeight = kLineHeight * cell;
    const QFont base = receiptFont();
    const double dot = cell / kDotsPerCell;
    const double left = area.left() + kMarginCells * cell, room = layout.width * cell;
    // The first line starts two cells below the top of the area.
    double y = area.top() + 2 * cell;
    for (const ReportLine& line : layout.lines) {
        if (line.kind == ReportLine::Kind::Drawer) continue;
        if (line.kind == ReportLine::Kind::Barcode) {
            // The bars, and the number under them as the printer prints it.
            const double w = line.dots.width * line.moduleDots * dot;
            paintDots(painter, line.dots, startOf(line, left, room, w), y, line.moduleDots * dot,
                      line.heightDots * dot);
            // The number is aligned by its own width in cells, separately from the bars above it.
            const double textWidth = textCells(line.data) * cell;
            paintText(painter, base, line.data, startOf(line, left, room, textWidth),
                      y + line.heightDots * dot, cell, 1, false);
            y += lineCells(line) * cell;
            continue;
        }
        if (line.kind == ReportLine::Kind::Qr) {
            const double module = line.moduleDots * dot;
            const double w = line.dots.width * module;
            paintDots(painter, line.dots, startOf(line, left, room, w), y, module, module);
            y += lineCells(line) * cell;
            continue;
        }
        if (line.kind == ReportLine::Kind::Image) {
            paintDots(painter, line.dots, startOf(line, left, room, line.dots.width * dot), y, dot,
                      dot);
            y += lineCells(line) * cell;
            continue;
        }
        if (line.kind == ReportLine::Kind::Cut) {
            // A cut is drawn as a grey dashed line across the full area, margins included.
            QPen pen(QColor(150, 150, 150));
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(cell * 0.1);
            painter.setPen(pen);
            const double middle = y + lineHeight / 2;
            painter.drawLine(QPointF(area.left(), middle), QPointF(area.right(), middle));
            y += lineHeight;
            continue;
        }
        const double scale = line.doubleSize ? 2 : 1;
        paintText(painter, base, line.text, left, y, cell, scale, line.bold);
        y += lineHeight * scale;
    }
    painter.restore();
}

bool writePdf(const ReportLayout& layout, const QString& path) {
    QPdfWriter writer(path);
    const QSizeF paper = receiptPaperSize(layout);
    writer.setPageSize(QPageSize(paper, QPageSize::Millimeter, QStringLiteral("receipt")));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // At 300 dots per inch, the page's paint rectangle below is measured in those pixels.
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("receipt"));
    QPainter painter;
    // When begin fails, for example because the file cannot be opened, nothing is painted and
    // false is returned.
    if (!painter.begin(&writer)) return false;
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    paintPage(painter, layout, QRectF(0, 0, page.width(), page.height()));
    // end() reports whether the PDF was finished.
    return painter.end();
}

}  // namespace pos
