#pragma once

#include <QString>

namespace wendra {

class Day;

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

// The date texts of the file: "YYYY-MM-DD", ten characters with zero-padded fields.
// Reads "Y-M-D" leniently: a missing, empty or zero month or day counts as 1, and fields
// beyond their range roll over into the following months (2024-02-30 is 1 March 2024).
CalendarDate parseIsoDate(const QString &text);
QString formatIsoDate(const CalendarDate &date);
// Whether the text is one the file writes: a real day of the years 1000 to 9999.
bool isValidIsoDate(QStringView text);

// Day numbers count days since 1970-01-01 on the proleptic Gregorian calendar.
qint64 dayNumber(const CalendarDate &date);
CalendarDate calendarDateFromDayNumber(qint64 days);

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
