/*
 * Small drawing helpers for printed sheets on a painter that works in millimetres: fills, rounded
 * fills, a flat-capped pen, lines, a blank-text test, and the logo's printed size and decoded
 * picture.
 */
#include "pagedrawing.h"

#include "logo/logopicture.h"

#include <QPainter>

#include <algorithm>

namespace wendra {

QColor hexColour(const QString &hex)
{
    return QColor::fromString(hex);
}

void fill(QPainter &painter, const QRectF &box, const QColor &colour)
{
    painter.fillRect(box.normalized(), colour);
}

void fillRounded(QPainter &painter, const QRectF &box, double radius, const QColor &colour)
{
    const QRectF shape = box.normalized();
    // The radius never exceeds half the shorter side, so a thin bar keeps round ends instead of an
    // oversized curve.
    const double r = std::min({radius, shape.width() / 2, shape.height() / 2});
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(shape, r, r);
}

void usePen(QPainter &painter, QRgb colour, double width)
{
    painter.setPen(QPen(QColor::fromRgba(colour), width, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
}

void strokeLine(QPainter &painter, double x1, double y1, double x2, double y2)
{
    painter.drawLine(QLineF(x1, y1, x2, y2));
}

bool isSet(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QSizeF logoSize(const QImage &logo)
{
    // Needs a logo with nonzero size; a 400×100 px logo would be 48×12 mm, wider than 28 mm, so it
    // becomes 28×7 mm.
    QSizeF size(logoHeight * logo.width() / logo.height(), logoHeight);
    if (size.width() > logoMaxWidth)
        size = QSizeF(logoMaxWidth, logoMaxWidth * logo.height() / logo.width());
    return size;
}

QImage printedLogo(const QString &dataUrl)
{
    // The largest logo box of a sheet at 300 dots per inch: sharp on paper and small in a PDF.
    constexpr QSize pixels(331, 142);
    return LogoPicture::fromDataUrl(dataUrl).fitted(pixels);
}

} // namespace wendra
