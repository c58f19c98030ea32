// Reading and writing project files of 100, 1 000 and 10 000 tasks. The bare JSON parse is
// the yardstick: normalising should cost less than it, and writing no more than reading.

#include "textoutputbench.h"

#include "document/projectfile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

using namespace wendra;

QString fileText(int taskCount)
{
    return serializeProject(generateProject(int(taskCount)));
}

void setBytes(benchmark::State &state, qsizetype bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_JsonParseOnly(benchmark::State &state)
{
    const QByteArray utf8 = fileText(int(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(utf8));
    setBytes(state, utf8.size());
}

void BM_NormalizeParsedJson(benchmark::State &state)
{
    const QString text = fileText(int(state.range(0)));
    const QJsonValue value = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto _ : state)
        benchmark::DoNotOptimize(normalizeProject(value));
    setBytes(state, text.size());
}

void BM_ParseProject(benchmark::State &state)
{
    const QString text = fileText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseProject(text));
    setBytes(state, text.size());
}

void BM_SerializeProject(benchmark::State &state)
{
    benchmarkTextOutput(state,
                        [](const ProjectDocument &document) { return serializeProject(document); });
}

void BM_NormalizeDocument(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(normalizeDocument(document));
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_JsonParseOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_NormalizeParsedJson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_ParseProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_SerializeProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_NormalizeDocument)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);

} // namespace

BENCHMARK_MAIN();
