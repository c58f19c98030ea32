#include "core/appstate.h"
#include "core/eventlog.h"

#include "document/projectfile.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// Two phases, three tasks, a milestone; the project name serves as a marker of the version.
ProjectDocument fixture(const QString &name = u"0"_s)
{
    ProjectDocument document;
    document.project.name = name;
    document.project.startDate = u"2026-03-02"_s;
    document.project.endDate = u"2026-06-26"_s;
    document.phases = {{u"p1"_s, u"Ruwbouw"_s, 1, false}, {u"p2"_s, u"Afbouw"_s, 2, false}};
    Task task;
    task.phaseId = u"p1"_s;
    for (const auto &[id, taskName] :
         {std::pair{u"t1"_s, u"Fundering"_s}, {u"t2"_s, u"Metselwerk"_s}, {u"t3"_s, u"Café"_s}}) {
        task.id = id;
        task.name = taskName;
        task.startDate = u"2026-03-02"_s;
        task.endDate = u"2026-03-13"_s;
        document.tasks.append(task);
    }
    document.milestones = {{u"m1"_s, u"Oplevering"_s, u"2026-06-26"_s, QString()}};
    return document;
}

void rename(ProjectDocument &document, const QString &name)
{
    document.project.name = name;
}

// The event lines written since `from`, without their time stamps.
QStringList eventsSince(const EventLog &log, qsizetype from)
{
    QStringList events;
    const QStringList ring = log.ring();
    for (qsizetype i = from; i < ring.size(); ++i)
        events.append(ring.at(i).section(u' ', 1));
    return events;
}

