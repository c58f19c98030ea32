#include "daynumber.h"

namespace wendra {

namespace {

// The digits text[from, from + count) as a number, or -1 when one of them is not 0-9.
int digitsAt(const IsoDate &text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

qint64 quickDayNumber(const IsoDate &date)
{
    if (date.size() == 10 && date.at(4) == QLatin1Char('-') && date.at(7) == QLatin1Char('-')) {
        const int year = digitsAt(date, 0, 4);
        const int month = digitsAt(date, 5, 2);
        const int day = digitsAt(date, 8, 2);
        // Days beyond the month's length roll over in the day arithmetic exactly as the
        // parser rolls them over; months outside 1..12 and day 0 are left to the parser.
        if (year >= 0 && month >= 1 && month <= 12 && day >= 1)
            return dayNumber(CalendarDate{year, month, day});
    }
    return dayNumber(date);
}

} // namespace wendra
