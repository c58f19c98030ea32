#pragma once

#include <QString>

namespace wendra {

class Day;

// A calendar day as ten characters "YYYY-MM-DD". Valid dates have zero-padded fields of a
// fixed width, so comparing two of them as text gives their chronological order; the whole
// system relies on that and compares dates with plain QString comparison.
using IsoDate = QString;

struct CalendarDate
{
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
};

struct IsoWeek
{
    int year = 0;
    int week = 0; // 1..53
    friend bool operator==(const IsoWeek &, const IsoWeek &) = default;
};

// Reads "Y-M-D" leniently: a missing, empty or zero month or day counts as 1, and fields
// beyond their range roll over into the following months (2024-02-30 is 1 March 2024).
CalendarDate parseIsoDate(const QString &text);
IsoDate formatIsoDate(const CalendarDate &date);
bool isValidIsoDate(QStringView text);

// Today on the local clock; WENDRA_TODAY=YYYY-MM-DD overrides it (tests, demonstrations).
IsoDate todayIso();

// Day numbers count days since 1970-01-01 on the proleptic Gregorian calendar. All day
// arithmetic goes through them, never through time instants, so daylight-saving changes
// can never shift a result by a day.
qint64 dayNumber(const CalendarDate &date);
qint64 dayNumber(const IsoDate &date);
CalendarDate calendarDateFromDayNumber(qint64 days);
IsoDate isoDateFromDayNumber(qint64 days);

IsoDate addDays(const IsoDate &date, qint64 days);
qint64 daysBetween(const IsoDate &from, const IsoDate &to);
qint64 inclusiveDays(const IsoDate &from, const IsoDate &to);

// 0 = Sunday .. 6 = Saturday.
int weekday(const IsoDate &date);
bool isWeekend(const IsoDate &date);

QString formatDateLong(Day date);   // 01-09-2026
QString formatDateShort(Day date);  // 01-09
QString weekdayAbbrev(Day date);    // "di"
QString monthName(int month);       // "september" (month 1..12)
QString monthAbbrev(int month);     // "sep"
QString monthYearLabel(Day date);   // "September 2026"
QString monthAbbrevLabel(Day date); // "Sep"
QString quarterLabel(Day date);     // "Kwartaal 3 2026"

// Grouping keys: two days share a period exactly when their keys are equal. Never shown.
QString quarterKey(Day date); // "2026-Q3"
QString monthKey(Day date);   // "2026-8" (month counted from 0)
QString weekKey(Day date);    // "2026-W36"
IsoWeek isoWeek(Day date);

} // namespace wendra
