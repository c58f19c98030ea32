/*
 * Maps a window width to a responsive layout. shellMode picks phone, tablet or desktop by width
 * thresholds. layoutMode adds a label-column width scaled from the window width, plus the column
 * flags for that mode. layoutKey joins the mode, width and three flags into one string so callers
 * can compare layouts cheaply. slip is never set here, so it keeps its default and stays out of
 * the key.
 */
#include "layoutmode.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// round(percent / 100 * width) with halves upwards, in whole numbers so that no width lands
// on the wrong side of a half through binary fractions; then kept within [low, high].
int scaledWidth(int width, int percent, int low, int high)
{
    // Worked: width 1000 at 24% gives (24000 + 50) / 100 = 240, which the collapsed bounds then
    // clamp to 220. Width 500 at 46% gives 230, clamped to 210.
    const qint64 scaled = (qint64(width) * percent + 50) / 100;
    return int(std::clamp<qint64>(scaled, low, high));
}

QString flagText(bool flag)
{
    return flag ? u"true"_s : u"false"_s;
}

} // namespace

QString toText(ShellMode mode)
{
    switch (mode) {
    case ShellMode::Phone:
        return u"phone"_s;
    case ShellMode::Tablet:
        return u"tablet"_s;
    case ShellMode::Desktop:
        return u"desktop"_s;
    }
    // Reached only for a value outside the enumerators, and yields an empty string.
    return {};
}

ShellMode shellMode(int windowWidth)
{
    if (windowWidth < 720)
        return ShellMode::Phone;
    if (windowWidth < 1100)
        return ShellMode::Tablet;
    return ShellMode::Desktop;
}

LayoutMode layoutMode(int windowWidth, bool columnsCollapsed)
{
    const ShellMode mode = shellMode(windowWidth);
    // Collapsed columns take precedence over the shell mode at any width, yet mode still reports
    // the real width class. Worked: width 1500 collapsed gives 360, clamped to 220.
    if (columnsCollapsed)
        return {mode, scaledWidth(windowWidth, 24, 136, 220), true, true, false};
    switch (mode) {
    case ShellMode::Phone:
        return {mode, scaledWidth(windowWidth, 46, 148, 210), true, true, true};
    case ShellMode::Tablet:
        return {mode, scaledWidth(windowWidth, 42, 300, 480), true, false, false};
    case ShellMode::Desktop:
        break;
    }
    // Desktop keeps a fixed 560 label width at any window width, so all desktop widths share one
    // key.
    return {mode, 560, false, false, false};
}

QString layoutKey(int windowWidth, bool columnsCollapsed)
{
    const LayoutMode layout = layoutMode(windowWidth, columnsCollapsed);
    return toText(layout.mode) + QLatin1Char(':') + QString::number(layout.labelWidth) +
           QLatin1Char(':') + flagText(layout.compact) + QLatin1Char(':') +
           flagText(layout.narrow) + QLatin1Char(':') + flagText(layout.dates);
}

} // namespace wendra
