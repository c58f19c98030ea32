/*
 * Tests drag gestures on AppState. beginDrag, moveDuringDrag and endDrag change the live document
 * without Recorder calls or new log events, and a drag that ends with a change becomes a single
 * undo step. Each test builds its own EventLog and AppState and loads the shared fixture. It then
 * checks the undo and redo snapshots, the save status and the Recorder's calls. The cases cover a
 * changed and an unchanged drag, a commit that arrives mid-drag with and without an owner hook,
 * endDrag and moveDuringDrag outside a drag, and how much a hundred drag steps share with the live
 * document.
 */
#include "appstatefixtures.h"

#include <QTest>

using namespace wendra;
using namespace wendra::appstatetest;

// Dragging a bar: the live document moves without notifications, and the whole gesture becomes
// one undo step when it ends.
class TestAppStateDrag : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The temporary directory must exist before settings are pointed at it, and this runs
        // before any test builds an AppState.
        QVERIFY(m_scratch.isValid());
        useScratchSettings(m_scratch, u"tst_appstatedrag"_s);
    }

    void drag_data()
    {
        // The same flag decides whether the drag moves task 2 and is passed to endDrag.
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
        // A commit followed by an undo leaves an empty undo stack and one redo snapshot, which a
        // changed drag must clear and an unchanged one must keep.
        state.commit([](ProjectDocument &document) { rename(document, u"1"_s); });
        state.undoEdit(); // a redo step that a real drag must drop
        // Resetting to Saved lets the checks below see whether endDrag marks the document Unsaved.
        state.setSaveStatus(SaveStatus::Saved);
        const ProjectDocument beforeDrag = state.file();
        Recorder recorder(state);
        // Only log lines added after this point are checked, so events from loading and from the
        // setup commit don't count.
        const qsizetype linesBefore = log.ring().size();

        state.beginDrag();
        QVERIFY(state.document().dragging());
        if (changed) {
            // The move edits the live document directly, so file() shows the new start at once,
            // before endDrag.
            state.moveDuringDrag([](ProjectDocument &live) {
                live.tasks[2].startDate = "2026-03-05"_day;
                live.tasks[2].endDate = "2026-03-16"_day;
            });
            QCOMPARE(state.file().tasks[2].startDate, "2026-03-05"_day);
        }
        // Undo and redo wait until the drag is over.
        state.undoEdit();
        state.redoEdit();
        // No Recorder call and a redo stack still of size one show that the undo and redo above
        // were ignored.
        QVERIFY(recorder.calls.isEmpty());
        QCOMPARE(state.document().redoSnapshots().size(), 1);

        state.endDrag(changed);
        QVERIFY(!state.document().dragging());
        QVERIFY(eventsSince(log, linesBefore).isEmpty());
        // An unchanged drag leaves the setup state exactly as it was: no undo step, one redo step,
        // still Saved.
        if (!changed) {
            QVERIFY(recorder.calls.isEmpty());
            QVERIFY(state.document().undoSnapshots().isEmpty());
            QCOMPARE(state.document().redoSnapshots().size(), 1);
            QCOMPARE(state.document().saveStatus(), SaveStatus::Saved);
            return;
        }
        // A changed drag sends a change and then an all notification, records the pre-drag
        // document as the one undo snapshot, drops the redo step and marks the document Unsaved.
        QCOMPARE(recorder.calls, (QStringList{u"change"_s, u"all"_s}));
        QCOMPARE(state.document().undoSnapshots(), QList{beforeDrag});
        QVERIFY(state.document().redoSnapshots().isEmpty());
        QCOMPARE(state.document().saveStatus(), SaveStatus::Unsaved);
        QCOMPARE(state.file().tasks[2].startDate, "2026-03-05"_day);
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
        // The hook plays the drag's owner: it counts its runs and ends the drag itself.
        const AppState::Hook finish = [&] {
            ++finished;
            state.endDrag(true);
        };
        // A default-constructed Hook stands for a drag that has no owner.
        state.beginDrag(owner ? finish : AppState::Hook());
        state.moveDuringDrag(
            [](ProjectDocument &live) { live.tasks[2].startDate = "2026-03-05"_day; });
        const ProjectDocument dragged = state.file();

        // In both rows the commit first records the drag as its own step (beforeDrag) and then the
        // commit's step (dragged), giving two snapshots; the hook runs once only when it was
        // given.
        state.commit([](ProjectDocument &document) { rename(document, u"na"_s); });

        QCOMPARE(finished, owner ? 1 : 0);
        QVERIFY(!state.document().dragging());
        QCOMPARE(state.document().undoSnapshots(), (QList{beforeDrag, dragged}));
        state.endDrag(true); // the owner's own end comes too late and records nothing
        QCOMPARE(state.document().undoSnapshots().size(), 2);
    }

    void endDragWithoutBeginDoesNothing()
    {
        EventLog log(false);
        AppState state(log);
        Recorder recorder(state);
        // With no drag begun, endDrag(true) records no step, notifies nobody and leaves the
        // document untouched.
        state.endDrag(true);
        QVERIFY(state.document().undoSnapshots().isEmpty());
        QVERIFY(recorder.calls.isEmpty());
        QVERIFY(!state.document().touched());
    }

    void moveOutsideADragDoesNothing()
    {
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Saved);
        Recorder recorder(state);
        bool ran = false;
        // Outside a drag the callback is never called, so clearing the tasks has no effect.
        state.moveDuringDrag([&ran](ProjectDocument &live) {
            ran = true;
            live.tasks.clear();
        });
        QVERIFY(!ran);
        QCOMPARE(state.file(), fixture());
        QVERIFY(recorder.calls.isEmpty());
        QCOMPARE(state.document().saveStatus(), SaveStatus::Saved);
    }

    // A hundred drags on a large project keep the history small: each undo step holds its own
    // copy of only the chunk of tasks its drag moved, and shares the rest with the live document.
    void dragStepsShareTheUntouchedTasks()
    {
        ProjectDocument document = fixture();
        // Copies of the first task with fresh ids make the task list span many chunks.
        for (int i = 0; i < 5000; ++i) {
            Task task = document.tasks.constFirst();
            task.id = u"bulk-%1"_s.arg(i);
            document.tasks.append(task);
        }
        EventLog log(false);
        AppState state(log);
        state.loadDocument(document, std::nullopt, false, SaveStatus::Unsaved);
        // Ceiling division gives the chunk count; for example, 2050 tasks with a chunk size of
        // 1000 would need 3 chunks.
        const qsizetype chunks =
            (document.tasks.size() + RecordList<Task>::chunkSize - 1) / RecordList<Task>::chunkSize;
        // There are as many drags as the history holds, so the undo loop at the end can reach the
        // document as it was loaded.
        for (int drag = 0; drag < DocumentHistory::historyLimit; ++drag) {
            // Stepping by 97 modulo the task count picks a different task each time; for example,
            // drag 2 moves index 194.
            const qsizetype index = (drag * 97) % document.tasks.size();
            state.beginDrag();
            state.moveDuringDrag([index](ProjectDocument &live) {
                live.tasks[index].startDate = "2026-04-01"_day;
                live.tasks[index].endDate = "2026-04-03"_day;
            });
            state.endDrag(true);
            const ProjectDocument &step = state.document().undoSnapshots().constLast();
            // Exactly one chunk, the one holding the moved task, is copied per step, and the
            // phases are not copied at all.
            QCOMPARE(step.tasks.sharedChunks(state.file().tasks), chunks - 1);
            QVERIFY(step.phases.isSharedWith(state.file().phases));
        }
        // Undoing them all gives back the document as loaded.
        while (!state.document().undoSnapshots().isEmpty())
            state.undoEdit();
        QCOMPARE(state.file(), document);
    }

private:
    QTemporaryDir m_scratch;
};

QTEST_GUILESS_MAIN(TestAppStateDrag)
#include "tst_appstatedrag.moc"
