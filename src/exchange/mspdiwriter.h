#pragma once

#include "document/project.h"

#include <QByteArray>

namespace wendra {

// The document in the XML exchange format of desktop schedulers: the project's own summary row,
// each phase a summary task with its tasks below it, the milestones after them, the parties as
// resources with one assignment per task, the links as finish-to-start predecessor links, and
// the project calendar (Monday to Friday when the project has none). Every task is pinned to
// its start, so that a scheduler that opens the file does not move it.
QByteArray writeMspdi(const ProjectDocument &document);

} // namespace wendra
