#pragma once

#include "document/project.h"

namespace wendra {

// A realistic building project of the given number of tasks, the same on every call: phases
// of about twenty tasks, overlapping dates, a dozen or more parties, finish-to-start links
// mostly within a phase and some across phases, notes on some tasks, one milestone per phase.
// Identifiers are UUID-shaped like those of real files. The document is already normalised.
ProjectDocument generateProject(int taskCount);

// The same project with a default calendar (public holidays on) and `closureCount` closures of
// one to seven days spread evenly over the project's period.
ProjectDocument generateProjectWithCalendar(int taskCount, int closureCount);

} // namespace wendra
