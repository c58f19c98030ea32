#pragma once

#include "document/project.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace wendra {

enum class RowKind { Phase, Task, Section, Milestone };

// "phase", "task", "section", "milestone": the kind as element attributes and logs name it.
QString toText(RowKind kind);

// One line of the chart. top and height stay 0 until layoutRows; the print layout gives the
// rows its own heights and reads only kind and id.
struct PlannerRow
{
    RowKind kind = RowKind::Task;
    QString id; // phase, task or milestone id; the section row's id is "milestones"
    int top = 0;
    int height = 0;
    qsizetype record = -1; // index into the document's phases, tasks or milestones; -1: section
    friend bool operator==(const PlannerRow &, const PlannerRow &) = default;
};

// Phases by order, each followed by its tasks by order unless it is collapsed; then, when there
// are milestones, the section row and the milestones by date and Dutch name. Equal keys keep
// document order. Tasks of a phase that does not exist get no row.
QList<PlannerRow> buildRows(const ProjectDocument &document);

// Stacks the rows from 0 without gaps; stacked rows (a date line under each name) are taller.
QList<PlannerRow> layoutRows(QList<PlannerRow> rows, bool stacked);

// Height of laid-out rows together.
int rowsHeight(const QList<PlannerRow> &rows);

// Index of the laid-out row that contains y, or -1 when y lies above or below all rows.
// A binary search, so hit-testing stays cheap on projects with thousands of rows.
qsizetype rowAt(const QList<PlannerRow> &rows, double y);

// The laid-out rows that intersect [top, bottom): indices first up to but excluding last.
struct RowRange
{
    qsizetype first = 0;
    qsizetype last = 0;
    friend bool operator==(const RowRange &, const RowRange &) = default;
};
RowRange rowsBetween(const QList<PlannerRow> &rows, double top, double bottom);

// Finds rows by kind and id in constant time. Holds its own (shared) copy of the rows, so the
// pointers it hands out stay valid as long as the index lives.
class RowIndex
{
public:
    RowIndex() = default;
    explicit RowIndex(const QList<PlannerRow> &rows);

    // Takes rows of the same kinds and ids in the same order (laid out anew, say, after a zoom
    // or a change of the chart's period) without hashing them again; with any other rows it
    // indexes them afresh.
    void reindex(const QList<PlannerRow> &rows);

    const QList<PlannerRow> &rows() const { return m_rows; }
    // The first row of that kind and id, or null.
    const PlannerRow *find(RowKind kind, const QString &id) const;

private:
    QList<PlannerRow> m_rows;
    std::array<QHash<QString, qsizetype>, 4> m_byKind;
};

} // namespace wendra
