// Dragging bars and milestones with their live update, and renaming a phase in place.

#include "plannerview.h"

#include "plannertext.h"
#include "styletokens.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace tokens;

namespace {

// A pointer that stayed within this distance of where it went down did not move the item as
// far as double-clicks are concerned.
constexpr double moveThreshold = 3;

} // namespace

// --- Dragging --------------------------------------------------------------------------------

void PlannerView::startDrag(QMouseEvent *event, qsizetype row, DragMode mode)
{
    const PlannerRow &r = m_geometry->rows[row];
    Drag drag;
    drag.kind = r.kind;
    drag.id = r.id;
    drag.row = row;
    drag.record = m_model[row].record;
    drag.mode = mode;
    drag.x0 = event->scenePosition().x();
    selectRow(*selectionOf(row));
    const ProjectDocument &document = m_state.file();
    if (!holdsDraggedRecord(document, drag))
        return;
    if (r.kind == RowKind::Task) {
        drag.initialStart = document.tasks[drag.record].startDate;
        drag.initialEnd = document.tasks[drag.record].endDate;
    } else {
        drag.initialStart = drag.initialEnd = document.milestones[drag.record].date;
    }
    m_state.beginDrag([this] { finishDrag(); });
    m_drag = drag;
    QGuiApplication::setOverrideCursor(Qt::SizeHorCursor);
}

bool PlannerView::holdsDraggedRecord(const ProjectDocument &document, const Drag &drag)
{
    const auto holds = [&drag](const auto &records) {
        return drag.record >= 0 && drag.record < records.size() &&
               records[drag.record].id == drag.id;
    };
    return drag.kind == RowKind::Task ? holds(document.tasks) : holds(document.milestones);
}

void PlannerView::dragTo(const QPointF &windowPos)
{
    if (!m_geometry || !m_state.dragging())
        return;
    const ProjectDocument &document = m_state.file();
    // Edits end a drag before they change the document, so the record is where the drag found
    // it; should that ever not hold, the drag ends rather than move another record.
    if (!holdsDraggedRecord(document, *m_drag)) {
        finishDrag();
        return;
    }
    Drag &drag = *m_drag;
    const double dx = windowPos.x() - drag.x0;
    if (std::abs(dx) > moveThreshold)
        drag.moved = true;
    const qint64 delta = nearestWholeDay(dx / m_geometry->px);
    const qsizetype row = drag.row;

    if (drag.kind == RowKind::Task) {
        const TaskSpan span = dragRange(drag.initialStart, drag.initialEnd, drag.mode, delta);
        const Task &current = document.tasks[drag.record];
        if (current.startDate != span.start || current.endDate != span.end) {
            m_state.moveDuringDrag([&drag, &span](ProjectDocument &live) {
                Task &task = live.tasks[drag.record];
                task.startDate = span.start;
                task.endDate = span.end;
            });
            drag.changed = true;
            liveUpdateTask(row);
        }
        showDragTip(windowPos, dragTipText(span.start, span.end));
        return;
    }
    const IsoDate date = addDays(drag.initialStart, delta);
    if (document.milestones[drag.record].date != date) {
        m_state.moveDuringDrag(
            [&drag, &date](ProjectDocument &live) { live.milestones[drag.record].date = date; });
        drag.changed = true;
        liveUpdateMilestone(row);
    }
    showDragTip(windowPos, dragTipText(date, date));
}

void PlannerView::finishDrag()
{
    if (!m_drag)
        return;
    const Drag drag = *std::exchange(m_drag, std::nullopt);
    QGuiApplication::restoreOverrideCursor();
    if (m_dragTip)
        m_dragTip->hide();
    if (drag.moved)
        m_suppressNextDoubleClick = true;
    m_state.endDrag(drag.changed);
}

void PlannerView::showDragTip(const QPointF &windowPos, const QString &text)
{
    QWidget *top = window();
    if (!m_dragTip || m_dragTip->parentWidget() != top) {
        delete m_dragTip;
        m_dragTip = new QLabel(top);
        m_dragTip->setObjectName(QStringLiteral("drag-tip"));
        m_dragTip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dragTip->setFont(uiFont(dragTipFontPx));
    }
    m_dragTip->setText(text);
    m_dragTip->adjustSize();
    m_dragTip->move(windowPos.toPoint() + QPoint(dragTipOffsetX, dragTipOffsetY));
    m_dragTip->show();
    m_dragTip->raise();
}

