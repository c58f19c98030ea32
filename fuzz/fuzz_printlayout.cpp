// The page model for any project the reader accepts, with random print settings from the
// valid range. Every page lies within its sheet, every row is printed exactly once in each
// column of pages, and the layout report is JSON.

#include "fuzzcheck.h"

#include "document/jsonreader.h"
#include "document/projectfile.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace wendra;

// The integer is mapped onto 0 to last. This relies on the enum being numbered contiguously from
// 0, and any enumerator after last is never picked.
template<typename Enum> Enum pick(FuzzedDataProvider &input, Enum last)
{
    return Enum(input.ConsumeIntegralInRange<int>(0, int(last)));
}

// One value per field in a fixed order, so reordering these lines changes which input bytes feed
// which setting. The scale ranges from 25 to 400 and the horizontal page count from 1 to 24.
PrintSettings randomSettings(FuzzedDataProvider &input)
{
    PrintSettings settings;
    settings.paperSize = pick(input, PaperSize::A1);
    settings.orientation = pick(input, PrintOrientation::Landscape);
    settings.fitMode = pick(input, FitMode::Custom);
    settings.margins = pick(input, MarginSize::Large);
    settings.multiPage = pick(input, MultiPage::Manual);
    settings.customScale = input.ConsumeIntegralInRange(25, 400);
    settings.fullPage = input.ConsumeBool();
    settings.horizontalPages = input.ConsumeIntegralInRange(1, 24);
    return settings;
}

bool finiteAndNotNegative(double value)
{
    return std::isfinite(value) && value >= 0;
}

// Rows are tallied per column of pages. Each column must carry exactly rowCount rows in total, so
// a row dropped or repeated at a vertical page break fails the check.
void checkLayout(const PrintLayout &layout, const QString &context)
{
    fuzzCheck(!layout.pages.isEmpty(), "a layout without pages", context);
    std::vector<int> rowsPerColumn(std::size_t(layout.columns), 0);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        const PrintPage &page = layout.pages.at(i);
        fuzzCheck(page.number == i + 1 && page.pageCount == layout.pages.size(),
                  "pages are not numbered in order", context);
        for (const double length : {page.margin, page.legendHeight, page.labelWidth, page.chartLeft,
                                    page.chartWidth, page.dayWidth, page.rowHeight})
            fuzzCheck(finiteAndNotNegative(length), "a length that is not a size", context);
        // The small tolerance absorbs floating-point rounding at the sheet's edge.
        fuzzCheck(page.chartLeft + page.chartWidth <= page.paperWidth - page.margin + 1e-6,
                  "the chart runs off the sheet", context);
        fuzzCheck(page.dayStart >= 0 && page.dayCount >= 0 &&
                      page.dayStart + page.dayCount <= layout.dayCount,
                  "a page shows days outside the plan", context);
        fuzzCheck(page.column >= 0 && page.column < layout.columns, "a column out of range",
                  context);
        // The column is used as an index only after the range check above, because a failed
        // fuzzCheck aborts first.
        rowsPerColumn[std::size_t(page.column)] += int(page.rows.size());
    }
    for (const int rows : rowsPerColumn)
        fuzzCheck(rows == layout.rowCount, "rows lost or printed twice", context);
    // The report must parse with the project's own JSON reader.
    fuzzCheck(JsonTree::parse(printLayoutJson(layout)).has_value(), "the layout report is not JSON",
              context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Integers come from the end of the input, the project text is the rest.
    const PrintSettings settings = randomSettings(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const std::optional<ProjectDocument> document =
        parseProject(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    if (!document)
        return 0;
    // The project text is the context, so a failure prints the input that caused it.
    checkLayout(computePrintLayout(*document, settings), QString::fromUtf8(bytes));
    // The document's own print settings are checked too, through the overload that takes no
    // settings.
    checkLayout(computePrintLayout(*document), u"own settings"_s);
    return 0;
}
