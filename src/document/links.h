#pragma once

#include "day.h"
#include "project.h"

#include <QHash>
#include <QList>
#include <QString>

namespace wendra {

// The days a task occupies, both included.
struct DaySpan
{
    Day start;
    Day end;
    friend bool operator==(const DaySpan &, const DaySpan &) = default;
};

// Every task's days by document index, read once from the date texts.
QList<DaySpan> taskDaySpans(const ProjectDocument &document);

// The finish-to-start links of a document as a graph over task indices (positions in
// document.tasks), built once and asked many times. A task id that appears twice stands for
// its first task; a link that names a missing task, or joins a task to itself, is left out.
// The graph may hold cycles (a file is read as it is): every walk over it visits each task at
// most once, so it ends on any input.
class LinkGraph
{
public:
    explicit LinkGraph(const ProjectDocument &document);

    // The index of the first task with that id, or -1.
    qsizetype indexOf(const QString &taskId) const { return m_index.value(taskId, -1); }
    qsizetype taskCount() const { return m_successors.size(); }

    // Per link kept, in document order: its index in document.dependencies and its tasks.
    struct Link
    {
        qsizetype dependency = -1;
        qsizetype from = -1;
        qsizetype to = -1;
        friend bool operator==(const Link &, const Link &) = default;
    };
    const QList<Link> &links() const { return m_links; }
    // Indices into links() of the links leaving or entering a task.
    const QList<qsizetype> &outgoing(qsizetype task) const { return m_successors.at(task); }
    const QList<qsizetype> &incoming(qsizetype task) const { return m_predecessors.at(task); }

private:
    QHash<QString, qsizetype> m_index;
    QList<Link> m_links;
    QList<QList<qsizetype>> m_successors;
    QList<QList<qsizetype>> m_predecessors;
};

// The tasks that move along with `task`: those reached through its outgoing links, directly or
// further down, nearest first. The task itself is never among them, not even through a cycle.
// Empty for a task that is not in the graph (-1).
QList<qsizetype> movedWith(const LinkGraph &graph, qsizetype task);

// The tasks linked to `task` up and down: everything it depends on and everything that depends
// on it, the task itself included, in no particular order. Siblings (other successors of its
// predecessors) are not part of it. Empty for -1.
QList<qsizetype> linkChain(const LinkGraph &graph, qsizetype task);

// How a task that moves along with its leading task is moved, when the leading task's start
// went from `leadBefore` to `leadAfter`: by the same number of days, keeping its length. This is
// the one place that decides how the shift counts days (calendar days).
DaySpan shiftedAlong(const DaySpan &span, Day leadBefore, Day leadAfter);

// Moves every task that follows `task` (movedWith) along with it, after its end moved from
// `endBefore` to `endAfter` (shiftedAlong). Returns how many tasks moved; none when the end
// stayed. Runs inside a commit.
qsizetype moveSuccessorsAlong(ProjectDocument &document, qsizetype task, Day endBefore,
                              Day endAfter);

// Whether the link from `predecessor` to `successor` reverses the order of work: the successor
// starts before its predecessor starts, or ends before it ends. Overlap alone is fine, and so
// are equal days.
constexpr bool isConflict(const DaySpan &predecessor, const DaySpan &successor)
{
    return successor.start < predecessor.start || successor.end < predecessor.end;
}

// The links in conflict, as indices into graph.links(), in document order. `days` holds every
// task's span by document index (taskDaySpans).
QList<qsizetype> linkConflicts(const LinkGraph &graph, const QList<DaySpan> &days);

// Every loop of links, each once: the tasks around it in link order, starting at the task that
// comes first in the document.
QList<QList<qsizetype>> linkCycles(const LinkGraph &graph);

} // namespace wendra
