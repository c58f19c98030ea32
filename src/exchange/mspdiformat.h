#pragma once

#include "document/day.h"

#include <QLatin1StringView>
#include <QStringView>

#include <optional>

namespace wendra::mspdi {

// The names and numbers of the exchange format that the reader and the writer must agree on.

inline constexpr QLatin1StringView kNamespace{"http://schemas.microsoft.com/project"};

// PredecessorLink/Type.
enum class LinkType { FinishFinish = 0, FinishStart = 1, StartFinish = 2, StartStart = 3 };

// The format has no task status; the writer keeps Wendra's in the task text field Text1,
// declared under this alias, so that a plan comes back with the statuses it left with.
inline constexpr QLatin1StringView kStatusFieldId{"188743731"};
inline constexpr QLatin1StringView kStatusAlias{"Wendra-status"};

// Priorities are 0..1000; the writer uses the middle of each of Wendra's four bands.
inline constexpr int kPriorityLow = 300;
inline constexpr int kPriorityNormal = 600;
inline constexpr int kPriorityHigh = 800;

// The working day the writer gives every task: 08:00 to 17:00 with an hour's break.
inline constexpr int kMinutesPerDay = 480;

// "2026-09-01T08:00:00" (seconds and a time part are optional): its day and whether it lies
// at midnight; nothing for text that is not a date.
struct DateTime
{
    Day day;
    bool midnight = false;
};
std::optional<DateTime> parseDateTime(QStringView text);

// A task occupies whole days: one that finishes at midnight ends the day before, so that a
// finish of 00:00 and one of 17:00 on the day before give the same plan.
Day lastDayOf(const DateTime &finish);

// "PT40H0M0S" as minutes, or nothing for text that is not such a duration.
std::optional<double> durationMinutes(QStringView text);

} // namespace wendra::mspdi
