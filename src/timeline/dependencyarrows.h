#pragma once

#include "document/project.h"
#include "plannerrows.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace wendra {

// An arrow from the right edge of the predecessor's bar (the start of the day after it ends)
// to the left edge of the successor's bar, each at the vertical middle of its row.
struct DependencyEnds
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    friend bool operator==(const DependencyEnds &, const DependencyEnds &) = default;
};

// The arrow between two laid-out task rows, from the predecessor's last day to the
// successor's first, for callers that hold the rows already.
DependencyEnds dependencyEnds(const PlannerRow &predecessorRow, Day predecessorEnd,
                              const PlannerRow &successorRow, Day successorStart, Day rangeStart,
                              double px);

// Nothing when either task is missing (null) or has no task row, e.g. inside a collapsed phase.
std::optional<DependencyEnds> dependencyEnds(const RowIndex &rows, Day rangeStart, double px,
                                             const Task *predecessor, const Task *successor);

// A single elbow through the middle when the successor starts at least 10 units to the right;
// otherwise a detour with 8-unit stubs that turns half way between the two rows.
QList<QPointF> dependencyRoute(const DependencyEnds &ends);

// The route in path-data notation ("M100.0 18.0 L120.0 18.0 ..."), one decimal per number.
QString dependencyPath(const DependencyEnds &ends);

struct DependencyLine
{
    QString dependencyId;
    DependencyEnds ends;
    bool conflict = false; // the successor starts or ends before its predecessor (isConflict)
    friend bool operator==(const DependencyLine &, const DependencyLine &) = default;
};

// The arrows of all dependencies in document order whose two tasks both have rows, each marked
// when it reverses the order of work.
QList<DependencyLine> dependencyLines(const ProjectDocument &document, const RowIndex &rows,
                                      Day rangeStart, double px);

} // namespace wendra
