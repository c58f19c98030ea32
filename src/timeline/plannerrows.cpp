/*
 * Turns a project document into the ordered list of chart rows, lays them out vertically and
 * answers position and id queries on the result. buildRows decides which rows exist and in what
 * order, and layoutRows then fills in top and height. rowAt, rowsBetween and rowsHeight need
 * ascending, gapless tops, which layoutRows produces. RowIndex keeps its own list of rows plus one
 * id hash per row kind, so find can return a pointer into that list. reindex swaps in new geometry
 * cheaply when only positions changed.
 */
#include "plannerrows.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

int rowHeight(RowKind kind, bool stacked)
{
    switch (kind) {
    case RowKind::Task:
    case RowKind::Milestone:
        // Stacked rows carry a second line of dates, so tasks and milestones grow by 12 and phases
        // by 10. The section row is the same height either way.
        return stacked ? 48 : 36;
    case RowKind::Phase:
        return stacked ? 44 : 34;
    case RowKind::Section:
        return 34;
    }
    // Fallback for a kind value outside the enumerators.
    return 36;
}

} // namespace

QString toText(RowKind kind)
{
    switch (kind) {
    case RowKind::Phase:
        return u"phase"_s;
    case RowKind::Task:
        return u"task"_s;
    case RowKind::Section:
        return u"section"_s;
    case RowKind::Milestone:
        return u"milestone"_s;
    }
    return {};
}

QList<PlannerRow> buildRows(const ProjectDocument &document)
{
    // Sorting indices rather than records keeps the work independent of the records' size.
    QList<qsizetype> phases(document.phases.size());
    std::iota(phases.begin(), phases.end(), 0);
    // Phases with equal order stay in document order because the sort is stable.
    std::stable_sort(phases.begin(), phases.end(), [&](qsizetype a, qsizetype b) {
        return document.phases.at(a).order < document.phases.at(b).order;
    });

    // Tasks mostly come grouped by phase, so the previous task's list is usually the one.
    QHash<QString, QList<qsizetype>> tasksByPhase;
    // lastTasks is fetched anew on every change of phase id. That is the only moment the hash can
    // grow and move its values, so the pointer never outlives a rehash.
    const QString *lastPhase = nullptr;
    QList<qsizetype> *lastTasks = nullptr;
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const QString &phaseId = document.tasks.at(i).phaseId;
        if (!lastPhase || *lastPhase != phaseId) {
            lastPhase = &phaseId;
            lastTasks = &tasksByPhase[phaseId];
        }
        lastTasks->append(i);
    }

    QList<PlannerRow> rows;
    // The extra slot is for the section row that heads the milestones.
    rows.reserve(document.phases.size() + document.tasks.size() + document.milestones.size() + 1);
    for (const qsizetype p : std::as_const(phases)) {
        const Phase &phase = document.phases.at(p);
        rows.append({RowKind::Phase, phase.id, 0, 0, p});
        // A collapsed phase keeps its own row, but its tasks are left in the hash and get no row.
        if (phase.collapsed)
            continue;
        // take(): a second phase with the same id must not list the same tasks again.
        QList<qsizetype> tasks = tasksByPhase.take(phase.id);
        // Tasks of equal order keep document order within their phase.
        std::stable_sort(tasks.begin(), tasks.end(), [&](qsizetype a, qsizetype b) {
            return document.tasks.at(a).order < document.tasks.at(b).order;
        });
        for (const qsizetype t : std::as_const(tasks))
            rows.append({RowKind::Task, document.tasks.at(t).id, 0, 0, t});
    }

    // Without milestones the section row is left out as well.
    if (document.milestones.isEmpty())
        return rows;
    QList<qsizetype> milestones(document.milestones.size());
    std::iota(milestones.begin(), milestones.end(), 0);
    // Milestones on the same date are ordered by a locale-aware comparison of their names under
    // the Dutch locale, not by code point.
    const QCollator dutch{QLocale(QLocale::Dutch)};
    std::stable_sort(milestones.begin(), milestones.end(), [&](qsizetype a, qsizetype b) {
        const Milestone &left = document.milestones.at(a);
        const Milestone &right = document.milestones.at(b);
        if (left.date != right.date)
            return left.date < right.date;
        return dutch.compare(left.name, right.name) < 0;
    });
    // The section row keeps record -1 and zero geometry from the struct defaults.
    rows.append({RowKind::Section, u"milestones"_s});
    for (const qsizetype m : std::as_const(milestones))
        rows.append({RowKind::Milestone, document.milestones.at(m).id, 0, 0, m});
    return rows;
}

