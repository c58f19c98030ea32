#include "pdflogo.h"

#include "host/base64.h"
#include "logo/logopicture.h"

#include <QGuiApplication>
#include <QImage>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Drawings become rasters of at most this many pixels on their longer side.
constexpr int maxRaster = 512;

bool startsWithFold(const QString &text, QLatin1StringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

std::optional<QByteArray> dataUrlBytes(const QString &dataUrl)
{
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (!startsWithFold(dataUrl, "data:"_L1) || comma < 0 ||
        !QStringView(dataUrl).left(comma).endsWith(";base64"_L1, Qt::CaseInsensitive))
        return std::nullopt;
    Base64Decoding decoding = decodeBase64(QStringView(dataUrl).mid(comma + 1));
    if (!decoding.ok())
        return std::nullopt;
    return std::move(decoding.bytes);
}

PdfImageFormat imageFormatOf(const QString &dataUrl)
{
    return startsWithFold(dataUrl, "data:image/jpeg"_L1) ||
                   startsWithFold(dataUrl, "data:image/jpg"_L1)
               ? PdfImageFormat::Jpeg
               : PdfImageFormat::Png;
}

std::optional<QString> logoForPdf(const QString &logo)
{
    if (logo.isEmpty())
        return std::nullopt;
    // Decoding once, also for PNG and JPEG that go in unchanged, keeps a logo that does not
    // decode safely away from the PDF writer's own decoder.
    const LogoPicture picture = LogoPicture::fromDataUrl(logo);
    if (picture.isNull())
        return std::nullopt;
    const bool raster = picture.format() != LogoPicture::Format::Svg;
    const LogoPicture::Format declared = imageFormatOf(logo) == PdfImageFormat::Jpeg
                                             ? LogoPicture::Format::Jpeg
                                             : LogoPicture::Format::Png;
    if (raster && picture.format() == declared)
        return picture.raster(picture.naturalSize()).isNull() ? std::nullopt : std::optional(logo);
    // A drawing, or a picture whose content is not what its URL says, goes in as a new PNG.
    // Text in an SVG needs the fonts of a GUI application.
    if (!raster && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QImage image = picture.raster(fitLongestSide(picture.naturalSize(), maxRaster));
    if (image.isNull())
        return std::nullopt;
    const QString png = imageDataUrl(image, LogoPicture::Format::Png);
    if (png.isEmpty())
        return std::nullopt;
    return png;
}

} // namespace wendra