void PlannerView::liveUpdateTask(qsizetype taskRow)
{
    const ProjectDocument &document = m_state.file();
    RowModel &model = m_model[taskRow];
    const Task &task = document.tasks[model.record];
    model.bar = barGeometry(m_geometry->rangeStartDay, dayNumber(task.startDate),
                            dayNumber(task.endDate), m_geometry->px);
    liveUpdatePhase(task.phaseId);
    redrawDependencies(taskRow);
    viewport()->update();
}

void PlannerView::liveUpdateMilestone(qsizetype milestoneRow)
{
    RowModel &model = m_model[milestoneRow];
    model.bar.x =
        milestoneCentre(m_geometry->rangeStartDay,
                        dayNumber(m_state.file().milestones[model.record].date), m_geometry->px);
    viewport()->update();
}

void PlannerView::liveUpdatePhase(const QString &phaseId)
{
    const qsizetype row = rowOf(RowKind::Phase, phaseId);
    if (row >= 0)
        m_model[row].summaryStale = true;
}

const PlannerView::RowModel &PlannerView::rowModel(qsizetype row) const
{
    RowModel &model = m_model[row];
    if (!model.summaryStale)
        return model;
    model.summaryStale = false;
    const ProjectDocument &document = m_state.file();
    QList<Task> tasks;
    tasks.reserve(model.related.size());
    for (qsizetype index : std::as_const(model.related))
        tasks.append(document.tasks[index]);
    model.summary = phaseSummary(tasks);
    model.hasBar = model.summary.has_value();
    if (model.summary) {
        model.bar = barGeometry(m_geometry->rangeStartDay, dayNumber(model.summary->start),
                                dayNumber(model.summary->end), m_geometry->px);
    }
    return model;
}

void PlannerView::redrawDependencies(qsizetype taskRow)
{
    // Only the arrows that touch the moved task can have changed.
    const ProjectDocument &document = m_state.file();
    for (qsizetype line : std::as_const(m_model[taskRow].related)) {
        const auto [from, to] = m_lineTasks[line];
        if (const auto ends =
                dependencyEnds(m_geometry->index, m_geometry->rangeStart, m_geometry->px,
                               &document.tasks[from], &document.tasks[to]))
            m_lines[line].ends = *ends;
    }
}

// --- Inline phase rename ---------------------------------------------------------------------

void PlannerView::renamePhaseInline(const QString &phaseId)
{
    const qsizetype row = rowOf(RowKind::Phase, phaseId);
    if (row < 0 || m_model[row].record < 0)
        return;
    if (m_renameField)
        finishRename(true);
    const Phase &phase = m_state.file().phases[m_model[row].record];
    auto *field = new QLineEdit(viewport());
    field->setObjectName(QStringLiteral("phase-input"));
    QFont font = uiFont(phaseNameFontPx, weightStrong);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.04 * phaseNameFontPx);
    field->setFont(font);
    field->setText(phase.name);
    field->installEventFilter(this);
    m_renameField = field;
    m_renamePhaseId = phaseId;
    scrollIntoView(rowRect(row));
    placeRenameField();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void PlannerView::placeRenameField()
{
    if (!m_renameField)
        return;
    const qsizetype row = rowOf(RowKind::Phase, m_renamePhaseId);
    if (row < 0) {
        // The phase is gone; there is nothing left to rename.
        std::exchange(m_renameField, nullptr)->deleteLater();
        return;
    }
    const QRectF name = nameRect(row);
    const int height = m_renameField->sizeHint().height();
    m_renameField->setGeometry(int(name.left()), int(name.center().y() - height / 2.0),
                               int(name.width()), height);
    // Scrolled under the sticky header, the field goes out of sight with its row.
    m_renameField->setVisible(m_renameField->y() >= headHeight);
}

void PlannerView::finishRename(bool commit)
{
    if (!m_renameField)
        return;
    QLineEdit *field = std::exchange(m_renameField, nullptr);
    const QString text = field->text().trimmed();
    const QString id = m_renamePhaseId;
    field->hide();
    field->deleteLater();

    const auto &phases = m_state.file().phases;
    const auto phase =
        std::find_if(phases.cbegin(), phases.cend(), [&id](const Phase &p) { return p.id == id; });
    if (commit && !text.isEmpty() && phase != phases.cend() && text != phase->name) {
        m_state.commit([id, text](ProjectDocument &document) {
            for (Phase &p : document.phases) {
                if (p.id == id) {
                    p.name = text;
                    return;
                }
            }
        });
        return;
    }
    m_state.refresh();
}

} // namespace wendra
