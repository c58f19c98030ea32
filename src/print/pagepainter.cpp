/*
 * Draws one page of a printed plan on a painter set to millimetres, and renders a page to an
 * image. paint works from top to bottom: the header gives the scale's top, then the scale and the
 * rows follow at fixed heights, and a legend page swaps the chart for a parties band and the
 * legend. Shading and lines are drawn before the rows so the bars cover them. paintRows returns
 * each task row's vertical centre by id, which paintDependencies needs to route links. Lookups
 * come from a PageContext built once per document and layout, and texts stay cached in the
 * painter's PageFonts from page to page.
 */
#include "pagepainter.h"

#include "document/baselineedits.h"
#include "document/links.h"
#include "document/vocabulary.h"
#include "pagedrawing.h"
#include "print/engine/pagegeometry.h"
#include "print/engine/printlegend.h"
#include "style/styletokens.h"
#include "timeline/daysoff.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

namespace colours = colourTable;

// The type of the page, in points.
constexpr PageType companyType{8};
constexpr PageType titleType{13, true};
constexpr PageType laterTitleType{11, true};
constexpr PageType detailType{8};
constexpr PageType sliceType{7};
constexpr PageType bandTitleType{8, true};
constexpr PageType upperMarkType{7.5, true};
constexpr PageType lowerMarkType{6.5};
constexpr PageType sectionType{7, true};
constexpr PageType phaseType{7.5, true};
constexpr PageType nameType{8};
constexpr PageType milestoneDateType{6.5};
constexpr PageType legendTitleType{LegendConstants::titlePoints, true};
constexpr PageType legendMetaType{LegendConstants::metaPoints};
constexpr PageType footerType{8};
constexpr PageType closureType{6.5};

// Lengths of the page, in mm.
constexpr double headerGap = 3;
constexpr double closureNamePadding = 1;
// Taken off the header's text room so the company, name and details stop before the right-aligned
// periods.
constexpr double periodRoom = 42;      // kept free for the periods on page 1
constexpr double laterPeriodRoom = 48; // and on later pages
constexpr double scaleRule = 0.15;
constexpr double monthLine = 0.12;
constexpr double todayLine = 0.35;
constexpr double rowRule = 0.1;
constexpr double dependencyLine = 0.25;
// Qt measures dash patterns in pen widths, so with a 0.25 mm line this gives 1 mm dashes and 1 mm
// gaps.
constexpr double conflictDashes = 4; // dash and gap of a conflicting link, in line widths
constexpr double legendRule = 0.2;
constexpr double barRadius = 0.3;
constexpr double barHeight = 3.2;
constexpr double phaseBarHeight = 2.2;
constexpr double minBarWidth = 0.35;
constexpr double minPhaseBarWidth = 1.6;
constexpr double minProgressWidth = 0.25;
constexpr double priorityStripe = 0.7;
constexpr double diamondReach = 1.4;
constexpr double baselineGap = 0.25; // between a bar and its baseline bar
constexpr double baselineBarHeight = 0.7;
constexpr double baselineDiamondReach = 1.9;
constexpr double baselineOutline = 0.25;
// Taken off the task name's room when the baseline is shown, so names stay clear of the slip
// figures.
constexpr double slipRoom = 9; // the slip column at the right end of the label column
constexpr double swatchSide = 3.4;
constexpr double swatchTop = 1.3;
constexpr double swatchRadius = 0.4;
constexpr double legendTextLeft = 5;
constexpr double footerGap = 3;

QString projectName(const ProjectDocument &document)
{
    // Only a truly empty name falls back to the unnamed message; a name made of spaces is kept.
    return document.project.name.isEmpty() ? msg(MessageKey::unnamed) : document.project.name;
}

QString period(Day start, Day end)
{
    return formatDateLong(start) + u" - "_s + formatDateLong(end);
}

// The centre of the day's column on the page, if the page shows the day.
std::optional<double> dayCentre(const PrintPage &page, Day date)
{
    // Clipping a one-day span tells whether the date lies within the page's slice at all.
    if (!clipToSlice(page.rangeStart, page.dayStart, page.dayCount, date, date))
        return std::nullopt;
    // With 2 mm days, a date three days after sliceStart centres at chartLeft + 7. The second test
    // also drops centres beyond the chart's edges.
    const double cx =
        page.chartLeft + double(date - page.sliceStart) * page.dayWidth + page.dayWidth / 2;
    if (cx < page.chartLeft || cx > page.chartLeft + page.chartWidth)
        return std::nullopt;
    return cx;
}

