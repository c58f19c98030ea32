#pragma once

#include <QString>

namespace wendra {

// The responsive layout follows the width of the window's client area.
enum class ShellMode { Phone, Tablet, Desktop };

// "phone", "tablet", "desktop".
QString toText(ShellMode mode);

// Below 720 phone, below 1100 tablet, else desktop.
ShellMode shellMode(int windowWidth);

struct LayoutMode
{
    ShellMode mode = ShellMode::Desktop;
    int labelWidth = 560; // the label column left of the time area
    bool compact = false; // status and progress columns left out
    bool narrow = false;  // only the name column
    bool dates = false;   // stacked rows: a line of dates under each name
    bool slip = false;    // the slip column after the others, while a baseline is shown
    friend bool operator==(const LayoutMode &, const LayoutMode &) = default;
};

LayoutMode layoutMode(int windowWidth, bool columnsCollapsed = false);

// All fields of the layout joined by colons, e.g. "desktop:560:false:false:false". Two widths
// with the same key render identically, so a resize re-renders only when the key changes.
QString layoutKey(int windowWidth, bool columnsCollapsed = false);

} // namespace wendra
