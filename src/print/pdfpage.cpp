/*
 * Draws one printed sheet of the plan straight into a PdfWriter, in millimetres with y growing
 * down the page. The order is the header, then either a legend sheet or the time scale,
 * background, rows, dependency lines and legend, and finally the footer. PdfPageContext is built
 * once per layout and shared by every page: it maps each row of every band back to its phase, task
 * or milestone record, keeps tasks by id, phase summaries, and links by the task they leave, and
 * caches the scale marks per column and the fitted legend per width. The drawing functions set the
 * writer's font, colour and line width before each use, because whatever one sets stays in place
 * for the next.
 */
#include "pdfpage.h"

#include "document/vocabulary.h"
#include "print/engine/pdfgeometry.h"
#include "print/engine/pdftext.h"
#include "print/engine/printlegend.h"
#include "print/engine/timescalemarks.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The page's colours, read once from their hex form.
struct PageColours
{
    // Parsed once, on the first use of colours(), from the palette and a few fixed hex colours.
    RgbColour headerBand = parseHexColour(palette().headerBand);
    RgbColour rule = parseHexColour(u"#d5dae0"_s);
    RgbColour text = parseHexColour(palette().text);
    RgbColour muted = parseHexColour(palette().muted);
    RgbColour weekend = parseHexColour(u"#eef3f8"_s);
    RgbColour monthLine = parseHexColour(palette().monthLine);
    RgbColour today = parseHexColour(palette().today);
    RgbColour phaseRow = parseHexColour(palette().phaseRow);
    RgbColour sectionRow = parseHexColour(palette().sectionRow);
    RgbColour plainRow = parseHexColour(u"#ffffff"_s);
    RgbColour separator = parseHexColour(u"#e6e9ed"_s);
    RgbColour phase = parseHexColour(palette().phase);
    RgbColour phaseProgress = parseHexColour(palette().phaseProgress);
    RgbColour high = parseHexColour(priorityColour(TaskPriority::High));
    RgbColour critical = parseHexColour(priorityColour(TaskPriority::Critical));
    RgbColour milestone = parseHexColour(palette().milestone);
    RgbColour dep = parseHexColour(palette().dep);
};

const PageColours &colours()
{
    // A function-local static is built on the first call, which C++ makes thread-safe, and is then
    // shared by every page.
    static const PageColours instance;
    return instance;
}

void useFont(PdfWriter &pdf, PdfFont font, double points, const RgbColour &colour)
{
    pdf.setFont(font);
    pdf.setFontSize(points);
    pdf.setTextColour(colour);
}

void useStroke(PdfWriter &pdf, const RgbColour &colour, double width)
{
    pdf.setStrokeColour(colour);
    pdf.setLineWidth(width);
}

// The text shortened to maxWidth in the writer's current font and size.
QString fit(PdfWriter &pdf, const QString &text, double maxWidth)
{
    return fitText(text, maxWidth, [&pdf](const QString &part) { return pdf.textWidth(part); });
}

QString projectName(const ProjectDocument &document)
{
    return document.project.name.isEmpty() ? msg(MessageKey::unnamed) : document.project.name;
}

bool isSet(const QString &text)
{
    return !text.trimmed().isEmpty();
}

QString period(const IsoDate &start, const IsoDate &end)
{
    return formatDateLong(start) + u" - "_s + formatDateLong(end);
}

