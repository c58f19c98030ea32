/*
 * Caches, for each day of the shown range, whether it is worked and whether it is off on a
 * weekday. Lookups inside the range read these flags, and lookups outside it fall back to the
 * calendar. Shaded days and calendar closures become pixel spans measured from the range's first
 * day.
 */
#include "daysoff.h"

#include <algorithm>

namespace wendra {

RangeDaysOff::RangeDaysOff(const TimelineRange &range, const WorkCalendar &calendar)
    : m_calendar(calendar), m_first(range.start.number()), m_working(std::size_t(range.dayCount)),
      m_shaded(std::size_t(range.dayCount))
{
    for (int i = 0; i < range.dayCount; ++i) {
        const Day day(m_first + i);
        m_working[i] = calendar.isWorkingDay(day);
        m_shaded[i] = !day.isWeekend() && calendar.isDayOff(day);
    }
}

bool RangeDaysOff::isWorkingDay(Day day) const
{
    const qint64 index = day.number() - m_first;
    if (index >= 0 && index < qint64(m_working.size()))
        return m_working[index];
    return m_calendar.isWorkingDay(day);
}

QList<BarSpan> RangeDaysOff::runs(double px) const
{
    QList<BarSpan> runs;
    const int count = int(m_shaded.size());
    int runStart = -1;
    // Running one past the end lets a run that reaches the last day close at i == count; shaded
    // days 2–4 at px 10 give {20, 30}.
    for (int i = 0; i <= count; ++i) {
        const bool shaded = i < count && m_shaded[i];
        if (shaded && runStart < 0) {
            runStart = i;
        } else if (!shaded && runStart >= 0) {
            runs.append({runStart * px, (i - runStart) * px});
            runStart = -1;
        }
    }
    return runs;
}

QList<RangeDaysOff::ClosureSpan> RangeDaysOff::closures(double px) const
{
    QList<ClosureSpan> spans;
    const qint64 last = m_first + qint64(m_working.size()) - 1;
    for (const Closure &closure : m_calendar.closures()) {
        // Clamping to the range skips closures outside it (first > end); an empty range makes last
        // one before m_first, so none pass.
        const qint64 first = std::max(closure.first.number(), m_first);
        const qint64 end = std::min(closure.last.number(), last);
        if (first <= end)
            spans.append(
                {{double(first - m_first) * px, double(end - first + 1) * px}, closure.name});
    }
    return spans;
}

} // namespace wendra