QPolygonF diamondAt(double cx, double cy, double reach)
{
    // The top, right, bottom and left points lie `reach` mm from the centre, so the diamond is 2 ×
    // reach wide: 2.8 mm for a milestone.
    return QPolygonF({QPointF(cx, cy - reach), QPointF(cx + reach, cy), QPointF(cx, cy + reach),
                      QPointF(cx - reach, cy)});
}

} // namespace

PagePainter::PagePainter(const ProjectDocument &document, const PrintLayout &layout, Day today)
    : m_context(document, layout, today)
{}

void PagePainter::paint(QPainter &painter, const PrintPage &page)
{
    // The surface is the white sheet itself (a page of the printer or the PDF, or a picture
    // filled white of the sheet's size): nothing needs clearing or clipping, and a PDF of
    // thousands of pages is spared a clip on each.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const double scaleTop = paintHeader(painter, page);
    // Legend pages carry only the parties' title band, the legend and the footer: no scale, rows
    // or links.
    if (page.kind == PageKind::Legend) {
        paintTitleBand(painter, page, scaleTop, msg(MessageKey::parties));
        paintLegend(painter, page);
        paintFooter(painter, page);
        painter.restore();
        return;
    }
    paintScale(painter, page, scaleTop);
    const double bodyTop = scaleTop + page.scaleHeight;
    // The body grows by one rowHeight per row; on a page without rows the bottom equals the top,
    // and the background is skipped.
    const double bodyBottom = bodyTop + double(page.rows.size()) * page.rowHeight;
    paintBackground(painter, page, bodyTop, bodyBottom);
    // Rows come before links, because the returned centres decide which dependencies have both
    // ends on this page and where they attach.
    const QHash<QString, double> centres = paintRows(painter, page, bodyTop);
    paintDependencies(painter, page, bodyTop, bodyBottom, centres);
    paintLegend(painter, page);
    paintFooter(painter, page);
    painter.restore();
}

double PagePainter::paintHeader(QPainter &painter, const PrintPage &page)
{
    const ProjectInfo &project = m_context.document().project;
    const double top = page.margin;
    const double right = page.paperWidth - page.margin;
    double textX = page.margin;

    const QImage &logo = m_context.logo();
    // Without a logo, or on later pages, the text starts at the margin.
    if (page.showLogo && !logo.isNull()) {
        const QSizeF size = logoSize(logo);
        painter.drawImage(
            QRectF(QPointF(page.margin, top + (logoHeight - size.height()) / 2), size), logo);
        textX = page.margin + size.width() + headerGap;
    }

    const QString slicePeriod = period(page.sliceStart, page.sliceEnd);
    // The first page, marked by showLogo, has three text lines on the left and two periods on the
    // right; later pages have one shorter line.
    if (page.showLogo) {
        const double room = right - textX - periodRoom;
        if (isSet(project.company))
            m_fonts.draw(painter, m_fonts.fit(project.company, room, companyType), textX, top + 3.5,
                         companyType, colours::muted);
        m_fonts.draw(painter, m_fonts.fit(projectName(m_context.document()), room, titleType),
                     textX, top + 8.5, titleType, colours::text);
        QString details = projectNumberLabel(project.projectNumber);
        if (isSet(project.address))
            details += QLatin1Char(' ') + project.address;
        m_fonts.draw(painter, m_fonts.fit(details, room, detailType), textX, top + 12.5, detailType,
                     colours::muted);
        // The project's whole period sits above the period of this page's slice.
        m_fonts.draw(painter, period(project.startDate, project.endDate), right, top + 8.5,
                     detailType, colours::muted, TextAlign::Right);
        m_fonts.draw(painter, slicePeriod, right, top + 12.5, sliceType, colours::muted,
                     TextAlign::Right);
    } else {
        m_fonts.draw(painter,
                     m_fonts.fit(projectName(m_context.document()), right - textX - laterPeriodRoom,
                                 laterTitleType),
                     textX, top + 6, laterTitleType, colours::text);
        m_fonts.draw(painter, slicePeriod, right, top + 6, detailType, colours::muted,
                     TextAlign::Right);
    }
    // The header height comes from the page, so the scale starts at the same place with or without
    // a logo.
    return top + page.headerHeight;
}

