/*
 * Converts between day numbers, calendar dates and the texts used by the file and the interface's
 * Dutch month and weekday names. Day numbers count from 1970-01-01 and go to and from year, month
 * and day through the era arithmetic of daysFromCivil and civilFromDays. parseIsoDate reads
 * leniently and rolls out-of-range fields over, while isValidIsoDate and Day::fromExactIso accept
 * only the canonical text that formatIsoDate writes back, so reading and writing round-trip. The
 * label, key and week functions all start from a Day's calendar date.
 */
#include "isodate.h"

#include "day.h"

#include <QDate>
#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr std::array<const char *, 12> kMonthNames = {
    "januari", "februari", "maart",     "april",   "mei",      "juni",
    "juli",    "augustus", "september", "oktober", "november", "december"};
constexpr std::array<const char *, 12> kMonthAbbrevs = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                                        "jul", "aug", "sep", "okt", "nov", "dec"};
// Sunday comes first because weekdayAbbrev indexes with isoWeekday % 7, which maps Sunday (7) to
// 0.
constexpr std::array<const char *, 7> kWeekdayAbbrevs = {"zo", "ma", "di", "wo", "do", "vr", "za"};

// Days back to a civil date (proleptic Gregorian), after H. Hinnant's algorithms. Eras are
// 400-year cycles of 146097 days; day-of-era is in [0, 146096].
constexpr CalendarDate civilFromDays(qint64 z)
{
    // Shifts the origin to 1 March of year 0, so each computed year ends with February and its
    // leap day.
    z += 719468;
    // Integer division truncates toward zero, so a negative count first subtracts 146096 to round
    // down to the right era.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;                                      // [0, 146096]
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const qint64 y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100); // [0, 365]
    const qint64 mp = (5 * doy + 2) / 153;                      // [0, 11]
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;              // [1, 31]
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;                 // [1, 12]
    // January and February belong to the shifted year that began the previous March, hence y + 1.
    return {int(m <= 2 ? y + 1 : y), int(m), int(d)};
}

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(11017) == CalendarDate{2000, 3, 1});

QString twoDigits(int value)
{
    return u"%1"_s.arg(value, 2, 10, QLatin1Char('0'));
}

QString capitalised(const char *word)
{
    QString text = QString::fromLatin1(word);
    // The word must not be empty; every array entry passed here has letters.
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

// Canonical "YYYY-MM-DD" text, read digit by digit: the shape of every stored date, so the
// common case needs no splitting or allocation.
static bool readCanonical(QStringView text, qint64 &year, qint64 &month, qint64 &day)
{
    // Length and dash positions are checked before any digit, so "2024-3-01" fails here and goes
    // to the lenient path.
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return false;
    qint64 fields[3] = {0, 0, 0};
    int field = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++field;
            continue;
        }
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Fields are not range-checked here; each caller decides whether a date such as 2024-13-40
        // is rejected or rolled over.
        fields[field] = fields[field] * 10 + (c - u'0');
    }
    year = fields[0];
    month = fields[1];
    day = fields[2];
    return true;
}

static constexpr bool isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

