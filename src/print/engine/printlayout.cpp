/*
 * Turns a project document into the printed page model. planShape takes the visible range and the
 * rows once; pageGrid then derives the paper, margin, label and chart widths, cuts the days into
 * column slices and the rows into bands, and decides whether the legend sits at the foot of the
 * plan pages or on sheets of its own. layoutFromGrid spells each band × slice pair out as a
 * PrintPage and appends any legend sheets. Trial grids of the same shape are scored to pick an
 * orientation and to recommend a paper size without building their pages.
 */
#include "printlayout.h"

#include "document/projectfile.h"
#include "document/rounding.h"
#include "printmath.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

using C = PrintConstants;

// Floor for the content width and height, so a small sheet with large margins still leaves a
// positive area to divide.
constexpr double minContentSize = 20;
constexpr double labelShare = 0.28;
constexpr double minLabelLeavingChart = 28;
constexpr double minSplitTolerance = 0.001;
constexpr double minFixedDayWidth = 0.2;
// Average month length in days, used only to turn a day count into the month count shown in texts.
constexpr double daysPerMonth = 30.44;
// Score weights of scoreOf; lower totals win, so a page costs 5 and each unreadable measure costs
// as much as ten pages.
constexpr int pageScore = 5;
constexpr int unreadableScore = 50;
constexpr int portraitLongScore = 14;
constexpr int portraitLongDays = 50;
// A recommended sheet may need at most this many row bands, i.e. page heights.
constexpr int recommendMaxBands = 2;

// What every trial layout of one document shares: computing it once keeps the up to seven
// layouts of a complete computation from sorting the rows seven times.
struct PlanShape
{
    TimelineRange range;
    QList<PlannerRow> rows;
};

PlanShape planShape(const ProjectDocument &document)
{
    return {visibleRange(document), buildRows(document)};
}

// Example: 100 days / 30.44 = 3.29 → 3 months; a range of a few days still reports 1.
int monthSpanFor(int dayCount)
{
    return std::max(1, int(roundHalfUp(dayCount / daysPerMonth)));
}

bool isGroupHeader(const PlannerRow &row)
{
    return row.kind == RowKind::Phase || row.kind == RowKind::Section;
}

bool isFixedScale(FitMode fit)
{
    return fit == FitMode::Actual || fit == FitMode::Custom;
}

// 1 for actual size, the custom percentage (25..400) as a factor for a custom scale.
double fixedScale(const PrintSettings &settings)
{
    if (settings.fitMode == FitMode::Custom)
        return std::clamp(settings.customScale, 25, 400) / 100.0;
    return 1;
}

// Floor of body / row height, at least 1, so a row taller than the body still gets a page; e.g.
// 154 / 6.8 = 22.6 → 22 rows.
int rowsPerPage(double bodyHeight, double rowHeight)
{
    return int(std::max<qint64>(1, floorQuotient(bodyHeight, rowHeight)));
}

qsizetype longestBand(const QList<RowBand> &bands)
{
    // Starting at 1 lets callers divide by the result even when the only band is the empty one of
    // a row-less plan.
    qsizetype longest = 1;
    for (const RowBand &band : bands)
        longest = std::max(longest, band.size());
    return longest;
}

// Pages and slices both carry a day width; without any, the scale is 100 %.
template<typename List> double smallestDayWidthOf(const List &items)
{
    // Seeded from the first item, not from 2.6, so the result can exceed full scale when every
    // item is wider.
    double smallest = items.isEmpty() ? C::actualDayWidth : items.first().dayWidth;
    for (const auto &item : items)
        smallest = std::min(smallest, item.dayWidth);
    return smallest;
}

// The rows cut into bands for one body height, with the height every row gets.
struct RowFit
{
    double rowHeight = 0;
    QList<RowBand> bands;
};

RowFit fitRows(const PlanShape &shape, const PrintSettings &settings, double bodyHeight)
{
    // First guess: rowMetrics picks a height and rows per page from the row count and fit mode
    // alone.
    const RowMetrics metrics = rowMetrics(bodyHeight, int(shape.rows.size()), settings);
    RowFit fit{metrics.rowHeight, bandRows(shape.rows, metrics.perPage)};

    // Stretch the rows of the longest band over the body, and never let a band overflow it.
    qsizetype longest = longestBand(fit.bands);
    // Example: body 154 mm and a longest band of 12 rows give 12.83, capped to 11.
    if (settings.fullPage)
        fit.rowHeight = std::min(C::maxRowHeight, bodyHeight / double(longest));
    if (fit.rowHeight * double(longest) > bodyHeight)
        fit.rowHeight = bodyHeight / double(longest);
    // The final row height may hold more rows per page than the first guess did.
    if (!shape.rows.isEmpty() && !isFixedScale(settings.fitMode))
        fit.bands = bandRows(shape.rows, rowsPerPage(bodyHeight, fit.rowHeight));
    longest = longestBand(fit.bands);
    // The rebanding can move group headers, so the longest band is measured again and the height
    // capped once more.
    if (fit.rowHeight * double(longest) > bodyHeight)
        fit.rowHeight = bodyHeight / double(longest);
    return fit;
}

