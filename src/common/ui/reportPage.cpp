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
constexpr double kMmPerCell80 = 72.0 / kCells80mm;  // 80 mm paper prints 72 mm

QFont receiptFont() {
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
    return width * kMmPerCell80 + 8;
}

int printedRows(const ReportLayout& layout) {
    int rows = 0;
    for (const ReportLine& line : layout.lines) {
        if (line.kind == ReportLine::Kind::Text) rows += line.doubleSize ? 2 : 1;
        if (line.kind == ReportLine::Kind::Cut) rows += 1;
    }
    return rows;
}

}  // namespace

QSizeF receiptPaperSize(const ReportLayout& layout) {
    const double width = paperMm(layout.width);
    const double cell = width / (layout.width + 2 * kMarginCells);
    return {width, (printedRows(layout) + 4) * kLineHeight * cell};
}

void paintPage(QPainter& painter, const ReportLayout& layout, const QRectF& area) {
    painter.save();
    painter.fillRect(area, Qt::white);
    const double cell = area.width() / (layout.width + 2 * kMarginCells);
    const double lineHeight = kLineHeight * cell;
    const QFont base = receiptFont();
    double y = area.top() + 2 * cell;
    for (const ReportLine& line : layout.lines) {
        if (line.kind == ReportLine::Kind::Drawer) continue;
        if (line.kind == ReportLine::Kind::Cut) {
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
        QFont font = base;
        font.setPixelSize(std::max(1, static_cast<int>(2 * cell * scale * 0.9)));
        font.setBold(line.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double height = lineHeight * scale;
        double x = area.left() + kMarginCells * cell;
        for (char32_t c : decodeUtf8(line.text)) {
            const int cells = cellWidth(c);
            const QRectF box(x, y, cells * cell * scale, height);
            if (c != U' ') painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&c, 1));
            x += cells * cell * scale;
        }
        y += height;
    }
    painter.restore();
}

bool writePdf(const ReportLayout& layout, const QString& path) {
    QPdfWriter writer(path);
    const QSizeF paper = receiptPaperSize(layout);
    writer.setPageSize(QPageSize(paper, QPageSize::Millimeter, QStringLiteral("receipt")));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("receipt"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    paintPage(painter, layout, QRectF(0, 0, page.width(), page.height()));
    return painter.end();
}

}  // namespace pos
