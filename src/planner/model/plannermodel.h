#pragma once

#include "document/operations.h"
#include "document/project.h"
#include "document/zoomlevel.h"
#include "timeline/daysoff.h"
#include "timeline/dependencyarrows.h"
#include "timeline/layoutmode.h"
#include "timeline/plannerrows.h"
#include "timeline/timelinegeometry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <tuple>
#include <utility>

namespace wendra {

// Where the chart's rows lie and what its time axis spans. Horizontal positions are measured
// from the left edge of the time area (day 0), vertical ones from the top of the first row.
struct PlannerGeometry
{
    Day rangeStart;
    Day rangeEnd;
    int dayCount = 1;
    double px = 20;
    LayoutMode layout;
    QList<PlannerRow> rows;
    RowIndex index;
    int bodyHeight = 0;

    double timeWidth() const { return dayCount * px; }
};

// What a row shows besides its place and record: where its bar or diamond goes.
struct RowModel
{
    BarSpan bar; // task or phase bar; x of a milestone's centre in bar.x
    bool hasBar = false;
    std::optional<PhaseSummary> summary; // phase rows
    // While a baseline is shown: the task's baseline bar, the span of the baselines of a
    // phase's tasks, or a milestone's baseline day (its centre in x); nothing without entries.
    std::optional<BarSpan> baseline;
    // Phase rows: the document indices of the phase's tasks. Task rows: the indices into
    // lines() of the arrows from or to the task.
    QList<qsizetype> related;
};

// Everything the chart draws of one document at a window layout, a zoom and a day: the rows
// with their records, bars and phase summaries, the header bands and the time background, and
// the arrows. rebuild() brings it up to date with a document; while a drag runs, the update
// functions change only what the dragged record touches. Row numbers index geometry().rows
// throughout.
class PlannerModel
{
public:
    // When the document differs from the one last built only in fields of a few tasks that
    // leave the rows as they are (dates, progress, name, ...), only those tasks' bars, their
    // phases' summaries and their arrows are updated; anything else builds the model anew.
    // Both ways give the same model.
    void rebuild(const ProjectDocument &document, const LayoutMode &layout, ZoomLevel zoom,
                 Day today);

    const PlannerGeometry &geometry() const { return m_geometry; }
    const RowModel &row(qsizetype row) const { return m_rows[row]; }
    // The first row of that kind and id, or -1.
    qsizetype rowOf(RowKind kind, const QString &id) const;

    const HeaderBands &bands() const { return m_bands; }
    const QList<BarSpan> &weekends() const { return m_weekends; }
    const QList<double> &monthStarts() const { return m_monthStarts; }
    // The project calendar's holidays and closures in the range; nothing without a calendar.
    const RangeDaysOff &daysOff() const { return m_daysOff; }
    const QList<BarSpan> &dayOffRuns() const { return m_dayOffRuns; }
    const QList<RangeDaysOff::ClosureSpan> &closureSpans() const { return m_closureSpans; }
    // Whether the task (by document index) starts or ends on a day that is not worked; only a
    // document with a calendar marks them.
    struct DayOffEnds
    {
        bool start = false;
        bool end = false;
    };
    DayOffEnds dayOffEnds(const Task &task) const;
    // Today's day index when today lies inside the range.
    std::optional<int> todayIndex() const { return m_todayIndex; }
    const QList<DependencyLine> &lines() const { return m_lines; }
    // The document indices of the predecessor and the successor of a line.
    std::pair<qsizetype, qsizetype> lineTasks(qsizetype line) const { return m_lineTasks.at(line); }

    // The task of the row got new dates in `document`: its bar, its phase's summary and the
    // arrows that touch it follow. The document's task list must be the one rebuilt from.
    void updateTask(const ProjectDocument &document, qsizetype taskRow);
    // The tasks (document indices) got new dates in `document`, as updateTask does for one,
    // each phase summed up once however many of its tasks moved.
    void updateTasks(const ProjectDocument &document, const QList<qsizetype> &records);
    // The document index of the first predecessor whose link into the task row is in conflict
    // (isConflict), or -1.
    qsizetype conflictingPredecessor(qsizetype taskRow) const;
    // The milestone of the row got a new date in `document`.
    void updateMilestone(const ProjectDocument &document, qsizetype milestoneRow);

private:
    // The tasks to update in place, or nothing when the model must be built anew.
    std::optional<QList<qsizetype>> changedTasks(const ProjectDocument &document,
                                                 const LayoutMode &layout, ZoomLevel zoom,
                                                 Day today, const TimelineRange &range) const;
    void updateTaskRecord(const ProjectDocument &document, qsizetype record);
    // Places the task's bar and its arrows anew; the row of its phase, which still needs its
    // summary, or -1.
    qsizetype placeTask(const ProjectDocument &document, qsizetype record);
    void placeRecords(const ProjectDocument &document);
    void summarisePhases(const ProjectDocument &document);
    void summarisePhase(const ProjectDocument &document, qsizetype phaseRow);
    void buildLines(const ProjectDocument &document);
    // The arrow between two shown tasks, by document index.
    DependencyEnds lineEnds(const ProjectDocument &document,
                            std::pair<qsizetype, qsizetype> tasks) const;
    bool lineConflict(const ProjectDocument &document, std::pair<qsizetype, qsizetype> tasks) const;

    PlannerGeometry m_geometry;
    QList<RowModel> m_rows;
    // What the header and the time background depend on, to skip their rebuild when unchanged.
    std::tuple<TimelineRange, double, ZoomLevel, Day> m_bandsKey;
    HeaderBands m_bands;
    QList<BarSpan> m_weekends;
    QList<double> m_monthStarts;
    bool m_marksDaysOff = false;
    RangeDaysOff m_daysOff;
    QList<BarSpan> m_dayOffRuns;
    QList<RangeDaysOff::ClosureSpan> m_closureSpans;
    std::optional<int> m_todayIndex;
    QList<DependencyLine> m_lines;
    QList<std::pair<qsizetype, qsizetype>> m_lineTasks; // task records of each line
    // Every task's row by document index, -1 while its phase is folded or missing.
    QList<qsizetype> m_taskRows;

    // What the model was last built from, to tell what a new document changed. The record
    // lists share their storage with the document's, so keeping them costs little and
    // comparing them costs what changed since.
    ProjectDocument m_source;
    std::tuple<LayoutMode, ZoomLevel, Day, TimelineRange> m_sourceKey;
    bool m_built = false;
    // Tasks moved by a drag since the last build: they may differ from m_source's although
    // the document handed to the next build does not (a drag given up).
    QSet<qsizetype> m_draggedTasks;
};

} // namespace wendra