// Returns the top of the time scale.
double drawHeader(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page)
{
    const ProjectInfo &project = context.document().project;
    const double top = page.margin;
    const double right = page.paperWidth - page.margin;
    double textX = page.margin;

    const std::optional<PdfImage> &logo = context.logo();
    // Only a logo with a pixel size is placed, 12 mm high at the top margin: 200 x 100 px gives a
    // 24 mm box, while 400 x 100 px would give 48 mm and is held to 28 mm.
    if (page.showLogo && logo && logo->pixelWidth > 0 && logo->pixelHeight > 0) {
        // A logo wider than 28 : 12 is squeezed into that box rather than shrunk in height.
        const double w = std::min(28.0, double(logo->pixelWidth) / logo->pixelHeight * 12);
        pdf.placeImage(*logo, page.margin, page.margin, w, 12);
        // Header text starts 3 mm right of the logo, or at the margin when there is none.
        textX = page.margin + w + 3;
    }

    const QString slicePeriod = period(page.sliceStart, page.sliceEnd);
    const RgbColour &muted = colours().muted;
    // The logo header has three lines at the left and two dates at the right; the compact one has
    // a single line with the name and the slice period.
    if (page.showLogo) {
        if (isSet(project.company)) {
            useFont(pdf, PdfFont::Helvetica, 8, muted);
            drawText(pdf, project.company, textX, top + 3.5);
        }
        useFont(pdf, PdfFont::HelveticaBold, 13, colours().text);
        // 42 mm at the right stay free for the project period, which is right-aligned on the same
        // baseline.
        drawText(pdf, fit(pdf, projectName(context.document()), right - textX - 42), textX,
                 top + 8.5);
        QString details = projectNumberLabel(project.projectNumber);
        if (isSet(project.address))
            details += QLatin1Char(' ') + project.address;
        useFont(pdf, PdfFont::Helvetica, 8, muted);
        drawText(pdf, fit(pdf, details, right - textX - 42), textX, top + 12.5);
        drawText(pdf, period(project.startDate, project.endDate), right, top + 8.5,
                 TextAlign::Right);
        useFont(pdf, PdfFont::Helvetica, 7, muted);
        drawText(pdf, slicePeriod, right, top + 12.5, TextAlign::Right);
    } else {
        useFont(pdf, PdfFont::HelveticaBold, 11, colours().text);
        // The compact header keeps 48 mm free for the slice period.
        drawText(pdf, fit(pdf, projectName(context.document()), right - textX - 48), textX,
                 top + 6);
        useFont(pdf, PdfFont::Helvetica, 8, muted);
        drawText(pdf, slicePeriod, right, top + 6, TextAlign::Right);
    }
    // The time scale begins headerHeight below the top margin, whatever was drawn above it.
    return top + page.headerHeight;
}

// The band below the header with its title at the left: "Taak" over the label column of a
// plan page, the title of a legend sheet.
void drawTitleBand(PdfWriter &pdf, const PrintPage &page, double top, const QString &title)
{
    const double width = page.labelWidth + page.chartWidth;
    // The band is filled and then outlined in the rule colour, so the outline lies over the fill.
    pdf.setFillColour(colours().headerBand);
    pdf.rect(page.margin, top, width, page.scaleHeight, PaintMode::Fill);
    useStroke(pdf, colours().rule, 0.15);
    pdf.rect(page.margin, top, width, page.scaleHeight, PaintMode::Stroke);
    useFont(pdf, PdfFont::HelveticaBold, 8, colours().text);
    drawText(pdf, title, page.margin + 2, top + page.scaleHeight / 2 + 1);
}

void drawScale(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page,
               double scaleTop)
{
    drawTitleBand(pdf, page, scaleTop, msg(MessageKey::task));
    useStroke(pdf, colours().rule, 0.15);
    // This rule separates the label column from the chart part of the band.
    pdf.line(page.chartLeft, scaleTop, page.chartLeft, scaleTop + page.scaleHeight);

    // The labels come cut to their marks' widths by an estimate, and are drawn as they are;
    // each is clipped to its own half of the band, as on the printed pages, so that a label
    // the estimate let through never runs into the next one.
    const double half = page.scaleHeight / 2;
    for (const HeaderMark &mark : context.marks(page)) {
        if (mark.label.isEmpty())
            continue;
        // Level 0 marks are bold in the top half of the band and level 1 marks are light in the
        // bottom half, with baselines 3.4 and 7.4 mm below its top.
        if (mark.level == 0)
            useFont(pdf, PdfFont::HelveticaBold, 7.5, colours().text);
        else
            useFont(pdf, PdfFont::Helvetica, 6.5, colours().muted);
        pdf.beginClip(page.chartLeft + mark.x, scaleTop + mark.level * half, mark.width, half);
        drawText(pdf, mark.label, page.chartLeft + mark.x + 0.6,
                 scaleTop + (mark.level == 0 ? 3.4 : 7.4));
        // Each clip is closed before the next mark, so clips never nest.
        pdf.endClip();
    }
}

