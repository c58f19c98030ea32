/*
 * Translates between a project calendar and the exchange format's flat list of dated exceptions.
 * exceptionsOf writes out the observed holidays year by year and then every closure. calendarOf
 * reverses this by recognising one-day exceptions that match a holiday's date and name, so
 * holidays survive a round trip as holidays instead of turning into closures.
 */
#include "mspdicalendar.h"

#include "document/workcalendar.h"

namespace wendra::mspdi {

QList<CalendarException> exceptionsOf(const ProjectCalendar &calendar, int firstYear, int lastYear)
{
    QList<CalendarException> exceptions;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (const HolidayDate &holiday : dutchPublicHolidays(year)) {
            if (calendar.observes(holiday.holiday))
                exceptions.append({holidayName(holiday.holiday), holiday.day, holiday.day});
        }
    }
    for (const Closure &closure : calendar.closures)
        exceptions.append({closure.name, closure.first, closure.last});
    return exceptions;
}

std::optional<ProjectCalendar> calendarOf(quint8 workdays,
                                          const QList<CalendarException> &exceptions)
{
    ProjectCalendar calendar;
    // A workdays mask of zero, as when the file marks no weekday as working, falls back to Monday
    // to Friday.
    calendar.workdays = workdays ? workdays : ProjectCalendar::kMondayToFriday;
    quint16 observed = 0;
    for (const CalendarException &exception : exceptions) {
        bool isHoliday = false;
        const int year = exception.first.calendar().year;
        // Easter, and so half the holidays, is only defined on the Gregorian calendar.
        if (exception.first == exception.last && year >= 1583 && year <= 9999) {
            for (const HolidayDate &holiday : dutchPublicHolidays(year)) {
                if (holiday.day == exception.first &&
                    holidayName(holiday.holiday) == exception.name) {
                    observed |= holidayBit(holiday.holiday);
                    isHoliday = true;
                }
            }
        }
        // Exceptions past kMaxClosures are not kept.
        if (!isHoliday && calendar.closures.size() < ProjectCalendar::kMaxClosures)
            calendar.closures.append({exception.name, exception.first, exception.last});
    }
    calendar.publicHolidays = observed != 0;
    if (calendar.publicHolidays)
        calendar.skippedHolidays = quint16(((1u << kPublicHolidayCount) - 1) & ~observed);
    if (calendar.workdays == ProjectCalendar::kMondayToFriday && !calendar.publicHolidays &&
        calendar.closures.isEmpty())
        return std::nullopt;
    return calendar;
}

} // namespace wendra::mspdi
