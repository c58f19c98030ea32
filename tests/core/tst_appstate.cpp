/*
 * Tests AppState by driving it directly, watching its signals through Recorder and its event lines
 * through eventsSince. Every function builds its own EventLog and AppState, so no history or
 * signal carries over; settings go to a scratch folder and are cleared before each function. The
 * cases cover the start state, and the order in which receivers hear changed. They also cover
 * save-status changes and the events they write, what loadDocument resets, commits with undo and
 * redo capped at 100 steps, which selections survive an edit, and how snapshots share unchanged
 * lists.
 */
#include "appstatefixtures.h"

#include "document/projectfile.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace wendra;
using namespace wendra::appstatetest;

class TestAppState : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, pointing every settings and standard-path use of the test case at m_scratch.
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        useScratchSettings(m_scratch, u"tst_appstate"_s);
    }
    // Clears stored preferences before each function, so a value written by one cannot change the
    // start state checked by the next.
    void init() { QSettings().clear(); }

    // A state made without a document starts from sampleProject() with no path: untouched and
    // Unsaved, at week zoom, with nothing selected or scrolled and no panel collapsed. Its history
    // is empty and no event has been written.
    void initialState()
    {
        EventLog log(false);
        AppState state(log);
        QCOMPARE(state.file(), sampleProject());
        const DocumentHistory &document = state.document();
        const ViewState &view = state.view();
        QCOMPARE(document.filePath(), std::nullopt);
        QVERIFY(!document.touched());
        QCOMPARE(document.saveStatus(), SaveStatus::Unsaved);
        QCOMPARE(view.selection(), std::nullopt);
        QCOMPARE(view.zoom(), ZoomLevel::Week);
        QVERIFY(!document.dragging());
        QCOMPARE(view.pendingScroll(), std::nullopt);
        QCOMPARE(view.scrollAnchor(), std::nullopt);
        QVERIFY(!view.columnsCollapsed() && !view.headerCollapsed() && !view.legendCollapsed());
        QVERIFY(document.undoSnapshots().isEmpty() && document.redoSnapshots().isEmpty());
        QVERIFY(log.ring().isEmpty());
    }

    void receiversInConnectionOrder()
    {
        EventLog log(false);
        AppState state(log);
        QStringList calls;
        QObject toolbar;
        // Held by pointer so that it can be destroyed part-way through.
        auto header = std::make_unique<QObject>();
        QObject planner;
        const auto follow = [&](QObject *view, const QString &name) {
            // The view object is the connection's context, so destroying it removes the
            // connection; the captured name tells which receiver ran.
            QObject::connect(&state, &AppState::changed, view, [&calls, name](RenderScope scope) {
                calls.append(name + (scope == RenderScope::All ? u":all"_s : u":chrome"_s));
            });
        };
        follow(&toolbar, u"toolbar"_s);
        follow(header.get(), u"header"_s);
        follow(&planner, u"planner"_s);

        // A save-status change reaches every receiver, in connection order, with the chrome scope
        // only.
        state.setSaveStatus(SaveStatus::Saved);
        QCOMPARE(calls,
                 (QStringList{u"toolbar:chrome"_s, u"header:chrome"_s, u"planner:chrome"_s}));
        calls.clear();
        // A view that goes away takes its connection with it; nobody has to undo anything.
        header.reset();
        // refresh sends the All scope without editing: the project stays sampleProject() and the
        // document stays untouched.
        state.refresh();
        QCOMPARE(calls, (QStringList{u"toolbar:all"_s, u"planner:all"_s}));
        QCOMPARE(state.file(), sampleProject());
        QVERIFY(!state.document().touched());
    }

    void quietStatusChanges_data()
    {
        QTest::addColumn<StatusLog>("how");
        QTest::addColumn<QStringList>("calls");
        // Quiet still notifies with the chrome scope but writes no event; Silent does neither.
        QTest::newRow("quiet") << StatusLog::Quiet << QStringList{u"chrome"_s};
        QTest::newRow("silent") << StatusLog::Silent << QStringList{};
    }
    void quietStatusChanges()
    {
        QFETCH(StatusLog, how);
        QFETCH(QStringList, calls);
        EventLog log(false);
        AppState state(log);
        Recorder recorder(state);
        state.setSaveStatus(SaveStatus::Saving, how);
        QCOMPARE(state.document().saveStatus(), SaveStatus::Saving);
        QVERIFY(log.ring().isEmpty());
        QCOMPARE(recorder.calls, calls);
        // The next reported change starts from the status stored quietly.
        state.setSaveStatus(SaveStatus::Saved);
        QCOMPARE(log.ring().size(), 1);
        QVERIFY(log.ring().constFirst().contains(uR"("from":"saving","to":"saved")"_s));
    }

    void setSaveStatus_data()
    {
        QTest::addColumn<QList<SaveStatus>>("statuses");
        QTest::addColumn<QStringList>("transitions"); // the status events, as from>to
        using S = SaveStatus;
        // Each call notifies once, even when the status does not change, but only a real change
        // writes an event. Two Saved calls give two chrome calls and one unsaved>saved line.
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
        // The load writes its own event and leaves the status Unsaved, so the transitions start
        // from unsaved; before marks where the status lines begin.
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        for (SaveStatus status : statuses)
            state.setSaveStatus(status);
        QCOMPARE(state.document().saveStatus(), statuses.constLast());
        QCOMPARE(recorder.calls, QStringList(statuses.size(), u"chrome"_s));
        QStringList expected;
        for (const QString &transition : transitions) {
            // Turns 'saving>error' into from saving and to error, followed by the fixture's three
            // task names; the é of Café is expected as is, not escaped.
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
        // markChanged flags the document as edited and drops the status to Unsaved. It emits
        // edited and then changed with All, but logs no status event.
        state.markChanged();
        QVERIFY(state.document().touched());
        QCOMPARE(state.document().saveStatus(), SaveStatus::Unsaved);
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
        QVERIFY2(eventsSince(log, before).isEmpty(), "the status falls back quietly");
    }

    void loadDocument_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("event");
        // The path is written as a JSON string, with each backslash doubled and each quote
        // escaped; a new project writes null instead.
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
        state.view().setSelection(Selection{SelectionKind::Task, u"task-planning"_s});
        state.view().setScrollAnchor("2026-09-14"_day);
        state.beginDrag();

        Recorder recorder(state);
        qsizetype linesAtLoadHook = -1;
        QObject::connect(&state, &AppState::aboutToLoad, &recorder.receiver,
                         [&] { linesAtLoadHook = log.ring().size(); });
        const qsizetype before = log.ring().size();
        state.loadDocument(fixture(u"geladen"_s), path, touched, status);

        QCOMPARE(recorder.calls, (QStringList{u"load"_s, u"all"_s}));
        QCOMPARE(linesAtLoadHook, before); // the hook runs before the event is written
        QCOMPARE(eventsSince(log, before), QStringList{event});
        QCOMPARE(state.file(), fixture(u"geladen"_s));
        QCOMPARE(state.document().filePath(), path);
        QCOMPARE(state.document().touched(), touched);
        QCOMPARE(state.document().saveStatus(), status);
        QCOMPARE(state.view().selection(), std::nullopt);
        const DocumentHistory &document = state.document();
        QVERIFY(document.undoSnapshots().isEmpty() && document.redoSnapshots().isEmpty());
        QVERIFY(!document.dragging());
        // A load asks the view to scroll to the opening position and forgets any anchor left from
        // the old document.
        QCOMPARE(state.view().pendingScroll(), ScrollRequest::Opening);
        QCOMPARE(state.view().scrollAnchor(), std::nullopt);

        // Nothing of the previous document can come back.
        recorder.calls.clear();
        // With empty history and no drag, these three calls neither change the project nor emit a
        // signal.
        state.undoEdit();
        state.redoEdit();
        state.endDrag(true);
        QCOMPARE(state.file(), fixture(u"geladen"_s));
        QVERIFY(recorder.calls.isEmpty());
    }

    // A large project lists the start of its task names and counts the rest, so that one edit
    // never writes a line of a megabyte.
    void eventsListTheFirstTaskNames_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("fields"); // the lists, with %1 for the first twenty names
        // With 1000 tasks, only the first twenty names are listed and the rest counted. The load
        // sees 1000, so 980 are omitted; the commit removes one, so its before list omits 980 and
        // its after list omits 979, as does the later status line.
        QTest::newRow("load") << u"load"_s << uR"("tasks":[%1],"tasksOmitted":980,)"_s;
        QTest::newRow("status") << u"status"_s << uR"("tasks":[%1],"tasksOmitted":979})"_s;
        QTest::newRow("commit")
            << u"commit"_s
            << uR"("before":[%1],"beforeOmitted":980,"after":[%1],"afterOmitted":979})"_s;
    }
    void eventsListTheFirstTaskNames()
    {
        QFETCH(QString, event);
        QFETCH(QString, fields);
        ProjectDocument document = fixture();
        document.tasks.clear();
        QStringList listed;
        for (int i = 1; i <= 1000; ++i) {
            Task task;
            task.id = u"t%1"_s.arg(i);
            task.phaseId = u"p1"_s;
            // The second name is pasted text: it is listed cut, ending in an ellipsis.
            task.name = i == 2 ? QString(5000, u'x') : u"Taak %1"_s.arg(i);
            document.tasks.append(task);
            // The 5000-character name is expected cut to 199 characters plus the ellipsis.
            if (i <= 20)
                listed.append(i == 2 ? u"\"%1…\""_s.arg(QString(199, u'x'))
                                     : u"\"Taak %1\""_s.arg(i));
        }
        EventLog log(false);
        AppState state(log);
        state.loadDocument(document, std::nullopt, false, SaveStatus::Unsaved);
        // One commit and one status change each write a line with task lists, after the load line.
        state.commit([](ProjectDocument &live) { live.tasks.removeLast(); });
        state.setSaveStatus(SaveStatus::Saving);

        const QStringList lines = log.ring();
        // Finds the first line whose second space-separated field, the one after the time stamp,
        // is the event name.
        const auto line = std::find_if(lines.cbegin(), lines.cend(), [&event](const QString &l) {
            return l.section(u' ', 1, 1) == event;
        });
        QVERIFY(line != lines.cend());
        QVERIFY2(line->contains(fields.arg(listed.join(u','))), qPrintable(*line));
        // The cutting and counting keep the line short, although the task names total well over
        // 10000 characters.
        QVERIFY(line->size() < 6000);
    }

    void commit_data()
    {
        QTest::addColumn<AppState::Mutator>("mutator");
        QTest::addColumn<QString>("event");
        // Names inside the lists are JSON strings, so the quotes around gevel are expected
        // backslash-escaped.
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
        // Committing '1' and then undoing leaves one redo step, which the new commit must drop;
        // the undo list then holds just the loaded fixture.
        state.loadDocument(fixture(), u"/p/a.wdproj"_s, true, SaveStatus::Saved);
        state.commit([](ProjectDocument &document) { rename(document, u"1"_s); });
        state.undoEdit();
        QCOMPARE(state.document().redoSnapshots().size(), 1);

        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        // The expected project is built by applying the same mutator to a copy of the current one.
        ProjectDocument expected = state.file();
        mutator(expected);
        state.commit(mutator);

        QCOMPARE(state.file(), expected);
        QCOMPARE(state.document().undoSnapshots(), QList{fixture()});
        QVERIFY(state.document().redoSnapshots().isEmpty());
        QCOMPARE(eventsSince(log, before), QStringList{event});
        QVERIFY(state.document().touched());
        QCOMPARE(state.document().saveStatus(), SaveStatus::Unsaved);
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
    }

    void history_data()
    {
        QTest::addColumn<QString>("script"); // c: commit, u: undo, r: redo
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<int>("redoSteps");
        // notifications counts the steps that changed the project; the 'all' and 'change' counts
        // must both equal it.
        QTest::addColumn<int>("notifications");
        QTest::newRow("commit") << "c"
                                << "1" << 1 << 0 << 1;
        QTest::newRow("undo") << "cu"
                              << "0" << 0 << 1 << 2;
        // The second undo finds nothing and sends no notification, so the count stays at 2.
        QTest::newRow("undo past the start") << "cuu"
                                             << "0" << 0 << 1 << 2;
        QTest::newRow("redo") << "ccur"
                              << "2" << 2 << 0 << 4;
        QTest::newRow("redo past the end") << "curr"
                                           << "1" << 1 << 0 << 3;
        // Trace: c gives '1', c gives '2', u goes back to '1', u back to '0', and r forward to
        // '1'. That is five steps, leaving one undo and one redo.
        QTest::newRow("partial redo") << "ccuur"
                                      << "1" << 1 << 1 << 5;
        // Trace: '1', '2', back to '1', then '3'; the undo list holds the '0' and '1' states.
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
        // loadDocument clears the history, so every count starts at zero from the fixture named
        // '0'.
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        Recorder recorder(state);
        const qsizetype before = log.ring().size();
        int commits = 0;
        for (QChar step : script) {
            if (step == u'c') {
                const QString name = QString::number(++commits);
                // Each commit names the project after its running number, so current tells which
                // commit the state sits on.
                state.commit([name](ProjectDocument &document) { rename(document, name); });
            } else if (step == u'u') {
                state.undoEdit();
            } else {
                state.redoEdit();
            }
        }
        QCOMPARE(state.file().project.name, current);
        QCOMPARE(state.document().undoSnapshots().size(), undoSteps);
        QCOMPARE(state.document().redoSnapshots().size(), redoSteps);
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
        // 101 commits would store 101 snapshots, '0' to '100'. The cap keeps 100 and drops the
        // oldest, the loaded '0', leaving '1' first.
        for (int i = 1; i <= 101; ++i)
            state.commit([i](ProjectDocument &document) { rename(document, QString::number(i)); });
        QCOMPARE(state.document().undoSnapshots().size(), 100);
        QCOMPARE(state.document().undoSnapshots().constFirst().project.name, u"1"_s);

        for (int i = 0; i < 100; ++i) {
            state.undoEdit();
            const DocumentHistory &document = state.document();
            // Each undo moves one snapshot from the undo list to the redo list, so the two sum to
            // 100 after every step.
            QCOMPARE(document.undoSnapshots().size() + document.redoSnapshots().size(), 100);
        }
        QCOMPARE(state.file().project.name, u"1"_s);
        Recorder recorder(state);
        // The 101st undo has nothing left: the project stays '1' and no signal is sent.
        state.undoEdit();
        QCOMPARE(state.file().project.name, u"1"_s);
        QVERIFY(recorder.calls.isEmpty());

        for (int i = 0; i < 100; ++i)
            state.redoEdit();
        QCOMPARE(state.file().project.name, u"101"_s);
        QCOMPARE(state.document().undoSnapshots().size(), 100);
        QVERIFY(state.document().redoSnapshots().isEmpty());

        // A finished drag is capped the same way.
        state.beginDrag();
        state.moveDuringDrag(
            [](ProjectDocument &document) { document.tasks[0].startDate = "2026-03-03"_day; });
        // Ending the drag with true adds the pre-drag project '101' as a step, which pushes '1'
        // out and leaves '2' first.
        state.endDrag(true);
        QCOMPARE(state.document().undoSnapshots().size(), 100);
        QCOMPARE(state.document().undoSnapshots().constFirst().project.name, u"2"_s);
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
        state.view().setSelection(selected);
        state.commit(mutator);
        // A selection survives a commit only while a record of its kind with its id is still in
        // the project.
        QCOMPARE(state.view().selection(), kept ? std::optional(selected) : std::nullopt);
    }

    // After the first check the selected record is looked for where it was last found: one that
    // moved must still be found there or elsewhere, and one that went must still be dropped.
    void selectionFollowsItsRecord_data()
    {
        QTest::addColumn<AppState::Mutator>("mutator");
        QTest::addColumn<bool>("kept");
        QTest::newRow("record inserted before it") << AppState::Mutator([](ProjectDocument &d) {
            Task added = d.tasks.constFirst();
            added.id = u"t0"_s;
            d.tasks.insert(0, added);
        }) << true;
        QTest::newRow("record removed before it")
            << AppState::Mutator([](ProjectDocument &d) { d.tasks.removeFirst(); }) << true;
        QTest::newRow("moved to the end")
            << AppState::Mutator([](ProjectDocument &d) { d.tasks.move(1, 2); }) << true;
        // t2 itself changes id, so the record at its old index is another one and t2 is nowhere.
        QTest::newRow("another record in its place")
            << AppState::Mutator([](ProjectDocument &d) { d.tasks[1].id = u"t9"_s; }) << false;
        // Truncating to one task leaves no index 1 and no t2.
        QTest::newRow("removed, list shorter than its place")
            << AppState::Mutator([](ProjectDocument &d) { d.tasks.truncate(1); }) << false;
    }
    void selectionFollowsItsRecord()
    {
        QFETCH(AppState::Mutator, mutator);
        QFETCH(bool, kept);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        const Selection selected{SelectionKind::Task, u"t2"_s};
        state.view().setSelection(selected);
        // An unrelated edit makes the first check, which finds t2 at index 1; the mutator then
        // changes the project around that place.
        state.commit([](ProjectDocument &d) { d.tasks[1].progress = 10; });
        QCOMPARE(state.view().selection(), selected);
        state.commit(mutator);
        QCOMPARE(state.view().selection(), kept ? std::optional(selected) : std::nullopt);
        // Back to where it stood before.
        state.undoEdit();
        // Undo and redo keep the outcome: a selection dropped by the commit does not come back,
        // even though undo restores t2.
        QCOMPARE(state.view().selection(), kept ? std::optional(selected) : std::nullopt);
        state.redoEdit();
        QCOMPARE(state.view().selection(), kept ? std::optional(selected) : std::nullopt);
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
        state.view().setSelection(Selection{SelectionKind::Task, u"t4"_s});
        // Undo removes t4 again, so its selection is dropped.
        state.undoEdit();
        QCOMPARE(state.view().selection(), std::nullopt);

        state.view().setSelection(Selection{SelectionKind::Task, u"t1"_s});
        // Redo brings t4 back, but the selection now points at t1, which exists in both states, so
        // it stays.
        state.redoEdit();
        QCOMPARE(state.view().selection(), (Selection{SelectionKind::Task, u"t1"_s}));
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
        // Only the tasks list is written to, so it alone is detached; the other lists stay shared
        // with the snapshot through Qt's implicit sharing.
        state.commit([](ProjectDocument &live) { live.tasks[500].progress = 40; });

        const ProjectDocument &snapshot = state.document().undoSnapshots().constLast();
        const ProjectDocument &live = state.file();
        QVERIFY(snapshot.phases.isSharedWith(live.phases));
        QVERIFY(snapshot.milestones.isSharedWith(live.milestones));
        QVERIFY(snapshot.parties.isSharedWith(live.parties));
        QVERIFY(snapshot.dependencies.isSharedWith(live.dependencies));
        QVERIFY(!snapshot.tasks.isSharedWith(live.tasks));
        QCOMPARE(snapshot.tasks[500].progress, 0);
        QCOMPARE(live.tasks[500].progress, 40);
        // The snapshot equals the project as loaded: 1003 tasks, with progress 0 at index 500.
        QCOMPARE(snapshot, document);
    }

private:
    // A member, so the scratch folder set up in initTestCase lasts as long as the test object and
    // serves every function.
    QTemporaryDir m_scratch;
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