void drawBackground(PdfWriter &pdf, const PrintPage &page, const PageBody &body,
                    const IsoDate &today)
{
    // A body with no rows gets no background.
    if (body.bottom <= body.top)
        return;
    const TimelineRange slice{page.sliceStart, page.sliceEnd, page.dayCount};
    const double height = body.bottom - body.top;

    pdf.setFillColour(colours().weekend);
    for (const BarSpan &run : weekendRuns(slice, page.dayWidth))
        pdf.rect(page.chartLeft + run.x, body.top, std::min(run.w, page.chartWidth - run.x), height,
                 PaintMode::Fill);

    useStroke(pdf, colours().monthLine, 0.12);
    for (const double x : monthStarts(slice, page.dayWidth)) {
        // The chart's left edge is skipped, since the scale's rule already sits there, and so are
        // lines at or past the right edge.
        if (x > 0 && x < page.chartWidth)
            pdf.line(page.chartLeft + x, body.top, page.chartLeft + x, body.bottom);
    }

    // Counts days from the slice start: a slice from 1 March with today on 4 March gives t = 3, a
    // line three day widths in at the start of that day. Outside the slice nothing is drawn.
    const qint64 t = daysBetween(page.sliceStart, today);
    if (t >= 0 && t < page.dayCount) {
        const double x = page.chartLeft + double(t) * page.dayWidth;
        useStroke(pdf, colours().today, 0.35);
        pdf.line(x, body.top, x, body.bottom);
    }
}

void drawPhaseRow(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page,
                  const Phase &phase, double y, double baseline)
{
    useFont(pdf, PdfFont::HelveticaBold, 7.5, colours().text);
    // Phase names are upper case and fitted 4 mm short of the label column.
    drawText(pdf, fit(pdf, phase.name.toUpper(), page.labelWidth - 4), page.margin + 2, baseline);
    const std::optional<PhaseSummary> &summary = context.phaseSummaryOf(phase.id);
    // A phase without a summary, or whose span lies outside the slice, shows only its name.
    if (!summary)
        return;
    const std::optional<BarSpan> span = pdfSpan(page, summary->start, summary->end, 1.6);
    if (!span)
        return;
    // The phase bar is 2.2 mm high and centred in the row.
    const double barTop = y + (page.rowHeight - 2.2) / 2;
    pdf.setFillColour(colours().phase);
    pdf.roundedRect(span->x, barTop, span->w, 2.2, 0.3);
    // Progress is a percentage of the bar: 25 on a 40 mm bar fills 10 mm, and 0 draws nothing.
    const double done = span->w * summary->progress / 100;
    if (done > 0) {
        pdf.setFillColour(colours().phaseProgress);
        pdf.rect(span->x, barTop, done, 2.2, PaintMode::Fill);
    }
}

