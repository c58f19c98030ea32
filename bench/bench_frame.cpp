#include "projectgenerator.h"

#include "core/appstate.h"
#include "core/eventlog.h"
#include "core/persistence.h"
#include "document/baselineedits.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "planner/plannerview.h"
#include "style/styletokens.h"
#include "timeline/timelinegeometry.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/taskeditor.h"
#include "ui/widgethostui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

using namespace wendra;

// One user step on a large project, end to end: from the edit through the change notification,
// the rebuild of every view (toolbar, header, chart, legend), the window title and the status,
// to the repaint of the window. Everything the application does before the next frame can be
// shown, so each figure is held against one frame at 60 Hz.

namespace {

constexpr double frameBudgetMs = 1000.0 / 60;

// The real window with its views, booted as the application boots, holding a generated project.
struct Window
{
    explicit Window(int taskCount, bool withBaseline = false)
    {
        window.resize(1440, 900);
        bool booted = false;
        persistence.bootApplication(
            std::nullopt, [this] { chrome.setupChrome(); }, [&booted] { booted = true; });
        window.show();
        while (!booted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ProjectDocument document = generateProject(taskCount);
        if (withBaseline) {
            // Taken before a tenth of the tasks moved, so that the chart draws slips too.
            takeBaseline(document, document.project.startDate);
            for (qsizetype i = 0; i < document.tasks.size(); i += 10)
                document.tasks[i].endDate += 2;
        }
        state.loadDocument(document, std::nullopt, false, SaveStatus::Unsaved);
        settle();
    }

    // Lets the window catch up: repaints, deferred deletes of rebuilt widgets, host answers.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    EventLog &log = EventLog::instance();
    MainWindow window;
    AppState state{log};
    WidgetHostUi ui{window};
    Persistence persistence{state, ui};
    Chrome chrome{state, window, persistence, ui, log};
};

void reportFrames(benchmark::State &bench, qint64 nanoseconds, qint64 steps)
{
    bench.counters["ms_per_step"] = double(nanoseconds) / 1e6 / double(steps);
    bench.SetLabel(u"target %1 ms"_s.arg(frameBudgetMs, 0, 'f', 1).toStdString());
}

// An edit as the task editor hands it over: one task's progress, the task selected as it is
// while the user edits it.
void measureEdits(benchmark::State &bench, bool withBaseline)
{
    Window app(int(bench.range(0)), withBaseline);
    const qsizetype middle = app.state.file().tasks.size() / 2;
    app.chrome.planner()->selectRow({SelectionKind::Task, app.state.file().tasks.at(middle).id});
    Window::settle();
    QElapsedTimer clock;
    qint64 spent = 0;
    for (auto _ : bench) {
        clock.start();
        app.state.commit([middle](ProjectDocument &document) {
            Task &task = document.tasks[middle];
            task.progress = (task.progress + 1) % 101;
        });
        Window::settle();
        spent += clock.nsecsElapsed();
    }
    reportFrames(bench, spent, bench.iterations());
}

void BM_FrameEdit(benchmark::State &bench)
{
    measureEdits(bench, false);
}
BENCHMARK(BM_FrameEdit)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same edit on the same project with a baseline shown: bars, slips and phase spans.
void BM_FrameEditWithBaseline(benchmark::State &bench)
{
    measureEdits(bench, true);
}
BENCHMARK(BM_FrameEditWithBaseline)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undo and redo in turn, each one step with its own frame.
void BM_FrameUndoRedo(benchmark::State &bench)
{
    Window app(int(bench.range(0)));
    const qsizetype middle = app.state.file().tasks.size() / 2;
    app.chrome.planner()->selectRow({SelectionKind::Task, app.state.file().tasks.at(middle).id});
    app.state.commit([middle](ProjectDocument &document) { document.tasks[middle].progress = 50; });
    Window::settle();
    QElapsedTimer clock;
    qint64 spent = 0;
    bool undo = true;
    for (auto _ : bench) {
        clock.start();
        if (undo)
            app.state.undoEdit();
        else
            app.state.redoEdit();
        Window::settle();
        spent += clock.nsecsElapsed();
        undo = !undo;
    }
    reportFrames(bench, spent, bench.iterations());
}
BENCHMARK(BM_FrameUndoRedo)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pointer pressed on `grip` with `modifiers` held, then moving `dx` to the right and back
// while the button is held, each step followed by the frame it shows.
void measureDragSteps(benchmark::State &bench, Window &app, const QPointF &grip, double dx,
                      Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = app.chrome.planner()->viewport();
    const auto send = [viewport, modifiers](QEvent::Type type, const QPointF &at,
                                            Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    if (!app.state.document().dragging()) {
        bench.SkipWithError("the press did not start a drag");
        return;
    }
    QElapsedTimer clock;
    qint64 spent = 0;
    bool forth = true;
    for (auto _ : bench) {
        clock.start();
        send(QEvent::MouseMove, grip + QPointF(forth ? dx : 0, 0), Qt::NoButton, Qt::LeftButton);
        Window::settle();
        spent += clock.nsecsElapsed();
        forth = !forth;
    }
    send(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    reportFrames(bench, spent, bench.iterations());
}

// The pointer moving a bar by one day and back while the button is held: the live update of
// the dragged row and its tip, as the user sees it during a drag.
void BM_FrameDragStep(benchmark::State &bench)
{
    Window app(int(bench.range(0)));
    PlannerView *planner = app.chrome.planner();
    QWidget *viewport = planner->viewport();
    // The chart opens on today; the generated plan may lie elsewhere in time.
    const QString dragged = app.state.file().tasks.first().id;
    planner->horizontalScrollBar()->setValue(planner->horizontalScrollBar()->value() +
                                             int(planner->barRect(dragged).left()) -
                                             viewport->width() / 2);
    Window::settle();
    QPointF grip;
    for (const Task &task : app.state.file().tasks) {
        const QRectF bar = planner->barRect(task.id);
        if (!bar.isEmpty() && viewport->rect().contains(bar.center().toPoint())) {
            grip = bar.center();
            break;
        }
    }
    if (grip.isNull()) {
        bench.SkipWithError("no bar in view to drag");
        return;
    }
    measureDragSteps(bench, app, grip, 3.0 * pixelsPerDay(app.state.view().zoom()), Qt::NoModifier);
}
BENCHMARK(BM_FrameDragStep)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shift held while a bar is dragged: the first task and the 2 000 tasks that follow it through
// their links move a day and back, with their phases' summaries, the arrows and the conflict
// marks, and the window repaints. 9 000 links among 10 000 tasks.
void BM_FrameShiftDragStep(benchmark::State &bench)
{
    Window app(int(bench.range(0)));
    ProjectDocument document = app.state.file();
    relinkWithLongChain(document, int(bench.range(0)) * 9 / 10, 2000);
    app.state.loadDocument(document, std::nullopt, false, SaveStatus::Unsaved);
    Window::settle();
    PlannerView *planner = app.chrome.planner();
    QWidget *viewport = planner->viewport();
    const QString dragged = document.tasks.first().id;
    planner->verticalScrollBar()->setValue(0);
    planner->horizontalScrollBar()->setValue(planner->horizontalScrollBar()->value() +
                                             int(planner->barRect(dragged).left()) -
                                             viewport->width() / 2);
    Window::settle();
    const QPointF grip = planner->barRect(dragged).center();
    if (!viewport->rect().contains(grip.toPoint())) {
        bench.SkipWithError("the first bar is not in view");
        return;
    }
    measureDragSteps(bench, app, grip, pixelsPerDay(app.state.view().zoom()), Qt::ShiftModifier);
}
BENCHMARK(BM_FrameShiftDragStep)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A task added at the end of the first phase, then undone: edits that change the chart's rows,
// so its model is built anew rather than updated in place.
void BM_FrameAddTask(benchmark::State &bench)
{
    Window app(int(bench.range(0)));
    TaskForm form;
    form.name = u"Extra controle"_s;
    form.phaseId = app.state.file().tasks.first().phaseId;
    form.startDate = app.state.file().tasks.first().startDate;
    form.endDate = app.state.file().tasks.first().endDate;
    form.progress = u"0"_s;
    QElapsedTimer clock;
    qint64 spent = 0;
    bool add = true;
    for (auto _ : bench) {
        clock.start();
        if (add) {
            app.state.commit(
                [&form](ProjectDocument &document) { storeTask(document, newId(), true, form); });
        } else {
            app.state.undoEdit();
        }
        add = !add;
        Window::settle();
        spent += clock.nsecsElapsed();
    }
    reportFrames(bench, spent, bench.iterations());
}
BENCHMARK(BM_FrameAddTask)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The task dialog opened on a task and shown, then closed: its drop-down lists offer every
// phase, party and task of the plan.
void BM_OpenTaskEditor(benchmark::State &bench)
{
    Window app(int(bench.range(0)));
    const QString id = app.state.file().tasks[100].id;
    for (auto _ : bench) {
        openTaskEditor(app.state, app.chrome.modal(), id, QString());
        Window::settle();
        app.chrome.modal().closeModal();
        Window::settle();
    }
}
BENCHMARK(BM_OpenTaskEditor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyApplicationStyle(app);
    // The preference store and the app-data folder of a throw-away folder, never the user's own.
    QTemporaryDir scratch;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    qputenv("WENDRA_APPDATA", scratch.filePath(u"appdata"_s).toUtf8());
    QLoggingCategory::setFilterRules(u"wendra.*.info=false"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
