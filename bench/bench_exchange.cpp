// Plans from and to other programs: a scheduler's XML exchange file of 1 000 to 100 000 tasks
// read into a document (a 100 000-task plan must open within two seconds), the same written,
// and a task table read back.

#include "textoutputbench.h"

#include "exchange/csvimport.h"
#include "exchange/mspdireader.h"
#include "exchange/mspdiwriter.h"
#include "print/engine/csvexport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wendra;

void setBytes(benchmark::State &state, qsizetype bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_ImportMspdi(benchmark::State &state)
{
    const QByteArray file = writeMspdi(generateProject(int(state.range(0))));
    for (auto _ : state) {
        const ImportResult result = readMspdi(file);
        if (!result.document)
            state.SkipWithError("the exchange file was refused");
        benchmark::DoNotOptimize(result);
    }
    setBytes(state, file.size());
}

void BM_ExportMspdi(benchmark::State &state)
{
    benchmarkTextOutput(state,
                        [](const ProjectDocument &document) { return writeMspdi(document); });
}

void BM_ImportCsv(benchmark::State &state)
{
    const QByteArray table = csvText(generateProject(int(state.range(0)))).toUtf8();
    for (auto _ : state) {
        const ImportResult result = readCsvTable(table);
        if (!result.document)
            state.SkipWithError("the table was refused");
        benchmark::DoNotOptimize(result);
    }
    setBytes(state, table.size());
}

constexpr auto kUnit = benchmark::kMillisecond;

} // namespace

BENCHMARK(BM_ImportMspdi)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kUnit);
BENCHMARK(BM_ExportMspdi)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(kUnit);
BENCHMARK(BM_ImportCsv)->Arg(1000)->Arg(10000)->Unit(kUnit);

BENCHMARK_MAIN();