void drawTaskRow(PdfWriter &pdf, const ProjectDocument &document, const PrintPage &page,
                 const Task &task, double y, double baseline)
{
    useFont(pdf, PdfFont::Helvetica, 8, colours().text);
    drawText(pdf, fit(pdf, task.name, page.labelWidth - 5), page.margin + 3, baseline);
    const std::optional<BarSpan> span = pdfSpan(page, task.startDate, task.endDate, 0.35);
    if (!span)
        return;
    // Below 2 mm of row height the bar height turns negative and the bar a sliver above its
    // top edge; that is how such tiny rows are meant to look.
    const double h = std::min(3.2, page.rowHeight - 2);
    const double barTop = y + (page.rowHeight - h) / 2;
    // The wash colour covers the whole bar, and the solid colour covers the done part on top of
    // it.
    const BarColours bar = barColours(document, task);
    pdf.setFillColour(parseHexColour(bar.wash));
    pdf.roundedRect(span->x, barTop, span->w, h, 0.3);
    pdf.setFillColour(parseHexColour(bar.solid));
    // The done part is at least 0.25 mm wide, so a task at 0 % still shows a solid mark.
    pdf.rect(span->x, barTop, std::max(0.25, span->w * task.progress / 100), h, PaintMode::Fill);
    // High and Critical tasks get a stripe at the bar's left end, 0.7 mm wide but never wider than
    // the bar.
    if (task.priority == TaskPriority::High || task.priority == TaskPriority::Critical) {
        pdf.setFillColour(task.priority == TaskPriority::High ? colours().high
                                                              : colours().critical);
        pdf.rect(span->x, barTop, std::min(0.7, span->w), h, PaintMode::Fill);
    }
}

void drawMilestoneRow(PdfWriter &pdf, const PrintPage &page, const Milestone &milestone, double y,
                      double baseline)
{
    useFont(pdf, PdfFont::Helvetica, 8, colours().text);
    drawText(pdf, fit(pdf, milestone.name, page.labelWidth - 16), page.margin + 3, baseline);
    useFont(pdf, PdfFont::Helvetica, 6.5, colours().muted);
    // The date sits right-aligned 1.5 mm left of the chart, inside the label column.
    drawText(pdf, formatDateShort(milestone.date), page.chartLeft - 1.5, baseline,
             TextAlign::Right);
    // A milestone dated outside the slice shows only its name and date.
    if (!clipToSlice(page.rangeStart, page.dayStart, page.dayCount, milestone.date, milestone.date))
        return;
    // The diamond is centred in its day, half a day width past the day's start.
    const double cx = page.chartLeft +
                      double(daysBetween(page.sliceStart, milestone.date)) * page.dayWidth +
                      page.dayWidth / 2;
    const double cy = y + page.rowHeight / 2;
    // This second check keeps the diamond horizontally inside the chart.
    if (cx < page.chartLeft || cx > page.chartLeft + page.chartWidth)
        return;
    pdf.setFillColour(colours().milestone);
    // Two triangles sharing the vertical axis make a diamond 2.8 mm wide and 2.8 mm high.
    pdf.triangle(cx, cy - 1.4, cx + 1.4, cy, cx, cy + 1.4);
    pdf.triangle(cx, cy - 1.4, cx - 1.4, cy, cx, cy + 1.4);
}

// Draws the rows and returns the vertical centre of every task row, by task id.
QHash<QString, double> drawRows(PdfWriter &pdf, const PdfPageContext &context,
                                const PrintPage &page, const PageBody &body)
{
    const ProjectDocument &document = context.document();
    QHash<QString, double> centres;
    // Row i sits i row heights below the body top, with its text baseline at 68 % of the row
    // height, which is 4.08 mm down a 6 mm row.
    for (qsizetype i = 0; i < page.rows.size(); ++i) {
        const PlannerRow &row = page.rows.at(i);
        const double y = body.top + double(i) * page.rowHeight;
        const double baseline = y + page.rowHeight * 0.68;
        // Only task rows give centres, since dependencies join tasks.
        if (row.kind == RowKind::Task)
            centres.insert(row.id, y + page.rowHeight / 2);

        // Only the label column is filled, which leaves the chart's weekend and month background
        // visible.
        pdf.setFillColour(row.kind == RowKind::Phase     ? colours().phaseRow
                          : row.kind == RowKind::Section ? colours().sectionRow
                                                         : colours().plainRow);
        pdf.rect(page.margin, y, page.labelWidth, page.rowHeight, PaintMode::Fill);
        useStroke(pdf, colours().separator, 0.1);
        // The separator runs across both the label column and the chart at the row's bottom edge.
        pdf.line(page.margin, y + page.rowHeight, page.chartLeft + page.chartWidth,
                 y + page.rowHeight);

        // A section row is a heading only and has no record.
        if (row.kind == RowKind::Section) {
            useFont(pdf, PdfFont::HelveticaBold, 7, colours().muted);
            drawText(pdf, msg(MessageKey::milestones).toUpper(), page.margin + 2, baseline);
            continue;
        }
        const qsizetype record = context.recordOf(page, i);
        // A row whose record cannot be found keeps only its background and separator.
        if (record < 0)
            continue;
        if (row.kind == RowKind::Phase)
            drawPhaseRow(pdf, context, page, document.phases.at(record), y, baseline);
        else if (row.kind == RowKind::Task)
            drawTaskRow(pdf, document, page, document.tasks.at(record), y, baseline);
        else
            drawMilestoneRow(pdf, page, document.milestones.at(record), y, baseline);
    }
    return centres;
}

