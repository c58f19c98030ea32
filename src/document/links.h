#pragma once

#include "day.h"
#include "project.h"
#include "workcalendar.h"

#include <QHash>
#include <QList>
#include <QString>

#include <span>

namespace wendra {

// The days a task occupies, both included.
struct DaySpan
{
    Day start;
    Day end;
    friend bool operator==(const DaySpan &, const DaySpan &) = default;
};

// Every task's days by document index.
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
    qsizetype indexOf(const QString &taskId) const;
    qsizetype taskCount() const { return m_taskCount; }

    // Per link kept, in document order: its index in document.dependencies and its tasks.
    struct Link
    {
        qsizetype dependency = -1;
        qsizetype from = -1;
        qsizetype to = -1;
        friend bool operator==(const Link &, const Link &) = default;
    };
    const QList<Link> &links() const { return m_links; }
    // Indices into links() of the links leaving or entering a task, in document order.
    std::span<const qsizetype> outgoing(qsizetype task) const { return m_outgoing.of(task); }
    std::span<const qsizetype> incoming(qsizetype task) const { return m_incoming.of(task); }

private:
    // The links of every task in one array, grouped by task: a task's links lie between its
    // start and the next task's, so ten thousand tasks cost two arrays, not ten thousand lists.
    struct Grouped
    {
        QList<qsizetype> starts; // per task, and one more at the end
        QList<qsizetype> links;
        std::span<const qsizetype> of(qsizetype task) const
        {
            return std::span<const qsizetype>(links.constData() + starts.at(task),
                                              size_t(starts.at(task + 1) - starts.at(task)));
        }
    };
    static Grouped group(const QList<Link> &links, qsizetype taskCount, bool byFrom);

    QHash<QString, qsizetype> m_index; // index plus one
    // The same by the text's storage: a file's reader shares one string among equal ids, and a
    // link made in the editor copies the task's id, so most look-ups end here without hashing
    // the text. Storage and length together name one text.
    QHash<std::pair<const void *, qsizetype>, qsizetype> m_byStorage;
    QList<Link> m_links;
    qsizetype m_taskCount = 0;
    Grouped m_outgoing;
    Grouped m_incoming;
};

// The tasks that move along with `task`: those reached through its outgoing links, directly or
// further down, nearest first. The task itself is never among them, not even through a cycle.
// Empty for a task that is not in the graph (-1).
QList<qsizetype> movedWith(const LinkGraph &graph, qsizetype task);

// The tasks linked to `task` up and down: everything it depends on and everything that depends
// on it, the task itself included, in no particular order. Siblings (other successors of its
// predecessors) are not part of it. Empty for -1.
QList<qsizetype> linkChain(const LinkGraph &graph, qsizetype task);

// How a task that moves along with its leading task is moved, when the leading task's end went
// from `leadBefore` to `leadAfter`: by as many days as the lead moved, keeping its length, both
// counted as the calendar counts durations. In working days, a lead moved from a Friday to the
// Monday after moves its followers by one working day, and a follower keeps its number of
// working days wherever the move takes it. This is the one place that decides how the shift
// counts days.
DaySpan shiftedAlong(const DaySpan &span, Day leadBefore, Day leadAfter,
                     const WorkCalendar &calendar);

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

// The number of links in conflict of the documents handed to it one after another, counted
// again only when a document differs from the previous one in its links or in a task's id or
// days: an edit of a task's progress or name, or a change of view, costs a comparison of the
// record chunks it touched.
class ConflictCounter
{
public:
    qsizetype count(const ProjectDocument &document);

private:
    RecordList<Task> m_tasks;
    RecordList<Dependency> m_links;
    qsizetype m_count = -1; // none counted yet
};

// Every loop of links, each once: the tasks around it in link order, starting at the task that
// comes first in the document.
QList<QList<qsizetype>> linkCycles(const LinkGraph &graph);

} // namespace wendra