void PagePainter::paintTitleBand(QPainter &painter, const PrintPage &page, double top,
                                 const QString &title)
{
    // The band spans the label and chart columns at the scale's height, and its title's baseline
    // lies 1 mm below the band's middle.
    const QRectF band(page.margin, top, page.labelWidth + page.chartWidth, page.scaleHeight);
    fill(painter, band, QColor::fromRgba(colours::header));
    usePen(painter, colours::printRule, scaleRule);
    painter.drawRect(band);
    m_fonts.draw(painter, title, page.margin + 2, top + page.scaleHeight / 2 + 1, bandTitleType,
                 colours::text);
}

void PagePainter::paintScale(QPainter &painter, const PrintPage &page, double top)
{
    // The scale reuses the title band with the task heading. When the baseline is shown, the slip
    // head is right-aligned 1.5 mm left of the chart, like the slip figures in the rows below it.
    paintTitleBand(painter, page, top, msg(MessageKey::task));
    // The head of the slip figures at the right end of the label column.
    if (baselineShown(m_context.document()))
        m_fonts.draw(painter, msg(MessageKey::slip), page.chartLeft - 1.5,
                     top + page.scaleHeight / 2 + 1, milestoneDateType, colours::muted,
                     TextAlign::Right);
    usePen(painter, colours::printRule, scaleRule);
    // A rule within the band parts the label column from the chart.
    strokeLine(painter, page.chartLeft, top, page.chartLeft, top + page.scaleHeight);

    // The labels come cut to their marks' widths by an estimate and are drawn as they are; a
    // label that the estimate let through is clipped to its own half of the band, so that it
    // never runs into the next one.
    const double half = page.scaleHeight / 2;
    for (const HeaderMark &mark : m_context.marks(page)) {
        if (mark.label.isEmpty())
            continue;
        // Level 0 marks use the bold upper type in the upper half. Other marks use the lower type,
        // and their clip rectangle lies `level` halves below the top.
        const bool upper = mark.level == 0;
        const PageType type = upper ? upperMarkType : lowerMarkType;
        const double x = page.chartLeft + mark.x + 0.6;
        // The 0.6 mm indent counts towards the width, so a 10 mm mark clips any label wider than
        // 9.4 mm.
        const bool overruns = m_fonts.width(mark.label, type) + 0.6 > mark.width;
        if (overruns) {
            // The clip is saved and restored around the overrunning label alone, so other marks
            // stay unclipped.
            painter.save();
            painter.setClipRect(
                QRectF(page.chartLeft + mark.x, top + mark.level * half, mark.width, half),
                Qt::IntersectClip);
        }
        m_fonts.draw(painter, mark.label, x, top + (upper ? 3.4 : 7.4), type,
                     upper ? colours::text : colours::muted);
        if (overruns)
            painter.restore();
    }
}

void PagePainter::paintBackground(QPainter &painter, const PrintPage &page, double top,
                                  double bottom)
{
    // A page without rows has no body to shade.
    if (bottom <= top)
        return;
    const TimelineRange slice{page.sliceStart, page.sliceEnd, page.dayCount};
    const double height = bottom - top;
    // Marks of one kind go out in one call: a PDF of thousands of pages repeats them on each.
    QList<QRectF> weekends;
    for (const BarSpan &run : weekendRuns(slice, page.dayWidth))
        weekends.append(
            QRectF(page.chartLeft + run.x, top, std::min(run.w, page.chartWidth - run.x), height));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours::printWeekend));
    painter.drawRects(weekends);
    // Days off are shaded only when the document has a calendar, and they go over the weekend
    // shading.
    if (m_context.document().calendar)
        paintDaysOff(painter, page, top, bottom);

    QList<QLineF> months;
    for (const double x : monthStarts(slice, page.dayWidth)) {
        // The chart's left edge is no month boundary, even when the slice opens a month.
        if (x > 0 && x < page.chartWidth)
            months.append(QLineF(page.chartLeft + x, top, page.chartLeft + x, bottom));
    }
    usePen(painter, colours::strongRule, monthLine);
    painter.drawLines(months);

    // The today line marks the left edge of today's column, and only when today falls within the
    // page's dayCount days.
    const qint64 t = m_context.today() - page.sliceStart;
    if (t >= 0 && t < page.dayCount) {
        const double x = page.chartLeft + double(t) * page.dayWidth;
        usePen(painter, colours::today, todayLine);
        strokeLine(painter, x, top, x, bottom);
    }
}