// The page model before it is spelled out page by page: every plan page of a layout is one
// band of rows on one column slice; a legend too tall for them follows on sheets of its own.
// The trial layouts (orientation, recommendation) only need this.
struct PageGrid
{
    PrintOrientation orientation = PrintOrientation::Landscape;
    PaperDimensions paper;
    double margin = 0;
    double labelWidth = 0;
    double chartWidth = 0;
    double legendHeight = 0; // at the foot of the plan pages
    int legendLines = 0;
    int linesPerLegendSheet = 0; // 0 while the legend stays on the plan pages
    double rowHeight = 0;
    QList<ColumnSlice> slices;
    QList<RowBand> bands;

    int legendSheets() const
    {
        return linesPerLegendSheet > 0
                   ? (legendLines + linesPerLegendSheet - 1) / linesPerLegendSheet
                   : 0;
    }
    int pageCount() const { return int(bands.size() * slices.size()) + legendSheets(); }
    double smallestDayWidth() const { return smallestDayWidthOf(slices); }
};

PageGrid pageGrid(const ProjectDocument &document, const PlanShape &shape,
                  const PrintSettings &settings, PrintOrientation orientation)
{
    PageGrid grid;
    grid.orientation = orientation;
    grid.paper = paperDimensions(settings.paperSize, orientation);
    grid.margin = marginWidth(settings.margins);
    // Example: A4 landscape (297 × 210) with 12 mm margins leaves 273 × 186 mm; the label takes
    // 76.44, the chart 196.56, and the body 186 − 16 − 9 − 7 = 154.
    const double contentWidth = std::max(minContentSize, grid.paper.width - 2 * grid.margin);
    const double contentHeight = std::max(minContentSize, grid.paper.height - 2 * grid.margin);
    grid.labelWidth = labelWidthFor(contentWidth);
    grid.chartWidth = std::max(C::minChartWidth, contentWidth - grid.labelWidth);
    // The legend is laid out across label and chart together, which can exceed the content width
    // when the chart is held at its minimum.
    const LegendLayout legend = legendLayout(document, grid.labelWidth + grid.chartWidth);
    grid.legendLines = legend.lineCount();
    const double body = contentHeight - C::headerHeight - C::scaleHeight - C::footerHeight;

    grid.slices = splitColumns(shape.range.dayCount, grid.chartWidth, settings);
    // The rows are first fitted to the body less the legend; the band count of that fit decides
    // whether the legend may stay.
    RowFit fit = fitRows(shape, settings, std::max(C::minBodyHeight, body - legend.height));
    if (legendNeedsOwnPages(legend.height, body, fit.bands.size())) {
        // With the legend on its own sheets the rows get the whole body again, and legendHeight
        // stays 0 on the plan pages.
        fit = fitRows(shape, settings, std::max(C::minBodyHeight, body));
        grid.linesPerLegendSheet = legendLinesPerSheet(body);
    } else {
        grid.legendHeight = legend.height;
    }
    grid.rowHeight = fit.rowHeight;
    grid.bands = std::move(fit.bands);
    return grid;
}

// Example: landscape on 4 readable pages scores 20; portrait on 2 pages for 60 days scores 10 + 14
// = 24, so landscape wins.
int scoreOf(PrintOrientation orientation, int pageCount, double smallestDayWidth, bool lowRows,
            int dayCount)
{
    int score = pageScore * pageCount;
    if (!isReadableDayWidth(smallestDayWidth))
        score += unreadableScore;
    if (lowRows)
        score += unreadableScore;
    if (orientation == PrintOrientation::Portrait && dayCount > portraitLongDays)
        score += portraitLongScore;
    return score;
}

