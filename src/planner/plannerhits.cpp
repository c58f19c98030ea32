// Where the planner's rows, bars and marks stand on screen, and what lies under the pointer.

#include "plannerview.h"

#include "plannercolumns.h"
#include "plannertext.h"
#include "styletokens.h"

#include "document/vocabulary.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace tokens;

// --- Boxes and hit-testing -------------------------------------------------------------------

qsizetype PlannerView::rowOf(RowKind kind, const QString &id) const
{
    if (!m_geometry)
        return -1;
    const PlannerRow *row = m_geometry->index.find(kind, id);
    return row ? row - m_geometry->index.rows().constData() : -1;
}

QRectF PlannerView::rowRect(qsizetype row) const
{
    const PlannerRow &r = m_geometry->rows[row];
    return QRectF(0, headHeight + r.top - verticalScrollBar()->value(), viewport()->width(),
                  r.height);
}

namespace {

double timeToViewport(const PlannerGeometry &g, const QScrollBar *horizontal, double x)
{
    return g.layout.labelWidth + x - horizontal->value();
}

} // namespace

QRectF PlannerView::barBox(qsizetype row, int top, int height) const
{
    const BarSpan &bar = rowModel(row).bar;
    return QRectF(timeToViewport(*m_geometry, horizontalScrollBar(), bar.x),
                  rowRect(row).top() + top, bar.w, height);
}

QRectF PlannerView::barRect(const QString &taskId) const
{
    const qsizetype row = rowOf(RowKind::Task, taskId);
    if (row < 0)
        return {};
    const BarMetrics &m = barMetrics(m_geometry->layout.mode);
    return barBox(row, m.barTop, m.barHeight);
}

QRectF PlannerView::phaseBarRect(const QString &phaseId) const
{
    const qsizetype row = rowOf(RowKind::Phase, phaseId);
    if (row < 0 || !rowModel(row).hasBar)
        return {};
    const BarMetrics &m = barMetrics(m_geometry->layout.mode);
    return barBox(row, m.phaseBarTop, m.phaseBarHeight);
}

QRectF PlannerView::milestoneRect(const QString &milestoneId) const
{
    const qsizetype row = rowOf(RowKind::Milestone, milestoneId);
    return row < 0 ? QRectF() : milestoneBox(row);
}

QRectF PlannerView::milestoneBox(qsizetype row) const
{
    const BarMetrics &m = barMetrics(m_geometry->layout.mode);
    const double centre = timeToViewport(*m_geometry, horizontalScrollBar(), m_model[row].bar.x);
    return QRectF(centre - m.milestoneWidth / 2.0, rowRect(row).top() + m.milestoneTop,
                  m.milestoneWidth, m.milestoneHeight);
}

QRectF PlannerView::chevronRect(qsizetype row) const
{
    const QRectF box = rowRect(row);
    const int size = barMetrics(m_geometry->layout.mode).chevronSize;
    const ColumnBox name = labelColumns(m_geometry->layout).first();
    const bool stacked = m_geometry->layout.dates && rowModel(row).summary;
    // In the stacked layout the chevron aligns with the top of the name, one pixel lower.
    const double top = stacked ? stackedTextTop(box) + 1 : box.center().y() - size / 2.0;
    return QRectF(name.left, top, size, size);
}

QRectF PlannerView::nameRect(qsizetype row) const
{
    const QRectF box = rowRect(row);
    const ColumnBox name = labelColumns(m_geometry->layout).first();
    double left = name.left;
    switch (m_geometry->rows[row].kind) {
    case RowKind::Phase:
        left += barMetrics(m_geometry->layout.mode).chevronSize + nameGap;
        break;
    case RowKind::Task: {
        const qsizetype record = m_model[row].record;
        const bool party =
            record >= 0 && findParty(m_state.file(), m_state.file().tasks[record].partyId);
        left += taskIndent + dotSize + (party ? marksGap + dotSize : 0) + nameGap;
        break;
    }
    case RowKind::Milestone:
        left += taskIndent + milestoneMarkFontPx + nameGap;
        break;
    case RowKind::Section:
        return QRectF(0, box.top(), m_geometry->layout.labelWidth, box.height());
    }
    return QRectF(left, box.top(), std::max(0.0, name.left + name.width - left), box.height());
}

QRectF PlannerView::foldButtonRect() const
{
    if (!m_geometry)
        return {};
    const ColumnBox name = labelColumns(m_geometry->layout).first();
    return QRectF(name.left + name.width - foldButton, (headHeight - foldButton) / 2.0, foldButton,
                  foldButton);
}

