/*
 * Paints the planner's viewport in three layers. `paintContents` first draws the time area,
 * clipped and translated into content coordinates: day runs, row bands, the day grid, baselines,
 * bars, diamonds, closure names, dependency arrows and the today line. It then draws the label
 * column over it in viewport coordinates, one `paintLabel` call per visible row, and the header
 * last. The chain in `m_chain` dims what lies outside it, and `m_hover`, `m_drag` and the
 * selection decide where grips and highlights go. Until `m_rendered` is set, only the background
 * is filled.
 */
#include "plannerview.h"

#include "baselinemarks.h"
#include "daysoffpaint.h"
#include "plannercolumns.h"
#include "plannerpaintkit.h"
#include "plannertext.h"
#include "style/styletokens.h"

#include "document/baselineedits.h"
#include "document/showntext.h"
#include "document/vocabulary.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace wendra {

using namespace tokens;

namespace {

// A downward or sideways pointing arrow head at `tip`: the marker of the dependency layer, a
// 10-unit triangle whose reference point (one unit behind the tip) sits on the line's end,
// scaled like a marker sized in stroke widths.
void drawArrowHead(QPainter &painter, const QPointF &end, const QPointF &from)
{
    // The head polygon spans 10 units along x, from -9 to 1, so scaling by this factor sizes it in
    // stroke widths of the dependency line.
    const double scale = 0.7 * dependencyWidth;
    // This is the direction of the last segment, from `from` to `end`, in radians; `rotate` takes
    // degrees, hence the conversion below.
    const double angle = std::atan2(end.y() - from.y(), end.x() - from.x());
    // Saving and restoring keeps this arrow's translate, rotate and scale from carrying over to
    // the next line's drawing.
    painter.save();
    painter.translate(end);
    painter.rotate(angle * 180 / std::numbers::pi);
    painter.scale(scale, scale);
    // In the rotated frame x points along the segment. The tip at x 1 lies one unit past the
    // line's end, and the back corners sit 5 units to either side at x -9.
    const QPointF head[] = {{-9, -5}, {1, 0}, {-9, 5}};
    painter.drawPolygon(head, 3);
    painter.restore();
}

// A warning triangle with an exclamation mark, filled in `colour`.
void drawConflictMark(QPainter &painter, const QRectF &box, const QColor &colour)
{
    // The apex is at the top centre and the base runs along the bottom, each inset by 1 px from
    // the box.
    const QPointF triangle[] = {{box.center().x(), box.top() + 1},
                                {box.right(), box.bottom() - 1},
                                {box.left(), box.bottom() - 1}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle, 3);
    // The mark is a white stroke 1.5 px wide centred on the box. The bar runs from 5 px below the
    // top to 5 px above the bottom, and the dot starts 4 px above the bottom, leaving a gap of
    // about 1 px between them.
    const double x = box.center().x() - 0.75;
    painter.fillRect(QRectF(x, box.top() + 5, 1.5, box.height() - 10), Qt::white);
    painter.fillRect(QRectF(x, box.bottom() - 4, 1.5, 1.5), Qt::white);
    painter.restore();
}

// A bar with its progress fill, which keeps the bar's rounded outline.
void drawBar(QPainter &painter, const QRectF &box, double radius, const QColor &wash,
             const QColor &solid, int progress)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, wash);
    // Progress is capped at 100, and 0 or less draws no fill. For example, a bar 80 px wide at 25
    // % gets a fill 20 px wide.
    if (progress > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(box.left(), box.top(),
                                   box.width() * std::min(progress, 100) / 100.0, box.height()),
                            radius, radius);
        // The fill has its own rounded corners. Intersecting it with the bar's path keeps the fill
        // inside the bar's outline whatever width it has.
        painter.fillPath(fill.intersected(path), solid);
    }
}

