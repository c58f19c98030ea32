// Where the planner's rows, bars and marks stand on screen, and what lies under the pointer.

#include "plannerhits.h"

#include "plannercolumns.h"
#include "style/styletokens.h"

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace tokens;

namespace {

const LayoutMode &layoutOf(const PlannerFrame &frame)
{
    return frame.model.geometry().layout;
}

double timeToViewport(const PlannerFrame &frame, double x)
{
    // Converts a timeline x to a viewport x: label width 400, x 250 and scroll 100 give 550.
    return layoutOf(frame).labelWidth + x - frame.scroll.x();
}

// The box of a row's bar at a height inside the row.
QRectF barBox(const PlannerFrame &frame, qsizetype row, int top, int height)
{
    const BarSpan &bar = frame.model.row(row).bar;
    // The bar's horizontal extent comes from the model row; only its top and height within the row
    // are chosen by the caller.
    return QRectF(timeToViewport(frame, bar.x), rowBox(frame, row).top() + top, bar.w, height);
}

} // namespace

double nameLineHeight(ShellMode mode)
{
    // The line height is 1.35 times the font size, rounded up: a 13 px font gives 17.55, which
    // becomes 18.
    return std::ceil((mode == ShellMode::Phone ? phoneFontPx : baseFontPx) * 1.35);
}

double stackedTextTop(const QRectF &row)
{
    // Centres the name line and the sub line on the row as a pair. It uses the phone line height
    // whatever the shell mode.
    return row.center().y() - (nameLineHeight(ShellMode::Phone) + subLineHeight) / 2;
}

QRectF rowBox(const PlannerFrame &frame, qsizetype row)
{
    const PlannerRow &r = frame.model.geometry().rows[row];
    // Row tops are in content coordinates below the header, so the vertical scroll is subtracted.
    return QRectF(0, headHeight + r.top - frame.scroll.y(), frame.width, r.height);
}

QRectF taskBarBox(const PlannerFrame &frame, qsizetype row)
{
    const BarMetrics &m = barMetrics(layoutOf(frame).mode);
    return barBox(frame, row, m.barTop, m.barHeight);
}

QRectF conflictMarkBox(const PlannerFrame &frame, qsizetype row)
{
    // first() is the name box, since labelColumns always puts it first.
    const ColumnBox name = labelColumns(layoutOf(frame)).first();
    const QRectF box = rowBox(frame, row);
    // In the dates layout the mark centres on the name line; otherwise it centres on the row.
    const double centre = layoutOf(frame).dates
                              ? stackedTextTop(box) + nameLineHeight(layoutOf(frame).mode) / 2
                              : box.center().y();
    return {name.left + name.width - conflictMarkGap - conflictMarkSize,
            centre - conflictMarkSize / 2.0, double(conflictMarkSize), double(conflictMarkSize)};
}

QRectF phaseBarBox(const PlannerFrame &frame, qsizetype row)
{
    // Phases without a bar get an empty rect, which contains no point, so pointer tests miss it.
    if (!frame.model.row(row).hasBar)
        return {};
    const BarMetrics &m = barMetrics(layoutOf(frame).mode);
    return barBox(frame, row, m.phaseBarTop, m.phaseBarHeight);
}

QRectF milestoneBox(const PlannerFrame &frame, qsizetype row)
{
    const BarMetrics &m = barMetrics(layoutOf(frame).mode);
    const double centre = timeToViewport(frame, frame.model.row(row).bar.x);
    return QRectF(centre - m.milestoneWidth / 2.0, rowBox(frame, row).top() + m.milestoneTop,
                  m.milestoneWidth, m.milestoneHeight);
}

QRectF chevronBox(const PlannerFrame &frame, qsizetype row)
{
    const LayoutMode &layout = layoutOf(frame);
    const QRectF box = rowBox(frame, row);
    const int size = barMetrics(layout.mode).chevronSize;
    const ColumnBox name = labelColumns(layout).first();
    // Only summary rows in the dates layout stack their text; other rows centre the chevron.
    const bool stacked = layout.dates && frame.model.row(row).summary;
    // In the stacked layout the chevron aligns with the top of the name, one pixel lower.
    const double top = stacked ? stackedTextTop(box) + 1 : box.center().y() - size / 2.0;
    return QRectF(name.left, top, size, size);
}

