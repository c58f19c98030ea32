#pragma once

#include "timeline/daysoff.h"

#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;

namespace wendra {

// What the chart draws of the project calendar besides the shading of the days off.

// Small corner marks on a task bar whose first or last day is not a working day.
void drawDayOffMarks(QPainter &painter, const QRectF &bar, bool start, bool end);

// Each closure's name near the top of the visible rows, `top` down from the content's top, where
// the closure is wider than its name; the name keeps to the visible part of the closure while
// it is partly scrolled out. left and right bound the visible time area.
void drawClosureNames(QPainter &painter, const QList<RangeDaysOff::ClosureSpan> &closures,
                      const QFont &font, double left, double right, double top);

} // namespace wendra
