#include "projectgenerator.h"

#include "core/appstate.h"
#include "core/eventlog.h"
#include "planner/model/plannermodel.h"
#include "planner/plannerview.h"
#include "style/styletokens.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The planner in a desktop window of the initial size, showing a generated project, scrolled
// half way down and to the first task of the rows there.
struct Fixture
{
    explicit Fixture(int taskCount, int closureCount = -1) : state(log), view(state)
    {
        view.resize(1440, 900);
        state.loadDocument(closureCount < 0 ? generateProject(taskCount)
                                            : generateProjectWithCalendar(taskCount, closureCount),
                           std::nullopt, false, SaveStatus::Unsaved);
        QScrollBar *vertical = view.verticalScrollBar();
        vertical->setValue(vertical->maximum() / 2);
        const auto &rows = view.plannerGeometry()->rows;
        const qsizetype middle = rowAt(rows, vertical->value() + 200);
        for (qsizetype r = middle; r < rows.size(); ++r) {
            if (rows[r].kind == RowKind::Task) {
                taskId = rows[r].id;
                break;
            }
        }
        view.horizontalScrollBar()->setValue(0);
        const QRectF bar = view.barRect(taskId);
        view.horizontalScrollBar()->setValue(int(bar.left()) - 700);
    }

    void send(QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
              Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, view.viewport()->mapTo(&view, pos),
                          view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    EventLog log{false};
    AppState state;
    PlannerView view;
    QString taskId;
};

// An edit that changes rows (a task added, removed or moved to another phase, a phase folded)
// builds the chart's model anew: rows, bars, phase summaries, header bands, weekend runs and
// arrows.
void BM_PlannerRebuild(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    const LayoutMode layout = layoutMode(1440);
    for (auto _ : bench) {
        PlannerModel model;
        model.rebuild(fixture.state.file(), layout, fixture.state.view().zoom(), Day::today());
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_PlannerRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with a project calendar of 200 closures: the days off of the shown range are worked
// out once per build, so this stays close to the figure without one.
void BM_PlannerRebuildWithCalendar(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)), int(bench.range(1)));
    const LayoutMode layout = layoutMode(1440);
    for (auto _ : bench) {
        PlannerModel model;
        model.rebuild(fixture.state.file(), layout, fixture.state.view().zoom(), Day::today());
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_PlannerRebuildWithCalendar)
    ->Args({10000, 0})
    ->Args({10000, 200})
    ->Unit(benchmark::kMicrosecond);

// One full 1440 x 900 viewport painted into an image.
void BM_PlannerPaint(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    QImage image(fixture.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        QPainter painter(&image);
        fixture.view.paintContents(painter, image.rect());
    }
}
BENCHMARK(BM_PlannerPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One viewport painted with the holidays, the closures, their names and the marks on tasks.
void BM_PlannerPaintWithCalendar(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)), int(bench.range(1)));
    QImage image(fixture.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        QPainter painter(&image);
        fixture.view.paintContents(painter, image.rect());
    }
}
BENCHMARK(BM_PlannerPaintWithCalendar)->Args({10000, 200})->Unit(benchmark::kMicrosecond);

// One pointer movement during a bar drag that moves the task by a day: the new dates, the bar,
// its phase's summary and the arrows (the repaint that follows is the paint figure above).
void BM_PlannerDragStep(benchmark::State &bench)
{
    Fixture fixture(int(bench.range(0)));
    const QPointF from = fixture.view.barRect(fixture.taskId).center();
    fixture.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const double px = fixture.view.plannerGeometry()->px;
    int step = 0;
    for (auto _ : bench) {
        step = (step + 1) % 20;
        fixture.send(QEvent::MouseMove, from + QPointF((step + 1) * px, 0), Qt::NoButton,
                     Qt::LeftButton);
    }
    fixture.send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_PlannerDragStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The preference store and the log folder of a throw-away folder, never the user's own.
    QTemporaryDir folder;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    qputenv("WENDRA_APPDATA", folder.path().toUtf8());
    QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
    applyApplicationStyle(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
