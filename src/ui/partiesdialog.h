#pragma once

#include <QString>

namespace wendra {

class AppState;
class HostUi;
class ModalDialog;

// The dialog in which the project's parties are added, edited and deleted. It opens on
// `partyId`, else on the first party, else on an empty form for a new one. It stays open
// after every save and delete (each one undoable step) until "Sluiten"; it has no keys of its
// own and offers no save action to the save shortcut, which then saves the project as it is.
void openPartiesDialog(AppState &state, ModalDialog &modal, HostUi &ui,
                       const QString &partyId = {});

} // namespace wendra