// The same score as orientationScore, taken from the grid so no pages need building; the grid has
// one row height for all pages.
int gridScore(const PageGrid &grid, const PlanShape &shape)
{
    return scoreOf(grid.orientation, grid.pageCount(), grid.smallestDayWidth(),
                   grid.rowHeight < C::minReadableRowHeight, shape.range.dayCount);
}

// The legend sheets after the plan pages: the whole visible range, no rows and no column of
// their own, each with the next run of legend lines. `sheet` comes in as a plan page.
void appendLegendSheets(PrintLayout &layout, PrintPage sheet, const PageGrid &grid,
                        const TimelineRange &range)
{
    if (grid.legendSheets() == 0)
        return;
    sheet.kind = PageKind::Legend;
    sheet.showLogo = false;
    // A legend sheet spans the whole range, so it takes the smallest slice width and the time
    // scale that width allows.
    sheet.dayWidth = grid.smallestDayWidth();
    sheet.headerMode = headerModeFor(sheet.dayWidth);
    sheet.dayStart = 0;
    sheet.dayCount = range.dayCount;
    sheet.sliceStart = range.start;
    sheet.sliceEnd = range.end;
    sheet.rows.clear();
    sheet.column = -1;
    sheet.band = -1;
    for (int first = 0; first < grid.legendLines; first += grid.linesPerLegendSheet) {
        sheet.number = int(layout.pages.size()) + 1;
        sheet.legendFirstLine = first;
        sheet.legendLines = std::min(grid.linesPerLegendSheet, grid.legendLines - first);
        sheet.legendHeight = LegendConstants::topOffset +
                             sheet.legendLines * LegendConstants::linePitch +
                             LegendConstants::bottomPadding;
        layout.pages.append(sheet);
    }
}

PrintLayout layoutFromGrid(const PageGrid &grid, const PlanShape &shape)
{
    const Day rangeStart = shape.range.start;
    QList<Day> sliceStarts;
    QList<Day> sliceEnds;
    // Slice start and end days are computed once per column and reused for every band; the end
    // adds count − 1 in qint64 before the Day addition.
    for (const ColumnSlice &slice : grid.slices) {
        sliceStarts.append(rangeStart + slice.start);
        sliceEnds.append(rangeStart + (qint64(slice.start) + slice.count - 1));
    }

    PrintLayout layout;
    layout.orientation = grid.orientation;
    layout.paperWidth = grid.paper.width;
    layout.paperHeight = grid.paper.height;
    layout.pages.reserve(grid.pageCount());
    // One page value serves as a template: the fields shared by every sheet are set once here and
    // the loop overwrites only the per-page ones.
    PrintPage page;
    page.pageCount = grid.pageCount();
    page.paperWidth = grid.paper.width;
    page.paperHeight = grid.paper.height;
    page.margin = grid.margin;
    page.legendHeight = grid.legendHeight;
    page.labelWidth = grid.labelWidth;
    page.chartLeft = grid.margin + grid.labelWidth;
    page.chartWidth = grid.chartWidth;
    page.rowHeight = grid.rowHeight;
    page.rangeStart = rangeStart;
    page.legendLines = grid.linesPerLegendSheet > 0 ? 0 : grid.legendLines;
    // Bands outer, columns inner: with 2 bands and 3 slices, pages 1–3 cover band 0 left to right
    // and pages 4–6 band 1.
    for (qsizetype b = 0; b < grid.bands.size(); ++b) {
        for (qsizetype c = 0; c < grid.slices.size(); ++c) {
            const ColumnSlice &slice = grid.slices.at(c);
            page.number = int(layout.pages.size()) + 1;
            page.showLogo = page.number == 1;
            page.dayWidth = slice.dayWidth;
            page.dayStart = slice.start;
            page.dayCount = slice.count;
            page.rows = grid.bands.at(b);
            page.headerMode = headerModeFor(slice.dayWidth);
            page.sliceStart = sliceStarts.at(c);
            page.sliceEnd = sliceEnds.at(c);
            page.column = int(c);
            page.band = int(b);
            layout.pages.append(page);
        }
    }
    // The last plan page is passed by value as the template, so the legend sheets inherit its
    // paper, margins, page count and widths.
    appendLegendSheets(layout, page, grid, shape.range);

    const double minWidth = grid.smallestDayWidth();
    // A plan without rows counts as readable whatever its scale; otherwise both the narrowest day
    // and the row height must pass.
    layout.readable = shape.rows.isEmpty() ||
                      (isReadableDayWidth(minWidth) && grid.rowHeight >= C::minReadableRowHeight);
    layout.warning = layout.readable ? QString() : unreadableWarning();
    layout.dayCount = shape.range.dayCount;
    layout.rowCount = int(shape.rows.size());
    layout.monthSpan = monthSpanFor(shape.range.dayCount);
    // Example: a smallest day width of 1.3 mm against 2.6 gives 50 %.
    layout.scalePercent = int(roundHalfUp(minWidth / C::actualDayWidth * 100));
    layout.columns = int(grid.slices.size());
    layout.rowBands = int(grid.bands.size());
    layout.legendSheets = grid.legendSheets();
    return layout;
}