void drawDependencies(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page,
                      const PageBody &body, const QHash<QString, double> &centres)
{
    useStroke(pdf, colours().dep, 0.25);
    const RecordList<Dependency> &dependencies = context.document().dependencies;
    // Only links with both tasks on this page come back, in document order.
    for (const qsizetype index : context.dependenciesAmong(centres)) {
        const Dependency &link = dependencies.at(index);
        const Task *from = context.task(link.fromTaskId);
        const Task *to = context.task(link.toTaskId);
        const auto fromY = centres.constFind(link.fromTaskId);
        const auto toY = centres.constFind(link.toTaskId);
        // A link whose task is missing from the document or has no centre on this page is skipped.
        if (!from || !to || fromY == centres.cend() || toY == centres.cend())
            continue;
        const std::optional<DateSpan> a = clipToSlice(page.rangeStart, page.dayStart, page.dayCount,
                                                      from->startDate, from->endDate);
        const std::optional<DateSpan> b =
            clipToSlice(page.rangeStart, page.dayStart, page.dayCount, to->startDate, to->endDate);
        // A link with either task wholly outside the slice is not drawn.
        if (!a || !b)
            continue;
        const std::array<QPointF, 4> route =
            clampedDependencyRoute(page, body, *a, *fromY, *b, *toY);
        // The route's four points give three straight segments.
        for (int i = 0; i < 3; ++i)
            pdf.line(route[i].x(), route[i].y(), route[i + 1].x(), route[i + 1].y());
    }
}

void drawLegend(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page)
{
    // A page with no room for a legend skips it.
    if (page.legendHeight <= 0)
        return;
    const double width = page.labelWidth + page.chartWidth;
    const double top = legendTop(page);
    const double shift = legendLineOffset(page);
    useStroke(pdf, colours().rule, 0.2);
    pdf.line(page.margin, top, page.margin + width, top);
    for (const PdfPageContext::LegendEntry &entry : context.legend(pdf, width)) {
        // Only the legend lines this page shows are drawn, moved up by the page's line offset.
        if (!showsLegendLine(page, entry.cell.line))
            continue;
        const double cx = page.margin + entry.cell.x;
        const double cy = top + entry.cell.y - shift;
        pdf.setFillColour(parseHexColour(entry.cell.color));
        pdf.roundedRect(cx, cy + 1.3, 3.4, 3.4, 0.4);
        useFont(pdf, PdfFont::HelveticaBold, 8, colours().text);
        drawText(pdf, entry.title, cx + 5, cy + 3.6);
        if (!entry.meta.isEmpty()) {
            useFont(pdf, PdfFont::Helvetica, 7, colours().muted);
            drawText(pdf, entry.meta, cx + 5, cy + 6.8);
        }
    }
}

