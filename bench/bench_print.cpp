// The print page model and the CSV table on projects of 100, 1 000 and 10 000 tasks. The
// export dialog recomputes the whole layout (up to seven page layouts) on every change of a
// setting, so computePrintLayout has to stay well below a frame on the largest project.

#include "guibenchmarkmain.h"
#include "textoutputbench.h"

#include "document/projectfile.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"
#include "print/pdfexport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wendra;

void BM_ComputePrintLayout(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(computePrintLayout(document));
    state.counters["pages"] = double(computePrintLayout(document).pages.size());
}

// One fixed orientation without the recommendation trials: the cost of a single layout.
void BM_LayoutPages(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            layoutPages(document, document.print, PrintOrientation::Landscape));
}

void BM_PrintLayoutJson(benchmark::State &state)
{
    const PrintLayout layout = computePrintLayout(generateProject(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(printLayoutJson(layout));
}

void BM_CsvText(benchmark::State &state)
{
    benchmarkTextOutput(state, [](const ProjectDocument &document) { return csvText(document); });
}

// The whole PDF as the export writes it, logo conversion included, reporting the pages drawn
// per second and the file's size.
void benchmarkPdf(benchmark::State &state, const ProjectDocument &document,
                  const PrintSettings &settings)
{
    const qsizetype pages = computePrintLayout(document, settings).pages.size();
    qsizetype size = 0;
    for (auto _ : state) {
        const PdfResult pdf = buildPdf(document, settings);
        if (!pdf.ok()) {
            state.SkipWithError(qPrintable(pdf.failure));
            return;
        }
        size = pdf.bytes.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["pagesPerSecond"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["megabytes"] = double(size) / 1e6;
    state.counters["kilobytes"] = double(size) / 1e3;
}

// The sample project, logo and all, as a new user first exports it.
void BM_BuildPdfSample(benchmark::State &state)
{
    const ProjectDocument document = sampleProject();
    benchmarkPdf(state, document, document.print);
}

// At the project's own (default) print settings on A4. The 10 000-task project prints about
// 5 300 pages, its hundred parties' legend on sheets of its own; the whole file is meant to be
// written well within two seconds.
void BM_BuildPdf(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    benchmarkPdf(state, document, document.print);
}

// On A1: fewer, larger sheets, where the legend of the large projects stays on every page.
void BM_BuildPdfA1(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    PrintSettings settings = document.print;
    settings.paperSize = PaperSize::A1;
    benchmarkPdf(state, document, settings);
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_ComputePrintLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_LayoutPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_PrintLayoutJson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_BuildPdfSample)->Unit(kUnit);
BENCHMARK(BM_BuildPdf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_BuildPdfA1)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_CsvText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
