#pragma once

#include "project.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace wendra::colourTable {

// The one colour table of the product, 0xAARRGGBB: the window's style tokens and the palette of
// the printed page and the PDF both take their colours from here, so that what is printed
// matches what is on screen.

inline constexpr quint32 text = 0xff1c2128;
inline constexpr quint32 line = 0xffd8dee4;     // main rules, label-column border, dialog border
inline constexpr quint32 lineSoft = 0xffe6e9ed; // row separators, band separators, the day grid
inline constexpr quint32 muted = 0xff5c6772;    // secondary text
inline constexpr quint32 accent = 0xff1f4e79;   // primary buttons, focus, selection, diamonds
inline constexpr quint32 accentHover = 0xff1a4368;
inline constexpr quint32 today = 0xffc4554e;    // today line, flag and header cell
inline constexpr quint32 header = 0xfff7f8fa;   // toolbar, time header, label head
inline constexpr quint32 phase = 0xfff4f6f8;    // phase rows
inline constexpr quint32 phaseBar = 0xff8ea0b0; // phase summary bars, tinted on screen
inline constexpr quint32 section = 0xffe8edf2;  // milestones section row
inline constexpr quint32 selected = 0xffe7f0f8;
inline constexpr quint32 weekend = 0x0f1f4e79;    // the accent at alpha 15
inline constexpr quint32 dayOff = 0x24d0892b;     // holidays and closures: a warm ochre at alpha 36
inline constexpr quint32 dayOffText = 0xff8a5a12; // closure names on the chart
inline constexpr quint32 rootBackground = 0xffe8eaee;
inline constexpr quint32 surface = 0xffffffff;
inline constexpr quint32 cellText = 0xff3c4652;
inline constexpr quint32 strongText = 0xff243040; // top header band, read-only values
inline constexpr quint32 strongRule = 0xffc5ccd4; // week starts, month lines
inline constexpr quint32 rowHover = 0xfff7fafc;
inline constexpr quint32 control = 0xffcfd6de; // button and field borders
inline constexpr quint32 controlHover = 0xfff2f5f8;
inline constexpr quint32 activeFill = 0xffe6eef6;
inline constexpr quint32 danger = 0xff8d2f2f;
inline constexpr quint32 dangerBorder = 0xffe2c8c8;
inline constexpr quint32 warning = 0xff8a5a12;
inline constexpr quint32 success = 0xff2f7d57;
inline constexpr quint32 ink = 0xff1c2128;        // toast and drag tip background
inline constexpr quint32 scrim = 0x5914181e;      // modal overlay, dark at about 35 %
inline constexpr quint32 grip = 0x3bffffff;       // bar grips, white at alpha 59
inline constexpr quint32 dependency = 0xff60707e; // arrows and their heads
inline constexpr quint32 baseline = 0xff9aa6b2;   // baseline bars and hollow diamonds
inline constexpr quint32 chipHover = 0xfff4f7fb;
inline constexpr quint32 logBackground = 0xfff7f8fa;
inline constexpr quint32 previewBackground = 0xffe8eaee;
inline constexpr quint32 logoBackground = 0xfffafbfc;
inline constexpr quint32 recommendBorder = 0xffd5deea;
// Paper only: printed pages and the PDF.
inline constexpr quint32 printRule = 0xffd5dae0;    // time-scale frame and the legend's rule
inline constexpr quint32 printWeekend = 0xffeef3f8; // weekend days, opaque so that it prints
inline constexpr quint32 printDayOff = 0xfffaeedd;  // holidays and closures, opaque likewise

} // namespace wendra::colourTable

namespace wendra {

// Colours as values, 0xAARRGGBB like the table above (what QColor::fromRgba takes): read once,
// never parsed from text while painting.

// The chart's fixed colours, taken from the table above.
struct Palette
{
    quint32 phase;         // phase summary bars
    quint32 phaseProgress; // progress fill of phase bars
    quint32 today;         // today line
    quint32 monthLine;     // month boundary lines
    quint32 dep;           // dependency arrows and their heads
    quint32 text;
    quint32 muted;      // secondary text
    quint32 milestone;  // milestone diamonds
    quint32 headerBand; // background of the timeline header
    quint32 phaseRow;   // background of phase rows
    quint32 sectionRow; // background of the milestone section row
};
const Palette &palette();

// The colour of a task's status (its bar without a party, its marks) and of its priority.
quint32 statusColour(TaskStatus status);
quint32 priorityColour(TaskPriority priority);

// The twelve default colours of parties, "#1f4e79" first.
const QStringList &partyColours();

// "#rrggbb" in lower case from "#RRGGBB" or "#RGB" (surrounding blanks ignored); anything
// else gives the fallback unchanged.
QString normalizeColour(const QString &value, const QString &fallback);

// A colour text of the document read as normalizeColour reads it (opaque), or the fallback.
quint32 colourOf(const QString &value, quint32 fallback);

// The colour for a new party given the colours of all existing parties: the first default
// colour not yet used, or when all twelve are taken, the one at (count mod 12).
QString nextPartyColour(const QStringList &existing);

// The colour moved toward white by factor (0 keeps it, 1 gives white), each channel rounded
// half up.
quint32 tint(quint32 colour, double factor);

// A task bar's colours: wash paints its whole length, solid its progress fill.
struct BarColours
{
    quint32 wash;
    quint32 solid;
    friend bool operator==(const BarColours &, const BarColours &) = default;
};
BarColours barColours(const ProjectDocument &document, const Task &task);

} // namespace wendra
