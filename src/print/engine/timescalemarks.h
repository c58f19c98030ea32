#pragma once

#include "printlayout.h"

#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// The two lines of a printed page's time scale and the clipping of date spans to a page's
// days. Lengths in mm from the chart's left edge.

struct HeaderMark
{
    QString label; // empty: too narrow to label, not drawn
    double x = 0;
    double width = 0;
    int level = 0; // 0 upper line, 1 lower line
    friend bool operator==(const HeaderMark &, const HeaderMark &) = default;
};

// The first characters of text that fit width at 1.45 mm each; empty when fewer than two fit.
QString truncateLabel(const QString &text, double width);

// "Q3 2026".
QString shortQuarterLabel(Day date);

// All marks of the upper line from left to right, then those of the lower line.
QList<HeaderMark> headerMarks(const PrintPage &page);

struct DateSpan
{
    Day start;
    Day end;
    friend bool operator==(const DateSpan &, const DateSpan &) = default;
};

// The part of start..end that lies on the page's days, or nothing when none of it does.
std::optional<DateSpan> clipToSlice(Day rangeStart, int dayStart, int dayCount, Day start, Day end);

} // namespace wendra
