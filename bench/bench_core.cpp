#include "projectgenerator.h"

#include "core/appstate.h"
#include "core/eventlog.h"
#include "document/baselineedits.h"
#include "document/projectfile.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// A state holding a generated project, logging to the ring only (no file, no console), so that
// the figures show the state's own work and the formatting of its log lines.
struct Fixture
{
    explicit Fixture(int taskCount) : state(log)
    {
        state.loadDocument(generateProject(taskCount), std::nullopt, false, SaveStatus::Unsaved);
    }
    EventLog log{false};
    AppState state;
};

void editOneTask(ProjectDocument &document)
{
    Task &task = document.tasks[document.tasks.size() / 2];
    task.progress = (task.progress + 1) % 101;
}

// One edit as the user makes it (a commit that changes one task) followed by its undo.
void BM_CommitUndo(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    for (auto _ : bench) {
        fixture.state.commit(editOneTask);
        fixture.state.undoEdit();
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_CommitUndo)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A commit with the history full, so every step also drops the oldest snapshot.
void BM_CommitFullHistory(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    for (int i = 0; i < DocumentHistory::historyLimit; ++i)
        fixture.state.commit(editOneTask);
    for (auto _ : bench)
        fixture.state.commit(editOneTask);
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_CommitFullHistory)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Undo and redo write no event line, so this is the state's own cost of a history step.
void BM_UndoRedo(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    fixture.state.commit(editOneTask);
    for (auto _ : bench) {
        fixture.state.undoEdit();
        fixture.state.redoEdit();
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_UndoRedo)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A drag: the snapshot at its start and the undo step at its end.
void BM_Drag(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    for (auto _ : bench) {
        fixture.state.beginDrag();
        fixture.state.moveDuringDrag(editOneTask);
        fixture.state.endDrag(true);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Drag)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Heap bytes in use, counting both the arena and the blocks mapped on their own.
double heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// What a hundred drags add to the history: each moves a different task over a few days, as a
// pointer does, and becomes one undo step. The figure is the heap growth over the hundred
// drags, so it shows what an undo step costs in memory, not in time.
void BM_DragHistoryMemory(benchmark::State &bench)
{
    const qsizetype drags = 100;
    Fixture fixture(int(bench.range(0)));
    const qsizetype taskCount = fixture.state.file().tasks.size();
    double added = 0;
    for (auto _ : bench) {
        const double before = heapBytesInUse();
        for (qsizetype drag = 0; drag < drags; ++drag) {
            const qsizetype index = (drag * 97) % taskCount;
            fixture.state.beginDrag();
            for (int step = 1; step <= 5; ++step) {
                fixture.state.moveDuringDrag([index](ProjectDocument &document) {
                    Task &task = document.tasks[index];
                    task.startDate += 1;
                    task.endDate += 1;
                });
            }
            fixture.state.endDrag(true);
        }
        added = heapBytesInUse() - before;
    }
    bench.counters["MB_per_100_drags"] = added / 1e6;
    bench.SetLabel("target 20 MB");
}
BENCHMARK(BM_DragHistoryMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap growth of a hundred undo steps, each an edit of one task's progress.
double hundredStepsGrowth(AppState &state)
{
    const qsizetype taskCount = state.file().tasks.size();
    const double before = heapBytesInUse();
    for (qsizetype step = 0; step < 100; ++step) {
        state.commit([index = (step * 97) % taskCount](ProjectDocument &document) {
            document.tasks[index].progress = (document.tasks[index].progress + 7) % 101;
        });
    }
    return heapBytesInUse() - before;
}

// What a baseline adds: to the project as opened from its file (the same file read with and
// without its baseline member), and to each undo step once taken (a hundred edits with a
// baseline against a hundred without, beyond the baseline's own step).
void BM_BaselineMemory(benchmark::State &bench)
{
    ProjectDocument document = generateProject(int(bench.range(0)));
    takeBaseline(document, "2026-01-05"_day);
    const QByteArray withBaseline = serializeProject(document).toUtf8();
    document.baseline.reset();
    const QByteArray without = serializeProject(document).toUtf8();
    double opened = 0;
    double perStep = 0;
    for (auto _ : bench) {
        double before = heapBytesInUse();
        std::optional<ProjectDocument> plain = parseProjectUtf8(without);
        const double plainBytes = heapBytesInUse() - before;
        before = heapBytesInUse();
        std::optional<ProjectDocument> planned = parseProjectUtf8(withBaseline);
        opened = heapBytesInUse() - before - plainBytes;
        benchmark::DoNotOptimize(plain);
        benchmark::DoNotOptimize(planned);

        Fixture plainState(int(bench.range(0)));
        const double stepsWithout = hundredStepsGrowth(plainState.state);
        Fixture plannedState(int(bench.range(0)));
        plannedState.state.loadDocument(*planned, std::nullopt, false, SaveStatus::Unsaved);
        const double stepsWith = hundredStepsGrowth(plannedState.state);
        perStep = (stepsWith - stepsWithout) / 100;
    }
    bench.counters["MB_added_to_open_project"] = opened / 1e6;
    bench.counters["bytes_per_undo_step"] = perStep;
    bench.SetLabel("target 2 MB, 0 per step");
}
BENCHMARK(BM_BaselineMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The preference store of a throw-away folder, never the user's own.
    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