void drawFooter(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page)
{
    const QString &company = context.document().project.company;
    const double baseline = page.paperHeight - page.margin - 2;
    useFont(pdf, PdfFont::Helvetica, 8, colours().muted);
    // Company and application go at the left, today's date in the centre and the page label at the
    // right, all on one baseline 2 mm above the bottom margin.
    drawText(pdf,
             isSet(company) ? company + u" / "_s + msg(MessageKey::appName)
                            : msg(MessageKey::appName),
             page.margin, baseline);
    drawText(pdf, formatDateLong(context.today()), page.paperWidth / 2, baseline,
             TextAlign::Center);
    drawText(pdf, pageFooterLabel(page.number, page.pageCount), page.paperWidth - page.margin,
             baseline, TextAlign::Right);
}

} // namespace

PdfPageContext::PdfPageContext(const ProjectDocument &document, const PrintLayout &layout,
                               const IsoDate &today, std::optional<PdfImage> logo)
    : m_document(document), m_today(today), m_logo(logo)
{
    // The bands follow each other in page order; their rows together are the plan's rows.
    QList<PlannerRow> rows;
    // Only a page whose band number equals the number of bands so far adds rows, so each band's
    // rows go in once, from its first page, and bands must appear in order from 0. m_bandStarts[b]
    // is the plan row index where band b begins.
    for (const PrintPage &page : layout.pages) {
        if (page.band == m_bandStarts.size()) {
            m_bandStarts.append(rows.size());
            rows.append(page.rows);
        }
    }

    // Per kind, each id maps to every index of the records with that id, so duplicate ids stay
    // apart.
    std::array<QHash<QString, QList<qsizetype>>, 4> recordsById;
    const auto collect = [&recordsById](RowKind kind, const auto &records) {
        for (qsizetype i = 0; i < records.size(); ++i)
            recordsById[int(kind)][records.at(i).id].append(i);
    };
    collect(RowKind::Phase, document.phases);
    collect(RowKind::Task, document.tasks);
    collect(RowKind::Milestone, document.milestones);
    std::array<QHash<QString, qsizetype>, 4> seen;
    m_recordOfRow.reserve(rows.size());
    for (const PlannerRow &row : rows) {
        // The nth row with an id takes the nth record with that id: with two tasks "a" at indexes
        // 3 and 7, rows "a" get 3, then 7, then -1.
        const qsizetype occurrence = seen[int(row.kind)][row.id]++;
        m_recordOfRow.append(recordsById[int(row.kind)].value(row.id).value(occurrence, -1));
    }

    QHash<QString, QList<Task>> tasksOfPhase;
    for (qsizetype i = 0; i < document.tasks.size(); ++i) {
        const Task &task = document.tasks.at(i);
        // With duplicate task ids, the first index is kept.
        m_taskById.insert(task.id, m_taskById.value(task.id, i));
        // Each phase's summary is worked out from the tasks grouped under its id, and a phase with
        // no tasks gets the summary of an empty list.
        tasksOfPhase[task.phaseId].append(task);
    }
    for (const Phase &phase : document.phases)
        m_phaseSummaries.insert(phase.id, phaseSummary(tasksOfPhase.value(phase.id)));
    // Links are indexed by the task they leave, for dependenciesAmong.
    for (qsizetype i = 0; i < document.dependencies.size(); ++i)
        m_dependenciesFrom[document.dependencies.at(i).fromTaskId].append(i);
}

qsizetype PdfPageContext::recordOf(const PrintPage &page, qsizetype index) const
{
    // A band number the layout never gave, or a row index past the plan's rows, gives -1.
    if (page.band < 0 || page.band >= m_bandStarts.size())
        return -1;
    return m_recordOfRow.value(m_bandStarts.at(page.band) + index, -1);
}

const Task *PdfPageContext::task(const QString &id) const
{
    const auto found = m_taskById.constFind(id);
    // The pointer refers into the document's task list, and an unknown id gives nullptr.
    return found == m_taskById.cend() ? nullptr : &m_document.tasks.at(*found);
}

