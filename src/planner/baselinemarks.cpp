#include "baselinemarks.h"

#include "document/vocabulary.h"
#include "style/styletokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <numbers>

namespace wendra {

using namespace tokens;

QPolygonF diamondAround(const QPointF &centre, double half)
{
    return QPolygonF({centre + QPointF(0, -half), centre + QPointF(half, 0),
                      centre + QPointF(0, half), centre + QPointF(-half, 0)});
}

// The milestone's baseline day: an outline only, drawn before the milestone's own diamond and
// a little larger, so that it still shows as a ring around a milestone that has not moved.
void drawBaselineDiamond(QPainter &painter, const QPointF &centre, double size)
{
    QPen pen(tokenColour(tokens::baseline), 1.5);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(tokenColour(surface));
    painter.drawPolygon(diamondAround(centre, size * std::numbers::sqrt2 / 2));
}

// The thin bar of a baseline span, just under the bar of its row.
void drawBaselineBar(QPainter &painter, const BarSpan &span, double barBottom)
{
    QPainterPath path;
    path.addRoundedRect(
        QRectF(span.x, barBottom + baselineGap, std::max(span.w, 2.0), baselineHeight),
        baselineHeight / 2.0, baselineHeight / 2.0);
    painter.fillPath(path, tokenColour(tokens::baseline));
}

// The slip text's colour: later than agreed as a delayed task, earlier as a completed one.
QColor slipColour(qint64 days)
{
    return QColor::fromRgba(statusColour(days > 0 ? TaskStatus::Delayed : TaskStatus::Completed));
}

} // namespace wendra
