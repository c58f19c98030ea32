/*
 * Maps duration units and public holidays to the names the file stores, and back. Each mapping
 * uses a table kept in its enum's declaration order, and reading scans that table for an exact
 * match.
 */
#include "projectcalendar.h"

#include <array>

namespace wendra {

namespace {

// In declaration order, so a value indexes its own text.
constexpr std::array kDurationUnitTexts = {"calendarDays", "workdays"};
constexpr std::array kHolidayKeys = {
    "nieuwjaarsdag",     "goedeVrijdag",   "eerstePaasdag",  "tweedePaasdag",
    "koningsdag",        "bevrijdingsdag", "hemelvaartsdag", "eerstePinksterdag",
    "tweedePinksterdag", "eersteKerstdag", "tweedeKerstdag",
};
// This ties the key table's length to kPublicHolidayCount, so the build fails when one changes
// without the other.
static_assert(kHolidayKeys.size() == kPublicHolidayCount);

// The template takes N from the table itself, so one template serves both tables of different
// lengths.
template<typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<const char *, N> &texts, const QString &text)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == QLatin1StringView(texts[i]))
            return Enum(i);
    }
    return std::nullopt;
}

} // namespace

QString toText(DurationUnit unit)
{
    return QString::fromLatin1(kDurationUnitTexts[std::size_t(unit)]);
}

std::optional<DurationUnit> durationUnitFromText(const QString &text)
{
    return valueOf<DurationUnit>(kDurationUnitTexts, text);
}

QString holidayKey(PublicHoliday holiday)
{
    return QString::fromLatin1(kHolidayKeys[std::size_t(holiday)]);
}

std::optional<PublicHoliday> publicHolidayFromKey(const QString &key)
{
    return valueOf<PublicHoliday>(kHolidayKeys, key);
}

} // namespace wendra
