#pragma once

// Small hand-made pictures for the logo tests: made in memory, byte by byte where a decoder
// would never write them (a damaged file, an impossible size claim, an orientation tag).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace logofixtures {

// A picture with some structure, so that encoders have real work to do.
inline QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(0xd9, 0x8c, 0x1a));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline QByteArray png(int width, int height)
{
    return encoded(pattern(width, height), "png");
}

inline QByteArray jpeg(int width, int height)
{
    return encoded(pattern(width, height), "jpeg");
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc32(type + data));
}

// A valid PNG of exactly `fileSize` bytes: a small picture padded with a private chunk
// that decoders skip.
inline QByteArray pngOfSize(qsizetype fileSize)
{
    const QByteArray small = png(16, 16);
    const qsizetype iend = small.size() - 12;
    const QByteArray padding(fileSize - small.size() - 12, 'x');
    return small.left(iend) + pngChunk("wdPd", padding) + small.mid(iend);
}

// A PNG header that claims a picture of width × height, with a few bytes of picture data.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    const QByteArray header =
        bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray::fromHex("789c636000000001000100")) + pngChunk("IEND", {});
}

// A JPEG whose orientation tag says it is to be turned a quarter clockwise (EXIF 6).
inline QByteArray jpegTurnedQuarter(int width, int height)
{
    const QByteArray tiff =
        QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) // header, first IFD at 8
        + QByteArray("\x00\x01", 2)                 // one entry
        + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12) // orientation 6
        + QByteArray(4, '\0');                                               // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xff);
    const QByteArray plain = jpeg(width, height);
    return plain.left(2) + segment + payload + plain.mid(2);
}

inline QString dataUrl(const char *mediaType, const QByteArray &bytes)
{
    return u"data:"_s + QLatin1String(mediaType) + u";base64,"_s +
           QString::fromLatin1(bytes.toBase64());
}

// What a data URL holds: its format as a reader sees it and its pixel size.
struct Decoded
{
    QByteArray format;
    QSize size;
};

inline Decoded decodeDataUrl(const QString &url)
{
    const QByteArray bytes = QByteArray::fromBase64(url.mid(url.indexOf(u',') + 1).toLatin1());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QImage image;
    if (!reader.read(&image))
        return {};
    return {format, image.size()};
}

} // namespace logofixtures
