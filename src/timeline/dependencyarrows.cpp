/*
 * Works out where dependency arrows start and end, routes them as right-angled polylines, writes
 * them as path data, and lists them for a whole document. dependencyLines maps task ids to tasks
 * and passes each dependency's pair through endsBetween. That drops the arrow when a task is
 * missing or has no row. Each kept arrow is then marked by isConflict on the two tasks' day spans.
 */
#include "dependencyarrows.h"

#include "document/links.h"

#include <QHash>

namespace wendra {

namespace {

std::optional<DependencyEnds> endsBetween(const RowIndex &rows, Day rangeStart, double px,
                                          const Task *predecessor, const Task *successor)
{
    if (!predecessor || !successor)
        return std::nullopt;
    const PlannerRow *from = rows.find(RowKind::Task, predecessor->id);
    const PlannerRow *to = rows.find(RowKind::Task, successor->id);
    if (!from || !to)
        return std::nullopt;
    return dependencyEnds(*from, predecessor->endDate, *to, successor->startDate, rangeStart, px);
}

QString coordinate(double value)
{
    // Minus zero would otherwise be written "-0.0".
    const double rounded = qRound64(value * 10) / 10.0;
    // Rounds to tenths before formatting, e.g. 12.34 becomes 123 tenths and is written "12.3".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

} // namespace

DependencyEnds dependencyEnds(const PlannerRow &predecessorRow, Day predecessorEnd,
                              const PlannerRow &successorRow, Day successorStart, Day rangeStart,
                              double px)
{
    const auto middle = [](const PlannerRow &row) { return row.top + row.height / 2.0; };
    // Adding 1 to the end day gives the right edge of the bar's last day. With rangeStart 0, px
    // 20, an end on day 4 and a start on day 5, both x values are 100.
    return {double(predecessorEnd + 1 - rangeStart) * px, middle(predecessorRow),
            double(successorStart - rangeStart) * px, middle(successorRow)};
}

std::optional<DependencyEnds> dependencyEnds(const RowIndex &rows, Day rangeStart, double px,
                                             const Task *predecessor, const Task *successor)
{
    return endsBetween(rows, rangeStart, px, predecessor, successor);
}

QList<QPointF> dependencyRoute(const DependencyEnds &e)
{
    // In the example above, x2 = 100 is short of x1 + 10 = 110, so even back-to-back tasks take
    // the detour, with stubs to 108 and 92.
    if (e.x2 >= e.x1 + 10) {
        const double m = (e.x1 + e.x2) / 2;
        return {{e.x1, e.y1}, {m, e.y1}, {m, e.y2}, {e.x2, e.y2}};
    }
    const double h = (e.y1 + e.y2) / 2;
    return {{e.x1, e.y1},  {e.x1 + 8, e.y1}, {e.x1 + 8, h},
            {e.x2 - 8, h}, {e.x2 - 8, e.y2}, {e.x2, e.y2}};
}

QString dependencyPath(const DependencyEnds &ends)
{
    QString path;
    const QList<QPointF> route = dependencyRoute(ends);
    for (const QPointF &point : route) {
        if (!path.isEmpty())
            path += QLatin1Char(' ');
        // The first point opens with "M" and every later one continues with "L", each separated by
        // a space.
        path += (path.isEmpty() ? QLatin1Char('M') : QLatin1Char('L')) + coordinate(point.x()) +
                QLatin1Char(' ') + coordinate(point.y());
    }
    return path;
}

QList<DependencyLine> dependencyLines(const ProjectDocument &document, const RowIndex &rows,
                                      Day rangeStart, double px)
{
    QHash<QString, const Task *> tasks;
    tasks.reserve(document.tasks.size());
    for (const Task &task : document.tasks) {
        // When ids repeat, the first task with that id is the one arrows attach to.
        if (!tasks.contains(task.id))
            tasks.insert(task.id, &task);
    }
    QList<DependencyLine> lines;
    lines.reserve(document.dependencies.size());
    for (const Dependency &dependency : document.dependencies) {
        // An unknown id yields a null pointer, which endsBetween turns into no arrow.
        const Task *from = tasks.value(dependency.fromTaskId);
        const Task *to = tasks.value(dependency.toTaskId);
        if (const auto ends = endsBetween(rows, rangeStart, px, from, to)) {
            const auto days = [](const Task *task) {
                return DaySpan{task->startDate, task->endDate};
            };
            lines.append({dependency.id, *ends, isConflict(days(from), days(to))});
        }
    }
    return lines;
}

} // namespace wendra