static constexpr int daysInMonth(qint64 year, qint64 month)
{
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

CalendarDate parseIsoDate(const QString &text)
{
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    if (!readCanonical(text, year, month, day)) {
        const QStringList pieces = text.split(QLatin1Char('-'));
        const auto piece = [&](qsizetype index) -> qint64 {
            return index < pieces.size() ? pieces.at(index).toLongLong() : 0;
        };
        year = piece(0);
        month = piece(1);
        day = piece(2);
    }
    // A missing or zero month or day counts as the first, so "2024" reads as 2024-01-01.
    if (month == 0)
        month = 1;
    if (day == 0)
        day = 1;
    // A day of 28 or less exists in every month, so such dates return without the round trip
    // through a day number.
    if (month <= 12 && day <= 28)
        return {int(year), int(month), int(day)};
    // Roll the month over into years first, then the day over into months.
    const qint64 monthIndex = year * 12 + (month - 1);
    // Rounds down for negative indexes: monthIndex -2 gives year -1 and month 11.
    const qint64 rolledYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const qint64 rolledMonth = monthIndex - rolledYear * 12 + 1;
    // For 2024-02-30 the month rolls to February 2024, and its day 1 plus 29 days gives 1 March
    // 2024.
    return civilFromDays(daysFromCivil(rolledYear, rolledMonth, 1) + day - 1);
}

QString formatIsoDate(const CalendarDate &date)
{
    // Every date of a real plan has a four-digit year: written a character at a time, as a
    // large plan writes tens of thousands of them.
    if (date.year >= 1000 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
        date.day >= 1 && date.day <= 31) {
        const char16_t text[10] = {char16_t(u'0' + date.year / 1000),
                                   char16_t(u'0' + date.year / 100 % 10),
                                   char16_t(u'0' + date.year / 10 % 10),
                                   char16_t(u'0' + date.year % 10),
                                   u'-',
                                   char16_t(u'0' + date.month / 10),
                                   char16_t(u'0' + date.month % 10),
                                   u'-',
                                   char16_t(u'0' + date.day / 10),
                                   char16_t(u'0' + date.day % 10)};
        // char16_t and QChar share the UTF-16 layout, so the ten code units are copied straight
        // into the string.
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
    // Outside that range the year is written without padding and the month and day with two
    // digits, so year 999 gives "999-01-05".
    return QString::number(date.year) + QLatin1Char('-') + twoDigits(date.month) +
           QLatin1Char('-') + twoDigits(date.day);
}

bool isValidIsoDate(QStringView text)
{
    // Equivalent to "formatting the parsed text gives it back": a four-digit year needs no
    // leading zero, and a month or day out of range would roll over into another text.
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    // daysInMonth needs a month from 1 to 12, which the earlier tests guarantee through
    // short-circuit evaluation.
    return readCanonical(text, year, month, day) && year >= 1000 && month >= 1 && month <= 12 &&
           day >= 1 && day <= daysInMonth(year, month);
}

std::optional<Day> Day::fromExactIso(QStringView text)
{
    if (!isValidIsoDate(text))
        return std::nullopt;
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    // Cannot fail here, as isValidIsoDate has already read the same text.
    readCanonical(text, year, month, day);
    return Day(daysFromCivil(year, month, day));
}

bool Day::isWritable() const
{
    static constexpr qint64 first = daysFromCivil(1000, 1, 1);
    static constexpr qint64 last = daysFromCivil(9999, 12, 31);
    return m_number >= first && m_number <= last;
}

Day Day::today()
{
    // An unset or malformed variable gives no exact date, so the local clock is used.
    if (const std::optional<Day> overridden = fromExactIso(qEnvironmentVariable("WENDRA_TODAY")))
        return *overridden;
    const QDate today = QDate::currentDate();
    return fromCalendar({today.year(), today.month(), today.day()});
}

qint64 dayNumber(const CalendarDate &date)
{
    return daysFromCivil(date.year, date.month, date.day);
}

CalendarDate calendarDateFromDayNumber(qint64 days)
{
    return civilFromDays(days);
}

QString formatDateLong(Day date)
{
    const CalendarDate c = date.calendar();
    return twoDigits(c.day) + QLatin1Char('-') + twoDigits(c.month) + QLatin1Char('-') +
           QString::number(c.year);
}

QString formatDateShort(Day date)
{
    const CalendarDate c = date.calendar();
    return twoDigits(c.day) + QLatin1Char('-') + twoDigits(c.month);
}

QString weekdayAbbrev(Day date)
{
    return QString::fromLatin1(kWeekdayAbbrevs[size_t(date.isoWeekday() % 7)]);
}

QString monthName(int month)
{
    return QString::fromLatin1(kMonthNames[size_t(month - 1)]);
}

QString monthAbbrev(int month)
{
    return QString::fromLatin1(kMonthAbbrevs[size_t(month - 1)]);
}

QString monthYearLabel(Day date)
{
    const CalendarDate c = date.calendar();
    return capitalised(kMonthNames[size_t(c.month - 1)]) + QLatin1Char(' ') +
           QString::number(c.year);
}

QString monthAbbrevLabel(Day date)
{
    return capitalised(kMonthAbbrevs[size_t(date.calendar().month - 1)]);
}

static int quarterOf(const CalendarDate &date)
{
    return (date.month - 1) / 3 + 1;
}

QString quarterLabel(Day date)
{
    const CalendarDate c = date.calendar();
    return u"Kwartaal %1 %2"_s.arg(quarterOf(c)).arg(c.year);
}

QString quarterKey(Day date)
{
    const CalendarDate c = date.calendar();
    return u"%1-Q%2"_s.arg(c.year).arg(quarterOf(c));
}

QString monthKey(Day date)
{
    const CalendarDate c = date.calendar();
    // The month part counts from 0, so March 2024 gives "2024-2".
    return u"%1-%2"_s.arg(c.year).arg(c.month - 1);
}

IsoWeek isoWeek(Day date)
{
    // An ISO week belongs to the year of its Thursday: from a Monday (weekday 1) the date moves
    // three days on.
    const qint64 thursday = date.number() + 4 - date.isoWeekday();
    const int weekYear = civilFromDays(thursday).year;
    const qint64 dayOfYear = thursday - daysFromCivil(weekYear, 1, 1); // [0, 365]
    // For 2021-01-01, a Friday, the Thursday is 2020-12-31, day 365 of 2020, giving week 53 of
    // 2020.
    return {weekYear, int(dayOfYear / 7 + 1)};
}

QString weekKey(Day date)
{
    const IsoWeek week = isoWeek(date);
    return u"%1-W%2"_s.arg(week.year).arg(week.week);
}

} // namespace wendra
