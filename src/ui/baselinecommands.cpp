/*
 * Implements the baseline commands on top of AppState. Each change goes through state.commit as a
 * function applied to the document. Taking a baseline while one exists first asks through
 * HostUi::confirm, quoting the existing baseline's date.
 */
#include "baselinecommands.h"

#include "core/appstate.h"
#include "core/hostui.h"
#include "document/baselineedits.h"
#include "document/vocabulary.h"

namespace wendra {

namespace {

void take(AppState &state)
{
    // Today is read when take runs, after any confirmation, and captured so the commit applies
    // that day.
    state.commit(
        [today = Day::today()](ProjectDocument &document) { takeBaseline(document, today); });
}

} // namespace

void takeBaselineCommand(AppState &state, HostUi &ui)
{
    const std::optional<Baseline> &current = state.file().baseline;
    if (!current) {
        take(state);
        return;
    }
    ui.confirm(msg(MessageKey::baselineReplace).arg(formatDateLong(current->takenOn)),
               [&state](bool yes) {
                   if (yes)
                       take(state);
               });
}

void removeBaselineCommand(AppState &state)
{
    if (state.file().baseline)
        state.commit(removeBaseline);
}

void toggleBaselineCommand(AppState &state)
{
    // The new visibility is computed before the commit and captured, so the edit writes a fixed
    // value rather than flipping one.
    if (state.file().baseline)
        state.commit([shown = !baselineShown(state.file())](ProjectDocument &document) {
            setBaselineShown(document, shown);
        });
}

} // namespace wendra