// Collects notifications and hook calls in the order in which they happen.
struct Recorder
{
    explicit Recorder(AppState &state)
    {
        state.subscribe([this](RenderScope scope) {
            calls.append(scope == RenderScope::All ? u"all"_s : u"chrome"_s);
        });
        state.setChangeHook([this] { calls.append(u"change"_s); });
        state.setLoadHook([this] { calls.append(u"load"_s); });
    }
    QStringList calls;
};

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Preferences go to a throw-away store, never to the user's own settings.
        QVERIFY(m_scratch.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_scratch.path());
        QCoreApplication::setOrganizationName(u"WendraTest"_s);
        QCoreApplication::setApplicationName(u"tst_appstate"_s);
        qputenv("WENDRA_APPDATA", QFile::encodeName(m_scratch.filePath(u"appdata"_s)));
        QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
    }
    void init() { QSettings().clear(); }

    void initialState()
    {
        EventLog log(false);
        AppState state(log);
        QCOMPARE(state.file(), sampleProject());
        QCOMPARE(state.filePath, std::nullopt);
        QVERIFY(!state.touched);
        QCOMPARE(state.saveStatus, SaveStatus::Unsaved);
        QCOMPARE(state.selection, std::nullopt);
        QCOMPARE(state.zoom, ZoomLevel::Week);
        QVERIFY(!state.dragging());
        QVERIFY(!state.dragDocument());
        QCOMPARE(state.pendingScroll, std::nullopt);
        QCOMPARE(state.scrollAnchor, std::nullopt);
        QVERIFY(!state.columnsCollapsed() && !state.headerCollapsed() && !state.legendCollapsed());
        QVERIFY(state.undoSnapshots().isEmpty() && state.redoSnapshots().isEmpty());
        QVERIFY(log.ring().isEmpty());
    }

    void preferencesReadAtStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<bool>("collapsed");
        for (const QString &key : {u"wd-columns"_s, u"wd-header"_s, u"wd-legend"_s}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s missing", k.data()) << key << QVariant() << false;
            QTest::addRow("%s hidden", k.data()) << key << QVariant(u"hidden"_s) << true;
            QTest::addRow("%s shown", k.data()) << key << QVariant(u"shown"_s) << false;
        }
        QTest::newRow("other text") << u"wd-columns"_s << QVariant(u"yes"_s) << false;
        QTest::newRow("other case") << u"wd-header"_s << QVariant(u"HIDDEN"_s) << false;
        QTest::newRow("padded") << u"wd-legend"_s << QVariant(u" hidden"_s) << false;
        QTest::newRow("not text") << u"wd-legend"_s << QVariant(true) << false;
    }
    void preferencesReadAtStart()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, collapsed);
        if (stored.isValid())
            QSettings().setValue(key, stored);
        EventLog log(false);
        AppState state(log);
        QCOMPARE(state.columnsCollapsed(), key == u"wd-columns"_s && collapsed);
        QCOMPARE(state.headerCollapsed(), key == u"wd-header"_s && collapsed);
        QCOMPARE(state.legendCollapsed(), key == u"wd-legend"_s && collapsed);
    }

    void preferenceSetters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QString>("stored");
        for (const QString &key : {u"wd-columns"_s, u"wd-header"_s, u"wd-legend"_s}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s folded", k.data()) << key << true << u"hidden"_s;
            QTest::addRow("%s unfolded", k.data()) << key << false << u"shown"_s;
        }
    }
    void preferenceSetters()
    {
        QFETCH(QString, key);
        QFETCH(bool, collapsed);
        QFETCH(QString, stored);
        EventLog log(false);
        AppState state(log);
        Recorder recorder(state);
        const auto set = [&](AppState &target, bool value) {
            if (key == u"wd-columns"_s)
                target.setColumnsCollapsed(value);
            else if (key == u"wd-header"_s)
                target.setHeaderCollapsed(value);
            else
                target.setLegendCollapsed(value);
        };
        set(state, !collapsed);
        set(state, collapsed);
        QCOMPARE(QSettings().value(key).toString(), stored);
        QVERIFY2(recorder.calls.isEmpty(), "the setters leave notifying to refresh");

        AppState nextRun(log);
        const bool flags[] = {nextRun.columnsCollapsed(), nextRun.headerCollapsed(),
                              nextRun.legendCollapsed()};
        const int index = key == u"wd-columns"_s ? 0 : key == u"wd-header"_s ? 1 : 2;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(flags[i], i == index && collapsed);
    }

    void listenersInSubscriptionOrder()
    {
        EventLog log(false);
        AppState state(log);
        QStringList calls;
        const auto listener = [&calls](const QString &name) {
            return [&calls, name](RenderScope scope) {
                calls.append(name + (scope == RenderScope::All ? u":all"_s : u":chrome"_s));
            };
        };
        state.subscribe(listener(u"toolbar"_s));
        const AppState::Hook unsubscribeHeader = state.subscribe(listener(u"header"_s));
        state.subscribe(listener(u"planner"_s));

        state.notify(RenderScope::Chrome);
        QCOMPARE(calls,
                 (QStringList{u"toolbar:chrome"_s, u"header:chrome"_s, u"planner:chrome"_s}));
        calls.clear();
        unsubscribeHeader();
        state.refresh();
        QCOMPARE(calls, (QStringList{u"toolbar:all"_s, u"planner:all"_s}));
        QCOMPARE(state.file(), sampleProject());
        QVERIFY(!state.touched);
    }

    void setSaveStatus_data()
    {
        QTest::addColumn<QList<SaveStatus>>("statuses");
        QTest::addColumn<QStringList>("transitions"); // the status events, as from>to
        using S = SaveStatus;
        QTest::newRow("saved twice")
            << QList{S::Saved, S::Saved} << QStringList{u"unsaved>saved"_s};
        QTest::newRow("unchanged") << QList{S::Unsaved} << QStringList{};
        QTest::newRow("save cycle")
            << QList{S::Saving, S::Saved, S::Saving, S::Error, S::Unsaved}
            << QStringList{u"unsaved>saving"_s, u"saving>saved"_s, u"saved>saving"_s,
                           u"saving>error"_s, u"error>unsaved"_s};
    }
    void setSaveStatus()
    {
        QFETCH(QList<SaveStatus>, statuses);
        QFETCH(QStringList, transitions);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        for (SaveStatus status : statuses)
            state.setSaveStatus(status);
        QCOMPARE(state.saveStatus, statuses.constLast());
        QCOMPARE(recorder.calls, QStringList(statuses.size(), u"chrome"_s));
        QStringList expected;
        for (const QString &transition : transitions) {
            expected.append(u"status {\"from\":\"%1\",\"to\":\"%2\","
                            "\"tasks\":[\"Fundering\",\"Metselwerk\",\"Café\"]}"_s.arg(
                                transition.section(u'>', 0, 0), transition.section(u'>', 1)));
        }
        QCOMPARE(eventsSince(log, before), expected);
    }

    void markChanged()
    {
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), u"/p/a.wdproj"_s, false, SaveStatus::Saved);
        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        state.markChanged();
        QVERIFY(state.touched);
        QCOMPARE(state.saveStatus, SaveStatus::Unsaved);
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
        QVERIFY2(eventsSince(log, before).isEmpty(), "the status falls back quietly");
    }

    void loadDocument_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("event");
        QTest::newRow("opened file")
            << std::optional<QString>(u"C:\\Werk\\Villa \"Zon\".wdproj"_s) << true
            << SaveStatus::Saved
            << u"load {\"path\":\"C:\\\\Werk\\\\Villa \\\"Zon\\\".wdproj\","
               "\"tasks\":[\"Fundering\",\"Metselwerk\",\"Café\"],\"status\":\"saved\"}"_s;
        QTest::newRow("new project")
            << std::optional<QString>() << false << SaveStatus::Unsaved
            << u"load {\"path\":null,\"tasks\":[\"Fundering\",\"Metselwerk\",\"Café\"],"
               "\"status\":\"unsaved\"}"_s;
    }
    void loadDocument()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(bool, touched);
        QFETCH(SaveStatus, status);
        QFETCH(QString, event);
        EventLog log(false);
        AppState state(log);
        // Leave traces of a previous document everywhere.
        state.commit([](ProjectDocument &document) { rename(document, u"x"_s); });
        state.commit([](ProjectDocument &document) { rename(document, u"y"_s); });
        state.undoEdit();
        state.selection = Selection{SelectionKind::Task, u"task-planning"_s};
        state.scrollAnchor = u"2026-09-14"_s;
        state.beginDrag();

        Recorder recorder(state);
        qsizetype linesAtLoadHook = -1;
        state.setLoadHook([&] {
            recorder.calls.append(u"load"_s);
            linesAtLoadHook = log.ring().size();
        });
        const qsizetype before = log.ring().size();
        state.loadDocument(fixture(u"geladen"_s), path, touched, status);

        QCOMPARE(recorder.calls, (QStringList{u"load"_s, u"all"_s}));
        QCOMPARE(linesAtLoadHook, before); // the hook runs before the event is written
        QCOMPARE(eventsSince(log, before), QStringList{event});
        QCOMPARE(state.file(), fixture(u"geladen"_s));
        QCOMPARE(state.filePath, path);
        QCOMPARE(state.touched, touched);
        QCOMPARE(state.saveStatus, status);
        QCOMPARE(state.selection, std::nullopt);
        QVERIFY(state.undoSnapshots().isEmpty() && state.redoSnapshots().isEmpty());
        QVERIFY(!state.dragging());
        QCOMPARE(state.pendingScroll, ScrollRequest::Opening);
        QCOMPARE(state.scrollAnchor, std::nullopt);

        // Nothing of the previous document can come back.
        recorder.calls.clear();
        state.undoEdit();
        state.redoEdit();
        state.endDrag(true);
        QCOMPARE(state.file(), fixture(u"geladen"_s));
        QVERIFY(recorder.calls.isEmpty());
    }

    void commit_data()
    {
        QTest::addColumn<AppState::Mutator>("mutator");
        QTest::addColumn<QString>("event");
        QTest::newRow("rename a task")
            << AppState::Mutator([](ProjectDocument &document) {
                   document.tasks[1].name = u"Metselwerk \"gevel\""_s;
               })
            << u"commit {\"before\":[\"Fundering\",\"Metselwerk\",\"Café\"],"
               "\"after\":[\"Fundering\",\"Metselwerk \\\"gevel\\\"\",\"Café\"]}"_s;
        QTest::newRow("remove a task")
            << AppState::Mutator([](ProjectDocument &document) { document.tasks.removeAt(0); })
            << u"commit {\"before\":[\"Fundering\",\"Metselwerk\",\"Café\"],"
               "\"after\":[\"Metselwerk\",\"Café\"]}"_s;
        // Callers compare before committing; a commit that changes nothing is still a step.
        QTest::newRow("change nothing")
            << AppState::Mutator([](ProjectDocument &) {})
            << u"commit {\"before\":[\"Fundering\",\"Metselwerk\",\"Café\"],"
               "\"after\":[\"Fundering\",\"Metselwerk\",\"Café\"]}"_s;
    }
    void commit()
    {
        QFETCH(AppState::Mutator, mutator);
        QFETCH(QString, event);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), u"/p/a.wdproj"_s, true, SaveStatus::Saved);
        state.commit([](ProjectDocument &document) { rename(document, u"1"_s); });
        state.undoEdit();
        QCOMPARE(state.redoSnapshots().size(), 1);

        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        ProjectDocument expected = state.file();
        mutator(expected);
        state.commit(mutator);

        QCOMPARE(state.file(), expected);
        QCOMPARE(state.undoSnapshots(), QList{fixture()});
        QVERIFY(state.redoSnapshots().isEmpty());
        QCOMPARE(eventsSince(log, before), QStringList{event});
        QVERIFY(state.touched);
        QCOMPARE(state.saveStatus, SaveStatus::Unsaved);
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
    }

    void history_data()
    {
        QTest::addColumn<QString>("script"); // c: commit, u: undo, r: redo
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<int>("redoSteps");
        QTest::addColumn<int>("notifications");
        QTest::newRow("commit") << "c"
                                << "1" << 1 << 0 << 1;
        QTest::newRow("undo") << "cu"
                              << "0" << 0 << 1 << 2;
        QTest::newRow("undo past the start") << "cuu"
                                             << "0" << 0 << 1 << 2;
        QTest::newRow("redo") << "ccur"
                              << "2" << 2 << 0 << 4;
        QTest::newRow("redo past the end") << "curr"
                                           << "1" << 1 << 0 << 3;
        QTest::newRow("partial redo") << "ccuur"
                                      << "1" << 1 << 1 << 5;
        QTest::newRow("commit after undo drops redo") << "ccuc"
                                                      << "3" << 2 << 0 << 4;
        QTest::newRow("nothing to redo") << "r"
                                         << "0" << 0 << 0 << 0;
        QTest::newRow("nothing to undo") << "u"
                                         << "0" << 0 << 0 << 0;
    }
    void history()
    {
        QFETCH(QString, script);
        QFETCH(QString, current);
        QFETCH(int, undoSteps);
        QFETCH(int, redoSteps);
        QFETCH(int, notifications);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        int commits = 0;
        for (QChar step : script) {
            if (step == u'c') {
                const QString name = QString::number(++commits);
                state.commit([name](ProjectDocument &document) { rename(document, name); });
            } else if (step == u'u') {
                state.undoEdit();
            } else {
                state.redoEdit();
            }
        }
        QCOMPARE(state.file().project.name, current);
        QCOMPARE(state.undoSnapshots().size(), undoSteps);
        QCOMPARE(state.redoSnapshots().size(), redoSteps);
        QCOMPARE(recorder.calls.count(u"all"_s), notifications);
        QCOMPARE(recorder.calls.count(u"change"_s), notifications);
        // Only commits write events; undo and redo do not.
        QCOMPARE(eventsSince(log, before).size(), commits);
    }

    void historyIsCappedAt100()
    {
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        for (int i = 1; i <= 101; ++i)
            state.commit([i](ProjectDocument &document) { rename(document, QString::number(i)); });
        QCOMPARE(state.undoSnapshots().size(), 100);
        QCOMPARE(state.undoSnapshots().constFirst().project.name, u"1"_s);

        for (int i = 0; i < 100; ++i) {
            state.undoEdit();
            QCOMPARE(state.undoSnapshots().size() + state.redoSnapshots().size(), 100);
        }
        QCOMPARE(state.file().project.name, u"1"_s);
        Recorder recorder(state);
        state.undoEdit();
        QCOMPARE(state.file().project.name, u"1"_s);
        QVERIFY(recorder.calls.isEmpty());

        for (int i = 0; i < 100; ++i)
            state.redoEdit();
        QCOMPARE(state.file().project.name, u"101"_s);
        QCOMPARE(state.undoSnapshots().size(), 100);
        QVERIFY(state.redoSnapshots().isEmpty());

        // A finished drag is capped the same way.
        state.beginDrag();
        state.dragDocument()->tasks[0].startDate = u"2026-03-03"_s;
        state.endDrag(true);
        QCOMPARE(state.undoSnapshots().size(), 100);
        QCOMPARE(state.undoSnapshots().constFirst().project.name, u"2"_s);
    }

    void drag_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("moved") << true;
        QTest::newRow("not moved") << false;
    }
    void drag()
    {
        QFETCH(bool, changed);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), u"/p/a.wdproj"_s, true, SaveStatus::Saved);
        state.commit([](ProjectDocument &document) { rename(document, u"1"_s); });
        state.undoEdit(); // a redo step that a real drag must drop
        state.setSaveStatus(SaveStatus::Saved);
        const ProjectDocument beforeDrag = state.file();
        Recorder recorder(state);
        const qsizetype linesBefore = log.ring().size();

        QVERIFY(!state.dragDocument());
        state.beginDrag();
        QVERIFY(state.dragging());
        ProjectDocument *live = state.dragDocument();
        QVERIFY(live);
        if (changed) {
            live->tasks[2].startDate = u"2026-03-05"_s;
            live->tasks[2].endDate = u"2026-03-16"_s;
        }
        // Undo and redo wait until the drag is over.
        state.undoEdit();
        state.redoEdit();
        QVERIFY(recorder.calls.isEmpty());
        QCOMPARE(state.redoSnapshots().size(), 1);

        state.endDrag(changed);
        QVERIFY(!state.dragging());
        QVERIFY(!state.dragDocument());
        QVERIFY(eventsSince(log, linesBefore).isEmpty());
        if (!changed) {
            QVERIFY(recorder.calls.isEmpty());
            QVERIFY(state.undoSnapshots().isEmpty());
            QCOMPARE(state.redoSnapshots().size(), 1);
            QCOMPARE(state.saveStatus, SaveStatus::Saved);
            return;
        }
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
        QCOMPARE(state.undoSnapshots(), QList{beforeDrag});
        QVERIFY(state.redoSnapshots().isEmpty());
        QCOMPARE(state.saveStatus, SaveStatus::Unsaved);
        QCOMPARE(state.file().tasks[2].startDate, u"2026-03-05"_s);
        state.undoEdit();
        QCOMPARE(state.file(), beforeDrag);
    }

    void commitDuringDragRecordsTheDragFirst_data()
    {
        QTest::addColumn<bool>("owner"); // whether the drag's owner ends its own gesture
        QTest::newRow("owner ends the drag") << true;
        QTest::newRow("no owner") << false;
    }

    void commitDuringDragRecordsTheDragFirst()
    {
        QFETCH(bool, owner);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), u"/p/a.wdproj"_s, true, SaveStatus::Saved);
        const ProjectDocument beforeDrag = state.file();
        int finished = 0;
        const AppState::Hook finish = [&] {
            ++finished;
            state.endDrag(true);
        };
        state.beginDrag(owner ? finish : AppState::Hook());
        state.dragDocument()->tasks[2].startDate = u"2026-03-05"_s;
        const ProjectDocument dragged = state.file();

        state.commit([](ProjectDocument &document) { rename(document, u"na"_s); });

        QCOMPARE(finished, owner ? 1 : 0);
        QVERIFY(!state.dragging());
        QCOMPARE(state.undoSnapshots(), (QList{beforeDrag, dragged}));
        state.endDrag(true); // the owner's own end comes too late and records nothing
        QCOMPARE(state.undoSnapshots().size(), 2);
    }

    void endDragWithoutBeginDoesNothing()
    {
        EventLog log(false);
        AppState state(log);
        Recorder recorder(state);
        state.endDrag(true);
        QVERIFY(state.undoSnapshots().isEmpty());
        QVERIFY(recorder.calls.isEmpty());
        QVERIFY(!state.touched);
    }

    void selectionAfterCommit_data()
    {
        QTest::addColumn<Selection>("selected");
        QTest::addColumn<AppState::Mutator>("mutator");
        QTest::addColumn<bool>("kept");
        const auto removeTask = [](const QString &id) {
            return AppState::Mutator([id](ProjectDocument &document) {
                document.tasks.removeIf([&id](const Task &task) { return task.id == id; });
            });
        };
        const AppState::Mutator removePhase = [](ProjectDocument &document) {
            document.phases.removeFirst();
        };
        const AppState::Mutator removeMilestone = [](ProjectDocument &document) {
            document.milestones.clear();
        };
        using K = SelectionKind;
        QTest::newRow("selected task removed")
            << Selection{K::Task, u"t2"_s} << removeTask(u"t2"_s) << false;
        QTest::newRow("other task removed")
            << Selection{K::Task, u"t2"_s} << removeTask(u"t1"_s) << true;
        QTest::newRow("selected phase removed")
            << Selection{K::Phase, u"p1"_s} << removePhase << false;
        QTest::newRow("phase kept") << Selection{K::Phase, u"p2"_s} << removePhase << true;
        QTest::newRow("milestone removed")
            << Selection{K::Milestone, u"m1"_s} << removeMilestone << false;
        QTest::newRow("milestone kept")
            << Selection{K::Milestone, u"m1"_s} << removeTask(u"t1"_s) << true;
        // The kind matters: an id of another kind of record does not keep a selection alive.
        QTest::newRow("phase id as task")
            << Selection{K::Task, u"p1"_s} << removeTask(u"t1"_s) << false;
        QTest::newRow("task id as milestone")
            << Selection{K::Milestone, u"t3"_s} << removeTask(u"t1"_s) << false;
    }
    void selectionAfterCommit()
    {
        QFETCH(Selection, selected);
        QFETCH(AppState::Mutator, mutator);
        QFETCH(bool, kept);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        state.selection = selected;
        state.commit(mutator);
        QCOMPARE(state.selection, kept ? std::optional(selected) : std::nullopt);
    }

    void undoAndRedoValidateSelection()
    {
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        state.commit([](ProjectDocument &document) {
            Task added = document.tasks.constLast();
            added.id = u"t4"_s;
            document.tasks.append(added);
        });
        state.selection = Selection{SelectionKind::Task, u"t4"_s};
        state.undoEdit();
        QCOMPARE(state.selection, std::nullopt);

        state.selection = Selection{SelectionKind::Task, u"t1"_s};
        state.redoEdit();
        QCOMPARE(state.selection, (Selection{SelectionKind::Task, u"t1"_s}));
    }

    void snapshotsShareWhatDidNotChange()
    {
        EventLog log(false);
        AppState state(log);
        ProjectDocument document = fixture();
        for (int i = 0; i < 1000; ++i) {
            Task task = document.tasks.constFirst();
            task.id = u"bulk-%1"_s.arg(i);
            document.tasks.append(task);
        }
        state.loadDocument(document, std::nullopt, false, SaveStatus::Unsaved);
        state.commit([](ProjectDocument &live) { live.tasks[500].progress = 40; });

        const ProjectDocument &snapshot = state.undoSnapshots().constLast();
        const ProjectDocument &live = state.file();
        QVERIFY(snapshot.phases.isSharedWith(live.phases));
        QVERIFY(snapshot.milestones.isSharedWith(live.milestones));
        QVERIFY(snapshot.parties.isSharedWith(live.parties));
        QVERIFY(snapshot.dependencies.isSharedWith(live.dependencies));
        QVERIFY(!snapshot.tasks.isSharedWith(live.tasks));
        QCOMPARE(snapshot.tasks[500].progress, 0);
        QCOMPARE(live.tasks[500].progress, 40);
        QCOMPARE(snapshot, document);
    }

private:
    QTemporaryDir m_scratch;
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
