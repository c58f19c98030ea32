#include "logopicture.h"

#include "document/rounding.h"
#include "svgtext.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

// The most pixels a logo may claim (128 MB at four bytes each). The claim comes from the
// file's header, so a file of a few bytes can ask for gigabytes; it is checked before any
// pixel is decoded. Qt's own allocation limit stays in force behind it.
constexpr qint64 maxPixels = 32LL * 1024 * 1024;
constexpr int jpegQuality = 88;

bool withinPixelLimit(QSize size)
{
    return size.width() > 0 && size.height() > 0 &&
           qint64(size.width()) * size.height() <= maxPixels;
}

QSize transposed(QSize size)
{
    return {size.height(), size.width()};
}

// libjpeg pads a cut-off file with grey and reports success, so a JPEG counts as whole only
// when its segments and entropy-coded data run on to the end-of-image marker.
bool jpegIsComplete(const QByteArray &bytes)
{
    const qsizetype end = bytes.size();
    const auto at = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    const auto isRestart = [](quint8 marker) { return marker >= 0xd0 && marker <= 0xd7; };
    if (end < 4 || at(0) != 0xff || at(1) != 0xd8)
        return false;
    qsizetype pos = 2;
    for (;;) {
        if (pos >= end || at(pos) != 0xff)
            return false;
        while (pos < end && at(pos) == 0xff) // fill bytes before a marker
            ++pos;
        if (pos >= end)
            return false;
        const quint8 marker = at(pos++);
        if (marker == 0xd9)
            return true;
        if (marker == 0x01 || isRestart(marker))
            continue;
        if (pos + 2 > end)
            return false;
        const qsizetype length = (qsizetype(at(pos)) << 8) | at(pos + 1);
        if (length < 2 || pos + length > end)
            return false;
        pos += length;
        if (marker != 0xda)
            continue;
        // A scan's data runs to the next marker; stuffed zeros and restarts belong to it.
        while (pos + 1 < end &&
               !(at(pos) == 0xff && at(pos + 1) != 0x00 && !isRestart(at(pos + 1))))
            ++pos;
        if (pos + 1 >= end)
            return false;
    }
}

// Every chunk of a PNG must lie within the file, up to the end chunk. A length that runs past
// the end sends Qt's PNG reader skipping through the missing bytes in small steps, which costs
// more than a gigabyte of memory for a file of a few hundred bytes.
bool pngChunksFit(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) { return quint32(quint8(bytes.at(i))); };
    qsizetype pos = 8; // after the signature
    while (pos + 8 <= bytes.size()) {
        const quint32 length = at(pos) << 24 | at(pos + 1) << 16 | at(pos + 2) << 8 | at(pos + 3);
        const bool end = bytes.mid(pos + 4, 4) == "IEND";
        // length, type, data and checksum
        if (length > 0x7fffffffu || qint64(length) + 12 > bytes.size() - pos)
            return false;
        pos += qsizetype(length) + 12;
        if (end)
            return true;
    }
    return false;
}

// Reads only the named format: the content never reaches another image reader (Qt's SVG
// image reader would draw an SVG that poses as a PNG, references and all).
class RasterReader
{
public:
    RasterReader(const QByteArray &bytes, LogoPicture::Format format)
        : m_reader(&m_buffer, format == LogoPicture::Format::Jpeg ? "jpeg" : "png")
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setAutoDetectImageFormat(false);
    }

    QImageReader &operator*() { return m_reader; }
    QImageReader *operator->() { return &m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

} // namespace

QSize fitLongestSide(QSize natural, int longestSide)
{
    const int width = std::max(natural.width(), 1);
    const int height = std::max(natural.height(), 1);
    const double factor = std::min(1.0, double(longestSide) / std::max(width, height));
    const auto side = [factor](int pixels) {
        return std::max(1, int(roundHalfUp(pixels * factor)));
    };
    return {side(width), side(height)};
}

