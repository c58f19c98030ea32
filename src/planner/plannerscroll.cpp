// The planner's scrolling: to dates, to the opening and today, and keeping the selection in view.

#include "plannerview.h"

#include "style/styletokens.h"

#include "core/eventlog.h"
#include "document/vocabulary.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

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
    return std::max(200, viewport()->width() - m_model.geometry().layout.labelWidth);
}

void PlannerView::scrollTimeTo(double offset)
{
    horizontalScrollBar()->setValue(int(std::lround(std::max(0.0, offset))));
}

std::optional<Day> PlannerView::firstVisibleDate() const
{
    if (!m_rendered)
        return std::nullopt;
    const PlannerGeometry &g = m_model.geometry();
    const qint64 index = std::clamp<qint64>(nearestWholeDay(horizontalScrollBar()->value() / g.px),
                                            0, g.dayCount - 1);
    return g.rangeStart + index;
}

void PlannerView::scrollToDate(Day date)
{
    if (m_rendered)
        scrollTimeTo(double(date - m_model.geometry().rangeStart) * m_model.geometry().px);
}

void PlannerView::scrollToOpening()
{
    if (!m_rendered)
        return;
    const PlannerGeometry &g = m_model.geometry();
    const ProjectInfo &project = m_state.file().project;
    const Day today = Day::today();
    Day focus = project.startDate <= today && today <= project.endDate ? today : project.startDate;
    focus = std::clamp(focus, g.rangeStart, g.rangeEnd);
    scrollTimeTo(double(focus - g.rangeStart) * g.px - 0.15 * visibleTimeWidth());
}

void PlannerView::scrollToToday()
{
    if (!m_rendered)
        return;
    const PlannerGeometry &g = m_model.geometry();
    const Day today = Day::today();
    if (today < g.rangeStart || today > g.rangeEnd) {
        if (m_toast)
            m_toast(msg(MessageKey::todayOutside));
        return;
    }
    scrollTimeTo(double(today - g.rangeStart) * g.px - 0.2 * visibleTimeWidth());
}

QRectF PlannerView::selectedRowBox() const
{
    if (!m_state.view().selection())
        return {};
    const qsizetype row =
        rowOf(rowKind(m_state.view().selection()->kind), m_state.view().selection()->id);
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
        return u"none"_s;
    if (box.bottom() > visibleBottom(viewport()) + 1)
        return u"below"_s;
    if (box.top() < headHeight)
        return u"above"_s;
    return u"visible"_s;
}

void PlannerView::logPaint()
{
    const ProjectDocument &document = m_state.file();
    QStringList collapsed;
    for (const Phase &phase : document.phases) {
        if (phase.collapsed)
            collapsed.append(phase.name);
    }
    const QList<PlannerRow> &rows = m_model.geometry().rows;
    const auto taskRows = std::count_if(rows.cbegin(), rows.cend(), [](const PlannerRow &row) {
        return row.kind == RowKind::Task;
    });
    const int clientHeight = viewport()->height();
    const int scrollHeight = std::max(clientHeight, headHeight + m_model.geometry().bodyHeight);
    logEvent(u"paint"_s,
             LogFields{{u"tasks"_s, qint64(document.tasks.size())}, {u"rows"_s, qint64(taskRows)}} +
                 logTextList(u"collapsed"_s, collapsed) +
                 LogFields{{u"scrollTop"_s, verticalScrollBar()->value()},
                           {u"clientHeight"_s, clientHeight},
                           {u"scrollHeight"_s, scrollHeight},
                           {u"innerHeight"_s, window()->height()},
                           {u"where"_s, whereIsSelection()}});
}

} // namespace wendra
