#pragma once

namespace wendra {

class AppState;
class DialogForm;

// The "Kalender" part of the project settings: the working weekdays, how durations are counted,
// the public holidays with this year's list and a switch each, and the closures with adding,
// editing and deleting. Unlike the header fields above it, which wait for Save, every change
// here is committed at once as one undo step, as the parties dialog does; a project without a
// calendar gets one with its first change.
void addCalendarSection(DialogForm *form, AppState &state);

} // namespace wendra
