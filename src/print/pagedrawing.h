#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>

class QPainter;

namespace wendra {

// The small drawing steps that every printed sheet shares (the plan's pages and the parties'
// handouts), on a painter that draws in millimetres.

QColor hexColour(const QString &hex);
void fill(QPainter &painter, const QRectF &box, const QColor &colour);
void fillRounded(QPainter &painter, const QRectF &box, double radius, const QColor &colour);
// A solid pen of `width` mm with flat ends, and no brush.
void usePen(QPainter &painter, QRgb colour, double width);
void strokeLine(QPainter &painter, double x1, double y1, double x2, double y2);
bool isSet(const QString &text);

// The company logo in the header: 12 mm high, or 28 mm wide and lower for a wide logo.
inline constexpr double logoHeight = 12;
inline constexpr double logoMaxWidth = 28;
QSizeF logoSize(const QImage &logo);
// The project's logo (a data URL) decoded for paper; null when there is none or it does not
// decode safely.
QImage printedLogo(const QString &dataUrl);

} // namespace wendra