PrintOrientation chooseOrientationFor(const ProjectDocument &document, const PlanShape &shape,
                                      const PrintSettings &settings)
{
    const int landscape =
        gridScore(pageGrid(document, shape, settings, PrintOrientation::Landscape), shape);
    const int portrait =
        gridScore(pageGrid(document, shape, settings, PrintOrientation::Portrait), shape);
    // Ties go to landscape.
    return landscape <= portrait ? PrintOrientation::Landscape : PrintOrientation::Portrait;
}

Recommendation recommendPaperFor(const ProjectDocument &document, const PlanShape &shape)
{
    // Fixed trial settings, so the recommendation ignores the document's own print settings.
    PrintSettings trial;
    trial.orientation = PrintOrientation::Landscape;
    trial.fitMode = FitMode::Auto;
    trial.multiPage = MultiPage::Auto;
    trial.fullPage = true;
    trial.margins = MarginSize::Normal;

    const int months = monthSpanFor(shape.range.dayCount);
    for (const PaperSize size : paperOrder()) {
        trial.paperSize = size;
        const PageGrid grid = pageGrid(document, shape, trial, PrintOrientation::Landscape);
        // Accepted when days stay at least 0.9 mm wide on a single page width and the rows need at
        // most two page heights; sheets are tried smallest first.
        if (grid.smallestDayWidth() >= C::fitDayWidth && grid.slices.size() <= 1 &&
            grid.bands.size() <= recommendMaxBands) {
            const QString reason =
                grid.pageCount() == 1
                    ? u"De planning van ongeveer %1 maanden past leesbaar op één "
                      "pagina."_s
                    : u"De planning beslaat ongeveer %1 maanden. Dit formaat houdt "
                      "de tijdlijn leesbaar."_s;
            return {size, PrintOrientation::Landscape, reason.arg(months)};
        }
    }
    // When no sheet passes, the largest one is still recommended with a general reason.
    return {PaperSize::A1, PrintOrientation::Landscape,
            u"Beter leesbaar voor een planning van ongeveer %1 maanden."_s.arg(months)};
}

} // namespace

const QList<PaperSize> &paperOrder()
{
    static const QList<PaperSize> order = {PaperSize::A4, PaperSize::A3, PaperSize::A2,
                                           PaperSize::A1};
    return order;
}

PaperDimensions paperDimensions(PaperSize size, PrintOrientation orientation)
{
    PaperDimensions portrait;
    switch (size) {
    case PaperSize::A4:
        portrait = {210, 297};
        break;
    case PaperSize::A3:
        portrait = {297, 420};
        break;
    case PaperSize::A2:
        portrait = {420, 594};
        break;
    case PaperSize::A1:
        portrait = {594, 841};
        break;
    }
    if (orientation == PrintOrientation::Landscape)
        return {portrait.height, portrait.width};
    return portrait;
}

// Normal and any value not listed fall through to 12 mm.
double marginWidth(MarginSize margins)
{
    switch (margins) {
    case MarginSize::Small:
        return 8;
    case MarginSize::Normal:
        break;
    case MarginSize::Large:
        return 18;
    }
    return 12;
}

// Example: content 120 mm gives 33.6, raised to 46; content 70 mm gives 46, but the chart's 36 mm
// leave only 34, so 34.
double labelWidthFor(double contentWidth)
{
    const double preferred =
        std::min(C::maxLabelWidth, std::max(C::minLabelWidth, labelShare * contentWidth));
    return std::min(preferred, std::max(minLabelLeavingChart, contentWidth - C::minChartWidth));
}

QString toText(HeaderMode mode)
{
    switch (mode) {
    case HeaderMode::Days:
        return u"days"_s;
    case HeaderMode::Weeks:
        return u"weeks"_s;
    case HeaderMode::Months:
        return u"months"_s;
    case HeaderMode::Quarters:
        break;
    }
    return u"quarters"_s;
}

