// The planner's scrolling: to dates, to the opening and today, and keeping the selection in view.

#include "plannerview.h"

#include "styletokens.h"

#include "core/eventlog.h"
#include "document/vocabulary.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace tokens;

namespace {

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

} // namespace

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
    const qint64 index =
        std::clamp<qint64>(nearestWholeDay(horizontalScrollBar()->value() / m_geometry->px), 0,
                           m_geometry->dayCount - 1);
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
    if (!m_state.selection())
        return {};
    const qsizetype row = rowOf(rowKind(m_state.selection()->kind), m_state.selection()->id);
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
    logEvent(QStringLiteral("paint"),
             LogFields{{QStringLiteral("tasks"), qint64(document.tasks.size())},
                       {QStringLiteral("rows"), qint64(taskRows)}} +
                 logTextList(QStringLiteral("collapsed"), collapsed) +
                 LogFields{{QStringLiteral("scrollTop"), verticalScrollBar()->value()},
                           {QStringLiteral("clientHeight"), clientHeight},
                           {QStringLiteral("scrollHeight"), scrollHeight},
                           {QStringLiteral("innerHeight"), window()->height()},
                           {QStringLiteral("where"), whereIsSelection()}});
}

} // namespace wendra
