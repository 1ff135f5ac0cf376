#pragma once
// Member photos are plain JPEG files in the picture folder beside the program:
// "HY" + member code + ".jpg", and "jxc.jpg" for a picture just taken with the
// camera at registration.
#include <QString>

namespace pos {

// The folder of the photos (programDirectory() + "picture/").
QString pictureFolder();

// Copies a chosen picture file into `folder` (created on demand) as the JPEG
// `destName`: a ".jpg" source unchanged, a ".bmp", ".gif" or ".png" one
// converted (the extension in any case); any other extension writes nothing
// and gives false. A file that is not a readable picture of its kind throws a
// Refusal "照片文件无法读取：<file>" and writes nothing, so a registration
// saving the photo stops before its row is written.
bool savePic(const QString& folder, const QString& source, const QString& destName);
// The same into the picture folder beside the program.
bool savePic(const QString& source, const QString& destName);

}  // namespace pos
