/*
 * Turns a computed PrintLayout into JSON text through one JsonWriter. printLayoutJson writes the
 * layout-wide fields first, then the settings through writePrintSettings, then the recommendation
 * object, then a "pages" array with one object per page from writePage. Every begin call is closed
 * by an end call in reverse order, so the nesting is closed before finish returns the text. The
 * order of the write calls alone fixes the order of the members in the output.
 */
#include "printlayoutjson.h"

#include "document/jsonwriter.h"
#include "document/projectfile.h"

#include <utility>

namespace wendra {

namespace {

using namespace Qt::StringLiterals;

// Writes one page as an unnamed object, so the caller must already have opened the "pages" array.
// The lengths go through a table and a loop, so their members come out in the table's order.
void writePage(JsonWriter &writer, const PrintPage &page)
{
    writer.beginObject();
    writer.writeNumber("number"_L1, page.number);
    writer.writeNumber("pageCount"_L1, page.pageCount);
    const std::pair<QLatin1StringView, double> lengths[] = {
        {"paperWidth"_L1, page.paperWidth},
        {"paperHeight"_L1, page.paperHeight},
        {"margin"_L1, page.margin},
        {"headerHeight"_L1, page.headerHeight},
        {"scaleHeight"_L1, page.scaleHeight},
        {"footerHeight"_L1, page.footerHeight},
        {"legendHeight"_L1, page.legendHeight},
        {"labelWidth"_L1, page.labelWidth},
        {"chartLeft"_L1, page.chartLeft},
        {"chartWidth"_L1, page.chartWidth},
        {"dayWidth"_L1, page.dayWidth},
        {"rowHeight"_L1, page.rowHeight},
    };
    for (const auto &[key, value] : lengths)
        writer.writeNumber(key, value);
    // Days are written as ISO text, not as day numbers.
    writer.writeText("rangeStart"_L1, page.rangeStart.iso());
    writer.writeNumber("dayStart"_L1, page.dayStart);
    writer.writeNumber("dayCount"_L1, page.dayCount);
    // Each row is written as its kind and id only; a reader has to look up the record in the
    // document.
    writer.beginArray("rows"_L1);
    for (const PlannerRow &row : page.rows) {
        writer.beginObject();
        writer.writeText("kind"_L1, toText(row.kind));
        writer.writeText("id"_L1, row.id);
        writer.end();
    }
    writer.end();
    writer.writeText("headerMode"_L1, toText(page.headerMode));
    writer.writeBool("showLogo"_L1, page.showLogo);
    writer.writeText("sliceStart"_L1, page.sliceStart.iso());
    writer.writeText("sliceEnd"_L1, page.sliceEnd.iso());
    writer.writeNumber("column"_L1, page.column);
    writer.writeNumber("band"_L1, page.band);
    // Only the sheets that hold nothing but the legend say so, so that the pages of every
    // other layout read as they always have.
    if (page.kind == PageKind::Legend) {
        writer.writeText("kind"_L1, u"legend"_s);
        // The legend's first line and line count appear only together with the "legend" kind, so
        // plan pages carry none of these three members.
        writer.writeNumber("legendFirstLine"_L1, page.legendFirstLine);
        writer.writeNumber("legendLines"_L1, page.legendLines);
    }
    writer.end();
}

} // namespace

QString printLayoutJson(const PrintLayout &layout)
{
    // The size passed to the writer grows with the page count: 4096 plus 1024 per page, for
    // example 7168 for three pages.
    JsonWriter writer(4096 + layout.pages.size() * 1024);
    writer.beginObject();
    writer.writeText("orientation"_L1, toText(layout.orientation));
    writer.writeNumber("paperWidth"_L1, layout.paperWidth);
    writer.writeNumber("paperHeight"_L1, layout.paperHeight);
    writer.writeBool("readable"_L1, layout.readable);
    writer.writeText("warning"_L1, layout.warning);
    // These six values are ints, unlike the doubles of the page lengths, and are written through
    // the same key-value loop.
    const std::pair<QLatin1StringView, int> counts[] = {
        {"dayCount"_L1, layout.dayCount},   {"rowCount"_L1, layout.rowCount},
        {"monthSpan"_L1, layout.monthSpan}, {"scalePercent"_L1, layout.scalePercent},
        {"columns"_L1, layout.columns},     {"rowBands"_L1, layout.rowBands},
    };
    for (const auto &[key, value] : counts)
        writer.writeNumber(key, value);
    // The settings are written as a nested object under the key "settings".
    writePrintSettings(writer, "settings"_L1, layout.settings);
    writer.beginObject("recommendation"_L1);
    writer.writeText("paperSize"_L1, toText(layout.recommendation.paperSize));
    writer.writeText("orientation"_L1, toText(layout.recommendation.orientation));
    writer.writeText("reason"_L1, layout.recommendation.reason);
    writer.end();
    writer.beginArray("pages"_L1);
    for (const PrintPage &page : layout.pages)
        writePage(writer, page);
    writer.end();
    // Closes the root object; finish is called only after every opened object and array has been
    // closed.
    writer.end();
    return writer.finish();
}

} // namespace wendra