void PagePainter::paintDaysOff(QPainter &painter, const PrintPage &page, double top, double bottom)
{
    const RangeDaysOff daysOff({page.sliceStart, page.sliceEnd, page.dayCount},
                               m_context.workCalendar());
    QList<QRectF> shaded;
    for (const BarSpan &run : daysOff.runs(page.dayWidth))
        shaded.append(QRectF(page.chartLeft + run.x, top, std::min(run.w, page.chartWidth - run.x),
                             bottom - top));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours::printDayOff));
    painter.drawRects(shaded);
    // A closure wide enough for its name carries it at the top of the rows, as on screen.
    for (const RangeDaysOff::ClosureSpan &closure : daysOff.closures(page.dayWidth)) {
        const double width = m_fonts.width(closure.name, closureType);
        // A closure name prints only with 1 mm to spare on each side, so a 10 mm name needs at
        // least 12 mm of closure.
        if (closure.name.isEmpty() || width + 2 * closureNamePadding > closure.span.w)
            continue;
        m_fonts.draw(painter, closure.name, page.chartLeft + closure.span.x + closureNamePadding,
                     top + 3, closureType, colours::dayOffText);
    }
}

QHash<QString, double> PagePainter::paintRows(QPainter &painter, const PrintPage &page, double top)
{
    // The label cells and the separators first, each kind in one call; then each row's
    // name and bar over them.
    QList<QRectF> phaseCells;
    QList<QRectF> sectionCells;
    QList<QLineF> separators;
    // Every row gets a separator along its bottom, the last one included, so the body ends on a
    // rule.
    for (qsizetype i = 0; i < page.rows.size(); ++i) {
        const double y = top + double(i) * page.rowHeight;
        const QRectF cell(page.margin, y, page.labelWidth, page.rowHeight);
        // Only the label column is filled; the chart keeps its weekends. Other rows' cells are
        // the page's own white.
        if (page.rows.at(i).kind == RowKind::Phase)
            phaseCells.append(cell);
        else if (page.rows.at(i).kind == RowKind::Section)
            sectionCells.append(cell);
        separators.append(QLineF(page.margin, y + page.rowHeight, page.chartLeft + page.chartWidth,
                                 y + page.rowHeight));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours::phase));
    painter.drawRects(phaseCells);
    painter.setBrush(QColor::fromRgba(colours::section));
    painter.drawRects(sectionCells);
    usePen(painter, colours::lineSoft, rowRule);
    painter.drawLines(separators);

    const ProjectDocument &document = m_context.document();
    QHash<QString, double> centres;
    for (qsizetype i = 0; i < page.rows.size(); ++i) {
        const PlannerRow &row = page.rows.at(i);
        const double y = top + double(i) * page.rowHeight;
        // The text baseline sits at 68% of the row's height: 3.4 mm down in a 5 mm row.
        const double baseline = y + page.rowHeight * 0.68;
        if (row.kind == RowKind::Task)
            centres.insert(row.id, y + page.rowHeight / 2);
        if (row.kind == RowKind::Section) {
            m_fonts.draw(painter, msg(MessageKey::milestones).toUpper(), page.margin + 2, baseline,
                         sectionType, colours::muted);
            continue;
        }
        // Section rows have no record. Any other row whose record is gone keeps its cell and rule
        // but gets no text or bar.
        const qsizetype record = m_context.recordOf(page, i);
        if (record < 0)
            continue;
        // The row kind picks the record list that recordOf's index points into.
        if (row.kind == RowKind::Phase)
            paintPhaseRow(painter, page, document.phases.at(record), y, baseline);
        else if (row.kind == RowKind::Task)
            paintTaskRow(painter, page, document.tasks.at(record), y, baseline);
        else
            paintMilestoneRow(painter, page, document.milestones.at(record), y, baseline);
    }
    return centres;
}

