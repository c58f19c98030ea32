#pragma once

namespace wendra {

class AppState;
class HostUi;
class ModalDialog;
class Persistence;

// "Nieuw uit sjabloon": the shipped templates and the user's own; the chosen one becomes a new,
// unsaved project that starts on the coming Monday. The user's own can be removed here.
void openTemplateDialog(ModalDialog &modal, Persistence &persistence, HostUi &ui);

// "Opslaan als sjabloon": asks for a name (the project's, to begin with) and keeps the current
// project among the user's templates, asking first before one of that name is replaced.
void openSaveTemplateDialog(const AppState &state, ModalDialog &modal, Persistence &persistence,
                            HostUi &ui);

} // namespace wendra