// Example: full scale (2.6 mm per day) gives Weeks; a day needs 3.4 mm for its own column.
HeaderMode headerModeFor(double dayWidth)
{
    if (dayWidth >= 3.4)
        return HeaderMode::Days;
    if (dayWidth >= 1.5)
        return HeaderMode::Weeks;
    if (dayWidth >= 0.7)
        return HeaderMode::Months;
    return HeaderMode::Quarters;
}

QList<ColumnSlice> splitColumns(int dayCount, double chartWidth, const PrintSettings &settings)
{
    // At least one day, so the width per day never divides by zero.
    const int days = std::max(1, dayCount);
    const QList<ColumnSlice> whole = {{0, days, chartWidth / days}};
    // Off and fit-to-width keep one slice however narrow the days become.
    if (settings.multiPage == MultiPage::Off || settings.fitMode == FitMode::Width)
        return whole;
    if (settings.multiPage == MultiPage::Manual)
        return splitEvenly(days, std::clamp(settings.horizontalPages, 1, days), chartWidth,
                           settings.fullPage);
    // Fixed scales split at the scaled full-size day width, never wider than the chart itself.
    if (isFixedScale(settings.fitMode))
        return splitByDayWidth(days, std::min(chartWidth, C::actualDayWidth * fixedScale(settings)),
                               chartWidth, settings.fullPage);
    // Auto: keep one slice while days get at least 0.9 mm, else split at 1.15 mm. Example: 365
    // days on 196.56 mm give 0.54 mm, so slices of 170, 170 and 25 days.
    if (chartWidth / days >= C::fitDayWidth)
        return whole;
    return splitByDayWidth(days, std::min(chartWidth, C::minSplitDayWidth), chartWidth,
                           settings.fullPage);
}

// Example: 10 days on 3 pages give base 3 and extra 1, so slices of 4, 3 and 3 days starting at 0,
// 4 and 7.
QList<ColumnSlice> splitEvenly(int days, int pages, double width, bool fullPage)
{
    const int n = std::max(1, pages);
    const int base = days / n;
    const int extra = days % n;
    QList<ColumnSlice> slices;
    slices.reserve(n);
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int count = base + (i < extra ? 1 : 0);
        double dayWidth = width / std::max(1, count);
        if (!fullPage)
            dayWidth = std::min(dayWidth, C::minSplitDayWidth);
        slices.append({start, count, dayWidth});
        start += count;
    }
    return slices;
}

QList<ColumnSlice> splitByDayWidth(int days, double dayWidth, double width, bool fullPage)
{
    // The requested width is held within 0.2 mm and the chart width, so at least one day fits each
    // slice.
    const double fixed = std::min(width, std::max(minFixedDayWidth, dayWidth));
    // The 0.001 mm keeps a chart that holds a whole number of days from losing the last one.
    const qint64 perSlice =
        std::max<qint64>(1, qint64(std::floor((width + minSplitTolerance) / fixed)));
    QList<ColumnSlice> slices;
    for (qint64 start = 0; start < days; start += perSlice) {
        const int count = int(std::min<qint64>(perSlice, days - start));
        // With full page every slice fills the chart, so a short last slice gets wide days: 25
        // days on 196.56 mm become 7.86 mm each.
        slices.append({int(start), count, fullPage ? width / count : fixed});
    }
    return slices;
}

RowMetrics rowMetrics(double bodyHeight, int rowCount, const PrintSettings &settings)
{
    // No rows: the default height and a page size of one.
    if (rowCount <= 0)
        return {C::defaultRowHeight, 1};
    // Fixed scales: 7.2 mm times the scale, capped by the body and by 11 mm.
    if (isFixedScale(settings.fitMode)) {
        const double height =
            std::min({bodyHeight, C::maxRowHeight, C::actualRowHeight * fixedScale(settings)});
        return {height, rowsPerPage(bodyHeight, height)};
    }
    const double share = bodyHeight / rowCount;
    // When each row gets at least 5.5 mm, all rows share one page: 20 rows on 154 mm get 7.7,
    // capped to 6.8 unless full page.
    if (settings.fitMode != FitMode::Width && share >= C::minBodyHeight) {
        const double cap = settings.fullPage ? C::maxRowHeight : C::defaultRowHeight;
        return {std::min(cap, share), rowCount};
    }
    // Otherwise rows keep 6.8 mm (or the body, if smaller) and spread over as many pages as
    // needed.
    const double height = std::min(C::defaultRowHeight, bodyHeight);
    return {height, rowsPerPage(bodyHeight, height)};
}

