/*
 * Tests baseline edits made through AppState. Each script is a semicolon-separated list of steps
 * that runStep turns into single commits, undos or redos. The resulting baseline is condensed by
 * describeBaseline into one string and compared with the expected string and undo count. The rows
 * cover taking, replacing, removing, hiding and showing a baseline with undo and redo, and how
 * changed, deleted and added tasks and a moved milestone appear against it. A second test checks
 * that undo snapshots share the baseline's task and milestone data with the live document.
 */
#include "appstatefixtures.h"

#include "document/baselineedits.h"
#include "document/operations.h"
#include "document/workcalendar.h"

#include <QTemporaryDir>
#include <QTest>

using namespace wendra;
using namespace wendra::appstatetest;

namespace {

// Runs one step of a script on the state: every edit is one commit, as the commands make it.
void runStep(AppState &state, const QString &step)
{
    // A step is space-separated words: the verb first, then a task id or an ISO date as the verb
    // needs.
    const QStringList words = step.split(u' ');
    const QString &verb = words.constFirst();
    if (verb == u"take")
        state.commit([day = Day::fromIso(words[1])](ProjectDocument &d) { takeBaseline(d, day); });
    else if (verb == u"remove")
        state.commit(removeBaseline);
    else if (verb == u"hide" || verb == u"show")
        state.commit([shown = verb == u"show"](ProjectDocument &d) { setBaselineShown(d, shown); });
    else if (verb == u"undo")
        state.undoEdit();
    else if (verb == u"redo")
        state.redoEdit();
    else if (verb == u"delete")
        state.commit([id = words[1]](ProjectDocument &d) { removeTask(d, id); });
    else if (verb == u"end") // end <task> <date>
        state.commit([id = words[1], date = Day::fromIso(words[2])](ProjectDocument &d) {
            // Every task with a matching id gets the new end, and an unknown id changes no task.
            for (Task &task : d.tasks) {
                if (task.id == id)
                    task.endDate = date;
            }
        });
    else if (verb == u"add") // a task made after the baseline
        state.commit([id = words[1]](ProjectDocument &d) {
            // The new task is a copy of the first task with only its id changed, so its lack of a
            // baseline entry is the only difference.
            Task task = d.tasks.constFirst();
            task.id = id;
            d.tasks.append(task);
        });
    else if (verb == u"milestone") // milestone <date>: moves m1
        state.commit(
            [date = Day::fromIso(words[1])](ProjectDocument &d) { d.milestones[0].date = date; });
    else
        QFAIL(qPrintable(u"unknown step "_s + step));
}

// takenOn and shown, then each task of the plan with its end slip ("-" without an entry),
// then m1's baseline date; "none" without a baseline.
QString describeBaseline(const ProjectDocument &document)
{
    if (!document.baseline)
        return u"none"_s;
    const Baseline &baseline = *document.baseline;
    QStringList slips;
    for (const Task &task : document.tasks) {
        // The slip is computed against a default WorkCalendar; no value means the task has no
        // baseline entry and is shown as "-", as t4 is in the "add" row.
        const std::optional<qint64> slip = endSlip(baseline, task, WorkCalendar());
        slips << task.id + u'=' + (slip ? QString::number(*slip) : u"-"_s);
    }
    // The fields are joined with "|": the date taken, shown or hidden, the per-task slips, then
    // m1's baseline date.
    return QStringList{baseline.takenOn.iso(), baseline.shown ? u"shown"_s : u"hidden"_s,
                       slips.join(u','), baseline.milestones.value(u"m1"_s).iso()}
        .join(u'|');
}

} // namespace

class TestBaselineEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        useScratchSettings(m_scratch, u"tst_baselineedits"_s);
    }

    void editsAreUndoSteps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("baseline");
        QTest::addColumn<int>("undoSteps");

        // This is the expected string right after taking the baseline: every slip is zero and m1
        // keeps its fixture date.
        const QString taken = u"2026-03-05|shown|t1=0,t2=0,t3=0|2026-06-26"_s;
        QTest::newRow("take") << u"take 2026-03-05"_s << taken << 1;
        QTest::newRow("take, undo") << u"take 2026-03-05;undo"_s << u"none"_s << 0;
        QTest::newRow("take, undo, redo") << u"take 2026-03-05;undo;redo"_s << taken << 1;
        // Moving ends after the baseline shows as slips against it, here t2=3 and t3=-2, with
        // three commits in history.
        QTest::newRow("slip after the baseline")
            << u"take 2026-03-05;end t2 2026-03-16;end t3 2026-03-11"_s
            << u"2026-03-05|shown|t1=0,t2=3,t3=-2|2026-06-26"_s << 3;
        // Taking again replaces the baseline, which resets t2's slip to 0, yet each take still
        // counts as its own step.
        QTest::newRow("replace") << u"take 2026-03-05;end t2 2026-03-16;take 2026-03-20"_s
                                 << u"2026-03-20|shown|t1=0,t2=0,t3=0|2026-06-26"_s << 3;
        QTest::newRow("replace, undo")
            << u"take 2026-03-05;end t2 2026-03-16;take 2026-03-20;undo"_s
            << u"2026-03-05|shown|t1=0,t2=3,t3=0|2026-06-26"_s << 2;
        // Removing is its own undoable step, so two steps remain and undo brings the taken
        // baseline back.
        QTest::newRow("remove") << u"take 2026-03-05;remove"_s << u"none"_s << 2;
        QTest::newRow("remove, undo") << u"take 2026-03-05;remove;undo"_s << taken << 1;
        QTest::newRow("remove, undo, redo")
            << u"take 2026-03-05;remove;undo;redo"_s << u"none"_s << 2;
        QTest::newRow("hide") << u"take 2026-03-05;hide"_s
                              << u"2026-03-05|hidden|t1=0,t2=0,t3=0|2026-06-26"_s << 2;
        QTest::newRow("hide, undo") << u"take 2026-03-05;hide;undo"_s << taken << 1;
        // Show after hide is a third step, even though the result matches the freshly taken
        // baseline.
        QTest::newRow("hide, show") << u"take 2026-03-05;hide;show"_s << taken << 3;
        QTest::newRow("a new baseline is shown")
            << u"take 2026-03-05;hide;take 2026-03-06"_s
            << u"2026-03-06|shown|t1=0,t2=0,t3=0|2026-06-26"_s << 3;
        QTest::newRow("task deleted: its entry stays")
            << u"take 2026-03-05;delete t2"_s << u"2026-03-05|shown|t1=0,t3=0|2026-06-26"_s << 2;
        // Undoing the delete brings t2 back, and its old baseline entry still reports the slip of
        // 3.
        QTest::newRow("task deleted and restored finds its entry")
            << u"take 2026-03-05;end t2 2026-03-16;delete t2;undo"_s
            << u"2026-03-05|shown|t1=0,t2=3,t3=0|2026-06-26"_s << 2;
        QTest::newRow("task added after the baseline has none")
            << u"take 2026-03-05;add t4"_s << u"2026-03-05|shown|t1=0,t2=0,t3=0,t4=-|2026-06-26"_s
            << 2;
        // Moving m1 after the baseline leaves its baseline date at the fixture date, while taking
        // after the move records the new date.
        QTest::newRow("milestone moved keeps its baseline date")
            << u"take 2026-03-05;milestone 2026-07-03"_s << taken << 2;
        QTest::newRow("baseline taken after the milestone moved")
            << u"milestone 2026-07-03;take 2026-03-05"_s
            << u"2026-03-05|shown|t1=0,t2=0,t3=0|2026-07-03"_s << 2;
    }

    void editsAreUndoSteps()
    {
        QFETCH(QString, script);
        QFETCH(QString, baseline);
        QFETCH(int, undoSteps);
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        // Steps run in order, each through the same AppState.
        for (const QString &step : script.split(u';'))
            runStep(state, step);
        QCOMPARE(describeBaseline(state.file()), baseline);
        QCOMPARE(state.document().undoSnapshots().size(), undoSteps);
    }

    // Undo snapshots hold the one baseline; only taking a new one makes new entries.
    void snapshotsShareTheBaseline()
    {
        EventLog log(false);
        AppState state(log);
        state.loadDocument(fixture(), std::nullopt, false, SaveStatus::Unsaved);
        runStep(state, u"take 2026-03-05"_s);
        runStep(state, u"end t1 2026-03-20"_s);
        runStep(state, u"hide"_s);
        const Baseline &live = *state.file().baseline;
        const Baseline &before = *state.document().undoSnapshots().constLast().baseline;
        // Index 0 is from before the take and has no baseline; index 1 is the state before the end
        // edit, the first one holding a baseline.
        const Baseline &first = *state.document().undoSnapshots().at(1).baseline;
        // Neither the end edit nor the hide copies the baseline's tasks or milestones, so the live
        // baseline and both snapshots share them.
        QVERIFY(live.tasks.isSharedWith(before.tasks));
        QVERIFY(live.tasks.isSharedWith(first.tasks));
        QVERIFY(live.milestones.isSharedWith(first.milestones));
    }

private:
    QTemporaryDir m_scratch;
};

QTEST_GUILESS_MAIN(TestBaselineEdits)
#include "tst_baselineedits.moc"
