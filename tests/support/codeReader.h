#pragma once
// Reads the barcodes and QR codes a page shows, as a scanner would: the
// picture is saved and decoded by zbar's command line (zbarimg, Debian
// zbar-tools). One text a symbol found, its kind before the value
// ("CODE-128:XS24061510001", "QR-Code:…"), in zbar's order; none when zbarimg
// found nothing (a missing zbarimg is one text saying so).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "common/ui/reportPage.h"

namespace pos::test {

inline QStringList readCodes(const QImage& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    if (!image.save(path)) return {};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), path});
    // A machine without zbar says so in the list the test compares.
    if (!zbar.waitForStarted(10000)) return {QStringLiteral("zbarimg is missing (zbar-tools)")};
    if (!zbar.waitForFinished(60000)) return {};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The layout painted as its paper at `dotsPerMm` pixels a millimetre.
inline QImage paintedPage(const ReportLayout& layout, double dotsPerMm = 8) {
    const QSizeF mm = receiptPaperSize(layout);
    QImage image(int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, layout, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

}  // namespace pos::test
