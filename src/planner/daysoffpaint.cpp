/*
 * Draws calendar marks on top of the chart: warning-coloured corner triangles on a task bar whose
 * first or last day is off, and closure names inside their spans. Both functions save and restore
 * the painter, so the caller's pen, brush and font come back unchanged.
 */
#include "daysoffpaint.h"

#include "style/styletokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace wendra {

using namespace tokens;

namespace {

constexpr double kMarkSize = 6;
constexpr double kNamePadding = 4;
constexpr double kNameTop = 3;

} // namespace

void drawDayOffMarks(QPainter &painter, const QRectF &bar, bool start, bool end)
{
    // The triangles are capped at half the bar's width, so on a bar 8 wide each is 4 and the two
    // corner marks meet without overlapping.
    const double size = std::min(kMarkSize, bar.width() / 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(tokenColour(warning));
    if (start) {
        const QPointF corner[] = {bar.topLeft(), bar.topLeft() + QPointF(size, 0),
                                  bar.topLeft() + QPointF(0, size)};
        painter.drawPolygon(corner, 3);
    }
    if (end) {
        const QPointF corner[] = {bar.topRight(), bar.topRight() - QPointF(size, 0),
                                  bar.topRight() + QPointF(0, size)};
        painter.drawPolygon(corner, 3);
    }
    painter.restore();
}

void drawClosureNames(QPainter &painter, const QList<RangeDaysOff::ClosureSpan> &closures,
                      const QFont &font, double left, double right, double top)
{
    if (closures.isEmpty())
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(tokenColour(dayOffText));
    const QFontMetricsF metrics(font);
    for (const RangeDaysOff::ClosureSpan &closure : closures) {
        const BarSpan &span = closure.span;
        const double width = metrics.horizontalAdvance(closure.name);
        // A name that does not fit with padding on both sides is skipped, which also keeps
        // std::clamp's lower bound at or below its upper one below.
        if (closure.name.isEmpty() || span.x + span.w < left || span.x > right ||
            width + 2 * kNamePadding > span.w)
            continue;
        // With a span from 100 to 300, left 150 and a name 40 wide, x is clamped between 104 and
        // 256 and becomes 154, following the scrolled-in edge.
        const double x = std::clamp(left + kNamePadding, span.x + kNamePadding,
                                    span.x + span.w - kNamePadding - width);
        painter.drawText(QPointF(x, top + kNameTop + metrics.ascent()), closure.name);
    }
    painter.restore();
}

} // namespace wendra
