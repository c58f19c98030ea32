#pragma once

#include "document/day.h"
#include "document/projectcalendar.h"

#include <QList>
#include <QString>

namespace wendra::mspdi {

// A calendar exception of the exchange format: days off from first to last, both included.
struct CalendarException
{
    QString name;
    Day first;
    Day last;
    friend bool operator==(const CalendarException &, const CalendarException &) = default;
};

// The days off of a project calendar as exceptions, for the years firstYear to lastYear: each
// observed public holiday under its Dutch name, and every closure. Holidays are computed, so
// the writer spells them out for the years the plan covers.
QList<CalendarException> exceptionsOf(const ProjectCalendar &calendar, int firstYear, int lastYear);

// The project calendar of a standard calendar's working weekdays (bit n - 1 for ISO weekday n)
// and exceptions. A one-day exception that carries a public holiday's name on that holiday's
// date is the holiday observed, so a calendar that Wendra wrote comes back as it left; every
// other exception becomes a closure. Nothing when the calendar is a plain Monday-to-Friday
// week: a document without a calendar means exactly that.
std::optional<ProjectCalendar> calendarOf(quint8 workdays,
                                          const QList<CalendarException> &exceptions);

} // namespace wendra::mspdi
