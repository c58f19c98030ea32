#include "timelinegeometry.h"

#include <algorithm>

namespace wendra {

namespace {

// 0 = Sunday .. 6 = Saturday; day 0 (1970-01-01) was a Thursday.
int weekdayOfDay(qint64 day)
{
    return int(((day % 7) + 7 + 4) % 7);
}

bool isWeekendDay(qint64 day)
{
    const int weekday = weekdayOfDay(day);
    return weekday == 0 || weekday == 6;
}

QString dayOfMonthLabel(const IsoDate &date)
{
    return QString::number(parseIsoDate(date).day);
}

QList<IsoDate> datesOf(const TimelineRange &range)
{
    const qint64 first = dayNumber(range.start);
    QList<IsoDate> dates;
    dates.reserve(range.dayCount);
    for (int i = 0; i < range.dayCount; ++i)
        dates.append(isoDateFromDayNumber(first + i));
    return dates;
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
    return 20;
}

TimelineRange visibleRange(const ProjectDocument &document)
{
    return visibleRange(document, todayIso());
}

TimelineRange visibleRange(const ProjectDocument &document, const IsoDate &today)
{
    qint64 start = dayNumber(document.project.startDate) - 2;
    qint64 end = dayNumber(document.project.endDate) + 5;
    // Today is brought in only when it is close; a plan far in the past or future is shown
    // as planned rather than stretched to a width where its bars become slivers.
    const qint64 now = dayNumber(today);
    if (now >= start - 14 && now <= end + 14) {
        if (now < start)
            start = now - 1;
        if (now > end)
            end = now + 1;
    }
    // A project that ends well before it starts still shows one day, and the range's end
    // must agree with that day rather than lie before the start.
    end = std::max(end, start);
    return {isoDateFromDayNumber(start), isoDateFromDayNumber(end), int(end - start + 1)};
}

BarSpan barGeometry(const IsoDate &rangeStart, const IsoDate &spanStart, const IsoDate &spanEnd,
                    double px)
{
    return barGeometry(dayNumber(rangeStart), dayNumber(spanStart), dayNumber(spanEnd), px);
}

BarSpan barGeometry(qint64 rangeStartDay, qint64 spanStartDay, qint64 spanEndDay, double px)
{
    const double x = double(spanStartDay - rangeStartDay) * px;
    const double w = double(spanEndDay - spanStartDay + 1) * px;
    return {x, std::max(2.0, w)};
}

double milestoneCentre(const IsoDate &rangeStart, const IsoDate &date, double px)
{
    return milestoneCentre(dayNumber(rangeStart), dayNumber(date), px);
}

double milestoneCentre(qint64 rangeStartDay, qint64 dateDay, double px)
{
    return double(dateDay - rangeStartDay) * px + px / 2;
}

QList<BarSpan> weekendRuns(const TimelineRange &range, double px)
{
    const qint64 first = dayNumber(range.start);
    QList<BarSpan> runs;
    int runStart = -1;
    for (int i = 0; i <= range.dayCount; ++i) {
        const bool weekend = i < range.dayCount && isWeekendDay(first + i);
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
    const qint64 first = dayNumber(range.start);
    QList<double> starts;
    for (int i = 0; i < range.dayCount; ++i) {
        if (calendarDateFromDayNumber(first + i).day == 1)
            starts.append(i * px);
    }
    return starts;
}

QList<HeaderCell> groupRuns(const QList<IsoDate> &dates, double px, const DateText &key,
                            const DateText &label)
{
    QList<HeaderCell> cells;
    qsizetype a = 0;
    while (a < dates.size()) {
        const QString runKey = key(dates.at(a));
        qsizetype b = a + 1;
        while (b < dates.size() && key(dates.at(b)) == runKey)
            ++b;
        HeaderCell cell;
        cell.label = label(dates.at(a));
        cell.x = double(a) * px;
        cell.width = double(b - a) * px;
        cell.iso = dates.at(a);
        cell.weekStart = a == 0 || weekdayOfDay(dayNumber(dates.at(a))) == 1;
        cells.append(cell);
        a = b;
    }
    return cells;
}

HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom)
{
    return headerBands(range, px, zoom, todayIso());
}

HeaderBands headerBands(const TimelineRange &range, double px, ZoomLevel zoom, const IsoDate &today)
{
    const QList<IsoDate> dates = datesOf(range);
    HeaderBands bands;
    switch (zoom) {
    case ZoomLevel::Day:
    case ZoomLevel::Week: {
        bands.top = groupRuns(dates, px, monthKey, monthYearLabel);
        const qint64 first = dayNumber(range.start);
        const qint64 now = dayNumber(today);
        bands.bottom.reserve(dates.size());
        for (int i = 0; i < dates.size(); ++i) {
            const qint64 day = first + i;
            const int dayOfMonth = calendarDateFromDayNumber(day).day;
            HeaderCell cell;
            cell.label = zoom == ZoomLevel::Day ? weekdayAbbrev(dates.at(i)) + QLatin1Char(' ') +
                                                      QString::number(dayOfMonth)
                                                : QString::number(dayOfMonth);
            cell.x = i * px;
            cell.width = px;
            cell.iso = dates.at(i);
            cell.weekStart = weekdayOfDay(day) == 1 || dayOfMonth == 1;
            cell.weekend = isWeekendDay(day);
            cell.today = day == now;
            bands.bottom.append(cell);
        }
        break;
    }
    case ZoomLevel::Month:
        bands.top = groupRuns(dates, px, monthKey, monthYearLabel);
        bands.bottom = groupRuns(dates, px, weekKey, dayOfMonthLabel);
        break;
    case ZoomLevel::Quarter:
        bands.top = groupRuns(dates, px, quarterKey, quarterLabel);
        bands.bottom = groupRuns(dates, px, monthKey, monthAbbrevLabel);
        break;
    }
    return bands;
}

TaskSpan dragRange(const IsoDate &start, const IsoDate &end, DragMode mode, qint64 delta)
{
    switch (mode) {
    case DragMode::Move:
        return {addDays(start, delta), addDays(end, delta)};
    case DragMode::Start: {
        const qint64 last = dayNumber(end);
        return {isoDateFromDayNumber(std::min(dayNumber(start) + delta, last)), end};
    }
    case DragMode::End: {
        const qint64 first = dayNumber(start);
        return {start, isoDateFromDayNumber(std::max(dayNumber(end) + delta, first))};
    }
    }
    return {start, end};
}

} // namespace wendra
