/*
 * Reads, repairs and writes the file's calendar member. readCalendar turns each sub-member into
 * its field with a lenient helper and then passes the result through repairCalendar, which can
 * also run on a calendar in memory. Together they keep weekday bits, holiday bits and the closure
 * list within the ranges that writing and reading again reproduce, and writeCalendar emits every
 * member in a fixed order.
 */
#include "calendarfile.h"

#include "isodate.h"
#include "jsonwriter.h"

#include <QLatin1StringView>

#include <cmath>
#include <utility>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

// A closure day as the file writes it: a valid date text, or nothing.
std::optional<Day> closureDay(const JsonView &value)
{
    return Day::fromExactIso(value.toString());
}

quint8 readWorkdays(const JsonView &value)
{
    // A missing array means the default week, but an empty array gives zero, which repairCalendar
    // later turns back into the default.
    if (!value.isArray())
        return ProjectCalendar::kMondayToFriday;
    quint8 days = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A non-number reads as NaN, which fails every comparison and is skipped; 3 sets bit 2, so
        // Monday to Friday (1 to 5) gives bits 0 to 4.
        const double number = value.at(i).toDouble(NAN);
        if (number >= 1 && number <= 7 && number == std::floor(number))
            days |= quint8(1u << (int(number) - 1));
    }
    return days;
}

quint16 readSkipped(const JsonView &value)
{
    // Unlike workdays, an empty array here stays empty: skipping no holidays is a valid choice.
    if (!value.isArray())
        return ProjectCalendar::kDefaultSkipped;
    quint16 skipped = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (const std::optional<PublicHoliday> holiday =
                publicHolidayFromKey(value.at(i).toString()))
            skipped |= holidayBit(*holiday);
    }
    return skipped;
}

QList<Closure> readClosures(const JsonView &value)
{
    QList<Closure> closures;
    if (!value.isArray())
        return closures;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const JsonView element = value.at(i);
        const std::optional<Day> first = closureDay(element.value("start"_L1));
        const std::optional<Day> last = closureDay(element.value("end"_L1));
        // Both ends must be exact date texts; their order and the name's blanks are settled by
        // repairCalendar.
        if (first && last)
            closures.append({element.value("name"_L1).toString(), *first, *last});
    }
    return closures;
}

} // namespace

std::optional<ProjectCalendar> readCalendar(const JsonView &value)
{
    if (!value.isObject() && !value.isArray())
        return std::nullopt;
    ProjectCalendar calendar;
    calendar.workdays = readWorkdays(value.value("workdays"_L1));
    calendar.publicHolidays = value.value("publicHolidays"_L1).toBool(calendar.publicHolidays);
    calendar.skippedHolidays = readSkipped(value.value("skipHolidays"_L1));
    calendar.closures = readClosures(value.value("closures"_L1));
    calendar.durationUnit = durationUnitFromText(value.value("durationUnit"_L1).toString())
                                .value_or(DurationUnit::CalendarDays);
    repairCalendar(calendar);
    return calendar;
}

void repairCalendar(ProjectCalendar &calendar)
{
    // Bits above the seventh name no weekday; the mask keeps only Monday (bit 0) to Sunday (bit
    // 6).
    calendar.workdays &= 0x7f;
    // A week without a working day would leave nothing to plan on.
    if (calendar.workdays == 0)
        calendar.workdays = ProjectCalendar::kMondayToFriday;
    // Likewise keeps only the bits of known holidays: with N holidays the mask has the low N bits
    // set.
    calendar.skippedHolidays &= quint16((1u << kPublicHolidayCount) - 1);
    QList<Closure> kept;
    for (Closure &closure : calendar.closures) {
        // The limit counts kept closures, so dropped ones do not use up a place.
        if (kept.size() == ProjectCalendar::kMaxClosures)
            break;
        if (!closure.first.isWritable() || !closure.last.isWritable())
            continue;
        if (closure.last < closure.first)
            std::swap(closure.first, closure.last);
        closure.name = std::move(closure.name).trimmed();
        kept.append(std::move(closure));
    }
    calendar.closures = std::move(kept);
}

void writeCalendar(JsonWriter &writer, const ProjectCalendar &calendar)
{
    writer.beginObject("calendar"_L1);
    writer.beginArray("workdays"_L1);
    // Weekdays are written in ascending order whatever order the file had, so reading and writing
    // again gives the same text.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (calendar.worksOn(weekday))
            writer.writeNumber(weekday);
    }
    writer.end();
    writer.writeBool("publicHolidays"_L1, calendar.publicHolidays);
    writer.beginArray("skipHolidays"_L1);
    for (int i = 0; i < kPublicHolidayCount; ++i) {
        if (calendar.skippedHolidays & holidayBit(PublicHoliday(i)))
            writer.writeText(holidayKey(PublicHoliday(i)));
    }
    writer.end();
    writer.beginArray("closures"_L1);
    for (const Closure &closure : calendar.closures) {
        writer.beginObject();
        writer.writeText("name"_L1, closure.name);
        writer.writeText("start"_L1, closure.first.iso());
        writer.writeText("end"_L1, closure.last.iso());
        writer.end();
    }
    writer.end();
    writer.writeText("durationUnit"_L1, toText(calendar.durationUnit));
    writer.end();
}

} // namespace wendra
