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

// The links replaced by `linkCount` others: one chain from the first task through the next
// `chainLength` tasks in document order, then short runs of up to 19 links among the tasks
// after it, so that the first task has `chainLength` successors. Every task keeps at most one
// incoming link; the ids are the tasks' own, joined by ">".
void relinkWithLongChain(ProjectDocument &document, int linkCount, int chainLength);

} // namespace wendra
