#pragma once

class QWidget;

namespace wendra {

// Where the keyboard focus goes when the control that had it goes away (a dialog or a menu
// closes, a bar or the legend is rebuilt): back to the control that opened it when that can
// still take it, else to the window's home, the chart. Never to "the next control in the
// chain", which in this window is a toolbar button that one Space would press.

// Whether `control` can take the keyboard focus now: it exists, is shown and enabled.
bool canTakeFocus(const QWidget *control);

// The home of the window `inWindow` belongs to (the chart); null in a window without one.
QWidget *focusHome(const QWidget *inWindow);

// Gives the focus to `preferred` when it can take it, else to the home of the window of
// `inWindow`.
void returnFocus(QWidget *preferred, const QWidget *inWindow);

} // namespace wendra
