#include "plannerview.h"

#include "document/baselineedits.h"
#include "document/rounding.h"
#include "style/styletokens.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

using namespace tokens;

namespace {

constexpr int resizePauseMs = 120;

} // namespace

qint64 nearestWholeDay(double days)
{
    return qint64(roundHalfUp(days));
}

SelectionKind selectionKindOf(RowKind kind)
{
    switch (kind) {
    case RowKind::Phase:
        return SelectionKind::Phase;
    case RowKind::Milestone:
        return SelectionKind::Milestone;
    case RowKind::Task:
    case RowKind::Section:
        break;
    }
    return SelectionKind::Task;
}

PlannerView::PlannerView(AppState &state, QWidget *parent)
    : QAbstractScrollArea(parent), m_state(state), m_rename(state, viewport(), this)
{
    setObjectName(u"planner"_s);
    setAccessibleName(u"Planning"_s);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(pixelsPerDay(ZoomLevel::Week));
    verticalScrollBar()->setSingleStep(36);

    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(resizePauseMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &PlannerView::checkLayoutKey);
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
            &PlannerView::keepSelectionVisible);

    connect(&m_state, &AppState::changed, this, [this](RenderScope scope) {
        if (scope == RenderScope::All)
            refreshPlanner();
    });
}

PlannerView::~PlannerView()
{
    if (m_drag) {
        QGuiApplication::restoreOverrideCursor();
        // Quietly: the views and hooks that a recorded step would notify may be gone already.
        m_state.endDrag(false);
    }
}

// --- Rendering -------------------------------------------------------------------------------

void PlannerView::renderPlanner()
{
    watchWindow();
    const int windowWidth = window()->width();
    LayoutMode layout = layoutMode(windowWidth, m_state.view().columnsCollapsed());
    layout.slip = baselineShown(m_state.file());
    m_model.rebuild(m_state.file(), layout, m_state.view().zoom(), Day::today());
    m_rendered = true;
    m_layoutKey = layoutKey(windowWidth, m_state.view().columnsCollapsed());
    updateChain();

    placeRenameField();
    updateScrollBars();
    m_hover = {};
    viewport()->update();
}

PlannerFrame PlannerView::frame() const
{
    return {m_model, m_state.file(),
            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
            viewport()->width()};
}

void PlannerView::updateScrollBars()
{
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    if (!m_rendered) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
        return;
    }
    const PlannerGeometry &g = m_model.geometry();
    const QSize size = viewport()->size();
    const int labelWidth = g.layout.labelWidth;
    const int contentWidth = labelWidth + int(std::ceil(g.timeWidth()));
    const int contentHeight = headHeight + g.bodyHeight;
    horizontal->setRange(0, std::max(0, contentWidth - size.width()));
    horizontal->setPageStep(std::max(1, size.width() - labelWidth));
    vertical->setRange(0, std::max(0, contentHeight - size.height()));
    vertical->setPageStep(std::max(1, size.height() - headHeight));
}

void PlannerView::refreshPlanner()
{
    if (m_state.document().dragging())
        return;
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    renderPlanner();

    if (const std::optional<Day> anchor = m_state.view().takeScrollAnchor()) {
        // A zoom change keeps the first visible day.
        scrollToDate(*anchor);
        verticalScrollBar()->setValue(top);
        return;
    }
    if (m_state.view().takePendingScroll() == ScrollRequest::Opening) {
        scrollToOpening();
        // Once more when the window has laid itself out around the new content.
        QTimer::singleShot(0, this, &PlannerView::scrollToOpening);
        return;
    }
    horizontalScrollBar()->setValue(left);
    verticalScrollBar()->setValue(top);
    keepSelectionVisible();
    logPaint();
}

void PlannerView::selectRow(const Selection &selection)
{
    m_state.view().setSelection(selection);
    updateChain();
    viewport()->update();
}

// --- Events ----------------------------------------------------------------------------------

void PlannerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    paintContents(painter, event->rect());
}

void PlannerView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PlannerView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // A view made after the document was loaded has had no notification yet.
    if (!m_rendered)
        refreshPlanner();
}

void PlannerView::scrollContentsBy(int, int)
{
    // Scrolling only moves what is painted; nothing is rebuilt.
    placeRenameField();
    viewport()->update();
}

bool PlannerView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text =
            m_rendered && !m_drag
                ? tooltipText(m_state.file(), tipTargetAt(frame(), help->pos()),
                              m_state.view().columnsCollapsed(), m_model.daysOff().calendar())
                : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    case QEvent::Leave:
        if (!m_drag)
            setHover({});
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PlannerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_rendered || m_drag)
        return;
    // A rename being typed is its own step: settled now, before whatever the press starts takes
    // its snapshot, not a turn later when the focus change would commit it.
    m_rename.finish(true);
    const PlannerHit hit = hitTest(event->position().toPoint());
    switch (hit.part) {
    case PlannerPart::None:
        // Empty space below the rows lets go of the selection and its chain.
        if (event->position().y() >= headHeight)
            clearSelection();
        return;
    case PlannerPart::FoldButton:
        m_state.view().setColumnsCollapsed(!m_state.view().columnsCollapsed());
        m_state.refresh();
        return;
    case PlannerPart::Chevron: {
        const QString id = m_model.geometry().rows[hit.row].id;
        m_state.commit([id](ProjectDocument &document) {
            for (Phase &phase : document.phases) {
                if (phase.id == id) {
                    phase.collapsed = !phase.collapsed;
                    return;
                }
            }
        });
        return;
    }
    case PlannerPart::Bar:
    case PlannerPart::Milestone:
        startDrag(event, hit.row, DragMode::Move);
        return;
    case PlannerPart::GripStart:
        startDrag(event, hit.row, DragMode::Start);
        return;
    case PlannerPart::GripEnd:
        startDrag(event, hit.row, DragMode::End);
        return;
    case PlannerPart::Name:
    case PlannerPart::Label:
    case PlannerPart::Time:
        if (const auto selection = selectionOf(hit.row))
            selectRow(*selection);
        return;
    }
}

void PlannerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag) {
        dragTo(event->scenePosition());
        return;
    }
    setHover(hitTest(event->position().toPoint()));
}

void PlannerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag && event->button() == Qt::LeftButton)
        finishDrag();
}

void PlannerView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Shift turns the wheel sideways, through time. The scroll bar would take Shift as a request
    // for whole pages; some systems already turn the wheel themselves and send it sideways.
    const bool vertical = std::abs(event->angleDelta().y()) > std::abs(event->angleDelta().x());
    const auto sideways = [vertical](QPoint delta) {
        return vertical ? delta.transposed() : delta;
    };
    QWheelEvent turned(event->position(), event->globalPosition(), sideways(event->pixelDelta()),
                       sideways(event->angleDelta()), event->buttons(),
                       event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                       event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(horizontalScrollBar(), &turned);
    event->setAccepted(turned.isAccepted());
}

void PlannerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_rendered || m_drag)
        return;
    const PlannerHit hit = hitTest(event->position().toPoint());
    if (hit.row < 0)
        return;
    const PlannerRow row = m_model.geometry().rows[hit.row];
    switch (hit.part) {
    case PlannerPart::Bar:
    case PlannerPart::GripStart:
    case PlannerPart::GripEnd:
    case PlannerPart::Milestone:
        // The double-click that ends a drag gesture is not meant as a request to edit.
        if (std::exchange(m_suppressNextDoubleClick, false))
            return;
        emit editRequested(row.kind, row.id);
        return;
    case PlannerPart::Name:
        if (row.kind == RowKind::Phase)
            renamePhaseInline(row.id);
        else
            emit editRequested(row.kind, row.id);
        return;
    case PlannerPart::None:
    case PlannerPart::FoldButton:
    case PlannerPart::Chevron:
    case PlannerPart::Label:
    case PlannerPart::Time:
        break;
    }
}

bool PlannerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::Resize:
            m_resizeTimer.start();
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            // The pointer is gone: the drag ends where it got to.
            finishDrag();
            break;
        default:
            break;
        }
        return false;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void PlannerView::watchWindow()
{
    QWidget *top = window();
    if (m_watchedWindow == top)
        return;
    if (m_watchedWindow && m_watchedWindow != this)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
}

void PlannerView::checkLayoutKey()
{
    const QString key = layoutKey(window()->width(), m_state.view().columnsCollapsed());
    if (key == m_layoutKey)
        return;
    m_layoutKey = key;
    emit layoutKeyChanged(key);
    m_state.refresh();
}

// --- Inline phase rename --------------------------------------------------------------------

void PlannerView::renamePhaseInline(const QString &phaseId)
{
    const qsizetype row = rowOf(RowKind::Phase, phaseId);
    if (row < 0 || m_model.geometry().rows[row].record < 0)
        return;
    m_rename.finish(true);
    m_rename.open(phaseId, m_state.file().phases[m_model.geometry().rows[row].record].name);
    scrollIntoView(rowRect(row));
    placeRenameField();
    m_rename.field()->setFocus(Qt::OtherFocusReason);
    m_rename.field()->selectAll();
}

void PlannerView::placeRenameField()
{
    if (!m_rename.field())
        return;
    const qsizetype row = rowOf(RowKind::Phase, m_rename.phaseId());
    m_rename.place(row < 0 ? std::nullopt : std::optional<QRectF>(nameRect(row)));
}

// --- Boxes -----------------------------------------------------------------------------------

qsizetype PlannerView::rowOf(RowKind kind, const QString &id) const
{
    return m_rendered ? m_model.rowOf(kind, id) : -1;
}

PlannerHit PlannerView::hitTest(const QPoint &viewportPos) const
{
    return m_rendered ? wendra::hitTest(frame(), viewportPos) : PlannerHit();
}

QRectF PlannerView::rowRect(qsizetype row) const
{
    return rowBox(frame(), row);
}

QRectF PlannerView::barRect(const QString &taskId) const
{
    const qsizetype row = rowOf(RowKind::Task, taskId);
    return row < 0 ? QRectF() : taskBarBox(frame(), row);
}

QRectF PlannerView::phaseBarRect(const QString &phaseId) const
{
    const qsizetype row = rowOf(RowKind::Phase, phaseId);
    return row < 0 ? QRectF() : phaseBarBox(frame(), row);
}

QRectF PlannerView::milestoneRect(const QString &milestoneId) const
{
    const qsizetype row = rowOf(RowKind::Milestone, milestoneId);
    return row < 0 ? QRectF() : milestoneBox(frame(), row);
}

QRectF PlannerView::nameRect(qsizetype row) const
{
    return nameBox(frame(), row);
}

QRectF PlannerView::chevronRect(qsizetype row) const
{
    return chevronBox(frame(), row);
}

QRectF PlannerView::foldButtonRect() const
{
    return m_rendered ? foldButtonBox(m_model.geometry().layout) : QRectF();
}

std::optional<Selection> PlannerView::selectionOf(qsizetype row) const
{
    const PlannerRow &r = m_model.geometry().rows[row];
    if (r.kind == RowKind::Section)
        return std::nullopt;
    return Selection{selectionKindOf(r.kind), r.id};
}

void PlannerView::setHover(const PlannerHit &hit)
{
    if (hit.row == m_hover.row && hit.part == m_hover.part)
        return;
    m_hover = hit;
    viewport()->setCursor(cursorFor(hit.part));
    viewport()->update();
}

} // namespace wendra
