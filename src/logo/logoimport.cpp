#include "logoimport.h"

#include "document/vocabulary.h"
#include "logopicture.h"
#include "svgtext.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStringDecoder>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

constexpr int dotsPerMeter96Dpi = 3780;

LogoImport refused(MessageKey key)
{
    return {QString(), msg(key)};
}

LogoImport importSvg(const QByteArray &content)
{
    // As a browser reads a text file: a byte order mark dropped, bad sequences replaced.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(content);
    if (text.size() > maxSvgLogoCharacters)
        return refused(MessageKey::logoSize);
    if (!hasSvgTag(text))
        return refused(MessageKey::logoType);
    const QByteArray stored = withIntrinsicSize(text).toUtf8();
    switch (svgRefusal(stored)) {
    case SvgRefusal::None:
        break;
    case SvgRefusal::ExternalReference:
        return refused(MessageKey::logoExternal);
    case SvgRefusal::Unreadable:
        return refused(MessageKey::logoRead);
    }
    // Well-formed XML the renderer still cannot make sense of would be stored as a logo that
    // never shows anywhere.
    if (LogoPicture::fromSvg(stored).fitted(QSize(64, 64)).isNull())
        return refused(MessageKey::logoRead);
    return {"data:image/svg+xml;base64,"_L1 + QString::fromLatin1(stored.toBase64()), QString()};
}

LogoImport importRaster(const QByteArray &content, LogoPicture::Format format)
{
    const LogoPicture picture = LogoPicture::fromRaster(content);
    if (picture.isNull())
        return refused(MessageKey::logoRead);
    const QSize size = fitLongestSide(picture.naturalSize(), maxLogoSide);
    const QImage decoded = picture.raster(size);
    // Drawn onto a fresh canvas, so that nothing but the pixels (no text chunks, no
    // orientation tag) travels into the stored logo.
    const bool jpeg = format == LogoPicture::Format::Jpeg;
    QImage canvas(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (decoded.isNull() || canvas.isNull())
        return refused(MessageKey::logoRead);
    // A fresh image takes its resolution from the screen, if there is one; a fixed 96 dpi
    // keeps the stored bytes the same in the app and on the command line.
    canvas.setDotsPerMeterX(dotsPerMeter96Dpi);
    canvas.setDotsPerMeterY(dotsPerMeter96Dpi);
    canvas.fill(jpeg ? Qt::white : Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(canvas.rect(), decoded);
    painter.end();
    const QString dataUrl = imageDataUrl(canvas, format);
    if (dataUrl.isEmpty())
        return refused(MessageKey::logoRead);
    return {dataUrl, QString()};
}

} // namespace

LogoImport importLogo(const LogoFile &file)
{
    const QString type = file.mimeType.toLower();
    const QString name = file.name.toLower();
    LogoPicture::Format format = LogoPicture::Format::None;
    if (type == "image/svg+xml"_L1 || name.endsWith(".svg"_L1))
        format = LogoPicture::Format::Svg;
    else if (type == "image/png"_L1 || name.endsWith(".png"_L1))
        format = LogoPicture::Format::Png;
    else if (type == "image/jpeg"_L1 || name.endsWith(".jpg"_L1) || name.endsWith(".jpeg"_L1))
        format = LogoPicture::Format::Jpeg;
    else
        return refused(MessageKey::logoType);
    if (file.size > maxLogoFileBytes)
        return refused(MessageKey::logoSize);

    const std::optional<QByteArray> content = file.read ? file.read() : std::nullopt;
    if (!content)
        return refused(MessageKey::logoRead);
    // The file grew after its size was taken.
    if (content->size() > maxLogoFileBytes)
        return refused(MessageKey::logoSize);
    return format == LogoPicture::Format::Svg ? importSvg(*content)
                                              : importRaster(*content, format);
}

LogoImport importLogoFile(const QString &path, const QString &mimeType)
{
    // Only a regular file: a device or pipe has no size to check and may never end.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refused(MessageKey::logoRead);
    LogoFile logo{info.fileName(), mimeType, file.size(), {}};
    logo.read = [&file]() -> std::optional<QByteArray> {
        // One byte beyond the limit is enough to see that the file grew.
        QByteArray content = file.read(maxLogoFileBytes + 1);
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return content;
    };
    return importLogo(logo);
}

} // namespace wendra
