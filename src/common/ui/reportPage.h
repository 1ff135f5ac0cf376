#pragma once
// The painted back-end of a rendered document: the receipt drawn cell by cell
// (each character placed in its own cells, so columns line up whatever the
// font), for the preview window, office printers and PDF files.
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "common/reportLayout.h"

class QPainter;

namespace pos {

// The paper of a layout in millimetres: 58 or 80 mm wide (other widths at the
// 80 mm cell size), as long as its lines.
QSizeF receiptPaperSize(const ReportLayout& layout);

// Paints the layout into `area` (device units of the painter): white paper,
// the lines at a cell size that fits the width, a dashed tear line at a cut.
void paintPage(QPainter& painter, const ReportLayout& layout, const QRectF& area);

// A PDF of the receipt on paper of its own size; false when the file cannot
// be written.
bool writePdf(const ReportLayout& layout, const QString& path);

}  // namespace pos
