#pragma once

#include "document/operations.h"
#include "document/project.h"
#include "document/workcalendar.h"

#include <QString>

#include <optional>

namespace wendra {

// The texts the planner shows besides the names: tooltips, the table cells of each row, the
// date line of the stacked phone layout and the drag tip.

// "{name} · {party} · {start} – {end} · {duration} · {progress}%", the party part only when the
// task's party exists; the name as stored (shortened for showing), without a placeholder. The
// duration counts as the calendar says. While a baseline is shown, " · Basis: 01-09 – 11-09
// (+3 d)" follows for a task it holds (the milestone's tooltip adds its baseline day the same
// way). With a calendar, a line follows for a start or an end on a day that is not worked.
QString taskTooltip(const ProjectDocument &document, const Task &task,
                    const WorkCalendar &calendar);

// The name, " · " and the date in long form.
QString milestoneTooltip(const Milestone &milestone);

// The date in long form when the span is one day, else "{start} – {end} · {duration}".
QString dragTipText(Day start, Day end, const WorkCalendar &calendar);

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

RowCells taskCells(const Task &task, const WorkCalendar &calendar);
RowCells milestoneCells(const Milestone &milestone);
// A phase without tasks has no summary and shows empty cells.
RowCells phaseCells(const std::optional<PhaseSummary> &summary, const WorkCalendar &calendar);

// The name a task row shows: the stored name, or "Naamloze taak" when it is empty.
QString taskDisplayName(const Task &task);

// What a tooltip of the chart can be about.
enum class TipSubject {
    None,
    FoldButton,     // the fold button of the table columns
    ProgressHead,   // the head of the progress column
    TodayFlag,      // the flag of the today line in the time header
    Chevron,        // a phase's expand/collapse button
    TaskBar,        // a task's bar or grips
    Milestone,      // a milestone's diamond
    PriorityDot,    // a task's priority dot
    PartyMark,      // a task's party mark
    TaskLabel,      // elsewhere on a task's label
    MilestoneLabel, // a milestone's label
    DayOff,         // a holiday or closure day in the time header
    ConflictMark,   // the warning beside a task that starts or ends before its predecessor;
                    // its record is the predecessor
};

struct TipTarget
{
    TipSubject subject = TipSubject::None;
    qsizetype record = -1; // into the phases, tasks or milestones, as the subject names; the
                           // day number for a day off
    friend bool operator==(const TipTarget &, const TipTarget &) = default;
};

// The tooltip text; empty where there is none. A task's label adds its notes on a line of
// their own, a milestone's label shows only its notes.
QString tooltipText(const ProjectDocument &document, const TipTarget &target, bool columnsCollapsed,
                    const WorkCalendar &calendar);

} // namespace wendra