// The baseline bar of a row, under the bar that ends at barBottom.
void PagePainter::paintBaselineBar(QPainter &painter, const PrintPage &page, BaselineSpan span,
                                   double barBottom)
{
    // pageSpan gives nothing for a span off the page. Otherwise the bar starts 0.25 mm below the
    // bar above it and is rounded into a pill.
    if (const std::optional<BarSpan> bar = pageSpan(page, span.start, span.end, minBarWidth))
        fillRounded(painter, QRectF(bar->x, barBottom + baselineGap, bar->w, baselineBarHeight),
                    baselineBarHeight / 2, QColor::fromRgba(colours::baseline));
}

void PagePainter::paintPhaseRow(QPainter &painter, const PrintPage &page, const Phase &phase,
                                double y, double baseline)
{
    // The uppercase phase name gets 2 mm of margin on each side within the label column.
    m_fonts.draw(painter, m_fonts.fit(phase.name.toUpper(), page.labelWidth - 4, phaseType),
                 page.margin + 2, baseline, phaseType, colours::text);
    // A collapsed phase keeps its bar: it spans the tasks whether they show or not.
    const std::optional<PhaseSummary> &summary = m_context.phaseSummaryOf(phase.id);
    if (!summary)
        return;
    const std::optional<BarSpan> span =
        pageSpan(page, summary->start, summary->end, minPhaseBarWidth);
    if (!span)
        return;
    const double barTop = y + (page.rowHeight - phaseBarHeight) / 2;
    // The baseline bar goes down first; the phase bar is drawn after it, with the progress on top.
    if (const std::optional<BaselineSpan> planned = m_context.phaseBaselineOf(phase.id))
        paintBaselineBar(painter, page, *planned, barTop + phaseBarHeight);
    fillRounded(painter, QRectF(span->x, barTop, span->w, phaseBarHeight), barRadius,
                QColor::fromRgba(colours::phaseBar));
    // Progress fills from the left: a 20 mm bar at 35 is done for 7 mm, and zero or less draws
    // nothing.
    const double done = span->w * summary->progress / 100;
    if (done > 0)
        fill(painter, QRectF(span->x, barTop, done, phaseBarHeight),
             QColor::fromRgba(colours::accent));
}

void PagePainter::paintTaskRow(QPainter &painter, const PrintPage &page, const Task &task, double y,
                               double baseline)
{
    const ProjectDocument &document = m_context.document();
    const bool withBaseline = baselineShown(document);
    m_fonts.draw(
        painter,
        m_fonts.fit(task.name, page.labelWidth - 5 - (withBaseline ? slipRoom : 0), nameType),
        page.margin + 3, baseline, nameType, colours::text);
    const std::optional<BaselineSpan> planned =
        withBaseline ? baselineSpan(*document.baseline, task.id) : std::nullopt;
    const WorkCalendar &calendar = m_context.workCalendar();
    // Only a task with a baseline span gets a slip. A later end prints in the delayed colour, an
    // earlier end in the completed colour, and a zero slip prints nothing.
    if (const qint64 slip = planned ? *endSlip(*document.baseline, task, calendar) : 0; slip != 0)
        m_fonts.draw(
            painter, slipText(slip, calendar), page.chartLeft - 1.5, baseline, milestoneDateType,
            slip > 0 ? statusColour(TaskStatus::Delayed) : statusColour(TaskStatus::Completed),
            TextAlign::Right);
    // Below 2 mm of row height the bar height turns negative and the bar a sliver above its
    // top edge; that is how such tiny rows are meant to look.
    const double h = std::min(barHeight, page.rowHeight - 2);
    const double barTop = y + (page.rowHeight - h) / 2;
    // Drawn before the span check, so a baseline bar still shows when the task itself lies outside
    // the page.
    if (planned)
        paintBaselineBar(painter, page, *planned, barTop + h);
    const std::optional<BarSpan> span = pageSpan(page, task.startDate, task.endDate, minBarWidth);
    if (!span)
        return;
    const BarColours bar = barColours(m_context.document(), task);
    fillRounded(painter, QRectF(span->x, barTop, span->w, h), barRadius,
                QColor::fromRgba(bar.wash));
    // Progress is clamped to 0–100 first. The solid part is at least 0.25 mm, so 0% still shows a
    // sliver; 40% of a 10 mm bar is 4 mm.
    fill(painter,
         QRectF(span->x, barTop,
                std::max(minProgressWidth, span->w * std::clamp(task.progress, 0, 100) / 100), h),
         QColor::fromRgba(bar.solid));
    // High and critical tasks get a stripe at the start of the bar, never wider than the bar.
    if (task.priority == TaskPriority::High || task.priority == TaskPriority::Critical)
        fill(painter, QRectF(span->x, barTop, std::min(priorityStripe, span->w), h),
             QColor::fromRgba(priorityColour(task.priority)));
}

