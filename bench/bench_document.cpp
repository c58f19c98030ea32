// Reading and writing project files of 100, 1 000 and 10 000 tasks. The bare JSON parse shows
// what the grammar alone costs; reading a project (records, shared texts and repairs
// included) is measured from text, as the command line reads, and from UTF-8, as the
// application does; writing should cost no more than reading. Qt's own reader is measured
// beside ours, which must stay the faster of the two.

#include "textoutputbench.h"

#include "document/jsonreader.h"
#include "document/links.h"
#include "document/projectfile.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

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
    const QString text = fileText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonTree::parse(text));
    setBytes(state, text.size());
}

void BM_QtJsonDocumentParse(benchmark::State &state)
{
    const QByteArray utf8 = fileText(int(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(utf8));
    setBytes(state, utf8.size());
}

// What the application does with a file it opens: the records straight from its UTF-8.
void BM_ParseProjectUtf8(benchmark::State &state)
{
    const QByteArray utf8 = fileText(int(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseProjectUtf8(utf8));
    setBytes(state, utf8.size());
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

// What a save costs before the host's replacing write: the text serialised, encoded as UTF-8
// and written to a file (without a sync, which the host benchmark measures). The rate is in
// bytes of the file; the aim is at least 100 MB/s.
void BM_SaveProjectText(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    QTemporaryFile file(QDir::current().filePath(u"bench-document-XXXXXX"_s));
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = serializeProject(document).toUtf8();
        size = bytes.size();
        if (!file.seek(0) || file.write(bytes) != size || !file.flush()) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    setBytes(state, size);
}

void BM_NormalizeDocument(benchmark::State &state)
{
    const ProjectDocument document = generateProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(normalizeDocument(document));
}

// Every link that reverses the order of work, from the document as it is: the links indexed,
// the dates read, each link compared. 9 000 links among 10 000 tasks.
void BM_LinkConflicts(benchmark::State &state)
{
    ProjectDocument document = generateProject(int(state.range(0)));
    relinkWithLongChain(document, int(state.range(0)) * 9 / 10, 2000);
    qsizetype found = 0;
    for (auto _ : state) {
        found = linkConflicts(LinkGraph(document), taskDaySpans(document)).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["links"] = double(document.dependencies.size());
    state.counters["conflicts"] = double(found);
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_JsonParseOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_QtJsonDocumentParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_ParseProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_ParseProjectUtf8)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_SerializeProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_SaveProjectText)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_NormalizeDocument)->Arg(100)->Arg(1000)->Arg(10000)->Unit(kUnit);
BENCHMARK(BM_LinkConflicts)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
