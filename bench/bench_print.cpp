// The print page model and the CSV table on projects of 100, 1 000 and 10 000 tasks. The
// export dialog recomputes the whole layout (up to seven page layouts) on every change of a
// setting, so computePrintLayout has to stay well below a frame on the largest project.

#include "textoutputbench.h"

#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"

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

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_ComputePrintLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_LayoutPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_PrintLayoutJson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_CsvText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);

} // namespace

BENCHMARK_MAIN();
