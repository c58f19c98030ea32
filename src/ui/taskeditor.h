#pragma once

#include "document/project.h"

#include <QList>
#include <QString>

namespace wendra {

class AppState;
class ModalDialog;

// The editor of one task, or of a new task in `phaseId` (the first phase when empty). Does not
// open for an id that names no task, nor in a document without phases.
void openTaskEditor(AppState &state, ModalDialog &modal, const QString &taskId,
                    const QString &phaseId = {});

} // namespace wendra
