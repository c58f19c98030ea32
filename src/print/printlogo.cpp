#include "printlogo.h"

#include "host/base64.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace wendra {

namespace {

// A logo is a small picture; anything needing more memory than this to decode is refused.
constexpr int allocationLimitMb = 64;

// 28 × 12 mm, the largest logo box of a page, at 600 dots per inch.
constexpr QSize svgRenderBox(662, 284);

// An SVG may pull in other files (an image reference, an external entity); a logo on paper
// must come out of the document alone, so such logos are not drawn.
bool isSelfContainedSvg(const QByteArray &bytes)
{
    static const QRegularExpression outside(
        QStringLiteral("<!DOCTYPE|<!ENTITY|href\\s*=\\s*[\"'](?!#|data:)"),
        QRegularExpression::CaseInsensitiveOption);
    return !outside.match(QString::fromUtf8(bytes)).hasMatch();
}

} // namespace

QImage printLogoImage(const QString &dataUrl)
{
    static const QLatin1String prefix("data:");
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (!dataUrl.startsWith(prefix) || comma < 0)
        return {};
    const QString meta = dataUrl.mid(prefix.size(), comma - prefix.size()).toLower();
    if (!meta.endsWith(QLatin1String(";base64")))
        return {};
    const Base64Decoding decoded = decodeBase64(QStringView(dataUrl).mid(comma + 1));
    if (!decoded.ok())
        return {};

    if (meta.startsWith(QLatin1String("image/svg+xml"))) {
        if (!isSelfContainedSvg(decoded.bytes))
            return {};
        QSvgRenderer renderer(decoded.bytes);
        if (!renderer.isValid())
            return {};
        QSize size = renderer.defaultSize();
        if (size.isEmpty())
            size = svgRenderBox;
        size.scale(svgRenderBox, Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QBuffer buffer;
    buffer.setData(decoded.bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMb);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace wendra