void PagePainter::paintMilestoneRow(QPainter &painter, const PrintPage &page,
                                    const Milestone &milestone, double y, double baseline)
{
    // The 16 mm taken off cover the 3 mm indent and the room for the short date, which is
    // right-aligned at the chart's edge.
    m_fonts.draw(painter, m_fonts.fit(milestone.name, page.labelWidth - 16, nameType),
                 page.margin + 3, baseline, nameType, colours::text);
    m_fonts.draw(painter, formatDateShort(milestone.date), page.chartLeft - 1.5, baseline,
                 milestoneDateType, colours::muted, TextAlign::Right);
    const double cy = y + page.rowHeight / 2;
    // The baseline day first, an outline a little larger than the diamond drawn over it.
    const ProjectDocument &document = m_context.document();
    if (baselineShown(document)) {
        // Only milestones recorded in the baseline get the outline, and a baseline day off the
        // page is skipped on its own.
        const auto planned = document.baseline->milestones.constFind(milestone.id);
        if (planned != document.baseline->milestones.cend()) {
            if (const std::optional<double> cx = dayCentre(page, *planned)) {
                QPen pen(QColor::fromRgba(colours::baseline), baselineOutline);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                // Filled white, so that only the 0.5 mm ring between this outline and the diamond
                // drawn over it shows the baseline colour.
                painter.setBrush(Qt::white);
                painter.drawPolygon(diamondAt(*cx, cy, baselineDiamondReach));
            }
        }
    }
    // A milestone off the page draws no diamond, though its baseline outline may still show.
    const std::optional<double> cx = dayCentre(page, milestone.date);
    if (!cx)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours::accent));
    painter.drawPolygon(diamondAt(*cx, cy, diamondReach));
}

void PagePainter::paintDependencies(QPainter &painter, const PrintPage &page, double top,
                                    double bottom, const QHash<QString, double> &centres)
{
    usePen(painter, colours::dependency, dependencyLine);
    // The plain pen is kept so that each link can switch between it and the dashed pen.
    const QPen plainPen = painter.pen();
    // A link that reverses the order of work is dashed in the colour of delayed work, as on
    // screen.
    QPen conflictPen(QColor::fromRgba(statusColour(TaskStatus::Delayed)), dependencyLine,
                     Qt::CustomDashLine, Qt::FlatCap);
    conflictPen.setDashPattern({conflictDashes, conflictDashes});
    const PageBody body{top, bottom};
    const RecordList<Dependency> &dependencies = m_context.document().dependencies;
    // Only links whose two tasks both have centres on this page, in stored order.
    for (const qsizetype index : m_context.dependenciesAmong(centres)) {
        const Dependency &link = dependencies.at(index);
        const Task *from = m_context.task(link.fromTaskId);
        const Task *to = m_context.task(link.toTaskId);
        if (!from || !to)
            continue;
        const std::optional<DateSpan> a = clipToSlice(page.rangeStart, page.dayStart, page.dayCount,
                                                      from->startDate, from->endDate);
        const std::optional<DateSpan> b =
            clipToSlice(page.rangeStart, page.dayStart, page.dayCount, to->startDate, to->endDate);
        // Both tasks must also overlap the page's slice of days, or the link is not drawn on this
        // page.
        if (!a || !b)
            continue;
        const std::array<QPointF, 4> route = clampedDependencyRoute(
            page, body, *a, centres.value(link.fromTaskId), *b, centres.value(link.toTaskId));
        const auto days = [](const Task *task) { return DaySpan{task->startDate, task->endDate}; };
        // isConflict is judged on the tasks' full days rather than the clipped spans, so a
        // reversal shows on every page that the link crosses.
        painter.setPen(isConflict(days(from), days(to)) ? conflictPen : plainPen);
        painter.drawPolyline(route.data(), int(route.size()));
    }
}

