#pragma once

namespace wendra {

class AppState;
class HostUi;

// The baseline commands of the toolbar and the project settings dialog, each change one undo
// step. Taking a baseline over an existing one asks first ("De huidige basisplanning van
// 12-10-2026 wordt vervangen. Doorgaan?").
void takeBaselineCommand(AppState &state, HostUi &ui);
void removeBaselineCommand(AppState &state);
// Shows or hides the baseline; the choice is stored in the file with it.
void toggleBaselineCommand(AppState &state);

} // namespace wendra
