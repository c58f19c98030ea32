#pragma once

#include "document/project.h"

#include <QList>
#include <QString>

namespace wendra {

class AppState;
class ModalDialog;

// Phases by ascending order, equal orders in document order.
QList<Phase> phasesInOrder(const ProjectDocument &document);
// The tasks of one phase by ascending order, equal orders in document order.
QList<Task> tasksInOrder(const ProjectDocument &document, const QString &phaseId);

// The editor of one task, or of a new task in `phaseId` (the first phase when empty). Does not
// open for an id that names no task, nor in a document without phases.
void openTaskEditor(AppState &state, ModalDialog &modal, const QString &taskId,
                    const QString &phaseId = {});

} // namespace wendra
