#include "plannerview.h"

#include "plannercolumns.h"
#include "plannertext.h"
#include "styletokens.h"

#include "core/eventlog.h"
#include "document/vocabulary.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
// A pointer that stayed within this distance of where it went down did not move the item as
// far as double-clicks are concerned.
constexpr double moveThreshold = 3;

RowKind rowKind(SelectionKind kind)
{
    switch (kind) {
    case SelectionKind::Phase:
        return RowKind::Phase;
    case SelectionKind::Milestone:
        return RowKind::Milestone;
    case SelectionKind::Task:
        break;
    }
    return RowKind::Task;
}

// Rounds to the nearest whole number, halves towards the later date.
qint64 roundHalfUp(double value)
{
    return qint64(std::floor(value + 0.5));
}

} // namespace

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

    m_unsubscribe = m_state.subscribe([this](RenderScope scope) {
        if (scope == RenderScope::All)
            refreshPlanner();
    });
}

PlannerView::~PlannerView()
{
    m_unsubscribe();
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
    geometry.px = pixelsPerDay(m_state.zoom);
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
    auto bandsKey = std::make_tuple(range, g.px, m_state.zoom, today);
    if (bandsKey != m_bandsKey) {
        m_bands = headerBands(range, g.px, m_state.zoom, today);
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

    if (m_state.scrollAnchor) {
        // A zoom change keeps the first visible day.
        const IsoDate anchor = *std::exchange(m_state.scrollAnchor, std::nullopt);
        scrollToDate(anchor);
        verticalScrollBar()->setValue(top);
        return;
    }
    if (m_state.pendingScroll == ScrollRequest::Opening) {
        m_state.pendingScroll.reset();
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
    m_state.selection = selection;
    viewport()->update();
}

// --- Scrolling -------------------------------------------------------------------------------

double PlannerView::visibleTimeWidth() const
{
    return std::max(200, viewport()->width() - m_geometry->layout.labelWidth);
}

void PlannerView::scrollTimeTo(double offset)
{
    horizontalScrollBar()->setValue(int(std::lround(std::max(0.0, offset))));
}

std::optional<IsoDate> PlannerView::firstVisibleDate() const
{
    if (!m_geometry)
        return std::nullopt;
    const qint64 index = std::clamp<qint64>(
        roundHalfUp(horizontalScrollBar()->value() / m_geometry->px), 0, m_geometry->dayCount - 1);
    return addDays(m_geometry->rangeStart, index);
}

void PlannerView::scrollToDate(const IsoDate &date)
{
    if (m_geometry)
        scrollTimeTo(daysBetween(m_geometry->rangeStart, date) * m_geometry->px);
}

void PlannerView::scrollToOpening()
{
    if (!m_geometry)
        return;
    const ProjectInfo &project = m_state.file().project;
    const IsoDate today = todayIso();
    IsoDate focus =
        project.startDate <= today && today <= project.endDate ? today : project.startDate;
    focus = std::clamp(focus, m_geometry->rangeStart, m_geometry->rangeEnd);
    scrollTimeTo(daysBetween(m_geometry->rangeStart, focus) * m_geometry->px -
                 0.15 * visibleTimeWidth());
}

void PlannerView::scrollToToday()
{
    if (!m_geometry)
        return;
    const IsoDate today = todayIso();
    if (today < m_geometry->rangeStart || today > m_geometry->rangeEnd) {
        if (m_toast)
            m_toast(msg("todayOutside"));
        return;
    }
    scrollTimeTo(daysBetween(m_geometry->rangeStart, today) * m_geometry->px -
                 0.2 * visibleTimeWidth());
}

QRectF PlannerView::selectedRowBox() const
{
    if (!m_state.selection)
        return {};
    const qsizetype row = rowOf(rowKind(m_state.selection->kind), m_state.selection->id);
    return row < 0 ? QRectF() : rowRect(row);
}

namespace {

// The bottom of what the user can see of the viewport: an on-screen keyboard may cover it.
double visibleBottom(const QWidget *viewport)
{
    double bottom = viewport->height();
    const QRectF keyboard = QGuiApplication::inputMethod()->keyboardRectangle();
    if (!keyboard.isEmpty())
        bottom = std::min(bottom, viewport->mapFromGlobal(keyboard.topLeft()).y());
    return bottom;
}

} // namespace

void PlannerView::keepSelectionVisible()
{
    const QRectF box = selectedRowBox();
    if (!box.isNull())
        scrollIntoView(box);
}

void PlannerView::scrollIntoView(const QRectF &box)
{
    QScrollBar *vertical = verticalScrollBar();
    const double bottom = visibleBottom(viewport());
    if (box.top() < headHeight)
        vertical->setValue(vertical->value() - int(std::ceil(headHeight - box.top())));
    else if (box.bottom() > bottom)
        vertical->setValue(vertical->value() + int(std::ceil(box.bottom() - bottom)));
}

QString PlannerView::whereIsSelection() const
{
    const QRectF box = selectedRowBox();
    if (box.isNull())
        return QStringLiteral("none");
    if (box.bottom() > visibleBottom(viewport()) + 1)
        return QStringLiteral("below");
    if (box.top() < headHeight)
        return QStringLiteral("above");
    return QStringLiteral("visible");
}

void PlannerView::logPaint()
{
    const ProjectDocument &document = m_state.file();
    QStringList collapsed;
    for (const Phase &phase : document.phases) {
        if (phase.collapsed)
            collapsed.append(phase.name);
    }
    const auto taskRows =
        std::count_if(m_geometry->rows.cbegin(), m_geometry->rows.cend(),
                      [](const PlannerRow &row) { return row.kind == RowKind::Task; });
    const int clientHeight = viewport()->height();
    const int scrollHeight = std::max(clientHeight, headHeight + m_geometry->bodyHeight);
    logEvent(QStringLiteral("paint"), {{QStringLiteral("tasks"), qint64(document.tasks.size())},
                                       {QStringLiteral("rows"), qint64(taskRows)},
                                       {QStringLiteral("collapsed"), logTextList(collapsed)},
                                       {QStringLiteral("scrollTop"), verticalScrollBar()->value()},
                                       {QStringLiteral("clientHeight"), clientHeight},
                                       {QStringLiteral("scrollHeight"), scrollHeight},
                                       {QStringLiteral("innerHeight"), window()->height()},
                                       {QStringLiteral("where"), whereIsSelection()}});
}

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
        return msg(m_state.columnsCollapsed() ? "showColumns" : "hideColumns");
    if (hit.part == PlannerPart::None) {
        if (pos.y() >= headHeight)
            return {};
        if (pos.x() < m_geometry->layout.labelWidth) {
            for (const ColumnBox &column : labelColumns(m_geometry->layout)) {
                if (column.column == LabelColumn::Progress && pos.x() >= column.left &&
                    pos.x() < column.left + column.width)
                    return msg("progress");
            }
            return {};
        }
        if (m_todayIndex) {
            const double line =
                timeToViewport(*m_geometry, horizontalScrollBar(), *m_todayIndex * m_geometry->px);
            if (pos.y() < todayFlagHeight + 2 &&
                std::abs(pos.x() - (line + 1)) <= todayFlagWidth / 2)
                return msg("today");
        }
        return {};
    }
    const PlannerRow &row = m_geometry->rows[hit.row];
    const qsizetype record = m_model[hit.row].record;
    if (record < 0)
        return {};
    switch (hit.part) {
    case PlannerPart::Chevron:
        return msg(document.phases[record].collapsed ? "expand" : "collapse");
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
    ProjectDocument *document = m_state.dragDocument();
    if (!m_geometry || !document)
        return;
    // Edits end a drag before they change the document, so the record is where the drag found
    // it; should that ever not hold, the drag ends rather than move another record.
    if (!holdsDraggedRecord(std::as_const(*document), *m_drag)) {
        finishDrag();
        return;
    }
    Drag &drag = *m_drag;
    const double dx = windowPos.x() - drag.x0;
    if (std::abs(dx) > moveThreshold)
        drag.moved = true;
    const qint64 delta = roundHalfUp(dx / m_geometry->px);
    const qsizetype row = drag.row;

    if (drag.kind == RowKind::Task) {
        const TaskSpan span = dragRange(drag.initialStart, drag.initialEnd, drag.mode, delta);
        const Task &current = std::as_const(*document).tasks[drag.record];
        if (current.startDate != span.start || current.endDate != span.end) {
            Task &task = document->tasks[drag.record];
            task.startDate = span.start;
            task.endDate = span.end;
            drag.changed = true;
            liveUpdateTask(row);
        }
        showDragTip(windowPos, dragTipText(span.start, span.end));
        return;
    }
    const IsoDate date = addDays(drag.initialStart, delta);
    if (std::as_const(*document).milestones[drag.record].date != date) {
        document->milestones[drag.record].date = date;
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
