#include "members/ui/memberPhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "platform/programDir.h"
#include "platform/refusal.h"

namespace pos {

namespace {

[[noreturn]] void unreadable(const QString& file) {
    throw Refusal("照片文件无法读取：" + QDir::toNativeSeparators(file).toStdString());
}

[[noreturn]] void unwritable(const QString& file) {
    throw Refusal("照片文件无法保存：" + QDir::toNativeSeparators(file).toStdString());
}

// The picture in `source`, whatever its name says; a file that holds none is refused.
QImage readPicture(const QString& source, QByteArray* format) {
    QImageReader reader(source);
    *format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) unreadable(source);
    return image;
}

// JPEG has no transparency: transparent parts of a PNG or GIF become white,
// not the black a plain conversion gives.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

}  // namespace

QString pictureFolder() { return QString::fromStdString(programDirectory()) + "picture/"; }

bool savePic(const QString& folder, const QString& source, const QString& destName) {
    const QString ext = QFileInfo(source).suffix().toLower();
    if (ext != "jpg" && ext != "bmp" && ext != "gif" && ext != "png") return false;
    const QString dest = QDir(folder).filePath(destName);
    // Read before anything is written: a damaged file leaves no photo behind.
    QByteArray format;
    const QImage image = readPicture(source, &format);
    // A JPEG is kept byte for byte; anything else is converted, even when
    // named ".jpg", so every stored photo is a JPEG.
    const bool copy = format == "jpeg" || format == "jpg";
    if (copy && QFileInfo(source).canonicalFilePath() == QFileInfo(dest).canonicalFilePath())
        return true;  // already there
    if (!QDir().mkpath(folder)) unwritable(dest);
    QFile::remove(dest);
    if (copy ? !QFile::copy(source, dest) : !onWhite(image).save(dest, "JPEG", 90))
        unwritable(dest);
    return true;
}

bool savePic(const QString& source, const QString& destName) {
    return savePic(pictureFolder(), source, destName);
}

}  // namespace pos
