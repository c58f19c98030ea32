#pragma once

#include "timeline/timelinegeometry.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>

class QPainter;

namespace wendra {

// What the chart draws of a baseline: the thin bar under a task's or phase's bar, the hollow
// diamond of a milestone's baseline day, and the colour of a slip.

// A square standing on its corner, `half` from the centre to each corner.
QPolygonF diamondAround(const QPointF &centre, double half);

void drawBaselineDiamond(QPainter &painter, const QPointF &centre, double size);
void drawBaselineBar(QPainter &painter, const BarSpan &span, double barBottom);
QColor slipColour(qint64 days);

} // namespace wendra
