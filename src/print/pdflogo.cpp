#include "pdflogo.h"

#include "host/base64.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace wendra {

namespace {

// The largest picture decoded for the PDF: a logo is small, a hostile file need not be.
constexpr int allocationLimitMb = 64;
constexpr double maxRaster = 512;
constexpr int unsizedSide = 256;

bool startsWithFold(const QString &text, QLatin1StringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool isPngOrJpeg(const QString &dataUrl)
{
    return startsWithFold(dataUrl, QLatin1StringView("data:image/png")) ||
           imageFormatOf(dataUrl) == PdfImageFormat::Jpeg;
}

// An SVG is drawn only when it stands on its own: no document type (entities could pull in
// files or blow up), and every reference pointing inside the picture or at embedded data.
// The renderer would otherwise read the files it names.
bool isSelfContainedSvg(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (attribute.name() != QLatin1StringView("href"))
                continue;
            const QStringView target = attribute.value().trimmed();
            if (!target.startsWith(QLatin1Char('#')) &&
                !target.startsWith(QLatin1StringView("data:"), Qt::CaseInsensitive))
                return false;
        }
    }
    return !reader.hasError();
}

// The raster a logo of that natural size is drawn onto: 256 px for a side it does not give,
// shrunk to at most 512 px on the longer side.
QSize rasterSize(QSize natural)
{
    const double w = natural.width() > 0 ? natural.width() : unsizedSide;
    const double h = natural.height() > 0 ? natural.height() : unsizedSide;
    const double factor = std::min(1.0, maxRaster / std::max(w, h));
    return {std::max(1, int(std::lround(w * factor))), std::max(1, int(std::lround(h * factor)))};
}

// Turns a stored logo into pixels: the one place that decodes logo bytes. An SVG is drawn,
// when a drawing surface exists, onto a transparent raster of rasterSize; any other image is
// read under an allocation limit. A null image when that fails.
QImage decodeLogo(const QString &dataUrl)
{
    const std::optional<QByteArray> bytes = dataUrlBytes(dataUrl);
    if (!bytes)
        return {};
    if (!startsWithFold(dataUrl, QLatin1StringView("data:image/svg"))) {
        QBuffer buffer;
        buffer.setData(*bytes);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(allocationLimitMb);
        return reader.read();
    }
    // Text in an SVG needs the fonts of a GUI application.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        !isSelfContainedSvg(*bytes))
        return {};
    QSvgRenderer renderer(*bytes);
    if (!renderer.isValid())
        return {};
    QImage image(rasterSize(renderer.defaultSize()), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    painter.end();
    return image;
}

} // namespace

std::optional<QByteArray> dataUrlBytes(const QString &dataUrl)
{
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (!startsWithFold(dataUrl, QLatin1StringView("data:")) || comma < 0 ||
        !QStringView(dataUrl).left(comma).endsWith(QLatin1StringView(";base64"),
                                                   Qt::CaseInsensitive))
        return std::nullopt;
    Base64Decoding decoding = decodeBase64(QStringView(dataUrl).mid(comma + 1));
    if (!decoding.ok())
        return std::nullopt;
    return std::move(decoding.bytes);
}

PdfImageFormat imageFormatOf(const QString &dataUrl)
{
    return startsWithFold(dataUrl, QLatin1StringView("data:image/jpeg")) ||
                   startsWithFold(dataUrl, QLatin1StringView("data:image/jpg"))
               ? PdfImageFormat::Jpeg
               : PdfImageFormat::Png;
}

std::optional<QString> logoForPdf(const QString &logo)
{
    if (logo.isEmpty())
        return std::nullopt;
    QImage image = decodeLogo(logo);
    if (image.isNull())
        return std::nullopt;
    if (isPngOrJpeg(logo))
        return logo;
    // Raster images of other kinds follow the same size rule as drawings.
    const QSize raster = rasterSize(image.size());
    if (raster != image.size())
        image = image.scaled(raster, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace wendra