QRectF nameBox(const PlannerFrame &frame, qsizetype row)
{
    const LayoutMode &layout = layoutOf(frame);
    const QRectF box = rowBox(frame, row);
    const ColumnBox name = labelColumns(layout).first();
    double left = name.left;
    switch (frame.model.geometry().rows[row].kind) {
    case RowKind::Phase:
        // The name starts after the marks each kind draws before it: phases after the chevron,
        // tasks after the indent and dots, milestones after the indent and milestone mark.
        left += barMetrics(layout.mode).chevronSize + nameGap;
        break;
    case RowKind::Task: {
        const qsizetype record = frame.model.geometry().rows[row].record;
        const bool party =
            record >= 0 && findParty(frame.document, frame.document.tasks[record].partyId);
        // The party dot and its gap are added only when the record index is valid and the party is
        // found.
        left += taskIndent + dotSize + (party ? marksGap + dotSize : 0) + nameGap;
        // The warning of a link in reversed order takes the end of the name column.
        if (frame.model.conflictingPredecessor(row) >= 0) {
            // Space is left at the right end for the conflict mark and two gaps.
            const double right = name.left + name.width - 2 * conflictMarkGap - conflictMarkSize;
            return QRectF(left, box.top(), std::max(0.0, right - left), box.height());
        }
        break;
    }
    case RowKind::Milestone:
        left += taskIndent + milestoneMarkFontPx + nameGap;
        break;
    case RowKind::Section:
        // Section rows span the whole label width from x 0.
        return QRectF(0, box.top(), layout.labelWidth, box.height());
    }
    return QRectF(left, box.top(), std::max(0.0, name.left + name.width - left), box.height());
}

QRectF foldButtonBox(const LayoutMode &layout)
{
    const ColumnBox name = labelColumns(layout).first();
    // The fold button sits at the right end of the name column, centred vertically in the header.
    return QRectF(name.left + name.width - foldButton, (headHeight - foldButton) / 2.0, foldButton,
                  foldButton);
}

PlannerHit hitTest(const PlannerFrame &frame, const QPoint &pos)
{
    const PlannerGeometry &g = frame.model.geometry();
    // In the header only the fold button counts as a hit; everything else there returns an empty
    // hit.
    if (pos.y() < headHeight) {
        if (pos.x() < g.layout.labelWidth && foldButtonBox(g.layout).contains(pos))
            return {PlannerPart::FoldButton, -1};
        return {};
    }
    // The row is found from the content y, so header height and scroll are removed first; a
    // negative result means no row.
    const qsizetype row = rowAt(g.rows, pos.y() - headHeight + frame.scroll.y());
    if (row < 0)
        return {};
    const PlannerRow &r = g.rows[row];
    // On the label side the chevron is tested before the name box; everything else there counts as
    // the row's label.
    if (pos.x() < g.layout.labelWidth) {
        if (r.kind == RowKind::Phase && chevronBox(frame, row).contains(pos))
            return {PlannerPart::Chevron, row};
        if (r.kind != RowKind::Section && nameBox(frame, row).contains(pos))
            return {PlannerPart::Name, row};
        return {PlannerPart::Label, row};
    }
    if (r.kind == RowKind::Task) {
        const QRectF bar = taskBarBox(frame, row);
        if (bar.contains(pos)) {
            // Short bars keep a middle third to move them by.
            const double grip =
                std::min<double>(barMetrics(g.layout.mode).gripWidth, bar.width() / 3);
            if (pos.x() >= bar.right() - grip)
                return {PlannerPart::GripEnd, row};
            if (pos.x() < bar.left() + grip)
                return {PlannerPart::GripStart, row};
            return {PlannerPart::Bar, row};
        }
    }
    if (r.kind == RowKind::Milestone && milestoneBox(frame, row).contains(pos))
        return {PlannerPart::Milestone, row};
    return {PlannerPart::Time, row};
}

