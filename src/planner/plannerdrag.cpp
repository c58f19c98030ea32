// Dragging bars and milestones, with the live update of what they touch.

#include "plannerview.h"

#include "document/vocabulary.h"
#include "plannertext.h"
#include "style/styletokens.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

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
    // Snapshots the row's kind, id and record index and the pointer x. Every later move is
    // measured from x0 and the initial dates, not from the previous event.
    const PlannerRow &r = m_model.geometry().rows[row];
    Drag drag;
    drag.kind = r.kind;
    drag.id = r.id;
    drag.row = row;
    drag.record = r.record;
    drag.mode = mode;
    drag.x0 = event->scenePosition().x();
    selectRow(*selectionOf(row));
    const ProjectDocument &document = m_state.file();
    // When the record index no longer holds the same id, no drag begins: there is no beginDrag and
    // no cursor override.
    if (!holdsDraggedRecord(document, drag))
        return;
    if (r.kind == RowKind::Task) {
        drag.initialStart = document.tasks[drag.record].startDate;
        drag.initialEnd = document.tasks[drag.record].endDate;
        if (event->modifiers() & Qt::ShiftModifier) {
            // With Shift held, the tasks that movedWith reports move along. Their day spans are
            // saved now, so each move shifts them from their original dates rather than from
            // already shifted ones.
            drag.followers = movedWith(LinkGraph(document), drag.record);
            const QList<DaySpan> days = taskDaySpans(document);
            for (const qsizetype follower : std::as_const(drag.followers))
                drag.followerDays.append(days.at(follower));
        }
    } else {
        drag.initialStart = drag.initialEnd = document.milestones[drag.record].date;
    }
    // AppState is handed finishDrag as the way to end the drag. m_drag is set only after this
    // call.
    m_state.beginDrag([this] { finishDrag(); });
    m_drag = drag;
    QGuiApplication::setOverrideCursor(Qt::SizeHorCursor);
}

bool PlannerView::holdsDraggedRecord(const ProjectDocument &document, const Drag &drag)
{
    const auto holds = [&drag](const auto &records) {
        // The index must be in range and still name the same id, or the drag treats its record as
        // gone.
        return drag.record >= 0 && drag.record < records.size() &&
               records[drag.record].id == drag.id;
    };
    return drag.kind == RowKind::Task ? holds(document.tasks) : holds(document.milestones);
}

void PlannerView::dragTo(const QPointF &windowPos)
{
    if (!m_rendered || !m_state.document().dragging())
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
    // moved only ever turns true: past 3 px, the release suppresses the next double-click even if
    // the pointer comes back.
    if (std::abs(dx) > moveThreshold)
        drag.moved = true;
    // Offset in days: at px 20, dx 31 gives 1.55, which nearestWholeDay turns into a whole day
    // count.
    const qint64 delta = nearestWholeDay(dx / m_model.geometry().px);
    const qsizetype row = drag.row;

    if (drag.kind == RowKind::Task) {
        const TaskSpan span = dragRange(drag.initialStart, drag.initialEnd, drag.mode, delta);
        const Task &current = document.tasks[drag.record];
        // The document is written only when the span changes, so pointer moves within one day
        // neither edit nor repaint.
        if (current.startDate != span.start || current.endDate != span.end) {
            m_state.moveDuringDrag([&drag, &span](ProjectDocument &live) {
                Task &task = live.tasks[drag.record];
                task.startDate = span.start;
                task.endDate = span.end;
            });
            drag.changed = true;
            m_model.updateTask(document, row);
            moveFollowers(document, drag, span.end);
            viewport()->update();
        }
        // The tip is refreshed on every move, even when the dates stayed put.
        showDragTip(windowPos, dragTipText(span.start, span.end, m_model.daysOff().calendar()));
        return;
    }
    const Day date = drag.initialStart + delta;
    if (document.milestones[drag.record].date != date) {
        m_state.moveDuringDrag(
            [&drag, date](ProjectDocument &live) { live.milestones[drag.record].date = date; });
        drag.changed = true;
        m_model.updateMilestone(document, row);
        viewport()->update();
    }
    showDragTip(windowPos, dragTipText(date, date, WorkCalendar()));
}

void PlannerView::moveFollowers(const ProjectDocument &document, Drag &drag, Day end)
{
    const Day before = drag.initialEnd;
    const Day after = end;
    // The follower shift is how far the dragged end moved: an end going from day 10 to day 13
    // gives 3. The same shift on the next event skips the rewrite.
    if (drag.followers.isEmpty() || after - before == drag.followerShift)
        return;
    drag.followerShift = after - before;
    const WorkCalendar &calendar = m_model.daysOff().calendar();
    m_state.moveDuringDrag([&drag, before, after, &calendar](ProjectDocument &live) {
        for (qsizetype i = 0; i < drag.followers.size(); ++i) {
            // Each follower is shifted from its saved span, so a drag that comes back restores the
            // original dates.
            const DaySpan moved = shiftedAlong(drag.followerDays.at(i), before, after, calendar);
            Task &task = live.tasks[drag.followers.at(i)];
            task.startDate = moved.start;
            task.endDate = moved.end;
        }
    });
    m_model.updateTasks(document, drag.followers);
}

void PlannerView::finishDrag()
{
    if (!m_drag)
        return;
    // The drag is taken out first, so any nested call returns at the top.
    const Drag drag = *std::exchange(m_drag, std::nullopt);
    QGuiApplication::restoreOverrideCursor();
    if (m_dragTip)
        m_dragTip->hide();
    if (drag.moved)
        m_suppressNextDoubleClick = true;
    m_state.endDrag(drag.changed);
    // The toast only appears when followers actually moved and the drag changed something.
    if (drag.changed && drag.followerShift != 0 && m_toast)
        m_toast(successorsMovedLabel(drag.followers.size()));
}

void PlannerView::showDragTip(const QPointF &windowPos, const QString &text)
{
    QWidget *top = window();
    // The label is recreated when it is missing or belongs to another window, so windowPos is
    // always in its parent's coordinates.
    if (!m_dragTip || m_dragTip->parentWidget() != top) {
        delete m_dragTip;
        m_dragTip = new QLabel(top);
        m_dragTip->setObjectName(u"drag-tip"_s);
        m_dragTip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dragTip->setFont(uiFont(dragTipFontPx));
    }
    m_dragTip->setText(text);
    m_dragTip->adjustSize();
    m_dragTip->move(windowPos.toPoint() + QPoint(dragTipOffsetX, dragTipOffsetY));
    m_dragTip->show();
    m_dragTip->raise();
}

} // namespace wendra
