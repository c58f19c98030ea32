#pragma once

#include "isodate.h"

#include <QtGlobal>

#include <compare>
#include <cstddef>
#include <optional>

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
    static Day fromIso(const QString &text) { return fromCalendar(parseIsoDate(text)); }
    static Day fromCalendar(const CalendarDate &date) { return Day(dayNumber(date)); }
    // Today on the local clock; WENDRA_TODAY=YYYY-MM-DD overrides it (tests, demonstrations).
    static Day today();
    // Only the text a file writes for a day ("YYYY-MM-DD", a real day of the years 1000 to
    // 9999); nothing for any other text, which the reader replaces or drops.
    static std::optional<Day> fromExactIso(QStringView text);

    constexpr qint64 number() const { return m_number; }
    CalendarDate calendar() const { return calendarDateFromDayNumber(m_number); }
    // The file's text for the day, "YYYY-MM-DD".
    QString iso() const { return formatIsoDate(calendar()); }
    // Whether a date text of the file can name the day (years 1000 to 9999).
    bool isWritable() const;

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

// The day number of a calendar date whose month is 1..12 and day 1..31 (proleptic Gregorian;
// eras are 400-year cycles of 146097 days).
constexpr qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;                                  // [0, 399]
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1; // [0, 365]
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;          // [0, 146096]
    return era * 146097 + doe - 719468;
}

// A fixed day written as "YYYY-MM-DD"_day in code and tests; any other shape does not compile.
consteval Day operator""_day(const char *text, std::size_t size)
{
    if (size != 10 || text[4] != '-' || text[7] != '-')
        throw "a day literal is written YYYY-MM-DD";
    const auto number = [text](int from, int digits) {
        qint64 value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                throw "a day literal has digits only";
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const qint64 month = number(5, 2);
    const qint64 day = number(8, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        throw "a day literal names a real month and day";
    return Day(daysFromCivil(number(0, 4), month, day));
}

// Both days count: a task from Monday to Friday lasts five days.
constexpr qint64 inclusiveDays(Day first, Day last)
{
    return last - first + 1;
}

} // namespace wendra
