#pragma once

#include "isodate.h"

#include <QtGlobal>

#include <compare>

namespace wendra {

// A calendar day as a value: the number of days since 1970-01-01 on the proleptic Gregorian
// calendar. Comparing, counting and stepping days is integer arithmetic, so no code needs to
// re-read a date text or go through time instants (where a daylight-saving change could move a
// result by a day). Text appears only where the file, the console or the screen needs it.
class Day
{
public:
    constexpr Day() = default;
    constexpr explicit Day(qint64 number) : m_number(number) {}

    // Reads a date text as the file format does: leniently, so "2024-02-30" is 1 March 2024.
    static Day fromIso(const QString &text) { return Day(dayNumber(text)); }
    static Day fromCalendar(const CalendarDate &date) { return Day(dayNumber(date)); }
    static Day today() { return fromIso(todayIso()); }

    constexpr qint64 number() const { return m_number; }
    CalendarDate calendar() const { return calendarDateFromDayNumber(m_number); }
    IsoDate iso() const { return isoDateFromDayNumber(m_number); }

    // 1 = Monday .. 7 = Sunday, as ISO 8601 counts them.
    constexpr int isoWeekday() const { return int(((m_number + 3) % 7 + 7) % 7) + 1; }
    constexpr bool isWeekend() const { return isoWeekday() >= 6; }

    constexpr Day operator+(qint64 days) const { return Day(m_number + days); }
    constexpr Day operator-(qint64 days) const { return Day(m_number - days); }
    constexpr qint64 operator-(Day other) const { return m_number - other.m_number; }
    constexpr Day &operator+=(qint64 days)
    {
        m_number += days;
        return *this;
    }
    constexpr Day &operator++()
    {
        ++m_number;
        return *this;
    }

    friend constexpr auto operator<=>(Day, Day) = default;
    friend constexpr bool operator==(Day, Day) = default;

private:
    qint64 m_number = 0;
};

// Both days count: a task from Monday to Friday lasts five days.
constexpr qint64 inclusiveDays(Day first, Day last)
{
    return last - first + 1;
}

} // namespace wendra
