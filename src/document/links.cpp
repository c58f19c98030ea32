#include "links.h"

#include <algorithm>

namespace wendra {

QList<DaySpan> taskDaySpans(const ProjectDocument &document)
{
    QList<DaySpan> days;
    days.reserve(document.tasks.size());
    for (const Task &task : document.tasks)
        days.append({Day::fromIso(task.startDate), Day::fromIso(task.endDate)});
    return days;
}

LinkGraph::LinkGraph(const ProjectDocument &document)
{
    const qsizetype count = document.tasks.size();
    m_index.reserve(count);
    // Backwards, so that the first task of an id is the one that stays.
    for (qsizetype i = count - 1; i >= 0; --i)
        m_index[document.tasks[i].id] = i;
    m_successors.resize(count);
    m_predecessors.resize(count);
    for (qsizetype d = 0; d < document.dependencies.size(); ++d) {
        const Dependency &dependency = document.dependencies[d];
        const qsizetype from = indexOf(dependency.fromTaskId);
        const qsizetype to = indexOf(dependency.toTaskId);
        if (from < 0 || to < 0 || from == to)
            continue;
        m_successors[from].append(m_links.size());
        m_predecessors[to].append(m_links.size());
        m_links.append({d, from, to});
    }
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
    for (qsizetype next = 0; next < found.size(); ++next) {
        const qsizetype current = found.at(next);
        const QList<qsizetype> &links =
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

DaySpan shiftedAlong(const DaySpan &span, Day leadBefore, Day leadAfter)
{
    const qint64 days = leadAfter - leadBefore;
    return {span.start + days, span.end + days};
}

qsizetype moveSuccessorsAlong(ProjectDocument &document, qsizetype task, Day endBefore,
                              Day endAfter)
{
    if (endBefore == endAfter)
        return 0;
    const QList<qsizetype> followers = movedWith(LinkGraph(document), task);
    for (const qsizetype follower : followers) {
        Task &moved = document.tasks[follower];
        const DaySpan days = shiftedAlong(
            {Day::fromIso(moved.startDate), Day::fromIso(moved.endDate)}, endBefore, endAfter);
        moved.startDate = days.start.iso();
        moved.endDate = days.end.iso();
    }
    return followers.size();
}

QList<qsizetype> linkConflicts(const LinkGraph &graph, const QList<DaySpan> &days)
{
    QList<qsizetype> conflicts;
    const QList<LinkGraph::Link> &links = graph.links();
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (isConflict(days.at(links[i].from), days.at(links[i].to)))
            conflicts.append(i);
    }
    return conflicts;
}

QList<QList<qsizetype>> linkCycles(const LinkGraph &graph)
{
    // Depth-first, without recursion (a chain may be thousands of links long). A link back to a
    // task still on the path closes a loop; each such link is met once, so each loop is
    // reported once.
    enum class Mark : char { New, OnPath, Done };
    const qsizetype count = graph.taskCount();
    QList<Mark> marks(count, Mark::New);
    QList<QList<qsizetype>> cycles;
    struct Step
    {
        qsizetype task;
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
            const QList<qsizetype> &out = graph.outgoing(step.task);
            if (step.nextLink == out.size()) {
                marks[step.task] = Mark::Done;
                path.removeLast();
                continue;
            }
            const qsizetype next = graph.links().at(out.at(step.nextLink++)).to;
            if (marks[next] == Mark::New) {
                marks[next] = Mark::OnPath;
                path.append({next, 0});
            } else if (marks[next] == Mark::OnPath) {
                QList<qsizetype> cycle;
                auto at = std::find_if(path.cbegin(), path.cend(),
                                       [next](const Step &s) { return s.task == next; });
                for (; at != path.cend(); ++at)
                    cycle.append(at->task);
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()),
                            cycle.end());
                cycles.append(cycle);
            }
        }
    }
    return cycles;
}

} // namespace wendra
