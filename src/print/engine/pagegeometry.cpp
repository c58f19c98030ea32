/*
 * Turns day spans into millimetre positions on a printed page. Bars are clipped to the page's days
 * and scaled by dayWidth. Dependency lines become four-point routes held inside the chart and the
 * rows.
 */
#include "pagegeometry.h"

#include <algorithm>

namespace wendra {

std::optional<BarSpan> pageSpan(const PrintPage &page, Day start, Day end, double minimumWidth)
{
    const std::optional<DateSpan> s =
        clipToSlice(page.rangeStart, page.dayStart, page.dayCount, start, end);
    if (!s)
        return std::nullopt;
    const double right = page.chartLeft + page.chartWidth;
    const double x = page.chartLeft + double(s->start - page.sliceStart) * page.dayWidth;
    // Example: with a dayWidth of 2 and a minimumWidth of 1.5, a one-day span is 2 wide. Near the
    // right edge, the width is cut to what remains.
    const double w = std::min(
        std::max(minimumWidth, double(inclusiveDays(s->start, s->end)) * page.dayWidth), right - x);
    if (w <= 0 || x >= right)
        return std::nullopt;
    return BarSpan{x, w};
}

std::array<QPointF, 4> clampedDependencyRoute(const PrintPage &page, const PageBody &body,
                                              const DateSpan &predecessor, double predecessorY,
                                              const DateSpan &successor, double successorY)
{
    const double left = page.chartLeft;
    const double right = page.chartLeft + page.chartWidth;
    // The + 1 puts x1 at the right edge of the predecessor's last day rather than its left edge.
    const double x1 = left + double(predecessor.end - page.sliceStart + 1) * page.dayWidth;
    const double x2 = left + double(successor.start - page.sliceStart) * page.dayWidth;
    const double mid = (x1 + x2) / 2;
    const auto point = [&](double x, double y) {
        // Each point is clamped on its own, so a route may run flat along an edge when its ends
        // lie outside.
        return QPointF(std::clamp(x, left, right), std::clamp(y, body.top, body.bottom));
    };
    return {point(x1, predecessorY), point(mid, predecessorY), point(mid, successorY),
            point(x2, successorY)};
}

} // namespace wendra
