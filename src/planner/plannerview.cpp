#include "plannerview.h"

#include "styletokens.h"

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

namespace wendra {

using namespace tokens;

namespace {

constexpr int resizePauseMs = 120;

} // namespace

qint64 nearestWholeDay(double days)
{
    return qint64(std::floor(days + 0.5));
}

double nameLineHeight(ShellMode mode)
{
    return std::ceil((mode == ShellMode::Phone ? phoneFontPx : baseFontPx) * 1.35);
}

double stackedTextTop(const QRectF &row)
{
    return row.center().y() - (nameLineHeight(ShellMode::Phone) + subLineHeight) / 2;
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
    : QAbstractScrollArea(parent), m_state(state)
{
    setObjectName(QStringLiteral("planner"));
    setAccessibleName(QStringLiteral("Planning"));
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
    const ProjectDocument &document = m_state.file();
    const int windowWidth = window()->width();
    const TimelineRange range = visibleRange(document);

    PlannerGeometry geometry;
    geometry.layout = layoutMode(windowWidth, m_state.columnsCollapsed());
    geometry.px = pixelsPerDay(m_state.zoom());
    geometry.rangeStart = range.start;
    geometry.rangeEnd = range.end;
    geometry.rangeStartDay = dayNumber(range.start);
    geometry.dayCount = range.dayCount;
    geometry.rows = layoutRows(buildRows(document), geometry.layout.dates);
    geometry.index = RowIndex(geometry.rows);
    geometry.bodyHeight = rowsHeight(geometry.rows);
    m_geometry = std::move(geometry);
    m_layoutKey = layoutKey(windowWidth, m_state.columnsCollapsed());

    rebuildModel();
    placeRenameField();
    updateScrollBars();
    m_hover = {};
    viewport()->update();
}

void PlannerView::rebuildModel()
{
    const PlannerGeometry &g = *m_geometry;
    const ProjectDocument &document = m_state.file();
    const TimelineRange range{g.rangeStart, g.rangeEnd, g.dayCount};

    // Every lookup by id goes through the row index the rows already have: on projects with
    // thousands of tasks, building further hashes would cost more than all the rest.
    m_model.clear();
    m_model.resize(g.rows.size());
    const auto recordRows = [&](const auto &records, RowKind kind,
                                const std::function<void(qsizetype row, qsizetype record)> &found) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            qsizetype row = rowOf(kind, records[i].id);
            if (row < 0)
                continue;
            // A file may hold two records with one id; each gets a row of its own, in order.
            while (row < g.rows.size() && (m_model[row].record >= 0 || g.rows[row].kind != kind ||
                                           g.rows[row].id != records[i].id))
                ++row;
            if (row < g.rows.size()) {
                m_model[row].record = i;
                if (found)
                    found(row, i);
            }
        }
    };
    recordRows(document.phases, RowKind::Phase, {});
    recordRows(document.tasks, RowKind::Task, [&](qsizetype row, qsizetype record) {
        const Task &task = document.tasks[record];
        m_model[row].bar =
            barGeometry(g.rangeStartDay, dayNumber(task.startDate), dayNumber(task.endDate), g.px);
        m_model[row].hasBar = true;
    });
    recordRows(document.milestones, RowKind::Milestone, [&](qsizetype row, qsizetype record) {
        m_model[row].bar.x =
            milestoneCentre(g.rangeStartDay, dayNumber(document.milestones[record].date), g.px);
        m_model[row].hasBar = true;
    });
    // A phase's summary covers all its tasks, also those hidden by folding it.
    // Tasks come grouped by phase, so the previous task's phase row is usually the answer.
    const QString *lastPhase = nullptr;
    qsizetype phaseRow = -1;
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const QString &phaseId = document.tasks[i].phaseId;
        if (!lastPhase || *lastPhase != phaseId) {
            lastPhase = &phaseId;
            phaseRow = rowOf(RowKind::Phase, phaseId);
        }
        if (phaseRow >= 0)
            m_model[phaseRow].related.append(i);
    }
    for (qsizetype row = 0; row < g.rows.size(); ++row)
        m_model[row].summaryStale = g.rows[row].kind == RowKind::Phase;

    const IsoDate today = todayIso();
    auto bandsKey = std::make_tuple(range, g.px, m_state.zoom(), today);
    if (bandsKey != m_bandsKey) {
        m_bands = headerBands(range, g.px, m_state.zoom(), today);
        m_weekends = weekendRuns(range, g.px);
        m_monthStarts = monthStarts(range, g.px);
        m_bandsKey = std::move(bandsKey);
    }
    const qint64 todayIndex = dayNumber(today) - g.rangeStartDay;
    m_todayIndex = todayIndex >= 0 && todayIndex < g.dayCount ? std::optional<int>(int(todayIndex))
                                                              : std::nullopt;

    m_lines.clear();
    m_lineTasks.clear();
    for (const Dependency &dependency : document.dependencies) {
        const qsizetype from = rowOf(RowKind::Task, dependency.fromTaskId);
        const qsizetype to = rowOf(RowKind::Task, dependency.toTaskId);
        if (from < 0 || to < 0)
            continue; // a task that is missing or folded away has no arrows
        const auto ends =
            dependencyEnds(g.index, g.rangeStart, g.px, &document.tasks[m_model[from].record],
                           &document.tasks[m_model[to].record]);
        if (!ends)
            continue;
        m_model[from].related.append(m_lines.size());
        if (to != from)
            m_model[to].related.append(m_lines.size());
        m_lines.append({dependency.id, *ends});
        m_lineTasks.append({m_model[from].record, m_model[to].record});
    }
}

