#pragma once

#include "document/project.h"
#include "printlegend.h"
#include "timeline/plannerrows.h"
#include "timeline/timelinegeometry.h"

#include <QList>
#include <QString>

namespace wendra {

// The page model shared by the printed pages, the preview and the PDF: which rows and which
// days each sheet shows and where the blocks of a page lie. Every length is a double in mm
// measured from the sheet's top-left corner; nothing is rounded unless stated.

struct PrintConstants
{
    static constexpr double headerHeight = 16;
    static constexpr double scaleHeight = 9;
    static constexpr double footerHeight = 7;
    static constexpr double minBodyHeight = 5.5;
    static constexpr double defaultRowHeight = 6.8;
    static constexpr double maxRowHeight = 11;
    static constexpr double minLabelWidth = 46;
    static constexpr double maxLabelWidth = 88;
    static constexpr double fitDayWidth = 0.9;
    static constexpr double minSplitDayWidth = 1.15;
    static constexpr double actualDayWidth = 2.6;
    static constexpr double actualRowHeight = 7.2;
    static constexpr double minChartWidth = 36;
    static constexpr double minReadableRowHeight = 5.45;
    static constexpr double minReadableDayWidth = 0.28;
};

struct PaperDimensions
{
    double width = 0;
    double height = 0;
    friend bool operator==(const PaperDimensions &, const PaperDimensions &) = default;
};

// A4, A3, A2, A1: from the smallest sheet to the largest.
const QList<PaperSize> &paperOrder();

// The sheet as laid out: landscape swaps the portrait width and height, any other value
// leaves them as they are.
PaperDimensions paperDimensions(PaperSize size, PrintOrientation orientation);

// The same margin on all four sides.
double marginWidth(MarginSize margins);

// The label column for a content width: about 28 % of it within 46..88 mm, but always
// leaving the chart its minimum width where the content allows.
double labelWidthFor(double contentWidth);

enum class HeaderMode { Days, Weeks, Months, Quarters };
QString toText(HeaderMode mode); // "days", "weeks", "months", "quarters"

// The finest time scale that still fits a day width.
HeaderMode headerModeFor(double dayWidth);

// A run of consecutive days printed side by side on one page width.
struct ColumnSlice
{
    int start = 0; // day offset from the range start
    int count = 0;
    double dayWidth = 0;
    friend bool operator==(const ColumnSlice &, const ColumnSlice &) = default;
};

QList<ColumnSlice> splitColumns(int dayCount, double chartWidth, const PrintSettings &settings);
QList<ColumnSlice> splitEvenly(int days, int pages, double width, bool fullPage);
QList<ColumnSlice> splitByDayWidth(int days, double dayWidth, double width, bool fullPage);

struct RowMetrics
{
    double rowHeight = 0;
    int perPage = 1;
    friend bool operator==(const RowMetrics &, const RowMetrics &) = default;
};

RowMetrics rowMetrics(double bodyHeight, int rowCount, const PrintSettings &settings);

// The rows printed on one page, top to bottom.
using RowBand = QList<PlannerRow>;

// Cuts the rows into bands of at most perPage rows. A band never closes on a phase or the
// milestone header while rows follow: that header moves to the next band (one row only, and
// never out of a band of one). Always at least one band, an empty one for no rows.
QList<RowBand> bandRows(const QList<PlannerRow> &rows, int perPage);

bool isReadableDayWidth(double dayWidth);

// A sheet of the plan (header, time scale, rows, the legend when it fits), or one of the
// sheets after the plan that hold a legend too tall to share a page with the rows.
enum class PageKind { Plan, Legend };

// The legend goes to sheets of its own when it would take more than half of the body that
// header, time scale and footer leave (`bodyHeight`, 0 or less on a tiny sheet), unless the
// plan with the legend beside it still fits one page height (`bandsWithLegend` row bands) and
// leaves the rows at least their minimum body. Up to half nothing changes: the legend stands
// above the footer of every page, as a colour key beside the rows it explains.
bool legendNeedsOwnPages(double legendHeight, double bodyHeight, qsizetype bandsWithLegend);

// How many legend lines one legend sheet holds below its title band, at least one.
int legendLinesPerSheet(double bodyHeight);

struct PrintPage
{
    PageKind kind = PageKind::Plan;
    int number = 1; // 1-based
    int pageCount = 1;
    double paperWidth = 0;
    double paperHeight = 0;
    double margin = 0;
    double headerHeight = PrintConstants::headerHeight;
    double scaleHeight = PrintConstants::scaleHeight;
    double footerHeight = PrintConstants::footerHeight;
    double legendHeight = 0;
    double labelWidth = 0;
    double chartLeft = 0; // margin + labelWidth
    double chartWidth = 0;
    double dayWidth = 0;
    double rowHeight = 0;
    Day rangeStart;
    int dayStart = 0; // offset of the page's first day from rangeStart
    int dayCount = 0;
    RowBand rows;
    HeaderMode headerMode = HeaderMode::Days;
    bool showLogo = false;
    Day sliceStart;
    Day sliceEnd;
    int column = 0; // 0-based index of the column slice; -1 on a legend sheet
    int band = 0;   // 0-based index of the row band; -1 on a legend sheet
    // The legend lines the page shows: all of them on plan pages with the legend at their foot,
    // none when it has sheets of its own, and a run of them on each of those sheets.
    int legendFirstLine = 0;
    int legendLines = 0;
    friend bool operator==(const PrintPage &, const PrintPage &) = default;
};

// The top of the page's legend block from the sheet's top edge: above the footer on a plan
// page, below the title band on a legend sheet.
double legendTop(const PrintPage &page);

// Whether `page` shows the legend line `line` (LegendCell::line).
bool showsLegendLine(const PrintPage &page, int line);

// How far the page's legend lines move up in its block: a legend sheet starts its block
// with its own first line.
double legendLineOffset(const PrintPage &page);

// The smallest day width of the pages; 2.6 (full scale) for none.
double minDayWidth(const QList<PrintPage> &pages);

struct Recommendation
{
    PaperSize paperSize = PaperSize::A4;
    PrintOrientation orientation = PrintOrientation::Landscape;
    QString reason;
    friend bool operator==(const Recommendation &, const Recommendation &) = default;
};

struct PrintLayout
{
    PrintOrientation orientation = PrintOrientation::Landscape; // never Auto
    double paperWidth = 0;
    double paperHeight = 0;
    QList<PrintPage> pages; // never empty
    bool readable = true;
    QString warning; // empty when readable
    int dayCount = 1;
    int rowCount = 0;
    int monthSpan = 1;
    int scalePercent = 100;
    int columns = 1;
    int rowBands = 1;
    int legendSheets = 0; // sheets after the plan that hold only the legend
    // Only filled in by computePrintLayout.
    PrintSettings settings;
    Recommendation recommendation;
};

// The text shown when the plan prints too small to read.
QString unreadableWarning();

// The pages for one fixed orientation (Portrait or Landscape), without settings and
// recommendation.
PrintLayout layoutPages(const ProjectDocument &document, const PrintSettings &settings,
                        PrintOrientation orientation);

// Lower is better: pages cost 5 each, an unreadable day width or row height 50 each, and a
// portrait sheet for more than 50 days 14.
int orientationScore(const PrintLayout &layout);

// Landscape unless portrait scores strictly better.
PrintOrientation chooseOrientation(const ProjectDocument &document, const PrintSettings &settings);

// The smallest landscape sheet that keeps the plan readable on one page width and at most two
// page heights, whatever the document's own print settings are.
Recommendation recommendPaper(const ProjectDocument &document);

// The complete page model with the document's own print settings, or with the given ones.
PrintLayout computePrintLayout(const ProjectDocument &document);
PrintLayout computePrintLayout(const ProjectDocument &document, const PrintSettings &settings);

} // namespace wendra
