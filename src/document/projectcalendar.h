#pragma once

#include "day.h"

#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// The working days of a project: which weekdays are worked, whether the Dutch public holidays
// are days off (and which of them), and the closures of the site or the firm. A document
// without one keeps only the weekend as the chart has always shown it.

enum class DurationUnit { CalendarDays, Workdays };

// In the order of the year, which is the order in which the file lists skipped holidays.
enum class PublicHoliday {
    Nieuwjaarsdag,
    GoedeVrijdag,
    EerstePaasdag,
    TweedePaasdag,
    Koningsdag,
    Bevrijdingsdag,
    Hemelvaartsdag,
    EerstePinksterdag,
    TweedePinksterdag,
    EersteKerstdag,
    TweedeKerstdag,
};
inline constexpr int kPublicHolidayCount = int(PublicHoliday::TweedeKerstdag) + 1;

constexpr quint16 holidayBit(PublicHoliday holiday)
{
    return quint16(1u << int(holiday));
}

// A period the site is closed, both days included; first <= last once normalised.
struct Closure
{
    QString name;
    Day first;
    Day last;
    friend bool operator==(const Closure &, const Closure &) = default;
};

struct ProjectCalendar
{
    // Bit n - 1 stands for ISO weekday n (1 = Monday); never empty once normalised.
    static constexpr quint8 kMondayToFriday = 0x1f;
    static constexpr int kMaxClosures = 500;
    static constexpr quint16 kDefaultSkipped =
        holidayBit(PublicHoliday::GoedeVrijdag) | holidayBit(PublicHoliday::Bevrijdingsdag);

    quint8 workdays = kMondayToFriday;
    bool publicHolidays = true;
    quint16 skippedHolidays = kDefaultSkipped;
    QList<Closure> closures;
    DurationUnit durationUnit = DurationUnit::CalendarDays;

    bool worksOn(int isoWeekday) const { return workdays & (1u << (isoWeekday - 1)); }
    bool observes(PublicHoliday holiday) const
    {
        return publicHolidays && !(skippedHolidays & holidayBit(holiday));
    }
    friend bool operator==(const ProjectCalendar &, const ProjectCalendar &) = default;
};

// The names the file uses: "calendarDays", "workdays"; "goedeVrijdag", ...
QString toText(DurationUnit unit);
std::optional<DurationUnit> durationUnitFromText(const QString &text);
QString holidayKey(PublicHoliday holiday);
std::optional<PublicHoliday> publicHolidayFromKey(const QString &key);

} // namespace wendra