QList<PlannerRow> layoutRows(QList<PlannerRow> rows, bool stacked)
{
    int top = 0;
    for (PlannerRow &row : rows) {
        // Worked, unstacked: a phase, a task and a milestone get tops 0, 34 and 70, and the last
        // ends at 106.
        row.top = top;
        row.height = rowHeight(row.kind, stacked);
        top += row.height;
    }
    return rows;
}

int rowsHeight(const QList<PlannerRow> &rows)
{
    // Assumes laid-out rows, whose last bottom edge is the total height; the rows from buildRows
    // alone give 0.
    return rows.isEmpty() ? 0 : rows.constLast().top + rows.constLast().height;
}

namespace {

// First row whose bottom edge lies below y, i.e. the first row that can contain or follow y.
qsizetype firstRowEndingAfter(const QList<PlannerRow> &rows, double y)
{
    // Needs bottom edges in ascending order. With bottoms 34, 70 and 106, y = 34 gives index 1,
    // because a row's bottom edge belongs to the next row. y = 106 gives 3, past the end.
    const auto it =
        std::upper_bound(rows.cbegin(), rows.cend(), y, [](double value, const PlannerRow &row) {
            return value < row.top + row.height;
        });
    return it - rows.cbegin();
}

} // namespace

qsizetype rowAt(const QList<PlannerRow> &rows, double y)
{
    // Without this check a negative y would find row 0, whose bottom already lies below it.
    if (y < 0)
        return -1;
    const qsizetype index = firstRowEndingAfter(rows, y);
    // An index equal to size means y lies at or below the last row's bottom edge.
    return index < rows.size() ? index : -1;
}

RowRange rowsBetween(const QList<PlannerRow> &rows, double top, double bottom)
{
    const qsizetype first = firstRowEndingAfter(rows, top);
    // An empty or inverted interval gives an empty range positioned at first.
    if (bottom <= top)
        return {first, first};
    // Worked, with tops 0, 34, 70 and bottoms 34, 70, 106: top 30 and bottom 70 give first 0 and
    // last 2. The row that starts at 70 lies outside the half-open interval.
    const auto end =
        std::lower_bound(rows.cbegin() + first, rows.cend(), bottom,
                         [](const PlannerRow &row, double value) { return row.top < value; });
    return {first, end - rows.cbegin()};
}

RowIndex::RowIndex(const QList<PlannerRow> &rows) : m_rows(rows)
{
    // Rebuilt on every change of a large plan: one hash per row and no rehashing. Filled from
    // the last row back, so the first row of a repeated id is the one that stays.
    std::array<qsizetype, 4> counts{};
    // Counting first lets each hash reserve its final size. The index size_t(kind) relies on the
    // four enumerators running 0 to 3.
    for (const PlannerRow &row : m_rows)
        ++counts[size_t(row.kind)];
    for (size_t kind = 0; kind < counts.size(); ++kind)
        m_byKind[kind].reserve(counts[kind]);
    // QHash::insert replaces the value of an existing key, which is what lets the earlier row
    // overwrite a later one.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i)
        m_byKind[size_t(m_rows.at(i).kind)].insert(m_rows.at(i).id, i);
}

void RowIndex::reindex(const QList<PlannerRow> &rows)
{
    // The four-iterator std::equal also compares lengths, so an added or removed row counts as a
    // change. Geometry is ignored because the hashes store only indices.
    const bool sameKeys = std::equal(
        rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend(),
        [](const PlannerRow &a, const PlannerRow &b) { return a.kind == b.kind && a.id == b.id; });
    // With the same kinds and ids in the same order, every stored index still names the same row,
    // so only the list is replaced.
    if (sameKeys)
        m_rows = rows;
    else
        *this = RowIndex(rows);
}

const PlannerRow *RowIndex::find(RowKind kind, const QString &id) const
{
    const auto &byId = m_byKind[size_t(kind)];
    const auto it = byId.constFind(id);
    // The index is valid for m_rows because the hashes and the list are always built or replaced
    // together.
    return it == byId.cend() ? nullptr : &m_rows.at(it.value());
}

} // namespace wendra
