/*
 * Turns a document's finish-to-start links into a graph over task positions and walks it.
 * LinkGraph maps ids to task indices, keeps only the usable links, and groups their indices per
 * task into two compact arrays, one for outgoing links and one for incoming. The free functions
 * take a graph built from the current document. movedWith and linkChain are breadth-first walks
 * with a seen flag per task; linkConflicts and ConflictCounter compare each link's day spans;
 * linkCycles is a depth-first search on an explicit stack. The indices stay meaningful only while
 * the document's task list keeps its order, which is why moveSuccessorsAlong builds its graph
 * right before it edits days.
 */
#include "links.h"

#include <algorithm>

namespace wendra {

QList<DaySpan> taskDaySpans(const ProjectDocument &document)
{
    QList<DaySpan> days;
    // One span per task in document order, so entry i belongs to document.tasks[i], as
    // linkConflicts requires.
    days.reserve(document.tasks.size());
    for (const Task &task : document.tasks)
        days.append({task.startDate, task.endDate});
    return days;
}

LinkGraph::LinkGraph(const ProjectDocument &document) : m_taskCount(document.tasks.size())
{
    m_index.reserve(m_taskCount);
    m_byStorage.reserve(m_taskCount);
    for (qsizetype i = 0; i < m_taskCount; ++i) {
        const QString &id = document.tasks[i].id;
        // Index plus one, so that a new entry (0) tells itself apart: the first task of an id
        // keeps it, and every storage of that text names the first task too.
        qsizetype &first = m_index[id];
        // operator[] inserts 0 for an id seen for the first time. With ids a, b, a, m_index ends
        // as a→1 and b→2. The third task finds 1, keeps it, and its storage key maps to task 0.
        if (first == 0)
            first = i + 1;
        m_byStorage[{id.constData(), id.size()}] = first - 1;
    }
    m_links.reserve(document.dependencies.size());
    for (qsizetype d = 0; d < document.dependencies.size(); ++d) {
        const Dependency &dependency = document.dependencies[d];
        const qsizetype from = indexOf(dependency.fromTaskId);
        const qsizetype to = indexOf(dependency.toTaskId);
        // d counts every dependency, including those left out, so Link::dependency may skip
        // numbers.
        if (from >= 0 && to >= 0 && from != to)
            m_links.append({d, from, to});
    }
    m_outgoing = group(m_links, m_taskCount, true);
    m_incoming = group(m_links, m_taskCount, false);
}

qsizetype LinkGraph::indexOf(const QString &taskId) const
{
    const auto shared = m_byStorage.constFind({taskId.constData(), taskId.size()});
    // A storage hit avoids hashing the text. On a miss, an unknown id yields the default 0 minus
    // 1, which is -1.
    return shared != m_byStorage.cend() ? *shared : m_index.value(taskId, 0) - 1;
}

// A counting sort into one flat array. Take three tasks with links 0→1, 0→2 and 1→2, grouped by
// from. The counts in starts[from + 1] are [0,2,1,0], and the prefix sums give [0,2,3,3]. So task
// 0 owns slots 0 and 1, task 1 owns slot 2, and task 2 owns none. Links are placed in scan order,
// which keeps document order within each task.
LinkGraph::Grouped LinkGraph::group(const QList<Link> &links, qsizetype taskCount, bool byFrom)
{
    Grouped grouped;
    grouped.starts.fill(0, taskCount + 1);
    for (const Link &link : links)
        ++grouped.starts[(byFrom ? link.from : link.to) + 1];
    for (qsizetype task = 0; task < taskCount; ++task)
        grouped.starts[task + 1] += grouped.starts[task];
    grouped.links.resize(links.size());
    // One write cursor per task, starting at the task's first slot.
    QList<qsizetype> next = grouped.starts;
    for (qsizetype i = 0; i < links.size(); ++i)
        grouped.links[next[byFrom ? links[i].from : links[i].to]++] = i;
    return grouped;
}

namespace {

// Every task reached from `task` in the one direction, nearest first, each once.
QList<qsizetype> reached(const LinkGraph &graph, qsizetype task, bool downward)
{
    QList<qsizetype> found;
    if (task < 0 || task >= graph.taskCount())
        return found;
    QList<bool> seen(graph.taskCount(), false);
    seen[task] = true;
    found.append(task);
    // found doubles as the queue; the loop bound grows as tasks are appended. The start task sits
    // at position 0 and is removed at the end, so it is never returned, even when a cycle leads
    // back to it.
    for (qsizetype next = 0; next < found.size(); ++next) {
        const qsizetype current = found.at(next);
        const std::span<const qsizetype> links =
            downward ? graph.outgoing(current) : graph.incoming(current);
        for (const qsizetype link : links) {
            const LinkGraph::Link &l = graph.links().at(link);
            const qsizetype other = downward ? l.to : l.from;
            if (!seen[other]) {
                seen[other] = true;
                found.append(other);
            }
        }
    }
    found.removeFirst();
    return found;
}

} // namespace

QList<qsizetype> movedWith(const LinkGraph &graph, qsizetype task)
{
    return reached(graph, task, true);
}

QList<qsizetype> linkChain(const LinkGraph &graph, qsizetype task)
{
    if (task < 0 || task >= graph.taskCount())
        return {};
    // Ancestors nearest first, then the task, then each descendant not already listed. In a cycle
    // a→b→a asked for a: up gives b, then a is appended, and the downward b is skipped, leaving
    // [b, a].
    QList<qsizetype> chain = reached(graph, task, false);
    chain.append(task);
    // In a cycle a task lies both up and down; it is listed once.
    QList<bool> listed(graph.taskCount(), false);
    for (const qsizetype t : std::as_const(chain))
        listed[t] = true;
    for (const qsizetype t : reached(graph, task, true)) {
        if (!listed[t])
            chain.append(t);
    }
    return chain;
}

DaySpan shiftedAlong(const DaySpan &span, Day leadBefore, Day leadAfter,
                     const WorkCalendar &calendar)
{
    const qint64 days = calendar.distance(leadBefore, leadAfter);
    // Without working-day counting, both ends shift by the plain distance the lead moved.
    if (!calendar.countsWorkdays())
        return {span.start + days, span.end + days};
    if (days == 0)
        return span;
    // Otherwise the start advances by that many working days. The end is then placed so the span
    // keeps its count of working days from the new start.
    const Day start = calendar.addWorkingDays(span.start, days);
    const qint64 length = calendar.workingDaysBetween(span.start, span.end);
    // A task on days off only keeps its days as they are.
    if (length == 0)
        return {start, start + (span.end - span.start)};
    return {start, calendar.endAfterWorkingDays(start, length)};
}

qsizetype moveSuccessorsAlong(ProjectDocument &document, qsizetype task, Day endBefore,
                              Day endAfter)
{
    if (endBefore == endAfter)
        return 0;
    // The followers are found once, before any day changes. Their days play no part in who
    // follows, so editing them inside the loop changes nothing about the set. The return is 0 when
    // the end stayed, even if followers exist.
    const QList<qsizetype> followers = movedWith(LinkGraph(document), task);
    const WorkCalendar calendar = WorkCalendar::of(document);
    for (const qsizetype follower : followers) {
        Task &moved = document.tasks[follower];
        const DaySpan days =
            shiftedAlong({moved.startDate, moved.endDate}, endBefore, endAfter, calendar);
        moved.startDate = days.start;
        moved.endDate = days.end;
    }
    return followers.size();
}

QList<qsizetype> linkConflicts(const LinkGraph &graph, const QList<DaySpan> &days)
{
    QList<qsizetype> conflicts;
    const QList<LinkGraph::Link> &links = graph.links();
    for (qsizetype i = 0; i < links.size(); ++i) {
        // days must hold an entry for every task index a link can name, which means one per task.
        if (isConflict(days.at(links[i].from), days.at(links[i].to)))
            conflicts.append(i);
    }
    return conflicts;
}

qsizetype ConflictCounter::count(const ProjectDocument &document)
{
    // A stored count of -1 forces the first call to count. Otherwise a recount is skipped only
    // when the task count and the whole dependency list are equal and every task reported by
    // forEachUnshared keeps its id and both dates.
    bool same =
        m_count >= 0 && document.tasks.size() == m_tasks.size() && document.dependencies == m_links;
    if (same) {
        document.tasks.forEachUnshared(m_tasks, [&](qsizetype i) {
            const Task &before = m_tasks.at(i);
            const Task &after = document.tasks.at(i);
            same = same && before.id == after.id && before.startDate == after.startDate &&
                   before.endDate == after.endDate;
        });
    }
    if (!same)
        m_count = linkConflicts(LinkGraph(document), taskDaySpans(document)).size();
    // The copies are kept after every call, so the next document is compared against this one.
    m_tasks = document.tasks;
    m_links = document.dependencies;
    return m_count;
}

QList<QList<qsizetype>> linkCycles(const LinkGraph &graph)
{
    // Depth-first, without recursion (a chain may be thousands of links long). A link back to a
    // task still on the path closes a loop; each such link is met once, so each loop is
    // reported once.
    enum class Mark : char { New, OnPath, Done };
    const qsizetype count = graph.taskCount();
    // New means not yet visited, OnPath means on the current stack, and Done means all of that
    // task's outgoing links have been followed.
    QList<Mark> marks(count, Mark::New);
    QList<QList<qsizetype>> cycles;
    struct Step
    {
        qsizetype task;
        // The position in the task's outgoing span, so a task resumes where it left off when the
        // search returns to it.
        qsizetype nextLink;
    };
    QList<Step> path;
    for (qsizetype root = 0; root < count; ++root) {
        if (marks[root] != Mark::New)
            continue;
        marks[root] = Mark::OnPath;
        path.append({root, 0});
        while (!path.isEmpty()) {
            Step &step = path.last();
            const std::span<const qsizetype> out = graph.outgoing(step.task);
            if (step.nextLink == qsizetype(out.size())) {
                marks[step.task] = Mark::Done;
                path.removeLast();
                continue;
            }
            // A link to a Done task leads to nothing new and is passed over.
            const qsizetype next = graph.links().at(out[size_t(step.nextLink++)]).to;
            if (marks[next] == Mark::New) {
                marks[next] = Mark::OnPath;
                path.append({next, 0});
            } else if (marks[next] == Mark::OnPath) {
                QList<qsizetype> cycle;
                auto at = std::find_if(path.cbegin(), path.cend(),
                                       [next](const Step &s) { return s.task == next; });
                for (; at != path.cend(); ++at)
                    cycle.append(at->task);
                // The loop is the stretch of the path from next to the top, rotated so the
                // smallest index comes first. With path 0, 5, 3 and a link 3→5, the stretch [5, 3]
                // becomes [3, 5].
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()),
                            cycle.end());
                cycles.append(cycle);
            }
        }
    }
    return cycles;
}

} // namespace wendra