PlannerHit PlannerView::hitTest(const QPoint &pos) const
{
    if (!m_geometry)
        return {};
    if (pos.y() < headHeight) {
        if (pos.x() < m_geometry->layout.labelWidth && foldButtonRect().contains(pos))
            return {PlannerPart::FoldButton, -1};
        return {};
    }
    const qsizetype row =
        rowAt(m_geometry->rows, pos.y() - headHeight + verticalScrollBar()->value());
    if (row < 0)
        return {};
    const PlannerRow &r = m_geometry->rows[row];
    if (pos.x() < m_geometry->layout.labelWidth) {
        if (r.kind == RowKind::Phase && chevronRect(row).contains(pos))
            return {PlannerPart::Chevron, row};
        if (r.kind != RowKind::Section && nameRect(row).contains(pos))
            return {PlannerPart::Name, row};
        return {PlannerPart::Label, row};
    }
    if (r.kind == RowKind::Task) {
        const BarMetrics &m = barMetrics(m_geometry->layout.mode);
        const QRectF bar = barBox(row, m.barTop, m.barHeight);
        if (bar.contains(pos)) {
            // Short bars keep a middle third to move them by.
            const double grip =
                std::min<double>(barMetrics(m_geometry->layout.mode).gripWidth, bar.width() / 3);
            if (pos.x() >= bar.right() - grip)
                return {PlannerPart::GripEnd, row};
            if (pos.x() < bar.left() + grip)
                return {PlannerPart::GripStart, row};
            return {PlannerPart::Bar, row};
        }
    }
    if (r.kind == RowKind::Milestone && milestoneBox(row).contains(pos))
        return {PlannerPart::Milestone, row};
    return {PlannerPart::Time, row};
}

std::optional<Selection> PlannerView::selectionOf(qsizetype row) const
{
    const PlannerRow &r = m_geometry->rows[row];
    if (r.kind == RowKind::Section)
        return std::nullopt;
    return Selection{selectionKindOf(r.kind), r.id};
}

QString PlannerView::tooltipAt(const QPoint &pos) const
{
    const PlannerHit hit = hitTest(pos);
    const ProjectDocument &document = m_state.file();
    if (hit.part == PlannerPart::FoldButton)
        return msg(m_state.columnsCollapsed() ? MessageKey::showColumns : MessageKey::hideColumns);
    if (hit.part == PlannerPart::None) {
        if (pos.y() >= headHeight)
            return {};
        if (pos.x() < m_geometry->layout.labelWidth) {
            for (const ColumnBox &column : labelColumns(m_geometry->layout)) {
                if (column.column == LabelColumn::Progress && pos.x() >= column.left &&
                    pos.x() < column.left + column.width)
                    return msg(MessageKey::progress);
            }
            return {};
        }
        if (m_todayIndex) {
            const double line =
                timeToViewport(*m_geometry, horizontalScrollBar(), *m_todayIndex * m_geometry->px);
            if (pos.y() < todayFlagHeight + 2 &&
                std::abs(pos.x() - (line + 1)) <= todayFlagWidth / 2)
                return msg(MessageKey::today);
        }
        return {};
    }
    const PlannerRow &row = m_geometry->rows[hit.row];
    const qsizetype record = m_model[hit.row].record;
    if (record < 0)
        return {};
    switch (hit.part) {
    case PlannerPart::Chevron:
        return msg(document.phases[record].collapsed ? MessageKey::expand : MessageKey::collapse);
    case PlannerPart::Bar:
    case PlannerPart::GripStart:
    case PlannerPart::GripEnd:
        return taskTooltip(document, document.tasks[record]);
    case PlannerPart::Milestone:
        return milestoneTooltip(document.milestones[record]);
    case PlannerPart::Name:
    case PlannerPart::Label:
        if (row.kind == RowKind::Task) {
            const Task &task = document.tasks[record];
            const QRectF name = nameRect(hit.row);
            const double marks = name.left() - nameGap;
            // The priority dot and the party mark name what they stand for.
            if (pos.x() < marks && pos.x() >= marks - dotSize - marksGap - dotSize) {
                const Party *party = findParty(document, task.partyId);
                if (party && pos.x() >= marks - dotSize)
                    return partyDisplayName(*party);
                return priorityLabel(task.priority);
            }
            const QString tip = taskTooltip(document, task);
            return task.notes.isEmpty() ? tip : tip + QLatin1Char('\n') + task.notes;
        }
        if (row.kind == RowKind::Milestone)
            return document.milestones[record].notes;
        return {};
    case PlannerPart::None:
    case PlannerPart::FoldButton:
    case PlannerPart::Time:
        break;
    }
    return {};
}

Qt::CursorShape PlannerView::cursorFor(const PlannerHit &hit) const
{
    switch (hit.part) {
    case PlannerPart::FoldButton:
    case PlannerPart::Chevron:
        return Qt::PointingHandCursor;
    case PlannerPart::Bar:
    case PlannerPart::Milestone:
        return Qt::OpenHandCursor;
    case PlannerPart::GripStart:
    case PlannerPart::GripEnd:
        return Qt::SizeHorCursor;
    case PlannerPart::None:
    case PlannerPart::Name:
    case PlannerPart::Label:
    case PlannerPart::Time:
        break;
    }
    return Qt::ArrowCursor;
}

void PlannerView::setHover(const PlannerHit &hit)
{
    if (hit.row == m_hover.row && hit.part == m_hover.part)
        return;
    m_hover = hit;
    viewport()->setCursor(cursorFor(hit));
    viewport()->update();
}

} // namespace wendra
