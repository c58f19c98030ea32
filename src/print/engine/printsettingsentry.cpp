/*
 * Reads the print settings' number entries: numberEntry parses the text, and the two range
 * functions turn the parsed number into a whole, clamped value. An empty or zero entry gives the
 * fallback.
 */
#include "printsettingsentry.h"

#include "document/rounding.h"

#include <algorithm>
#include <cmath>

namespace wendra {

namespace {

int wholeEntry(std::optional<double> entry, int fallback, int low, int high)
{
    // Zero counts as "not given" and yields the fallback. A negative entry, by contrast, is
    // clamped up to the low end of the range.
    if (!entry || *entry == 0)
        return fallback;
    // Clamp before converting, so that a huge entry cannot overflow the conversion.
    return int(roundHalfUp(std::clamp(*entry, double(low), double(high))));
}

} // namespace

std::optional<double> numberEntry(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int customScaleFromEntry(std::optional<double> entry)
{
    // For example, 12.5 clamps to 25, 401.4 clamps to 400, and 150.5 rounds up to 151.
    return wholeEntry(entry, 100, 25, 400);
}

int horizontalPagesFromEntry(std::optional<double> entry)
{
    return wholeEntry(entry, 1, 1, 24);
}

} // namespace wendra
