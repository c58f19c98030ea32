#pragma once

#include "pdfwriter.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace wendra {

// The company logo as the PDF writer takes it: a PNG or JPEG data URL. PNG and JPEG logos are
// used as stored; an SVG logo is drawn onto a raster of at most 512 px on its longer side (256
// px for a picture that gives no size) and encoded as PNG. Nothing when the logo is empty or
// cannot be read safely.
std::optional<QString> logoForPdf(const QString &logo);

// JPEG for a data URL of image/jpeg or image/jpg (letters in any case), PNG for anything else.
PdfImageFormat imageFormatOf(const QString &dataUrl);

// The bytes of a Base64 data URL; nothing when it is not one.
std::optional<QByteArray> dataUrlBytes(const QString &dataUrl);

} // namespace wendra