QList<RowBand> bandRows(const QList<PlannerRow> &rows, int perPage)
{
    const qsizetype n = std::max(1, perPage);
    QList<RowBand> bands;
    qsizetype first = 0;
    while (first < rows.size()) {
        qsizetype take = std::min(n, rows.size() - first);
        const qsizetype after = first + take;
        // Example: 5 per page with row 5 a phase and rows after it: the band takes 4 and the phase
        // opens the next band.
        if (take > 1 && after < rows.size() && isGroupHeader(rows.at(after - 1)))
            --take;
        bands.append(rows.mid(first, take));
        first += take;
    }
    // A row-less plan still gets one empty band, so the layout always has a page.
    if (bands.isEmpty())
        bands.append(RowBand());
    return bands;
}

bool legendNeedsOwnPages(double legendHeight, double bodyHeight, qsizetype bandsWithLegend)
{
    // Example: body 154, legend 90 is more than half; with one band and 64 mm left for rows it
    // stays, with two bands it moves to sheets of its own.
    if (legendHeight <= 0 || legendHeight <= bodyHeight / 2)
        return false;
    return bandsWithLegend != 1 || bodyHeight - legendHeight < C::minBodyHeight;
}

int legendLinesPerSheet(double bodyHeight)
{
    const double room = bodyHeight - LegendConstants::topOffset - LegendConstants::bottomPadding;
    return int(std::max<qint64>(1, floorQuotient(room, LegendConstants::linePitch)));
}

double legendTop(const PrintPage &page)
{
    // On a legend sheet the block starts below header and time scale; on a plan page it ends at
    // the footer.
    if (page.kind == PageKind::Legend)
        return page.margin + page.headerHeight + page.scaleHeight;
    return page.paperHeight - page.margin - page.footerHeight - page.legendHeight;
}

bool showsLegendLine(const PrintPage &page, int line)
{
    return line >= page.legendFirstLine && line < page.legendFirstLine + page.legendLines;
}

double legendLineOffset(const PrintPage &page)
{
    return page.legendFirstLine * LegendConstants::linePitch;
}

bool isReadableDayWidth(double dayWidth)
{
    return dayWidth >= C::minReadableDayWidth;
}

double minDayWidth(const QList<PrintPage> &pages)
{
    return smallestDayWidthOf(pages);
}

QString unreadableWarning()
{
    return u"De planning wordt te klein voor dit papier. Kies een groter formaat, "
           "liggend, of splits de tijdlijn."_s;
}

PrintLayout layoutPages(const ProjectDocument &document, const PrintSettings &settings,
                        PrintOrientation orientation)
{
    const PlanShape shape = planShape(document);
    // Each call builds the shape anew; computePrintLayout shares one shape across all its grids
    // instead.
    return layoutFromGrid(pageGrid(document, shape, settings, orientation), shape);
}

int orientationScore(const PrintLayout &layout)
{
    // Legend sheets carry the plan's row height too, so any page below 5.45 mm counts once as
    // unreadable rows.
    const bool lowRows =
        std::any_of(layout.pages.begin(), layout.pages.end(),
                    [](const auto &page) { return page.rowHeight < C::minReadableRowHeight; });
    return scoreOf(layout.orientation, int(layout.pages.size()), minDayWidth(layout.pages), lowRows,
                   layout.dayCount);
}

PrintOrientation chooseOrientation(const ProjectDocument &document, const PrintSettings &settings)
{
    return chooseOrientationFor(document, planShape(document), settings);
}

Recommendation recommendPaper(const ProjectDocument &document)
{
    return recommendPaperFor(document, planShape(document));
}

PrintLayout computePrintLayout(const ProjectDocument &document)
{
    return computePrintLayout(document, document.print);
}

PrintLayout computePrintLayout(const ProjectDocument &document, const PrintSettings &settings)
{
    const PlanShape shape = planShape(document);
    // Auto is resolved here by scoring both orientations, so the layout's orientation is never
    // Auto.
    const PrintOrientation orientation = settings.orientation == PrintOrientation::Auto
                                             ? chooseOrientationFor(document, shape, settings)
                                             : settings.orientation;
    PrintLayout layout = layoutFromGrid(pageGrid(document, shape, settings, orientation), shape);
    layout.settings = settings;
    // The recommendation uses its own trial settings, independent of the settings passed in.
    layout.recommendation = recommendPaperFor(document, shape);
    return layout;
}

} // namespace wendra