const std::optional<PhaseSummary> &PdfPageContext::phaseSummaryOf(const QString &phaseId) const
{
    // An unknown phase gets a reference to a shared empty value, so the returned reference stays
    // valid.
    static const std::optional<PhaseSummary> none;
    const auto found = m_phaseSummaries.constFind(phaseId);
    return found == m_phaseSummaries.cend() ? none : *found;
}

QList<qsizetype> PdfPageContext::dependenciesAmong(const QHash<QString, double> &taskIds) const
{
    // A page holds a few dozen rows of a plan that may hold thousands of links: only the links
    // leaving the page's own tasks are looked at.
    QList<qsizetype> found;
    for (auto task = taskIds.cbegin(); task != taskIds.cend(); ++task) {
        for (const qsizetype index : m_dependenciesFrom.value(task.key())) {
            if (taskIds.contains(m_document.dependencies.at(index).toTaskId))
                found.append(index);
        }
    }
    // Hash order varies, so the indexes are sorted; links are then drawn in document order and the
    // same plan gives the same bytes.
    std::sort(found.begin(), found.end());
    return found;
}

const QList<HeaderMark> &PdfPageContext::marks(const PrintPage &page) const
{
    // Pages in the same column share a time scale, so the marks are worked out once per column.
    auto found = m_marks.find(page.column);
    if (found == m_marks.end())
        found = m_marks.insert(page.column, headerMarks(page));
    return *found;
}

const QList<PdfPageContext::LegendEntry> &PdfPageContext::legend(PdfWriter &pdf, double width) const
{
    // The fitted legend is kept for one width, and any other width rebuilds it. Fitting changes
    // the writer's font, which drawLegend sets again before drawing.
    if (!m_legend || m_legend->first != width) {
        QList<LegendEntry> entries;
        const LegendLayout legend = legendLayout(m_document, width);
        for (qsizetype i = 0; i < legend.cells.size(); ++i) {
            const LegendCell &cell = legend.cells.at(i);
            const double textWidth = legendTextRoom(legend, i, width);
            useFont(pdf, PdfFont::HelveticaBold, 8, colours().text);
            LegendEntry entry{cell, fit(pdf, cell.title, textWidth), {}};
            if (!cell.meta.isEmpty()) {
                useFont(pdf, PdfFont::Helvetica, 7, colours().muted);
                entry.meta = fit(pdf, cell.meta, textWidth);
            }
            entries.append(entry);
        }
        m_legend.emplace(width, std::move(entries));
    }
    return m_legend->second;
}

void drawPdfPage(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page)
{
    const double scaleTop = drawHeader(pdf, context, page);
    // A legend sheet has the header, a title band with the parties heading, the legend and the
    // footer, but no scale or rows.
    if (page.kind == PageKind::Legend) {
        drawTitleBand(pdf, page, scaleTop, msg(MessageKey::parties));
        drawLegend(pdf, context, page);
        drawFooter(pdf, context, page);
        return;
    }
    drawScale(pdf, context, page, scaleTop);
    PageBody body;
    body.top = scaleTop + page.scaleHeight;
    // The body holds exactly the page's rows, so its bottom lies the row count times the row
    // height below the scale.
    body.bottom = body.top + double(page.rows.size()) * page.rowHeight;
    // Background comes first, then rows, then dependency lines, so each lies over what came
    // before.
    drawBackground(pdf, page, body, context.today());
    const QHash<QString, double> centres = drawRows(pdf, context, page, body);
    drawDependencies(pdf, context, page, body, centres);
    drawLegend(pdf, context, page);
    drawFooter(pdf, context, page);
}

void drawText(PdfWriter &pdf, const QString &text, double x, double y, TextAlign align)
{
    const QString collapsed = collapseSpaces(text);
    // Runs of spaces are collapsed first; when the writer reports it cannot draw the text, the
    // ASCII fallback is drawn instead.
    if (!pdf.drawText(collapsed, x, y, align))
        pdf.drawText(asciiFallback(collapsed), x, y, align);
}

} // namespace wendra
