// The printed page painter on projects of 100, 1 000 and 10 000 tasks. A change in the export
// dialog lays the pages out again and paints the sheets in view into the preview's pictures;
// both together have to stay well below a frame for typing in a field to feel smooth.

#include "guibenchmarkmain.h"
#include "projectgenerator.h"

#include "print/engine/printlayout.h"
#include "print/pagepainter.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace wendra;

constexpr double previewDpi = 96 * 0.6; // an A4 sheet at about the preview's usual zoom

// What one change of a setting costs: the layout, the painter's lookups and the first sheet.
void BM_PreviewChange(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    for (auto _ : state) {
        const PrintLayout layout = computePrintLayout(document);
        PagePainter painter(document, layout);
        benchmark::DoNotOptimize(renderPageImage(painter, layout.pages.first(), previewDpi));
    }
}

// One sheet at print resolution, as the printer receives it.
void BM_PrintSheet(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    const PrintLayout layout = computePrintLayout(document);
    PagePainter painter(document, layout);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPageImage(painter, layout.pages.first(), 300));
    state.counters["pages"] = double(layout.pages.size());
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_PreviewChange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_PrintSheet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
