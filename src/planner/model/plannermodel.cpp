/*
 * Keeps the chart's drawing model in step with a document. A full build lays out the rows, places
 * bars and baselines, sums up the phases, refreshes the cached time background and builds the
 * arrows, in that order because each step reads what the earlier ones left in m_rows and
 * m_taskRows. Before that, rebuild asks changedTasks whether only a few tasks changed without
 * moving rows; if so, only those tasks are placed again through placeTask and summarisePhase.
 * During a drag the update functions patch the model and remember the dragged tasks, so the next
 * rebuild also refreshes them from the document it is given.
 */
#include "plannermodel.h"

#include "document/baselineedits.h"
#include "document/links.h"

namespace wendra {

namespace {

// Beyond this many changed tasks a fresh build is as quick as updating them one by one.
constexpr qsizetype maxTasksUpdatedInPlace = 256;

// Whether the two records put their tasks in the same rows: same id, phase and place in it.
bool sameRow(const Task &a, const Task &b)
{
    return a.id == b.id && a.phaseId == b.phaseId && a.order == b.order;
}

DaySpan daysOf(const Task &task)
{
    return {task.startDate, task.endDate};
}

} // namespace

void PlannerModel::rebuild(const ProjectDocument &document, const LayoutMode &layout,
                           ZoomLevel zoom, Day today)
{
    const TimelineRange range = visibleRange(document, today);
    // On the quick path m_source must still move on, or the next comparison would count these
    // changes again; the dragged tasks are already in `changed`.
    if (const auto changed = changedTasks(document, layout, zoom, today, range)) {
        for (const qsizetype record : *changed)
            updateTaskRecord(document, record);
        m_source = document;
        m_draggedTasks.clear();
        return;
    }

    PlannerGeometry &g = m_geometry;
    g.layout = layout;
    g.px = pixelsPerDay(zoom);
    g.rangeStart = range.start;
    g.rangeEnd = range.end;
    g.dayCount = range.dayCount;
    g.rows = layoutRows(buildRows(document), layout.dates);
    g.index.reindex(g.rows);
    g.bodyHeight = rowsHeight(g.rows);

    placeRecords(document);
    summarisePhases(document);

    // Days off are recomputed on the first build, whenever the range, scale, zoom or day changes,
    // or when the document's calendar differs from the last one.
    auto bandsKey = std::make_tuple(range, g.px, zoom, today);
    if (bandsKey != m_bandsKey || !m_built || document.calendar != m_source.calendar) {
        m_marksDaysOff = document.calendar.has_value();
        m_daysOff = RangeDaysOff(range, WorkCalendar::of(document));
        // Runs are kept only for a document with its own calendar, while closure spans are taken
        // from whatever calendar WorkCalendar::of returns.
        m_dayOffRuns = m_marksDaysOff ? m_daysOff.runs(g.px) : QList<BarSpan>();
        m_closureSpans = m_daysOff.closures(g.px);
    }
    // The header and the time background depend on this key alone, so a calendar change leaves
    // them as they are.
    if (bandsKey != m_bandsKey) {
        m_bands = headerBands(range, g.px, zoom, today);
        m_weekends = weekendRuns(range, g.px);
        m_monthStarts = wendra::monthStarts(range, g.px);
        m_bandsKey = std::move(bandsKey);
    }
    // With the range starting on day 100 and 30 days long, today 105 gives index 5, while today
    // 130 or 99 gives no index.
    const qint64 todayIndex = today - g.rangeStart;
    m_todayIndex = todayIndex >= 0 && todayIndex < g.dayCount ? std::optional<int>(int(todayIndex))
                                                              : std::nullopt;
    buildLines(document);

    m_source = document;
    m_sourceKey = std::make_tuple(layout, zoom, today, range);
    m_built = true;
    m_draggedTasks.clear();
}

std::optional<QList<qsizetype>> PlannerModel::changedTasks(const ProjectDocument &document,
                                                           const LayoutMode &layout, ZoomLevel zoom,
                                                           Day today,
                                                           const TimelineRange &range) const
{
    // Phases, milestones and dependencies decide rows and arrows; the range places every bar.
    if (!m_built || m_sourceKey != std::make_tuple(layout, zoom, today, range) ||
        document.tasks.size() != m_source.tasks.size() || document.phases != m_source.phases ||
        document.milestones != m_source.milestones ||
        document.dependencies != m_source.dependencies || document.calendar != m_source.calendar ||
        document.baseline != m_source.baseline)
        return std::nullopt;
    // Dragged tasks come first because their model may differ from m_source even where the
    // document no longer does.
    QList<qsizetype> changed(m_draggedTasks.cbegin(), m_draggedTasks.cend());
    bool rowsKept = true;
    document.tasks.forEachUnshared(m_source.tasks, [&](qsizetype i) {
        const Task &before = m_source.tasks.at(i);
        const Task &after = document.tasks.at(i);
        // Once a task leaves its row, rowsKept is false and later tasks are no longer compared,
        // since a full build follows anyway.
        if (!rowsKept || before == after)
            return;
        rowsKept = sameRow(before, after);
        changed.append(i);
    });
    // A row change, or 257 changed tasks or more, sends rebuild down the full build.
    if (!rowsKept || changed.size() > maxTasksUpdatedInPlace)
        return std::nullopt;
    return changed;
}

PlannerModel::DayOffEnds PlannerModel::dayOffEnds(const Task &task) const
{
    // m_marksDaysOff is false without a document calendar, so both flags then stay false.
    if (!m_marksDaysOff)
        return {};
    return {!m_daysOff.isWorkingDay(task.startDate), !m_daysOff.isWorkingDay(task.endDate)};
}

qsizetype PlannerModel::rowOf(RowKind kind, const QString &id) const
{
    const PlannerRow *row = m_geometry.index.find(kind, id);
    // The row number is the found row's offset into the index's row array.
    return row ? row - m_geometry.index.rows().constData() : -1;
}

void PlannerModel::placeRecords(const ProjectDocument &document)
{
    const PlannerGeometry &g = m_geometry;
    m_rows.clear();
    m_rows.resize(g.rows.size());
    // Tasks whose phase has no shown row keep -1, which placeTask and buildLines use to skip them.
    m_taskRows.fill(-1, document.tasks.size());
    // Looked up only while shown: a hidden baseline costs the chart nothing.
    const Baseline *baseline = baselineShown(document) ? &*document.baseline : nullptr;
    for (qsizetype row = 0; row < g.rows.size(); ++row) {
        const PlannerRow &place = g.rows.at(row);
        RowModel &model = m_rows[row];
        if (place.kind == RowKind::Task) {
            const Task &task = document.tasks[place.record];
            model.bar = barGeometry(g.rangeStart, task.startDate, task.endDate, g.px);
            model.hasBar = true;
            m_taskRows[place.record] = row;
            if (baseline) {
                // A task without an entry in the baseline keeps no baseline bar, as m_rows was
                // cleared above.
                if (const auto span = baselineSpan(*baseline, place.id))
                    model.baseline = barGeometry(g.rangeStart, span->start, span->end, g.px);
            }
        } else if (place.kind == RowKind::Milestone) {
            // A milestone uses only bar.x; the rest of its BarSpan is left at its defaults.
            model.bar.x =
                milestoneCentre(g.rangeStart, document.milestones[place.record].date, g.px);
            model.hasBar = true;
            if (baseline) {
                const auto day = baseline->milestones.constFind(place.id);
                if (day != baseline->milestones.cend())
                    model.baseline = BarSpan{milestoneCentre(g.rangeStart, *day, g.px), 0};
            }
        }
    }
}

void PlannerModel::summarisePhases(const ProjectDocument &document)
{
    // A phase's summary covers all its tasks, also those hidden by folding it.
    // Tasks come grouped by phase, so the previous task's phase row is usually the answer.
    const QString *lastPhase = nullptr;
    // phaseRow is -1 while the current phase has no row, so its tasks are related to no phase.
    qsizetype phaseRow = -1;
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const QString &phaseId = document.tasks[i].phaseId;
        if (!lastPhase || *lastPhase != phaseId) {
            lastPhase = &phaseId;
            // The pointer only saves looking the row up again; the comparison above is by value,
            // so equal ids in different tasks share one lookup.
            phaseRow = rowOf(RowKind::Phase, phaseId);
        }
        if (phaseRow >= 0)
            m_rows[phaseRow].related.append(i);
    }
    // Each phase is summed up only after every task has been added to the related lists above.
    for (qsizetype row = 0; row < m_geometry.rows.size(); ++row) {
        if (m_geometry.rows[row].kind == RowKind::Phase)
            summarisePhase(document, row);
    }
}

