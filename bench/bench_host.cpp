// Saving a project file through the replacing write, which syncs the temporary file and its
// folder, against a plain overwrite without any sync: the difference is what durability costs
// each save and autosave. The files go to a folder under the current one, not to /tmp, which
// is often a memory file system where a sync costs nothing.

#include "projectgenerator.h"

#include "document/projectfile.h"
#include "host/replacingwrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace wendra;

QByteArray projectBytes(int taskCount)
{
    return serializeProject(generateProject(taskCount)).toUtf8();
}

QString benchFolderTemplate()
{
    return QDir::current().filePath(u"bench-host-XXXXXX"_s);
}

void BM_ReplacingWriteWithSync(benchmark::State &state)
{
    const QByteArray bytes = projectBytes(int(state.range(0)));
    const QTemporaryDir folder(benchFolderTemplate());
    const QString target = folder.filePath(u"plan.wdproj"_s);
    for (auto _ : state) {
        if (auto failure = writeViaTemporary(target, bytes)) {
            state.SkipWithError(failure->text.toStdString().c_str());
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_PlainOverwriteWithoutSync(benchmark::State &state)
{
    const QByteArray bytes = projectBytes(int(state.range(0)));
    const QTemporaryDir folder(benchFolderTemplate());
    const QString target = folder.filePath(u"plan.wdproj"_s);
    for (auto _ : state) {
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            state.SkipWithError("plain write failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_ReplacingWriteWithSync)->Arg(1000)->Arg(10000)->Unit(kUnit)->UseRealTime();
BENCHMARK(BM_PlainOverwriteWithoutSync)->Arg(1000)->Arg(10000)->Unit(kUnit)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
