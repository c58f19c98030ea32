/*
 * Computes the Dutch public holidays from the year alone and answers working-day questions for a
 * project calendar. The free functions place the fixed days, King's Day and the six days tied to
 * Easter Sunday. WorkCalendar's constructor then reduces the document calendar to three things: a
 * weekday mask, a bit set of observed holidays and a sorted list of merged closure periods in day
 * numbers. Single-day queries go through worksOn, closedPeriodAt and holidayOn. Span queries count
 * weekdays arithmetically and then subtract closures and holidays, so their cost grows with the
 * number of closures and years rather than with the span's length.
 */
#include "workcalendar.h"

#include "vocabulary.h"

#include <algorithm>
#include <array>
#include <bit>

namespace wendra {

namespace {

constexpr MessageKey kHolidayNames[] = {
    MessageKey::nieuwjaarsdag,  MessageKey::goedeVrijdag,      MessageKey::eerstePaasdag,
    MessageKey::tweedePaasdag,  MessageKey::koningsdag,        MessageKey::bevrijdingsdag,
    MessageKey::hemelvaartsdag, MessageKey::eerstePinksterdag, MessageKey::tweedePinksterdag,
    MessageKey::eersteKerstdag, MessageKey::tweedeKerstdag,
};
// holidayName indexes this table by the enumeration's value, so its entries must stay in the
// enumeration's order; the assertion checks only the count.
static_assert(std::size(kHolidayNames) == kPublicHolidayCount);

// Days after Easter Sunday of the holidays that move with it.
struct EasterOffset
{
    PublicHoliday holiday;
    int days;
};
// Both holidaysOf and holidayOn read this table: the first to place the days of a year, the second
// to recognise a day by its distance from Easter Sunday. Since Easter is a Sunday, offset 39 lands
// on a Thursday and 49 and 50 on a Sunday and a Monday.
constexpr EasterOffset kEasterOffsets[] = {
    {PublicHoliday::GoedeVrijdag, -2},      {PublicHoliday::EerstePaasdag, 0},
    {PublicHoliday::TweedePaasdag, 1},      {PublicHoliday::Hemelvaartsdag, 39},
    {PublicHoliday::EerstePinksterdag, 49}, {PublicHoliday::TweedePinksterdag, 50},
};

// King's Day is 27 April, moved to the Saturday before when the 27th is a Sunday.
Day koningsdag(int year)
{
    const Day day = Day::fromCalendar({year, 4, 27});
    // isoWeekday numbers Monday 1 to Sunday 7, so 7 selects the Sunday case and the holiday moves
    // one day back to the 26th.
    return day.isoWeekday() == 7 ? day - 1 : day;
}

// Matches on month and day only, so no year is needed; any other date gives nullopt, and whether
// the holiday is observed is left to holidayOn.
std::optional<PublicHoliday> fixedHoliday(const CalendarDate &date)
{
    if (date.month == 1 && date.day == 1)
        return PublicHoliday::Nieuwjaarsdag;
    if (date.month == 5 && date.day == 5)
        return PublicHoliday::Bevrijdingsdag;
    if (date.month == 12 && (date.day == 25 || date.day == 26))
        return date.day == 25 ? PublicHoliday::EersteKerstdag : PublicHoliday::TweedeKerstdag;
    return std::nullopt;
}

// The year's holidays in date order, without allocating: counting working days over a span
// asks for every year in it.
std::array<HolidayDate, kPublicHolidayCount> holidaysOf(int year)
{
    const Day easter = easterSunday(year);
    std::array<HolidayDate, kPublicHolidayCount> days = {{
        {PublicHoliday::Nieuwjaarsdag, Day::fromCalendar({year, 1, 1})},
        {PublicHoliday::Koningsdag, koningsdag(year)},
        {PublicHoliday::Bevrijdingsdag, Day::fromCalendar({year, 5, 5})},
        {PublicHoliday::EersteKerstdag, Day::fromCalendar({year, 12, 25})},
        {PublicHoliday::TweedeKerstdag, Day::fromCalendar({year, 12, 26})},
    }};
    // The five fixed-date entries fill slots 0 to 4 and the six Easter offsets fill 5 to 10, the
    // eleven slots that the static_assert ties to kPublicHolidayCount.
    std::size_t next = 5;
    for (const EasterOffset &offset : kEasterOffsets)
        days[next++] = {offset.holiday, easter + offset.days};
    // Ascension Day can fall on 5 May (as in 2005): the enumeration's order breaks the tie.
    std::sort(days.begin(), days.end(), [](const HolidayDate &a, const HolidayDate &b) {
        // Sorting by day puts two holidays on one date next to each other, which lets
        // workingDaysBetween take such a day off only once.
        return a.day != b.day ? a.day < b.day : a.holiday < b.holiday;
    });
    return days;
}

} // namespace

Day easterSunday(int year)
{
    // The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Worked through: with h = 4, l = 5 and m = 0, the sum h + l - 7m + 114 is 123, so 123 / 31
    // gives month 3 and 123 % 31 + 1 gives day 31.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return Day::fromCalendar({year, month, day});
}

QList<HolidayDate> dutchPublicHolidays(int year)
{
    const std::array<HolidayDate, kPublicHolidayCount> days = holidaysOf(year);
    // The list keeps the date order that holidaysOf sorted in.
    return QList<HolidayDate>(days.begin(), days.end());
}

QString holidayName(PublicHoliday holiday)
{
    return msg(kHolidayNames[int(holiday)]);
}

// The weekday mask has one bit per ISO weekday, Monday in bit 0 (see worksOn). Bits above the
// seventh are dropped, and a mask with no day left falls back to Monday to Friday, so
// addWorkingDays always has a weekday to land on.
WorkCalendar::WorkCalendar(const ProjectCalendar &calendar)
    : m_workdays(calendar.workdays & 0x7f ? calendar.workdays & 0x7f
                                          : ProjectCalendar::kMondayToFriday),
      m_countsWorkdays(calendar.durationUnit == DurationUnit::Workdays),
      m_closures(calendar.closures)
{
    // Collects the observed holidays into m_observed through holidayBit; holidayOn and
    // workingDaysBetween test these bits instead of asking the calendar again.
    for (int i = 0; i < kPublicHolidayCount; ++i) {
        if (calendar.observes(PublicHoliday(i)))
            m_observed |= holidayBit(PublicHoliday(i));
    }
    // Each closure becomes a period of day numbers with its ends put in order, so a closure
    // entered back to front still covers its days.
    for (const Closure &closure : calendar.closures) {
        const qint64 first = closure.first.number();
        const qint64 last = closure.last.number();
        m_closed.push_back({std::min(first, last), std::max(first, last)});
    }
    std::sort(m_closed.begin(), m_closed.end(),
              [](const Period &a, const Period &b) { return a.first < b.first; });
    std::vector<Period> merged;
    // Periods that overlap or touch are joined: after sorting, [10, 12] and [13, 15] become [10,
    // 15] because 13 <= 12 + 1. The result is sorted by both first and last day, which the binary
    // searches in closedPeriodAt and workingDaysBetween need.
    for (const Period &period : m_closed) {
        if (!merged.empty() && period.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, period.last);
        else
            merged.push_back(period);
    }
    m_closed = std::move(merged);
}

WorkCalendar WorkCalendar::of(const ProjectDocument &document)
{
    return document.calendar ? WorkCalendar(*document.calendar) : WorkCalendar();
}

const WorkCalendar::Period *WorkCalendar::closedPeriodAt(qint64 day) const
{
    // The last period starting on or before the day.
    const auto after = std::upper_bound(m_closed.begin(), m_closed.end(), day,
                                        [](qint64 d, const Period &p) { return d < p.first; });
    // No period starts on or before the day.
    if (after == m_closed.begin())
        return nullptr;
    const Period &period = *(after - 1);
    // Merged periods never overlap, so only this period can hold the day; the day may still lie
    // past its end, in the gap before the next one.
    return day <= period.last ? &period : nullptr;
}

std::optional<PublicHoliday> WorkCalendar::holidayOn(Day day) const
{
    // With nothing observed no date test is needed, which keeps isDayOff cheap for calendars that
    // ignore holidays.
    if (!m_observed)
        return std::nullopt;
    const CalendarDate date = day.calendar();
    const auto observed = [this](PublicHoliday holiday) -> std::optional<PublicHoliday> {
        if (m_observed & holidayBit(holiday))
            return holiday;
        return std::nullopt;
    };
    // A fixed holiday that is not observed falls through rather than returning, because the same
    // date may also be an Easter holiday that is observed.
    if (const std::optional<PublicHoliday> fixed = fixedHoliday(date); fixed && observed(*fixed))
        return fixed;
    // King's Day is always on 26 or 27 April, so its date is computed only for April days.
    if (date.month == 4 && day == koningsdag(date.year))
        return observed(PublicHoliday::Koningsdag);
    // The days that move with Easter fall between 20 March and 14 June; Ascension Day can
    // share 5 May with Liberation Day, so a skipped fixed holiday does not end the search.
    if (date.month >= 3 && date.month <= 6) {
        // The day's distance from this year's Easter Sunday, for example 39 for Ascension Day; a
        // match that is not observed returns nullopt.
        const qint64 fromEaster = day - easterSunday(date.year);
        for (const EasterOffset &offset : kEasterOffsets) {
            if (offset.days == fromEaster)
                return observed(offset.holiday);
        }
    }
    return std::nullopt;
}

bool WorkCalendar::isWorkingDay(Day day) const
{
    return worksOn(day) && !isDayOff(day);
}

bool WorkCalendar::isDayOff(Day day) const
{
    // The closure test is a binary search, so it runs before holidayOn's date conversion and
    // Easter computation.
    return closedPeriodAt(day.number()) || holidayOn(day);
}

QString WorkCalendar::dayOffName(Day day) const
{
    if (const std::optional<PublicHoliday> holiday = holidayOn(day))
        return holidayName(*holiday);
    // A holiday's name comes before a closure's. closedPeriodAt turns away days outside every
    // closure quickly. Only then is the unmerged list scanned, since merged periods have no names.
    // Where closures overlap, the first in the list gives the name.
    if (!closedPeriodAt(day.number()))
        return {};
    for (const Closure &closure : m_closures) {
        const auto [first, last] = std::minmax(closure.first, closure.last);
        if (first <= day && day <= last)
            return closure.name;
    }
    return {};
}

qint64 WorkCalendar::weekdaysBetween(qint64 first, qint64 last) const
{
    if (last < first)
        return 0;
    const qint64 days = last - first + 1;
    // Every full week holds each working weekday once, so full weeks count as the popcount of the
    // mask. The leftover days, fewer than seven, start at first plus the full weeks and are
    // checked one by one. Example: ten days from a Monday under Monday to Friday give 1 * 5 plus
    // Monday to Wednesday, 8.
    qint64 count = days / 7 * std::popcount(m_workdays);
    for (Day day(first + days / 7 * 7); day.number() <= last; ++day)
        count += worksOn(day) ? 1 : 0;
    return count;
}

qint64 WorkCalendar::workingDaysBetween(Day first, Day last) const
{
    if (last < first)
        return 0;
    // First all working weekdays, then minus those inside closures, then minus those on observed
    // holidays outside closures, so no day is subtracted twice.
    qint64 count = weekdaysBetween(first.number(), last.number());
    // The merged periods are in order, so their last days are too: start at the first period
    // that reaches the span.
    auto period = std::lower_bound(m_closed.begin(), m_closed.end(), first.number(),
                                   [](const Period &p, qint64 day) { return p.last < day; });
    for (; period != m_closed.end() && period->first <= last.number(); ++period) {
        // Each period is clipped to the span; merged periods do not overlap, so no weekday is
        // subtracted twice.
        count -= weekdaysBetween(std::max(period->first, first.number()),
                                 std::min(period->last, last.number()));
    }
    if (!m_observed)
        return count;
    // A span can cross year boundaries: holidaysOf runs once for each calendar year it touches,
    // and holidays outside the span are skipped.
    const int lastYear = last.calendar().year;
    for (int year = first.calendar().year; year <= lastYear; ++year) {
        Day counted(first.number() - 1); // two holidays on one day take it off once
        for (const HolidayDate &date : holidaysOf(year)) {
            // A holiday inside a closure was taken off with the closure already.
            if (date.day >= first && date.day <= last && date.day != counted &&
                (m_observed & holidayBit(date.holiday)) && worksOn(date.day) &&
                !closedPeriodAt(date.day.number())) {
                --count;
                counted = date.day;
            }
        }
    }
    return count;
}

Day WorkCalendar::addWorkingDays(Day day, qint64 count) const
{
    const int step = count < 0 ? -1 : 1;
    for (qint64 left = count < 0 ? -count : count; left > 0; --left) {
        // The first step always leaves the start day, so a start that is not a working day counts
        // only the days after it.
        day += step;
        // Working weekdays recur every week and closures are finite, so this ends.
        while (!isWorkingDay(day)) {
            // Inside a closure the loop jumps past its end, or before its start when counting
            // back, instead of stepping day by day; holidays and non-working weekdays are stepped
            // over one at a time.
            if (const Period *closed = closedPeriodAt(day.number()))
                day = Day(step > 0 ? closed->last + 1 : closed->first - 1);
            else
                day += step;
        }
    }
    return day;
}

qint64 WorkCalendar::duration(Day first, Day last) const
{
    return m_countsWorkdays ? workingDaysBetween(first, last) : inclusiveDays(first, last);
}

QString WorkCalendar::durationText(Day first, Day last) const
{
    const qint64 days = duration(first, last);
    return m_countsWorkdays ? formatWorkingDuration(days) : formatDuration(days);
}

qint64 WorkCalendar::distance(Day from, Day to) const
{
    if (!m_countsWorkdays)
        return to - from;
    // Counts the working days after from, up to and including to: from a Friday to the next Monday
    // under Monday to Friday gives 1. The reverse direction uses the same count, negated.
    return to >= from ? workingDaysBetween(from + 1, to) : -workingDaysBetween(to + 1, from);
}

Day WorkCalendar::endAfterWorkingDays(Day first, qint64 count) const
{
    // A non-working start moves forward to the next working day, and count is raised to at least
    // 1, so the result is that day plus count - 1 working days. Starting on a Saturday with count
    // 3 under Monday to Friday gives Monday plus 2, a Wednesday.
    const Day firstWorking = isWorkingDay(first) ? first : nextWorkingDay(first);
    return addWorkingDays(firstWorking, std::max<qint64>(count, 1) - 1);
}

} // namespace wendra