void PlannerModel::summarisePhase(const ProjectDocument &document, qsizetype phaseRow)
{
    RowModel &model = m_rows[phaseRow];
    PhaseSummaryBuilder builder;
    for (qsizetype index : std::as_const(model.related))
        builder.add(document.tasks[index]);
    model.summary = builder.summary();
    // A phase whose builder gives no summary, for example one without tasks, gets no bar.
    model.hasBar = model.summary.has_value();
    if (model.summary) {
        model.bar = barGeometry(m_geometry.rangeStart, model.summary->start, model.summary->end,
                                m_geometry.px);
    }
    // Cleared first so that a hidden baseline, or a phase whose tasks lost their entries, shows no
    // leftover baseline bar.
    model.baseline.reset();
    if (!baselineShown(document))
        return;
    // The span of the baselines of the phase's tasks that have one.
    std::optional<BaselineSpan> span;
    // Task baselines from 3 to 7 and from 5 to 10 give the phase a baseline from 3 to 10.
    for (qsizetype index : std::as_const(model.related)) {
        if (const auto entry = baselineSpan(*document.baseline, document.tasks[index].id))
            span = span ? BaselineSpan{std::min(span->start, entry->start),
                                       std::max(span->end, entry->end)}
                        : *entry;
    }
    if (span)
        model.baseline = barGeometry(m_geometry.rangeStart, span->start, span->end, m_geometry.px);
}

