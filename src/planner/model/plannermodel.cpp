#include "plannermodel.h"

#include <functional>

namespace wendra {

void PlannerModel::rebuild(const ProjectDocument &document, const LayoutMode &layout,
                           ZoomLevel zoom, const IsoDate &today)
{
    const TimelineRange range = visibleRange(document, today);
    PlannerGeometry &g = m_geometry;
    g.layout = layout;
    g.px = pixelsPerDay(zoom);
    g.rangeStart = range.start;
    g.rangeEnd = range.end;
    g.rangeStartDay = dayNumber(range.start);
    g.dayCount = range.dayCount;
    g.rows = layoutRows(buildRows(document), layout.dates);
    g.index = RowIndex(g.rows);
    g.bodyHeight = rowsHeight(g.rows);

    m_taskDays.resize(document.tasks.size());
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const Task &task = document.tasks[i];
        m_taskDays[i] = {dayNumber(task.startDate), dayNumber(task.endDate)};
    }
    placeRecords(document);
    summarisePhases(document);

    auto bandsKey = std::make_tuple(range, g.px, zoom, today);
    if (bandsKey != m_bandsKey) {
        m_bands = headerBands(range, g.px, zoom, today);
        m_weekends = weekendRuns(range, g.px);
        m_monthStarts = wendra::monthStarts(range, g.px);
        m_bandsKey = std::move(bandsKey);
    }
    const qint64 todayIndex = dayNumber(today) - g.rangeStartDay;
    m_todayIndex = todayIndex >= 0 && todayIndex < g.dayCount ? std::optional<int>(int(todayIndex))
                                                              : std::nullopt;
    buildLines(document);
}

qsizetype PlannerModel::rowOf(RowKind kind, const QString &id) const
{
    const PlannerRow *row = m_geometry.index.find(kind, id);
    return row ? row - m_geometry.index.rows().constData() : -1;
}

void PlannerModel::placeRecords(const ProjectDocument &document)
{
    const PlannerGeometry &g = m_geometry;
    // Every lookup by id goes through the row index the rows already have: on projects with
    // thousands of tasks, building further hashes would cost more than all the rest.
    m_rows.clear();
    m_rows.resize(g.rows.size());
    const auto recordRows = [&](const auto &records, RowKind kind,
                                const std::function<void(qsizetype row, qsizetype record)> &found) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            qsizetype row = rowOf(kind, records[i].id);
            if (row < 0)
                continue;
            // A file may hold two records with one id; each gets a row of its own, in order.
            while (row < g.rows.size() && (m_rows[row].record >= 0 || g.rows[row].kind != kind ||
                                           g.rows[row].id != records[i].id))
                ++row;
            if (row < g.rows.size()) {
                m_rows[row].record = i;
                if (found)
                    found(row, i);
            }
        }
    };
    recordRows(document.phases, RowKind::Phase, {});
    recordRows(document.tasks, RowKind::Task, [&](qsizetype row, qsizetype record) {
        const auto [start, end] = m_taskDays[record];
        m_rows[row].bar = barGeometry(g.rangeStartDay, start, end, g.px);
        m_rows[row].hasBar = true;
    });
    recordRows(document.milestones, RowKind::Milestone, [&](qsizetype row, qsizetype record) {
        m_rows[row].bar.x =
            milestoneCentre(g.rangeStartDay, dayNumber(document.milestones[record].date), g.px);
        m_rows[row].hasBar = true;
    });
}

void PlannerModel::summarisePhases(const ProjectDocument &document)
{
    // A phase's summary covers all its tasks, also those hidden by folding it.
    // Tasks come grouped by phase, so the previous task's phase row is usually the answer.
    const QString *lastPhase = nullptr;
    qsizetype phaseRow = -1;
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const QString &phaseId = document.tasks[i].phaseId;
        if (!lastPhase || *lastPhase != phaseId) {
            lastPhase = &phaseId;
            phaseRow = rowOf(RowKind::Phase, phaseId);
        }
        if (phaseRow >= 0)
            m_rows[phaseRow].related.append(i);
    }
    for (qsizetype row = 0; row < m_geometry.rows.size(); ++row) {
        if (m_geometry.rows[row].kind == RowKind::Phase)
            summarisePhase(document, row);
    }
}

void PlannerModel::summarisePhase(const ProjectDocument &document, qsizetype phaseRow)
{
    RowModel &model = m_rows[phaseRow];
    PhaseSummaryBuilder builder;
    for (qsizetype index : std::as_const(model.related)) {
        const auto [start, end] = m_taskDays[index];
        builder.add(document.tasks[index], start, end);
    }
    model.summary = builder.summary();
    model.hasBar = model.summary.has_value();
    if (model.summary) {
        model.bar = barGeometry(m_geometry.rangeStartDay, builder.startDay(), builder.endDay(),
                                m_geometry.px);
    }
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
        const auto ends =
            dependencyEnds(g.index, g.rangeStart, g.px, &document.tasks[m_rows[from].record],
                           &document.tasks[m_rows[to].record]);
        if (!ends)
            continue;
        m_rows[from].related.append(m_lines.size());
        if (to != from)
            m_rows[to].related.append(m_lines.size());
        m_lines.append({dependency.id, *ends});
        m_lineTasks.append({m_rows[from].record, m_rows[to].record});
    }
}

void PlannerModel::updateTask(const ProjectDocument &document, qsizetype taskRow)
{
    RowModel &model = m_rows[taskRow];
    const Task &task = document.tasks[model.record];
    const std::pair<qint64, qint64> days{dayNumber(task.startDate), dayNumber(task.endDate)};
    m_taskDays[model.record] = days;
    model.bar = barGeometry(m_geometry.rangeStartDay, days.first, days.second, m_geometry.px);
    if (const qsizetype phaseRow = rowOf(RowKind::Phase, task.phaseId); phaseRow >= 0)
        summarisePhase(document, phaseRow);
    // Only the arrows that touch the moved task can have changed.
    for (qsizetype line : std::as_const(model.related)) {
        const auto [from, to] = m_lineTasks[line];
        if (const auto ends = dependencyEnds(m_geometry.index, m_geometry.rangeStart, m_geometry.px,
                                             &document.tasks[from], &document.tasks[to]))
            m_lines[line].ends = *ends;
    }
}

void PlannerModel::updateMilestone(const ProjectDocument &document, qsizetype milestoneRow)
{
    RowModel &model = m_rows[milestoneRow];
    model.bar.x = milestoneCentre(m_geometry.rangeStartDay,
                                  dayNumber(document.milestones[model.record].date), m_geometry.px);
}

} // namespace wendra