LogoPicture LogoPicture::fromDataUrl(const QString &dataUrl)
{
    if (!dataUrl.startsWith("data:"_L1, Qt::CaseInsensitive))
        return {};
    const qsizetype comma = dataUrl.indexOf(u',');
    if (comma < 0)
        return {};
    const QStringView meta = QStringView(dataUrl).mid(5, comma - 5);
    const QStringView payload = QStringView(dataUrl).mid(comma + 1);
    const QByteArray bytes = meta.endsWith(";base64"_L1, Qt::CaseInsensitive)
                                 ? QByteArray::fromBase64(payload.toLatin1())
                                 : QByteArray::fromPercentEncoding(payload.toUtf8());
    const QStringView mediaType = meta.left(meta.indexOf(u';')).trimmed();
    if (mediaType.compare("image/svg+xml"_L1, Qt::CaseInsensitive) == 0)
        return fromSvg(bytes);
    return fromRaster(bytes);
}

LogoPicture LogoPicture::fromRaster(const QByteArray &bytes)
{
    LogoPicture picture;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") && pngChunksFit(bytes))
        picture.m_format = Format::Png;
    else if (bytes.startsWith("\xff\xd8\xff") && jpegIsComplete(bytes))
        picture.m_format = Format::Jpeg;
    else
        return {};
    RasterReader reader(bytes, picture.m_format);
    const QSize stored = reader->size();
    if (!withinPixelLimit(stored))
        return {};
    picture.m_bytes = bytes;
    picture.m_transformation = reader->transformation();
    picture.m_naturalSize = picture.m_transformation & QImageIOHandler::TransformationRotate90
                                ? transposed(stored)
                                : stored;
    return picture;
}

LogoPicture LogoPicture::fromSvg(const QByteArray &bytes)
{
    if (!isSelfContainedSvg(bytes))
        return {};
    auto renderer = std::make_shared<QSvgRenderer>(bytes);
    if (!renderer->isValid())
        return {};
    const QSize size = renderer->defaultSize();
    QSize natural(size.width() > 0 ? size.width() : 256, size.height() > 0 ? size.height() : 256);
    // The renderer stretches the view box over whatever it draws into. An SVG whose size and
    // view box disagree (the 256 × 256 the import gives one that has only a view box) shows
    // its drawing undistorted in the part of that size the view box fills, so that part is
    // the picture every place draws.
    const QRectF box = renderer->viewBoxF();
    if (box.width() > 0 && box.height() > 0 && std::isfinite(box.width() / box.height())) {
        const QSizeF content = box.size().scaled(QSizeF(natural), Qt::KeepAspectRatio);
        natural = QSize(std::max(1, int(roundHalfUp(content.width()))),
                        std::max(1, int(roundHalfUp(content.height()))));
    }
    LogoPicture picture;
    picture.m_format = Format::Svg;
    picture.m_svg = std::move(renderer);
    picture.m_naturalSize = natural;
    return picture;
}

QImage LogoPicture::raster(QSize size) const
{
    if (isNull() || !withinPixelLimit(size))
        return {};
    if (m_format == Format::Svg) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_svg->render(&painter);
        return image;
    }
    RasterReader reader(m_bytes, m_format);
    reader->setAutoTransform(true);
    // Scaled while decoding, in the file's own orientation; turned upright afterwards.
    reader->setScaledSize(
        m_transformation & QImageIOHandler::TransformationRotate90 ? transposed(size) : size);
    QImage image;
    if (!reader->read(&image))
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage LogoPicture::fitted(QSize box, qreal devicePixelRatio) const
{
    if (isNull() || box.isEmpty())
        return {};
    const QSize size =
        m_naturalSize.scaled(box * devicePixelRatio, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image = raster(size);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QString imageDataUrl(const QImage &image, LogoPicture::Format format)
{
    if (image.isNull() ||
        (format != LogoPicture::Format::Png && format != LogoPicture::Format::Jpeg))
        return {};
    const bool jpeg = format == LogoPicture::Format::Jpeg;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(jpegQuality);
    if (!writer.write(image))
        return {};
    return (jpeg ? "data:image/jpeg;base64,"_L1 : "data:image/png;base64,"_L1) +
           QString::fromLatin1(bytes.toBase64());
}

QImage logoImage(const QString &dataUrl, QSize box, qreal devicePixelRatio)
{
    return LogoPicture::fromDataUrl(dataUrl).fitted(box, devicePixelRatio);
}

} // namespace wendra
