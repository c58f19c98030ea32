#pragma once

#include "logo/logoimport.h"

#include <QString>

#include <functional>

namespace wendra {

class AppState;
class HostUi;
class ModalDialog;

// Turns the file at a path into a logo. The settings dialog offers uploading only when it has
// one.
using ImportLogo = std::function<LogoImport(const QString &path)>;

// The dialog that edits the project header, `message` already in its error line (Save sends
// the user here when the header does not validate). The document changes in one undoable
// step on a successful save; the logo chosen or removed in the dialog is dropped on cancel.
void openProjectSettings(AppState &state, ModalDialog &modal, HostUi &ui,
                         const ImportLogo &importLogo, const QString &message = {});

} // namespace wendra