// The diamond is drawn twice: first in the surface colour, a little larger, then in the accent
// colour on top. `half` is the half-diagonal of a square with side `size`; for example, size 10
// gives about 7.07.
void drawDiamond(QPainter &painter, const QPointF &centre, double size)
{
    const double half = size * std::numbers::sqrt2 / 2;
    const auto diamond = [&centre](double h) { return diamondAround(centre, h); };
    // This leaves the painter with no pen and the accent brush, and nothing here restores them.
    // Callers set their own pen and brush for what follows.
    painter.setPen(Qt::NoPen);
    painter.setBrush(tokenColour(surface));
    painter.drawPolygon(diamond(half + std::numbers::sqrt2)); // the 1 px white ring
    painter.setBrush(tokenColour(accent));
    painter.drawPolygon(diamond(half));
}

} // namespace

// `exposed` is in viewport coordinates. The order of the layers matters: the label column is
// painted over the scrolled time area, and the header over both.
void PlannerView::paintContents(QPainter &painter, const QRect &exposed) const
{
    painter.fillRect(exposed, tokenColour(surface));
    // Before the first render, nothing but the background is drawn.
    if (!m_rendered)
        return;
    const PlannerGeometry &g = m_model.geometry();
    const ProjectDocument &document = m_state.file();
    const PlannerFonts &fonts = fontsFor(g.layout.mode);
    const BarMetrics &metrics = barMetrics(g.layout.mode);
    const double scrollX = horizontalScrollBar()->value();
    const double scrollY = verticalScrollBar()->value();
    const int viewWidth = viewport()->width();
    const int viewHeight = viewport()->height();
    const int labelWidth = g.layout.labelWidth;
    const double timeWidth = g.timeWidth();
    const double bodyHeight = g.bodyHeight;
    painter.setRenderHint(QPainter::Antialiasing);

    // The part of the time area and of the body that is exposed, in content coordinates.
    const double left = std::max(0.0, scrollX + std::max(0, exposed.left() - labelWidth));
    // These bounds are the exposed strip of the time area in content coordinates. For example,
    // with `labelWidth` 300, `scrollX` 500 and an exposed x range of 250 to 899, `left` is 500 and
    // `right` is min(timeWidth, 1100).
    const double right = std::min(timeWidth, scrollX + exposed.right() + 1 - labelWidth);
    // This is the vertical counterpart: the header height is subtracted, and the scroll is added.
    const double top = scrollY + std::max(0, exposed.top() - headHeight);
    const double bottom = scrollY + exposed.bottom() + 1 - headHeight;
    // The range is half-open, from `rows.first` up to but not including `rows.last`, as the loops
    // below use it.
    const RowRange rows = rowsBetween(g.rows, top, bottom);
    // These are day indexes: the first day touching `left`, and one past the last day touching
    // `right`, capped at `dayCount`. For example, with px 20 and `right` 1100, `lastDay` is
    // min(dayCount, 56).
    const int firstDay = std::max(0, int(std::floor(left / g.px)));
    const int lastDay = std::min(g.dayCount, int(std::ceil(right / g.px)) + 1);
    // This tells whether a span from x to x + w overlaps the exposed strip.
    const auto visibleX = [&](double x, double w) { return x + w >= left && x <= right; };

    // Time area: background, rows, bars and diamonds, arrows and the today line.
    painter.save();
    // The clip covers only the time area within the exposed region. After the translate, content
    // point (0, 0) lands at the top-left of the scrolled body.
    painter.setClipRect(
        QRect(labelWidth, headHeight, viewWidth - labelWidth, viewHeight - headHeight) & exposed);
    painter.translate(labelWidth - scrollX, headHeight - scrollY);
    // Weekends come first, then days off, then month rules, so each later kind paints over the one
    // before.
    for (const BarSpan &run : m_model.weekends()) {
        if (visibleX(run.x, run.w))
            painter.fillRect(QRectF(run.x, 0, run.w, bodyHeight), tokenColour(weekend));
    }
    for (const BarSpan &run : m_model.dayOffRuns()) {
        if (visibleX(run.x, run.w))
            painter.fillRect(QRectF(run.x, 0, run.w, bodyHeight), tokenColour(dayOff));
    }
    for (double x : m_model.monthStarts()) {
        if (visibleX(x, 1))
            painter.fillRect(QRectF(x, 0, 1, bodyHeight), tokenColour(strongRule));
    }
    // When no rows are exposed, both values are 0. The day grid is then drawn with zero height.
    const double rowsTop = rows.first < rows.last ? g.rows[rows.first].top : 0;
    const double rowsBottom =
        rows.first < rows.last ? g.rows[rows.last - 1].top + g.rows[rows.last - 1].height : 0;
    for (qsizetype r = rows.first; r < rows.last; ++r) {
        const PlannerRow &row = g.rows[r];
        // Phase and section bands are filled only across the exposed strip.
        if (row.kind == RowKind::Phase || row.kind == RowKind::Section) {
            painter.fillRect(QRectF(left, row.top, right - left, row.height),
                             tokenColour(row.kind == RowKind::Phase ? phase : section));
        }
    }
    // At fewer than 10 px per day, no day grid is drawn.
    if (g.px >= 10) {
        // The day grid: a line at the right edge of every day.
        for (int day = firstDay; day < lastDay; ++day)
            painter.fillRect(QRectF((day + 1) * g.px - 1, rowsTop, 1, rowsBottom - rowsTop),
                             tokenColour(lineSoft));
    }
    // The phase colours are worked out once, before the loop over the rows.
    const QColor phaseWash = QColor::fromRgba(tint(wendra::palette().phase, 0.35));
    const QColor phaseSolid = QColor::fromRgba(wendra::palette().phaseProgress);
    for (qsizetype r = rows.first; r < rows.last; ++r) {
        const PlannerRow &row = g.rows[r];
        const RowModel &model = m_model.row(r);
        // The row's bottom rule is drawn before the `hasBar` check, so rows without a bar still
        // get it.
        painter.fillRect(QRectF(left, row.top + row.height - 1, right - left, 1),
                         tokenColour(lineSoft));
        if (!model.hasBar)
            continue;
        // While a chain is shown, everything outside it steps back.
        const bool full = row.kind == RowKind::Task ? inChain(row.record) : m_chain.isEmpty();
        // This opacity holds for the baseline and the bar alike, until it is reset after the loop.
        painter.setOpacity(full ? 1.0 : chainDimOpacity);
        // The baseline is painted before the current bar, so the bar covers it where the two
        // overlap.
        if (model.baseline) {
            const BarSpan &span = *model.baseline;
            if (row.kind == RowKind::Milestone) {
                // The baseline diamond's centre is worked out the same way as the current
                // diamond's further down: the left edge of the hit area, plus `diamondLeft`, plus
                // half the diamond's size. It is drawn 4 units larger.
                if (visibleX(span.x - metrics.diamondSize, 2 * metrics.diamondSize))
                    drawBaselineDiamond(painter,
                                        QPointF(span.x - metrics.milestoneWidth / 2.0 +
                                                    metrics.diamondLeft + metrics.diamondSize / 2.0,
                                                row.top + metrics.milestoneTop +
                                                    metrics.diamondTop + metrics.diamondSize / 2.0),
                                        metrics.diamondSize + 4);
            } else if (visibleX(span.x, span.w)) {
                // The baseline bar's vertical position is the bottom edge of the current bar: the
                // row top plus the bar top plus the bar height.
                drawBaselineBar(painter, span,
                                row.top + (row.kind == RowKind::Phase
                                               ? metrics.phaseBarTop + metrics.phaseBarHeight
                                               : metrics.barTop + metrics.barHeight));
            }
        }
        // A phase bar's fill comes from the progress of the row's summary.
        if (row.kind == RowKind::Phase) {
            if (visibleX(model.bar.x, model.bar.w))
                drawBar(painter,
                        QRectF(model.bar.x, row.top + metrics.phaseBarTop, model.bar.w,
                               metrics.phaseBarHeight),
                        metrics.phaseBarRadius, phaseWash, phaseSolid, model.summary->progress);
        } else if (row.kind == RowKind::Task) {
            // An off-screen task skips everything else in the loop: its bar, its day-off marks and
            // its grips.
            if (!visibleX(model.bar.x, model.bar.w))
                continue;
            const Task &task = document.tasks[row.record];
            const BarColours colours = barColours(document, task);
            const QRectF box(model.bar.x, row.top + metrics.barTop, model.bar.w, metrics.barHeight);
            drawBar(painter, box, metrics.barRadius, QColor::fromRgba(colours.wash),
                    QColor::fromRgba(colours.solid), task.progress);
            // Day-off marks are drawn only when one of the two end flags is set.
            const PlannerModel::DayOffEnds daysOff = m_model.dayOffEnds(task);
            if (daysOff.start || daysOff.end)
                drawDayOffMarks(painter, box, daysOff.start, daysOff.end);
            const bool selectedRow = m_state.view().selection() &&
                                     m_state.view().selection()->kind == SelectionKind::Task &&
                                     m_state.view().selection()->id == row.id;
            // Hovering counts when the pointer is on this row's bar body or on either of its
            // grips.
            const bool hovered = m_hover.row == r && (m_hover.part == PlannerPart::Bar ||
                                                      m_hover.part == PlannerPart::GripStart ||
                                                      m_hover.part == PlannerPart::GripEnd);
            // Grips show for the selected task, the hovered one, and the one being dragged.
            if (selectedRow || hovered || (m_drag && m_drag->row == r)) {
                // A grip is at most a third of the bar's width, so the two grips never meet. For
                // example, with a `gripWidth` of 8 on an 18 px bar, each grip is 6 px.
                const double grip = std::min<double>(metrics.gripWidth, box.width() / 3);
                QPainterPath outline;
                outline.addRoundedRect(box, metrics.barRadius, metrics.barRadius);
                painter.save();
                // Clipping to the rounded outline makes the square grip fills follow the bar's
                // corners.
                painter.setClipPath(outline, Qt::IntersectClip);
                painter.fillRect(QRectF(box.left(), box.top(), grip, box.height()),
                                 tokenColour(tokens::grip));
                painter.fillRect(QRectF(box.right() - grip, box.top(), grip, box.height()),
                                 tokenColour(tokens::grip));
                painter.restore();
            }
        } else if (row.kind == RowKind::Milestone) {
            // For a milestone, `bar.x` is its day's x. The hit area is centred on it.
            const double hitLeft = model.bar.x - metrics.milestoneWidth / 2.0;
            if (!visibleX(hitLeft, metrics.milestoneWidth))
                continue;
            const double half = metrics.diamondSize / 2.0;
            drawDiamond(painter,
                        QPointF(hitLeft + metrics.diamondLeft + half,
                                row.top + metrics.milestoneTop + metrics.diamondTop + half),
                        metrics.diamondSize);
        }
    }
    // Opacity is reset before the closure names, so they are not dimmed with the bars.
    painter.setOpacity(1.0);
    drawClosureNames(painter, m_model.closureSpans(), fonts.band, left, right, scrollY);

    // Foreground: the arrows, then the today line over everything in the time area.
    QPen arrowPen(tokenColour(dependency), dependencyWidth);
    // Both arrow pens use miter joins on the routed lines.
    arrowPen.setJoinStyle(Qt::MiterJoin);
    const QColor delayed = QColor::fromRgba(statusColour(TaskStatus::Delayed));
    // A link in conflict is drawn dashed, in the colour of a delayed task.
    QPen conflictPen(delayed, dependencyWidth, Qt::CustomDashLine);
    conflictPen.setDashPattern({conflictDash, conflictDash});
    conflictPen.setJoinStyle(Qt::MiterJoin);
    // The chain pens are copies of the plain and conflict pens, only wider.
    QPen chainPen = arrowPen;
    chainPen.setWidthF(chainArrowWidth);
    QPen chainConflictPen = conflictPen;
    chainConflictPen.setWidthF(chainArrowWidth);
    for (qsizetype i = 0; i < m_model.lines().size(); ++i) {
        const DependencyLine &line = m_model.lines()[i];
        const DependencyEnds &e = line.ends;
        // The box is the endpoints' bounding box, padded by 10 horizontally and 6 vertically. Any
        // line whose box misses the exposed region is skipped.
        const QRectF box = QRectF(QPointF(std::min(e.x1, e.x2) - 10, std::min(e.y1, e.y2) - 6),
                                  QPointF(std::max(e.x1, e.x2) + 10, std::max(e.y1, e.y2) + 6));
        if (box.right() < left || box.left() > right || box.bottom() < top || box.top() > bottom)
            continue;
        const QList<QPointF> points = dependencyRoute(e);
        const auto [from, to] = m_model.lineTasks(i);
        // `inChain` returns true when no chain is shown. The emptiness check is needed first, so
        // that `chained` means both ends lie in an actual chain.
        const bool chained = !m_chain.isEmpty() && inChain(from) && inChain(to);
        painter.setOpacity(m_chain.isEmpty() || chained ? 1.0 : chainDimOpacity);
        if (chained)
            painter.setPen(line.conflict ? chainConflictPen : chainPen);
        else
            painter.setPen(line.conflict ? conflictPen : arrowPen);
        painter.setBrush(Qt::NoBrush);
        // The line is stroked with no brush. The head is then filled with no pen, pointing along
        // the route's last two points.
        painter.drawPolyline(points.constData(), int(points.size()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(line.conflict ? delayed : tokenColour(dependency));
        drawArrowHead(painter, points.last(), points[points.size() - 2]);
    }
    painter.setOpacity(1.0);
    // The today line is drawn only when `todayIndex` has a value. It is painted last in the time
    // area, with its own opacity.
    QColor todayColour = tokenColour(today);
    todayColour.setAlphaF(float(todayLineOpacity));
    if (const std::optional<int> todayIndex = m_model.todayIndex())
        painter.fillRect(QRectF(*todayIndex * g.px, 0, todayLineWidth, bodyHeight), todayColour);
    // Restoring here ends the time area's clip and translation.
    painter.restore();

    // The label column, above everything that scrolls under it.
    const QList<ColumnBox> columns = labelColumns(g.layout);
    // The label column is clipped but not translated. `paintLabel` takes each row's position from
    // `rowBox`, which already includes the vertical scroll.
    painter.save();
    painter.setClipRect(QRect(0, headHeight, labelWidth, viewHeight - headHeight) & exposed);
    const PlannerFrame shown = frame();
    for (qsizetype r = rows.first; r < rows.last; ++r)
        paintLabel(painter, shown, r, columns);
    // A vertical rule marks the right edge of the label column.
    painter.fillRect(QRectF(labelWidth - 1, headHeight, 1, viewHeight - headHeight),
                     tokenColour(line));
    painter.restore();

    if (g.rows.isEmpty()) {
        // Kept in place rather than scrolled with the canvas: the opening scroll would
        // otherwise carry the only text of an empty plan out of sight.
        painter.setPen(tokenColour(muted));
        painter.setFont(fonts.name);
        painter.drawText(QPointF(emptyPlanPaddingLeft,
                                 headHeight + emptyPlanPaddingTop + painter.fontMetrics().ascent()),
                         msg(MessageKey::emptyPlan));
    }

    // The header is painted only when the exposed region reaches above `headHeight`. It comes
    // last, so nothing scrolled can cover it.
    if (exposed.top() < headHeight)
        paintHeader(painter, exposed, columns);
}

// `paintLabel` paints row `r`'s label cells in viewport coordinates: the background, the mark, the
// name, the date line and the other columns' values.
void PlannerView::paintLabel(QPainter &painter, const PlannerFrame &frame, qsizetype r,
                             const QList<ColumnBox> &columns) const
{
    const PlannerGeometry &g = m_model.geometry();
    const ProjectDocument &document = m_state.file();
    const PlannerFonts &fonts = fontsFor(g.layout.mode);
    const PlannerRow &row = g.rows[r];
    const RowModel &model = m_model.row(r);
    // The box spans the full width of the label column. Its top comes from `rowBox`, so it follows
    // the vertical scroll.
    const QRectF box(0, rowBox(frame, r).top(), g.layout.labelWidth, row.height);
    // A row counts as selected only when its kind matches the selection's kind as well as its id.
    // Section rows never count.
    const bool selectedRow = m_state.view().selection() && row.kind != RowKind::Section &&
                             m_state.view().selection()->kind == selectionKindOf(row.kind) &&
                             m_state.view().selection()->id == row.id;

    // The background is chosen in this order of precedence: section, selected, hovered, phase,
    // then plain surface.
    QRgb background = surface;
    if (row.kind == RowKind::Section)
        background = section;
    else if (selectedRow)
        background = selected;
    else if (m_hover.row == r)
        background = rowHover;
    else if (row.kind == RowKind::Phase)
        background = phase;
    painter.fillRect(box, tokenColour(background));
    if (selectedRow)
        painter.fillRect(QRectF(box.left(), box.top(), selectionStripe, box.height()),
                         tokenColour(accent));
    painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), tokenColour(lineSoft));

    // A row with no record, other than a section row, gets only its background and bottom rule.
    if (row.record < 0 && row.kind != RowKind::Section)
        return;
    // A section row shows a single label across its padded box.
    if (row.kind == RowKind::Section) {
        painter.setFont(fonts.sectionName);
        painter.setPen(tokenColour(muted));
        drawElided(painter, box.adjusted(sectionPadding, 0, -sectionPadding, 0),
                   msg(MessageKey::milestones), Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }

    RowCells cells;
    QString name;
    switch (row.kind) {
    case RowKind::Phase:
        cells = phaseCells(model.summary, m_model.daysOff().calendar());
        name = document.phases[row.record].name;
        break;
    case RowKind::Task:
        cells = taskCells(document.tasks[row.record], m_model.daysOff().calendar());
        name = taskDisplayName(document.tasks[row.record]);
        break;
    case RowKind::Milestone:
        cells = milestoneCells(document.milestones[row.record]);
        name = document.milestones[row.record].name;
        break;
    case RowKind::Section:
        break;
    }
    // The stacked layout applies only when the layout shows dates and the row has a date line.
    const bool stacked = g.layout.dates && !cells.dateLine.isEmpty();

    // The mark: a chevron, the priority dot and party mark, or the milestone sign.
    const QRectF nameArea = nameBox(frame, r);
    const QRectF nameColumn(columns.first().left, box.top(), columns.first().width, box.height());
    const double lineHeight = nameLineHeight(g.layout.mode);
    // In the stacked layout the name line starts at `stackedTextTop`; otherwise it is centred in
    // the row. The marks are centred on the name line.
    const double textTop = stacked ? stackedTextTop(box) : box.center().y() - lineHeight / 2;
    const double markCentre = stacked ? textTop + lineHeight / 2 : box.center().y();
    // With no pen set, the dots and the party mark are filled without an outline.
    painter.setPen(Qt::NoPen);
    if (row.kind == RowKind::Phase) {
        const QRectF chevron = chevronBox(frame, r);
        painter.setFont(fonts.button);
        painter.setPen(tokenColour(muted));
        const bool collapsed = document.phases[row.record].collapsed;
        // The chevron points right while the phase is collapsed and down while it is open.
        painter.drawText(chevron, Qt::AlignCenter, collapsed ? u"\u25b8"_s : u"\u25be"_s);
    } else if (row.kind == RowKind::Task) {
        const Task &task = document.tasks[row.record];
        // The priority dot sits at the task indent. The party mark follows it after a gap, and
        // only when a matching party is found.
        double x = nameColumn.left() + taskIndent;
        painter.setBrush(QColor::fromRgba(priorityColour(task.priority)));
        painter.drawEllipse(QRectF(x, markCentre - dotSize / 2.0, dotSize, dotSize));
        if (const Party *party = findParty(document, task.partyId)) {
            x += dotSize + marksGap;
            fillRoundedPath(painter, QRectF(x, markCentre - dotSize / 2.0, dotSize, dotSize),
                            partyMarkRadius,
                            QColor::fromRgba(colourOf(party->color, wendra::palette().muted)));
        }
        // The conflict mark is drawn when the row has a conflicting predecessor, meaning the index
        // is 0 or more.
        if (m_model.conflictingPredecessor(r) >= 0)
            drawConflictMark(painter, conflictMarkBox(frame, r),
                             QColor::fromRgba(statusColour(TaskStatus::Delayed)));
    } else {
        // Section rows returned earlier, so this branch draws the milestone sign.
        painter.setFont(fonts.mark);
        painter.setPen(tokenColour(accent));
        painter.drawText(QRectF(nameColumn.left() + taskIndent, markCentre - lineHeight / 2,
                                milestoneMarkFontPx, lineHeight),
                         Qt::AlignCenter, u"\u25c6"_s);
    }

    // The name, and in the stacked layout the dates under it.
    if (!(m_rename.field() && row.kind == RowKind::Phase && row.id == m_rename.phaseId())) {
        // This point is reached unless the rename field is open on this very phase, so its name is
        // not painted under the field.
        painter.setFont(row.kind == RowKind::Phase ? fonts.phaseName : fonts.name);
        painter.setPen(tokenColour(row.kind == RowKind::Phase ? cellText : text));
        drawElided(painter, QRectF(nameArea.left(), textTop, nameArea.width(), lineHeight), name,
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The date line goes directly under the name, one `subLineHeight` tall.
    if (stacked) {
        painter.setFont(fonts.sub);
        painter.setPen(tokenColour(muted));
        drawElided(painter,
                   QRectF(nameArea.left(), textTop + lineHeight, nameArea.width(), subLineHeight),
                   cells.dateLine, Qt::AlignLeft | Qt::AlignVCenter);
    }

    painter.setFont(fonts.cell);
    painter.setPen(tokenColour(cellText));
    // The name column was drawn above. Each other column writes its text into its own box.
    for (const ColumnBox &column : columns) {
        const QString *value = nullptr;
        switch (column.column) {
        case LabelColumn::Name:
            continue;
        case LabelColumn::Slip: {
            const std::optional<qint64> slip =
                row.kind == RowKind::Task && document.baseline
                    ? endSlip(*document.baseline, document.tasks[row.record],
                              m_model.daysOff().calendar())
                    : std::nullopt;
            // With no baseline, a row that is not a task, or a slip of zero, the slip cell is left
            // empty.
            if (!slip || *slip == 0)
                continue;
            painter.save();
            painter.setPen(slipColour(*slip));
            drawElided(painter, QRectF(column.left, box.top(), column.width, box.height()),
                       slipText(*slip, m_model.daysOff().calendar()),
                       Qt::AlignLeft | Qt::AlignVCenter);
            painter.restore();
            continue;
        }
        case LabelColumn::Status:
            value = &cells.status;
            break;
        case LabelColumn::Start:
            value = &cells.start;
            break;
        case LabelColumn::End:
            value = &cells.end;
            break;
        case LabelColumn::Duration:
            value = &cells.duration;
            break;
        case LabelColumn::Progress:
            value = &cells.progress;
            break;
        }
        // Every column that reaches this point has `value` pointing at its cell's text.
        drawElided(painter, QRectF(column.left, box.top(), column.width, box.height()), *value,
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace wendra
