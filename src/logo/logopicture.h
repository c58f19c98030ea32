#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <memory>

class QSvgRenderer;

namespace wendra {

// The logo's size with its longer side brought down to at most `longestSide` pixels; a
// smaller logo keeps its size. Each side rounds to whole pixels, halves upward, and is at
// least 1.
QSize fitLongestSide(QSize natural, int longestSide);

// A company logo decoded without touching files or the network, for every place that draws
// one (the project header, the settings preview, printed pages, the PDF) and for the import.
// PNG and JPEG are told apart by their content and read with a limit on the picture they may
// claim, scaled while decoding; a truncated JPEG is refused. An SVG is drawn only when it is
// self-contained (see isSelfContainedSvg); otherwise it is not drawn at all.
//
// A picture that is not null may still fail to decode (a damaged PNG shows only then):
// raster() and fitted() then give a null image.
class LogoPicture
{
public:
    enum class Format { None, Png, Jpeg, Svg };

    LogoPicture() = default;

    // A logo as the document stores it: a data URL ("data:image/png;base64,..." or JPEG or
    // SVG; Base64 or percent-encoded).
    static LogoPicture fromDataUrl(const QString &dataUrl);
    // PNG or JPEG bytes, by their content.
    static LogoPicture fromRaster(const QByteArray &bytes);
    static LogoPicture fromSvg(const QByteArray &bytes);

    bool isNull() const { return m_format == Format::None; }
    Format format() const { return m_format; }

    // Pixels for a raster, upright as its orientation tag says; for an SVG its own size, with
    // 256 for a side it does not state, narrowed to its view box's proportions (the part of
    // that size its drawing fills).
    QSize naturalSize() const { return m_naturalSize; }

    // The logo scaled to fill exactly `size` pixels, proportions not kept.
    QImage raster(QSize size) const;

    // The logo fitted within `box` (logical pixels) with its proportions kept, drawn at the
    // device pixel ratio.
    QImage fitted(QSize box, qreal devicePixelRatio = 1.0) const;

private:
    Format m_format = Format::None;
    QSize m_naturalSize;
    QByteArray m_bytes; // PNG or JPEG
    QImageIOHandler::Transformations m_transformation = QImageIOHandler::TransformationNone;
    std::shared_ptr<QSvgRenderer> m_svg;
};

// The picture encoded as a PNG data URL, or as a JPEG one at quality 88. Empty when it cannot
// be encoded (or the format is not PNG or JPEG).
QString imageDataUrl(const QImage &image, LogoPicture::Format format);

// The stored logo fitted within `box` at the device pixel ratio; a null image when the URL
// holds no picture that can be drawn safely.
QImage logoImage(const QString &dataUrl, QSize box, qreal devicePixelRatio = 1.0);

} // namespace wendra