void PagePainter::paintLegend(QPainter &painter, const PrintPage &page)
{
    // A page without legend room gets neither the rule nor any cells.
    if (page.legendHeight <= 0)
        return;
    const double width = page.labelWidth + page.chartWidth;
    const double top = legendTop(page);
    const double shift = legendLineOffset(page);
    usePen(painter, colours::printRule, legendRule);
    strokeLine(painter, page.margin, top, page.margin + width, top);
    // The legend is laid out over the full width of both columns. Each swatch takes its colour
    // from its cell, and the title and meta are set 5 mm to the right of it.
    const LegendLayout legend = legendLayout(m_context.document(), width);
    for (qsizetype i = 0; i < legend.cells.size(); ++i) {
        const LegendCell &cell = legend.cells.at(i);
        // Cells on lines that this page does not show are skipped, and the rest move up by the
        // page's line offset.
        if (!showsLegendLine(page, cell.line))
            continue;
        const double room = legendTextRoom(legend, i, width);
        const double cx = page.margin + cell.x;
        const double cy = top + cell.y - shift;
        fillRounded(painter, QRectF(cx, cy + swatchTop, swatchSide, swatchSide), swatchRadius,
                    hexColour(cell.color));
        m_fonts.draw(painter, m_fonts.fit(cell.title, room, legendTitleType), cx + legendTextLeft,
                     cy + 3.6, legendTitleType, colours::text);
        if (!cell.meta.isEmpty())
            m_fonts.draw(painter, m_fonts.fit(cell.meta, room, legendMetaType), cx + legendTextLeft,
                         cy + 6.8, legendMetaType, colours::muted);
    }
}

void PagePainter::paintFooter(QPainter &painter, const PrintPage &page)
{
    const QString &company = m_context.document().project.company;
    // The footer's baseline sits 2 mm above the bottom margin.
    const double baseline = page.paperHeight - page.margin - 2;
    const QString date = formatDateLong(m_context.today());
    // The date stands in the middle; the texts beside it are shortened before they reach it.
    const double middle = page.paperWidth / 2;
    const double dateHalf = m_fonts.width(date, footerType) / 2;
    // Both side texts get the same room, from the margin to 3 mm short of the centred date: 120.5
    // mm on 297 mm paper with 10 mm margins and a 30 mm date.
    const double room = middle - dateHalf - footerGap - page.margin;
    // Without a company, the left text is the application name alone.
    const QString maker =
        isSet(company) ? company + u" / "_s + msg(MessageKey::appName) : msg(MessageKey::appName);
    m_fonts.draw(painter, m_fonts.fit(maker, room, footerType), page.margin, baseline, footerType,
                 colours::muted);
    m_fonts.draw(painter, date, middle, baseline, footerType, colours::muted, TextAlign::Center);
    m_fonts.draw(
        painter, m_fonts.fit(pageFooterLabel(page.number, page.pageCount), room, footerType),
        page.paperWidth - page.margin, baseline, footerType, colours::muted, TextAlign::Right);
}

void scaleToMillimetres(QPainter &painter, double deviceUnitsPerMm)
{
    // After scaling, one painter unit is one millimetre, which is about 11.81 device units at 300
    // dpi.
    painter.scale(deviceUnitsPerMm, deviceUnitsPerMm);
}

QImage renderPageImage(PagePainter &pages, const PrintPage &page, double dotsPerInch)
{
    const double unitsPerMm = dotsPerInch / 25.4;
    // At 300 dpi, 210 mm is 2480 px, and neither side ever falls below 1 px.
    const QSize size(std::max(1, int(std::lround(page.paperWidth * unitsPerMm))),
                     std::max(1, int(std::lround(page.paperHeight * unitsPerMm))));
    QImage image(size, QImage::Format_RGB32);
    // Lets the image report its resolution: 300 dpi is 11811 dots per metre.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // paint draws on a white sheet and clears nothing, so the image is filled white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    scaleToMillimetres(painter, unitsPerMm);
    pages.paint(painter, page);
    return image;
}

} // namespace wendra
