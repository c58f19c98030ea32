/*
 * Holds lookups that the drawing of a PrintLayout's pages needs, all built once from the document
 * in the constructor. It joins the rows of the plan's bands into one list and maps each row to its
 * record index. It also indexes tasks by id, caches each phase's summary and the span of its
 * baseline, and groups dependencies by their source task. The scale marks are built lazily, once
 * per page column, and reused for every later page in that column.
 */
#include "pagecontext.h"

#include "document/baselineedits.h"
#include "pagedrawing.h"

#include <algorithm>
#include <array>

namespace wendra {

PageContext::PageContext(const ProjectDocument &document, const PrintLayout &layout, Day today)
    : m_document(document), m_today(today), m_logo(printedLogo(document.project.logo)),
      m_calendar(WorkCalendar::of(document))
{
    // The bands follow each other in page order; their rows together are the plan's rows.
    QList<PlannerRow> rows;
    for (const PrintPage &page : layout.pages) {
        // Only the first page seen for each band is counted, and bands are taken only in order: 0,
        // then 1, and so on. The other columns of a band repeat its rows.
        if (page.kind == PageKind::Plan && page.band == m_bandStarts.size()) {
            m_bandStarts.append(rows.size());
            rows.append(page.rows);
        }
    }

    std::array<QHash<QString, QList<qsizetype>>, 4> recordsById;
    const auto collect = [&recordsById](RowKind kind, const auto &records) {
        for (qsizetype i = 0; i < records.size(); ++i)
            recordsById[int(kind)][records.at(i).id].append(i);
    };
    collect(RowKind::Phase, m_document.phases);
    collect(RowKind::Task, m_document.tasks);
    collect(RowKind::Milestone, m_document.milestones);
    std::array<QHash<QString, qsizetype>, 4> seen;
    m_recordOfRow.reserve(rows.size());
    for (const PlannerRow &row : std::as_const(rows)) {
        // A row's occurrence number picks the record with the same rank among the records sharing
        // its id. For example, if tasks 3 and 7 both have id "a", the first "a" row maps to 3, the
        // second to 7, and a third to −1.
        const qsizetype occurrence = seen[int(row.kind)][row.id]++;
        m_recordOfRow.append(recordsById[int(row.kind)].value(row.id).value(occurrence, -1));
    }

    QHash<QString, QList<Task>> tasksOfPhase;
    for (qsizetype i = 0; i < m_document.tasks.size(); ++i) {
        const Task &task = m_document.tasks.at(i);
        // With duplicate ids the first task's index is kept.
        m_taskById.insert(task.id, m_taskById.value(task.id, i));
        tasksOfPhase[task.phaseId].append(task);
    }
    for (const Phase &phase : std::as_const(m_document.phases))
        m_phaseSummaries.insert(phase.id, phaseSummary(tasksOfPhase.value(phase.id)));
    if (baselineShown(m_document)) {
        for (const Task &task : std::as_const(m_document.tasks)) {
            const std::optional<BaselineSpan> entry = baselineSpan(*m_document.baseline, task.id);
            if (!entry)
                continue;
            const auto span = m_phaseBaselines.find(task.phaseId);
            if (span == m_phaseBaselines.end())
                m_phaseBaselines.insert(task.phaseId, *entry);
            else
                *span = {std::min(span->start, entry->start), std::max(span->end, entry->end)};
        }
    }
    for (qsizetype i = 0; i < m_document.dependencies.size(); ++i)
        m_dependenciesFrom[m_document.dependencies.at(i).fromTaskId].append(i);
}

qsizetype PageContext::recordOf(const PrintPage &page, qsizetype index) const
{
    // A band outside the collected ones, or a row past the band's rows, gives −1.
    if (page.band < 0 || page.band >= m_bandStarts.size())
        return -1;
    return m_recordOfRow.value(m_bandStarts.at(page.band) + index, -1);
}

const Task *PageContext::task(const QString &id) const
{
    const auto found = m_taskById.constFind(id);
    // The pointer points into the document's task list.
    return found == m_taskById.cend() ? nullptr : &m_document.tasks.at(*found);
}

const std::optional<PhaseSummary> &PageContext::phaseSummaryOf(const QString &phaseId) const
{
    // Returned by reference for phases that are unknown.
    static const std::optional<PhaseSummary> none;
    const auto found = m_phaseSummaries.constFind(phaseId);
    return found == m_phaseSummaries.cend() ? none : *found;
}

std::optional<BaselineSpan> PageContext::phaseBaselineOf(const QString &phaseId) const
{
    const auto found = m_phaseBaselines.constFind(phaseId);
    return found == m_phaseBaselines.cend() ? std::nullopt : std::optional(*found);
}

QList<qsizetype> PageContext::dependenciesAmong(const QHash<QString, double> &taskIds) const
{
    // A page holds a few dozen rows of a plan that may hold thousands of links: only the links
    // leaving the page's own tasks are looked at.
    QList<qsizetype> found;
    // Only the keys of taskIds are used. A link is kept when both of its ends are among them.
    for (auto task = taskIds.cbegin(); task != taskIds.cend(); ++task) {
        for (const qsizetype index : m_dependenciesFrom.value(task.key())) {
            if (taskIds.contains(m_document.dependencies.at(index).toTaskId))
                found.append(index);
        }
    }
    // Sorting gives document order no matter how the hash is iterated.
    std::sort(found.begin(), found.end());
    return found;
}

const QList<HeaderMark> &PageContext::marks(const PrintPage &page) const
{
    // The first page of each column computes its marks; later pages of that column get the stored
    // list, even if their other fields differ.
    auto found = m_marks.find(page.column);
    if (found == m_marks.end())
        found = m_marks.insert(page.column, headerMarks(page));
    return *found;
}

} // namespace wendra
