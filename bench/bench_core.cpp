#include "projectgenerator.h"

#include "core/appstate.h"
#include "core/eventlog.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
    for (int i = 0; i < AppState::historyLimit; ++i)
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
        editOneTask(*fixture.state.dragDocument());
        fixture.state.endDrag(true);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_Drag)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The preference store of a throw-away folder, never the user's own.
    QTemporaryDir settings;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QLoggingCategory::setFilterRules(QStringLiteral("wendra.events.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