void PlannerModel::buildLines(const ProjectDocument &document)
{
    const PlannerGeometry &g = m_geometry;
    m_lines.clear();
    m_lineTasks.clear();
    for (const Dependency &dependency : document.dependencies) {
        const qsizetype from = rowOf(RowKind::Task, dependency.fromTaskId);
        const qsizetype to = rowOf(RowKind::Task, dependency.toTaskId);
        if (from < 0 || to < 0)
            continue; // a task that is missing or folded away has no arrows
        // The line's index is m_lines.size() before the append below, so both task rows list the
        // index the line will get.
        m_rows[from].related.append(m_lines.size());
        // A task linked to itself lists the line once, so placeTask does not update it twice.
        if (to != from)
            m_rows[to].related.append(m_lines.size());
        // Lines store document indices rather than row numbers, so placeTask can pass them to
        // lineEnds and lineConflict.
        const std::pair<qsizetype, qsizetype> tasks{g.rows[from].record, g.rows[to].record};
        m_lines.append({dependency.id, lineEnds(document, tasks), lineConflict(document, tasks)});
        m_lineTasks.append(tasks);
    }
}

bool PlannerModel::lineConflict(const ProjectDocument &document,
                                std::pair<qsizetype, qsizetype> tasks) const
{
    return isConflict(daysOf(document.tasks[tasks.first]), daysOf(document.tasks[tasks.second]));
}

qsizetype PlannerModel::conflictingPredecessor(qsizetype taskRow) const
{
    const qsizetype record = m_geometry.rows.at(taskRow).record;
    // Only lines whose successor is this task count; the first conflicting one in the related list
    // wins.
    for (const qsizetype line : m_rows.at(taskRow).related) {
        if (m_lines.at(line).conflict && m_lineTasks.at(line).second == record)
            return m_lineTasks.at(line).first;
    }
    return -1;
}

DependencyEnds PlannerModel::lineEnds(const ProjectDocument &document,
                                      std::pair<qsizetype, qsizetype> tasks) const
{
    const PlannerGeometry &g = m_geometry;
    // Both tasks have rows here, since buildLines adds lines only between tasks whose rows exist,
    // so m_taskRows never gives -1.
    return dependencyEnds(g.rows.at(m_taskRows.at(tasks.first)),
                          document.tasks[tasks.first].endDate,
                          g.rows.at(m_taskRows.at(tasks.second)),
                          document.tasks[tasks.second].startDate, g.rangeStart, g.px);
}

void PlannerModel::updateTask(const ProjectDocument &document, qsizetype taskRow)
{
    const qsizetype record = m_geometry.rows[taskRow].record;
    updateTaskRecord(document, record);
    // Remembering the record lets the next rebuild bring this task back in line with its document
    // even if the drag is given up.
    m_draggedTasks.insert(record);
}

void PlannerModel::updateTasks(const ProjectDocument &document, const QList<qsizetype> &records)
{
    // Many tasks of one phase move together: each phase is summed up once, after all of them.
    QSet<qsizetype> phaseRows;
    for (const qsizetype record : records) {
        // Several moved tasks of one phase give the same phase row, which the set keeps once.
        if (const qsizetype phaseRow = placeTask(document, record); phaseRow >= 0)
            phaseRows.insert(phaseRow);
        m_draggedTasks.insert(record);
    }
    for (const qsizetype phaseRow : std::as_const(phaseRows))
        summarisePhase(document, phaseRow);
}

void PlannerModel::updateTaskRecord(const ProjectDocument &document, qsizetype record)
{
    if (const qsizetype phaseRow = placeTask(document, record); phaseRow >= 0)
        summarisePhase(document, phaseRow);
}

qsizetype PlannerModel::placeTask(const ProjectDocument &document, qsizetype record)
{
    const Task &task = document.tasks[record];
    // A task folded away has no bar or arrows to move, but its phase row is still returned, as the
    // summary covers hidden tasks too.
    const qsizetype taskRow = m_taskRows[record];
    if (taskRow >= 0) {
        RowModel &model = m_rows[taskRow];
        model.bar = barGeometry(m_geometry.rangeStart, task.startDate, task.endDate, m_geometry.px);
        // Only the arrows that touch the task can have changed.
        for (qsizetype line : std::as_const(model.related)) {
            // Only the lines listed in this row's related list are recomputed, both their ends and
            // their conflict flag.
            m_lines[line].ends = lineEnds(document, m_lineTasks[line]);
            m_lines[line].conflict = lineConflict(document, m_lineTasks[line]);
        }
    }
    return rowOf(RowKind::Phase, task.phaseId);
}

void PlannerModel::updateMilestone(const ProjectDocument &document, qsizetype milestoneRow)
{
    // Milestone rows go by date, so the next build must place them anew.
    m_built = false;
    RowModel &model = m_rows[milestoneRow];
    // Only the diamond's centre moves now; its row and baseline wait for that full build.
    model.bar.x = milestoneCentre(m_geometry.rangeStart,
                                  document.milestones[m_geometry.rows[milestoneRow].record].date,
                                  m_geometry.px);
}

} // namespace wendra
