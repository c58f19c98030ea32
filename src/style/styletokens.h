#pragma once

#include "document/colours.h"
#include "timeline/layoutmode.h"

#include <QColor>
#include <QFont>
#include <QRgb>
#include <QString>
#include <QStringList>

class QApplication;

namespace wendra {

// The design tokens of the whole window: one quiet light look with a single dark-blue accent.
// Everything that is painted (the planner) and the application style sheet (every widget) take
// their colours, sizes and fonts from here, so a change of look is a change of this table.
//
// Widgets address the style sheet by object name for unique elements ("toolbar", "legend",
// "toast", "drag-tip", "overlay", "dialog", ...) and by the dynamic property "class" for
// variants, e.g. setProperty("class", "primary") or "btn active" (a space-separated list).
namespace tokens {

// Colours, 0xAARRGGBB: the product's one colour table, which the printed page shares.
using namespace colourTable;

// Type, in pixels.
inline constexpr int baseFontPx = 13;
inline constexpr int phoneFontPx = 15;
inline constexpr int cellFontPx = 12;
inline constexpr int cellHeadFontPx = 11;
inline constexpr int bandFontPx = 11;
inline constexpr int bandTopFontPx = 12;
inline constexpr int phaseNameFontPx = 12;
inline constexpr int sectionNameFontPx = 11;
inline constexpr int subFontPx = 11;
inline constexpr int milestoneMarkFontPx = 12;
inline constexpr int dragTipFontPx = 12;
inline constexpr double smallFontPx = 12.5;
// Weights as the style names them (400, 600, 650, 700) map onto QFont weights 1:1.
inline constexpr int weightRegular = 400;
inline constexpr int weightSemiBold = 600;
inline constexpr int weightStrong = 650;
inline constexpr int weightBold = 700;

// Planner sizes.
inline constexpr int headHeight = 52;
inline constexpr int bandHeight = 26;
inline constexpr int bandPadding = 4;
inline constexpr int bandLabelRightPadding = 8;
inline constexpr int colsPaddingLeft = 6;
inline constexpr int colsPaddingRight = 8;
inline constexpr int colsGap = 6;
inline constexpr int nameGap = 6;
inline constexpr int marksGap = 4;
inline constexpr int taskIndent = 18;
inline constexpr int sectionPadding = 12;
inline constexpr int foldButton = 28;
inline constexpr int chevron = 18;
inline constexpr int chevronNarrow = 32;
inline constexpr int dotSize = 8; // priority dot and party mark
inline constexpr int partyMarkRadius = 3;
inline constexpr int selectionStripe = 3;
inline constexpr int todayLineWidth = 2;
inline constexpr double todayLineOpacity = 0.9;
inline constexpr int todayFlagWidth = 10;
inline constexpr int todayFlagHeight = 6;
inline constexpr int todayFlagOffset = 4; // left of the line
inline constexpr double dependencyWidth = 1.25;
inline constexpr double conflictDash = 3;   // dash and gap of a conflicting arrow, in pen widths
inline constexpr int conflictMarkSize = 14; // the warning beside a task that starts too early
inline constexpr int conflictMarkGap = 4;   // between the mark and the name column's end
inline constexpr double chainDimOpacity = 0.28; // bars and arrows outside the selected chain
inline constexpr double chainArrowWidth = 2.25; // arrows of the selected chain
inline constexpr int emptyPlanPaddingTop = 28;
inline constexpr int emptyPlanPaddingLeft = 16;
inline constexpr int dragTipOffsetX = 14;
inline constexpr int dragTipOffsetY = 16;

// Bars and diamonds; the narrow values hold for windows up to 1099 px wide.
struct BarMetrics
{
    int barTop;
    int barHeight;
    int barRadius;
    int gripWidth;
    int phaseBarTop;
    int phaseBarHeight;
    int phaseBarRadius;
    int milestoneWidth; // hit area, centred on the milestone's day
    int milestoneHeight;
    int milestoneTop;
    int diamondLeft; // of the diamond's square inside the hit area
    int diamondTop;
    int diamondSize;
    int chevronSize;
};
inline constexpr BarMetrics desktopBars{9, 18, 3, 8, 12, 10, 2, 22, 24, 6, 5, 6, 12, chevron};
inline constexpr BarMetrics narrowBars{12, 22, 3, 18, 16, 12, 2,
                                       36, 36, 4, 5,  6,  12, chevronNarrow};
inline constexpr const BarMetrics &barMetrics(ShellMode mode)
{
    return mode == ShellMode::Desktop ? desktopBars : narrowBars;
}

// Label-column grid widths after the name column, in column order.
inline constexpr int fullColumns[] = {108, 68, 68, 46, 42}; // status, start, end, dur, %
inline constexpr int compactColumns[] = {64, 64, 42};       // start, end, dur
inline constexpr int slipColumn = 48;                       // after the others, when shown
// The baseline bar under a task or phase bar: its gap below the bar and its height.
inline constexpr int baselineGap = 2;
inline constexpr int baselineHeight = 4;

} // namespace tokens

inline QColor tokenColour(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// "#rrggbb", or "#aarrggbb" when the colour is translucent (the style-sheet notation).
QString styleColour(QRgb rgba);

// The interface font families in order of preference, "Segoe UI" first.
QStringList uiFontFamilies();
// The first of them that is installed, else the system's sans-serif family.
QString uiFontFamily();
// The interface font at a pixel size and a weight of 400..700.
QFont uiFont(double pixelSize, int weight = tokens::weightRegular);

// The style sheet for every widget of the application at a shell mode: the narrow layouts get
// larger touch targets, the phone layout a larger base font.
QString applicationStyleSheet(ShellMode mode);

// Installs the interface font and the style sheet of that shell mode on the application. The
// main window calls it at start and again whenever the shell mode changes.
void applyApplicationStyle(QApplication &app, ShellMode mode = ShellMode::Desktop);

} // namespace wendra
