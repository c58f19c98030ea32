// What the links add to the chart: the chain of the selected task, and the walk through the
// links that reverse the order of work.

#include "plannerview.h"

#include <QScrollBar>

namespace wendra {

void PlannerView::updateChain()
{
    const std::optional<Selection> &selection = m_state.view().selection();
    if (!m_state.view().showsChain() || !selection || selection->kind != SelectionKind::Task) {
        m_chain.clear();
        m_chainOf = {};
        return;
    }
    const ProjectDocument &document = m_state.file();
    // An edit of a task's dates, name or progress leaves the chain as it was: only other links,
    // other tasks or another selection change it.
    bool same = m_chainOf.taskId == selection->id &&
                m_chainOf.tasks.size() == document.tasks.size() &&
                m_chainOf.links == document.dependencies;
    if (same) {
        document.tasks.forEachUnshared(m_chainOf.tasks, [&](qsizetype i) {
            same = same && m_chainOf.tasks.at(i).id == document.tasks.at(i).id;
        });
    }
    m_chainOf = {selection->id, document.tasks, document.dependencies};
    if (same)
        return;
    m_chain.clear();
    const LinkGraph graph(document);
    const QList<qsizetype> chain = linkChain(graph, graph.indexOf(selection->id));
    // A task without links has no chain to show: nothing is dimmed around it.
    if (chain.size() < 2)
        return;
    m_chain.fill(false, document.tasks.size());
    for (const qsizetype task : chain)
        m_chain[task] = true;
}

bool PlannerView::inChain(qsizetype taskRecord) const
{
    return m_chain.isEmpty() ||
           (taskRecord >= 0 && taskRecord < m_chain.size() && m_chain.at(taskRecord));
}

bool PlannerView::clearSelection()
{
    if (!m_state.view().selection())
        return false;
    m_state.view().setSelection(std::nullopt);
    m_chain.clear();
    m_chainOf = {};
    viewport()->update();
    return true;
}

void PlannerView::selectNextConflict()
{
    if (!m_rendered || m_drag)
        return;
    const ProjectDocument &document = m_state.file();
    const LinkGraph graph(document);
    const QList<qsizetype> conflicts = linkConflicts(graph, taskDaySpans(document));
    if (conflicts.isEmpty())
        return;
    // The one after the conflict whose successor is selected, else the first; round again after
    // the last.
    qsizetype next = 0;
    const std::optional<Selection> &selection = m_state.view().selection();
    if (selection && selection->kind == SelectionKind::Task) {
        for (qsizetype i = 0; i < conflicts.size(); ++i) {
            if (document.tasks[graph.links().at(conflicts[i]).to].id == selection->id) {
                next = (i + 1) % conflicts.size();
                break;
            }
        }
    }
    const Task &successor = document.tasks[graph.links().at(conflicts[next]).to];
    selectRow(Selection{SelectionKind::Task, successor.id});
    keepSelectionVisible();
    // The successor's start a little in from the left, so the predecessor's end is in sight too.
    const double startX =
        double(successor.startDate - m_model.geometry().rangeStart) * m_model.geometry().px;
    const double shown = horizontalScrollBar()->value();
    if (startX < shown || startX > shown + visibleTimeWidth())
        scrollTimeTo(startX - 0.3 * visibleTimeWidth());
}

} // namespace wendra
