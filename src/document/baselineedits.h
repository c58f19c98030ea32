#pragma once

#include "baseline.h"

#include <QString>

#include <optional>

namespace wendra {

struct ProjectDocument;
struct Task;
class WorkCalendar;

// A baseline of the document as it is now, taken on `takenOn`, shown. A task or milestone id
// that occurs twice keeps the dates of its first record, as lookups by id find that one.
Baseline baselineOf(const ProjectDocument &document, Day takenOn);

// The edits, each meant to run inside one commit. Taking replaces any earlier baseline; a new
// baseline is shown, so the user sees what was taken. Showing is stored in the file with it.
void takeBaseline(ProjectDocument &document, Day takenOn);
void removeBaseline(ProjectDocument &document);
void setBaselineShown(ProjectDocument &document, bool shown); // nothing without a baseline

// Whether the document has a baseline and it is to be drawn.
bool baselineShown(const ProjectDocument &document);

// The baseline's dates of the task, if it has an entry.
std::optional<BaselineSpan> baselineSpan(const Baseline &baseline, const QString &taskId);

// How many days the task's end lies after its baseline end (negative: earlier), counted as the
// calendar counts durations; nothing without an entry.
std::optional<qint64> endSlip(const Baseline &baseline, const Task &task,
                              const WorkCalendar &calendar);

// The slip as the "Afwijking" column shows it: "+3 d", "\u22122 d" (a real minus sign), "+3 wd"
// when the calendar counts working days, and empty text when equal.
QString slipText(qint64 days, const WorkCalendar &calendar);

} // namespace wendra