void PlannerView::updateScrollBars()
{
    QScrollBar *horizontal = horizontalScrollBar();
    QScrollBar *vertical = verticalScrollBar();
    if (!m_geometry) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
        return;
    }
    const QSize size = viewport()->size();
    const int labelWidth = m_geometry->layout.labelWidth;
    const int contentWidth = labelWidth + int(std::ceil(m_geometry->timeWidth()));
    const int contentHeight = headHeight + m_geometry->bodyHeight;
    horizontal->setRange(0, std::max(0, contentWidth - size.width()));
    horizontal->setPageStep(std::max(1, size.width() - labelWidth));
    vertical->setRange(0, std::max(0, contentHeight - size.height()));
    vertical->setPageStep(std::max(1, size.height() - headHeight));
}

void PlannerView::refreshPlanner()
{
    if (m_state.dragging())
        return;
    const int left = horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    renderPlanner();

    if (const std::optional<IsoDate> anchor = m_state.takeScrollAnchor()) {
        // A zoom change keeps the first visible day.
        scrollToDate(*anchor);
        verticalScrollBar()->setValue(top);
        return;
    }
    if (m_state.takePendingScroll() == ScrollRequest::Opening) {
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
    m_state.setSelection(selection);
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
    if (!m_geometry)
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
        const QString text = m_geometry && !m_drag ? tooltipAt(help->pos()) : QString();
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
    if (event->button() != Qt::LeftButton || !m_geometry || m_drag)
        return;
    // A rename being typed is its own step: settled now, before whatever the press starts takes
    // its snapshot, not a turn later when the focus change would commit it.
    if (m_renameField)
        finishRename(true);
    const PlannerHit hit = hitTest(event->position().toPoint());
    switch (hit.part) {
    case PlannerPart::None:
        return;
    case PlannerPart::FoldButton:
        m_state.setColumnsCollapsed(!m_state.columnsCollapsed());
        m_state.refresh();
        return;
    case PlannerPart::Chevron: {
        const QString id = m_geometry->rows[hit.row].id;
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
    if (event->button() != Qt::LeftButton || !m_geometry || m_drag)
        return;
    const PlannerHit hit = hitTest(event->position().toPoint());
    if (hit.row < 0)
        return;
    const PlannerRow row = m_geometry->rows[hit.row];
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
    if (m_renameField && watched == m_renameField) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Leaving the field is what commits.
                setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (key == Qt::Key_Escape) {
                finishRename(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // One turn later, so that a command that takes the focus away and then waits a
            // turn finds the new name committed.
            QTimer::singleShot(0, this, [this, field = m_renameField] {
                if (field && field == m_renameField)
                    finishRename(true);
            });
        }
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
    const QString key = layoutKey(window()->width(), m_state.columnsCollapsed());
    if (key == m_layoutKey)
        return;
    m_layoutKey = key;
    emit layoutKeyChanged(key);
    m_state.refresh();
}

} // namespace wendra