namespace {

// In the header: the fold button, the head of the progress column or the today flag.
TipTarget headTipAt(const PlannerFrame &frame, const QPoint &pos)
{
    const PlannerGeometry &g = frame.model.geometry();
    if (pos.x() < g.layout.labelWidth) {
        if (foldButtonBox(g.layout).contains(pos))
            return {TipSubject::FoldButton};
        for (const ColumnBox &column : labelColumns(g.layout)) {
            if (column.column == LabelColumn::Progress && pos.x() >= column.left &&
                pos.x() < column.left + column.width)
                return {TipSubject::ProgressHead};
        }
        return {};
    }
    if (const std::optional<int> today = frame.model.todayIndex()) {
        const double line = timeToViewport(frame, *today * g.px);
        // The flag's hit area is the flag's height plus 2 px, within half its width of line + 1.
        if (pos.y() < todayFlagHeight + 2 && std::abs(pos.x() - (line + 1)) <= todayFlagWidth / 2)
            return {TipSubject::TodayFlag};
    }
    // A holiday or closure names itself on its day in the header.
    const double x = pos.x() - g.layout.labelWidth + frame.scroll.x();
    // Example: x 65 at px 20 floors to day index 3; the x ≥ 0 check discards positions left of the
    // timeline.
    const qint64 dayIndex = qint64(std::floor(x / g.px));
    if (x >= 0 && dayIndex < g.dayCount) {
        const Day day = g.rangeStart + dayIndex;
        // Days off are named only when the document has a calendar.
        if (frame.document.calendar && frame.model.daysOff().calendar().isDayOff(day))
            return {TipSubject::DayOff, qsizetype(day.number())};
    }
    return {};
}

} // namespace

TipTarget tipTargetAt(const PlannerFrame &frame, const QPoint &pos)
{
    if (pos.y() < headHeight)
        return headTipAt(frame, pos);
    const PlannerHit hit = hitTest(frame, pos);
    if (hit.row < 0)
        return {};
    const qsizetype record = frame.model.geometry().rows[hit.row].record;
    // Rows with a negative record index give no tip.
    if (record < 0)
        return {};
    switch (hit.part) {
    case PlannerPart::Chevron:
        return {TipSubject::Chevron, record};
    case PlannerPart::Bar:
    case PlannerPart::GripStart:
    case PlannerPart::GripEnd:
        return {TipSubject::TaskBar, record};
    case PlannerPart::Milestone:
        return {TipSubject::Milestone, record};
    case PlannerPart::Name:
    case PlannerPart::Label:
        switch (frame.model.geometry().rows[hit.row].kind) {
        case RowKind::Task: {
            // The conflict mark is checked before the dots, and its tip names the conflicting
            // predecessor, not this task.
            if (conflictMarkBox(frame, hit.row).contains(pos)) {
                if (const qsizetype predecessor = frame.model.conflictingPredecessor(hit.row);
                    predecessor >= 0)
                    return {TipSubject::ConflictMark, predecessor};
            }
            const double marks = nameBox(frame, hit.row).left() - nameGap;
            // The priority dot and the party mark name what they stand for.
            if (pos.x() < marks && pos.x() >= marks - dotSize - marksGap - dotSize) {
                const bool party = findParty(frame.document, frame.document.tasks[record].partyId);
                if (party && pos.x() >= marks - dotSize)
                    return {TipSubject::PartyMark, record};
                return {TipSubject::PriorityDot, record};
            }
            return {TipSubject::TaskLabel, record};
        }
        case RowKind::Milestone:
            return {TipSubject::MilestoneLabel, record};
        case RowKind::Phase:
        case RowKind::Section:
            break;
        }
        return {};
    case PlannerPart::None:
    case PlannerPart::FoldButton:
    case PlannerPart::Time:
        break;
    }
    return {};
}

Qt::CursorShape cursorFor(PlannerPart part)
{
    switch (part) {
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
    // Names, labels, open time and no part all keep the arrow.
    return Qt::ArrowCursor;
}

} // namespace wendra
