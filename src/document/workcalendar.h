#pragma once

#include "day.h"
#include "project.h"
#include "projectcalendar.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace wendra {

// The Dutch public holidays and the one home of working-day arithmetic. Holidays are computed,
// never stored: Easter by the Gregorian computus, the other moving days from Easter.

struct HolidayDate
{
    PublicHoliday holiday;
    Day day;
    friend bool operator==(const HolidayDate &, const HolidayDate &) = default;
};

// Easter Sunday of a Gregorian year (from 1583 on); always between 22 March and 25 April.
Day easterSunday(int year);
// All eleven holidays of the year in date order, observed or not.
QList<HolidayDate> dutchPublicHolidays(int year);
// "Goede Vrijdag", from the message catalogue.
QString holidayName(PublicHoliday holiday);

// Which days are worked under a project calendar. Built once per document change; every
// question afterwards is arithmetic on day numbers and a search among the closures.
class WorkCalendar
{
public:
    // Monday to Friday and nothing else off: what a document without a calendar means.
    WorkCalendar() = default;
    explicit WorkCalendar(const ProjectCalendar &calendar);
    static WorkCalendar of(const ProjectDocument &document);

    bool isWorkingDay(Day day) const;
    // A holiday observed or a closure on that day, whatever its weekday.
    bool isDayOff(Day day) const;
    // The observed holiday's or the closure's name, empty when the day is neither.
    QString dayOffName(Day day) const;

    // The working days from first to last, both included; 0 when last lies before first.
    qint64 workingDaysBetween(Day first, Day last) const;
    // The day `count` working days after `day` (before it for a negative count); the day
    // itself need not be a working day, and a count of 0 gives it back unchanged.
    Day addWorkingDays(Day day, qint64 count) const;
    // The first working day after `day`.
    Day nextWorkingDay(Day day) const { return addWorkingDays(day, 1); }
    // The last day of a task that starts on `first` and takes `count` working days (at least
    // one): workingDaysBetween(first, result) == count.
    Day endAfterWorkingDays(Day first, qint64 count) const;

    const QList<Closure> &closures() const { return m_closures; }

    // A task's duration as the document counts it: calendar days ("10 d") unless its calendar
    // counts in working days ("8 wd"). Both days count.
    bool countsWorkdays() const { return m_countsWorkdays; }
    qint64 duration(Day first, Day last) const;
    QString durationText(Day first, Day last) const;
    // How far `to` lies after `from` (negative: before it), counted as durations are: calendar
    // days, or the working days passed on the way when the calendar counts those.
    qint64 distance(Day from, Day to) const;

private:
    struct Period
    {
        qint64 first;
        qint64 last;
    };
    bool worksOn(Day day) const { return m_workdays & (1u << (day.isoWeekday() - 1)); }
    // The merged closed period holding the day, if any.
    const Period *closedPeriodAt(qint64 day) const;
    std::optional<PublicHoliday> holidayOn(Day day) const;
    qint64 weekdaysBetween(qint64 first, qint64 last) const;

    quint8 m_workdays = ProjectCalendar::kMondayToFriday;
    quint16 m_observed = 0; // one bit per observed holiday
    bool m_countsWorkdays = false;
    std::vector<Period> m_closed; // the closures merged, in order, none touching another
    QList<Closure> m_closures;
};

} // namespace wendra
