#include "app/cliholidays.h"

#include "app/cliio.h"
#include "document/workcalendar.h"

#include <algorithm>
#include <optional>

namespace wendra::cli {

namespace {

// From the first year of the Gregorian calendar, whose Easter rule the holidays follow, to the
// last year a date in the file can have.
constexpr int kFirstYear = 1583;
constexpr int kLastYear = 9999;

std::optional<int> yearOf(const QString &text)
{
    const bool digitsOnly =
        !text.isEmpty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int year = digitsOnly ? text.toInt() : 0;
    if (year < kFirstYear || year > kLastYear)
        return std::nullopt;
    return year;
}

struct DayOff
{
    Day day;
    QString name;
};

// The observed holidays and every day of the closures that falls in the year; on a day with
// both, the holiday comes first and the closures follow in the calendar's order.
QList<DayOff> daysOffIn(int year, const ProjectCalendar &calendar)
{
    QList<DayOff> days;
    for (const HolidayDate &date : dutchPublicHolidays(year)) {
        if (calendar.observes(date.holiday))
            days.append({date.day, holidayName(date.holiday)});
    }
    const Day first = Day::fromCalendar({year, 1, 1});
    const Day last = Day::fromCalendar({year, 12, 31});
    for (const Closure &closure : calendar.closures) {
        for (Day day = std::max(first, closure.first); day <= std::min(last, closure.last); ++day)
            days.append({day, closure.name});
    }
    std::stable_sort(days.begin(), days.end(),
                     [](const DayOff &a, const DayOff &b) { return a.day < b.day; });
    return days;
}

} // namespace

int printHolidays(const CliArgs &args)
{
    const std::optional<int> year = yearOf(args.files.constFirst());
    if (!year) {
        report(u"ongeldig jaar '%1'; geef een jaar van %2 tot en met %3."_s.arg(
            args.files.constFirst(), QString::number(kFirstYear), QString::number(kLastYear)));
        return kUsageError;
    }
    QList<DayOff> days;
    if (args.files.size() < 2) {
        for (const HolidayDate &date : dutchPublicHolidays(*year))
            days.append({date.day, holidayName(date.holiday)});
    } else {
        const std::optional<ProjectDocument> document = readProjectFile(args.files.at(1));
        if (!document)
            return kInputError;
        // A project without a calendar takes no holidays off.
        if (document->calendar)
            days = daysOffIn(*year, *document->calendar);
    }
    QString text;
    for (const DayOff &dayOff : std::as_const(days))
        text += dayOff.day.iso() + u'\t' + dayOff.name + u'\n';
    return writeStandardOutput(text.toUtf8());
}

} // namespace wendra::cli
