#pragma once

#include "document/project.h"

#include <QList>
#include <QString>

#include <functional>

namespace wendra {

class AppState;
class ModalDialog;

// The editor of one task, or of a new task in `phaseId` (the first phase when empty). Does not
// open for an id that names no task, nor in a document without phases. `toast` tells how many
// successors moved along with the task's dates.
void openTaskEditor(AppState &state, ModalDialog &modal, const QString &taskId,
                    const QString &phaseId = {},
                    const std::function<void(const QString &)> &toast = {});

} // namespace wendra
