#pragma once

#include "printlayout.h"
#include "timeline/timelinegeometry.h"
#include "timescalemarks.h"

#include <QPointF>

#include <array>
#include <optional>

namespace wendra {

// Where the marks of a printed page lie, in mm from the sheet's top-left corner. Free of any
// painting so that it can be checked alone.

// A date span's bar on the page: clipped to the page's days, at least minimumWidth wide, cut
// at the chart's right edge. Nothing when none of it is on the page.
std::optional<BarSpan> pageSpan(const PrintPage &page, Day start, Day end, double minimumWidth);

// The vertical extent of the page's rows.
struct PageBody
{
    double top = 0;
    double bottom = 0;
};

// A finish-to-start line between two clipped spans on a page: from the right edge of the
// predecessor's last visible day at its row's centre, across at the midpoint, to the left edge
// of the successor's first visible day at its row's centre. Every point is held inside the
// chart and the body, so a line never strays onto the labels, the scale or the legend.
std::array<QPointF, 4> clampedDependencyRoute(const PrintPage &page, const PageBody &body,
                                              const DateSpan &predecessor, double predecessorY,
                                              const DateSpan &successor, double successorY);

} // namespace wendra
