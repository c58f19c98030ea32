/*
 * Does the day-based arithmetic of the chart's time axis. It covers the visible range of days, the
 * horizontal extent of bars and milestones, weekend and month markers, the two header bands and
 * the dates a drag produces. Every position is a day offset from the range start times px, so the
 * functions agree as long as callers pass the same range start and px. headerBands builds cells
 * either one per day or, through groupRuns, one per run of equal keys. The overloads without today
 * read the current date and pass it on.
 */
#include "timelinegeometry.h"

#include <algorithm>

namespace wendra {

namespace {

QString dayOfMonthLabel(Day date)
{
    return QString::number(date.calendar().day);
}

QList<Day> daysOf(const TimelineRange &range)
{
    QList<Day> days;
    days.reserve(range.dayCount);
    for (int i = 0; i < range.dayCount; ++i)
        days.append(range.start + i);
    return days;
}

} // namespace

int pixelsPerDay(ZoomLevel zoom)
{
    switch (zoom) {
    case ZoomLevel::Day:
        return 36;
    case ZoomLevel::Week:
        return 20;
    case ZoomLevel::Month:
        return 8;
    case ZoomLevel::Quarter:
        return 3;
    }
    // An out-of-range zoom value falls back to the week scale.
    return 20;
}

TimelineRange visibleRange(const ProjectDocument &document)
{
    return visibleRange(document, Day::today());
}

TimelineRange visibleRange(const ProjectDocument &document, Day today)
{
    Day start = document.project.startDate - 2;
    Day end = document.project.endDate + 5;
    // Today is brought in only when it is close; a plan far in the past or future is shown
    // as planned rather than stretched to a width where its bars become slivers.
    if (today >= start - 14 && today <= end + 14) {
        if (today < start)
            start = today - 1;
        if (today > end)
            end = today + 1;
    }
    // A project that ends well before it starts still shows one day, and the range's end
    // must agree with that day rather than lie before the start.
    end = std::max(end, start);
    // dayCount comes from the same clamped pair, so it stays consistent with end.
    return {start, end, int(inclusiveDays(start, end))};
}

BarSpan barGeometry(Day rangeStart, Day spanStart, Day spanEnd, double px)
{
    // The left edge of the span's first day; it stays negative when the span starts before the
    // range.
    const double x = double(spanStart - rangeStart) * px;
    const double w = double(inclusiveDays(spanStart, spanEnd)) * px;
    return {x, std::max(2.0, w)};
}

double milestoneCentre(Day rangeStart, Day date, double px)
{
    // Adding half a day centres the mark. With px 20, a milestone 3 days after the range start
    // sits at 70.
    return double(date - rangeStart) * px + px / 2;
}

QList<BarSpan> weekendRuns(const TimelineRange &range, double px)
{
    QList<BarSpan> runs;
    int runStart = -1;
    // The loop runs one step past the last day, where weekend is forced false, so a run reaching
    // the end of the range is still closed. Worked: with px 20 and days 5 and 6 as the only
    // weekend days, the run is x 100, w 40.
    for (int i = 0; i <= range.dayCount; ++i) {
        const bool weekend = i < range.dayCount && (range.start + i).isWeekend();
        if (weekend && runStart < 0) {
            runStart = i;
        } else if (!weekend && runStart >= 0) {
            runs.append({runStart * px, (i - runStart) * px});
            runStart = -1;
        }
    }
    return runs;
}

QList<double> monthStarts(const TimelineRange &range, double px)
{
    QList<double> starts;
    for (int i = 0; i < range.dayCount; ++i) {
        // i * px is the day's left edge, following the header's convention.
        if ((range.start + i).calendar().day == 1)
            starts.append(i * px);
    }
    return starts;
}

QList<HeaderCell> groupRuns(const QList<Day> &days, double px, const DateText &key,
                            const DateText &label)
{
    QList<HeaderCell> cells;
    qsizetype a = 0;
    // A run ends at the first change of key, even when the same key returns later. The day that
    // ends a run has its key computed again as the next run's start.
    while (a < days.size()) {
        const QString runKey = key(days.at(a));
        qsizetype b = a + 1;
        while (b < days.size() && key(days.at(b)) == runKey)
            ++b;
        HeaderCell cell;
        cell.label = label(days.at(a));
        cell.x = double(a) * px;
        cell.width = double(b - a) * px;
        cell.day = days.at(a);
        // The first cell always gets the stronger left border, as the edge of the band.
        cell.weekStart = a == 0 || days.at(a).isoWeekday() == 1;
        cells.append(cell);
        a = b;
    }
    return cells;
}

HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom)
{
    return headerBands(range, px, zoom, Day::today());
}

HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom, Day today)
{
    const QList<Day> days = daysOf(range);
    HeaderBands bands;
    switch (zoom) {
    case ZoomLevel::Day:
    case ZoomLevel::Week: {
        // At day and week zoom, months are grouped in the top band, and the bottom band has
        // exactly one cell per day.
        bands.top = groupRuns(days, px, monthKey, monthYearLabel);
        bands.bottom.reserve(days.size());
        for (int i = 0; i < days.size(); ++i) {
            const Day day = days.at(i);
            const int dayOfMonth = day.calendar().day;
            HeaderCell cell;
            // Only the day zoom puts the weekday abbreviation and a space before the day number.
            cell.label = zoom == ZoomLevel::Day
                             ? weekdayAbbrev(day) + QLatin1Char(' ') + QString::number(dayOfMonth)
                             : QString::number(dayOfMonth);
            cell.x = i * px;
            cell.width = px;
            cell.day = day;
            // The first of a month also counts as a week start, so the strong borders of the
            // bottom band also fall on every month boundary of the top band.
            cell.weekStart = day.isoWeekday() == 1 || dayOfMonth == 1;
            cell.weekend = day.isWeekend();
            cell.today = day == today;
            bands.bottom.append(cell);
        }
        break;
    }
    case ZoomLevel::Month:
        bands.top = groupRuns(days, px, monthKey, monthYearLabel);
        // Each week cell is labelled with the day of month of its first day. A week cut by the
        // range start therefore shows that day rather than its Monday.
        bands.bottom = groupRuns(days, px, weekKey, dayOfMonthLabel);
        break;
    case ZoomLevel::Quarter:
        bands.top = groupRuns(days, px, quarterKey, quarterLabel);
        bands.bottom = groupRuns(days, px, monthKey, monthAbbrevLabel);
        break;
    }
    return bands;
}

TaskSpan dragRange(Day start, Day end, DragMode mode, qint64 delta)
{
    switch (mode) {
    case DragMode::Move:
        return {start + delta, end + delta};
    case DragMode::Start:
        // Worked, with days as numbers: start 10 and end 12 dragged at the start by +5 give
        // min(15, 12) = 12, a one-day task. Dragged at the end by -5 they give max(7, 10) = 10.
        return {std::min(start + delta, end), end};
    case DragMode::End:
        return {start, std::max(end + delta, start)};
    }
    // Fallback for a mode value outside the enumerators: the dates stay as they were.
    return {start, end};
}

} // namespace wendra
