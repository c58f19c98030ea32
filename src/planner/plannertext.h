#pragma once

#include "document/operations.h"
#include "document/project.h"

#include <QString>

#include <optional>

namespace wendra {

// The texts the planner shows besides the names: tooltips, the table cells of each row, the
// date line of the stacked phone layout and the drag tip.

// "{name} · {party} · {start} – {end} · {duration} · {progress}%", the party part only when the
// task's party exists; the name as stored, without a placeholder.
QString taskTooltip(const ProjectDocument &document, const Task &task);

// The name, " · " and the date in long form.
QString milestoneTooltip(const Milestone &milestone);

// The date in long form when the span is one day, else "{start} – {end} · {duration}".
QString dragTipText(const IsoDate &start, const IsoDate &end);

// The table cells after the name, by column key. Empty texts where a row kind has no value.
struct RowCells
{
    QString status;
    QString start;
    QString end;
    QString duration;
    QString progress;
    // The second line under the name in the stacked layout; empty when the row has none.
    QString dateLine;
};

RowCells taskCells(const Task &task);
RowCells milestoneCells(const Milestone &milestone);
// A phase without tasks has no summary and shows empty cells.
RowCells phaseCells(const std::optional<PhaseSummary> &summary);

// The name a task row shows: the stored name, or "Naamloze taak" when it is empty.
QString taskDisplayName(const Task &task);

} // namespace wendra
