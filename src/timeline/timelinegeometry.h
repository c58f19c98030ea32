#pragma once

#include "document/day.h"
#include "document/project.h"
#include "document/zoomlevel.h"

#include <QList>
#include <QString>

#include <functional>

namespace wendra {

// The arithmetic of the time axis. Every horizontal function takes a length per day `px` and
// answers in the same unit: screen pixels for the planner, millimetres for the PDF pages.
// Day index i covers [i * px, (i + 1) * px) measured from the left edge of the time area.

// The days the chart shows. Invariant: dayCount >= 1 and end == start + (dayCount - 1).
struct TimelineRange
{
    Day start;
    Day end;
    int dayCount = 1;
    friend bool operator==(const TimelineRange &, const TimelineRange &) = default;
};

int pixelsPerDay(ZoomLevel zoom);

// From two days before the project's start to five days after its end, stretched to take in
// today (with a day to spare) when today lies within two weeks of that span.
TimelineRange visibleRange(const ProjectDocument &document);
TimelineRange visibleRange(const ProjectDocument &document, Day today);

struct BarSpan
{
    double x = 0;
    double w = 0;
    friend bool operator==(const BarSpan &, const BarSpan &) = default;
};

// A bar covers its first and last day completely and is never narrower than 2 units, even when
// its end lies before its start. Positions outside the range are kept, never clamped.
BarSpan barGeometry(Day rangeStart, Day spanStart, Day spanEnd, double px);

// The middle of the milestone's day.
double milestoneCentre(Day rangeStart, Day date, double px);

// One span per maximal run of Saturdays and Sundays inside the range.
QList<BarSpan> weekendRuns(const TimelineRange &range, double px);

// The left edges of the days inside the range that are the first of a month.
QList<double> monthStarts(const TimelineRange &range, double px);

struct HeaderCell
{
    QString label;
    double x = 0;
    double width = 0;
    Day day;                // first day the cell covers
    bool weekStart = false; // drawn with a stronger left border
    bool weekend = false;   // single-day cells only
    bool today = false;     // single-day cells only
    friend bool operator==(const HeaderCell &, const HeaderCell &) = default;
};

struct HeaderBands
{
    QList<HeaderCell> top;
    QList<HeaderCell> bottom;
};

HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom);
HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom, Day today);

using DateText = std::function<QString(Day)>;

// One cell per run of consecutive days with equal keys, labelled after the run's first day.
// A run begins a week when it is the first run or its first day is a Monday.
QList<HeaderCell> groupRuns(const QList<Day> &days, double px, const DateText &key,
                            const DateText &label);

enum class DragMode { Move, Start, End };

struct TaskSpan
{
    Day start;
    Day end;
    friend bool operator==(const TaskSpan &, const TaskSpan &) = default;
};

// New dates of a task dragged by a whole number of days. A move keeps the duration; a resize
// can shrink the task to a single day but never turns it inside out.
TaskSpan dragRange(Day start, Day end, DragMode mode, qint64 delta);

} // namespace wendra
