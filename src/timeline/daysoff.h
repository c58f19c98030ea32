#pragma once

#include "document/workcalendar.h"
#include "timelinegeometry.h"

#include <QList>
#include <QString>

#include <vector>

namespace wendra {

// The days off of a project calendar across the shown range, worked out once per document
// change so that painting and marking tasks only look them up.
class RangeDaysOff
{
public:
    RangeDaysOff() = default;
    RangeDaysOff(const TimelineRange &range, const WorkCalendar &calendar);

    // Whether the day is worked; days outside the range ask the calendar.
    bool isWorkingDay(Day day) const;
    // One span per maximal run of holidays and closure days that are not weekend days: the
    // weekend has its own shading.
    QList<BarSpan> runs(double px) const;

    struct ClosureSpan
    {
        BarSpan span; // the closure's part inside the range
        QString name;
        friend bool operator==(const ClosureSpan &, const ClosureSpan &) = default;
    };
    // The closures that reach into the range, in the calendar's order, for their name labels.
    QList<ClosureSpan> closures(double px) const;

    const WorkCalendar &calendar() const { return m_calendar; }

private:
    WorkCalendar m_calendar;
    qint64 m_first = 0;
    std::vector<bool> m_working; // by day index
    std::vector<bool> m_shaded;  // by day index: off, but not for being a weekend day
};

} // namespace wendra
