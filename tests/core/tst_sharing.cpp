/*
 * Tests sharing one project file: the lock file kept beside it while it is open, changes written
 * to it by someone else, and the earlier versions each save keeps. Each test writes a project into
 * the fixture's folders, boots a `Run` on it and steers the dialogs by queueing the answers
 * `run.ui` hands back. It then checks the bytes on disk, the lock's owner, the document's state
 * and the undo history. `init` and `cleanup` give every test fresh folders. `keptVersions` turns
 * the asynchronous version listing into a plain return value.
 */
#include "persistencefixture.h"

#include "host/projectlock.h"

// One project file, more than one writer: the lock beside it, changes made on disk by others,
// and the earlier versions a save keeps.

namespace {

// Serialises the sample project with its name and first task replaced, so two files differ only
// where the tests look; the sample must have at least one task.
QByteArray projectBytes(const QString &name, const QString &firstTask)
{
    ProjectDocument document = sampleProject();
    document.project.name = name;
    document.tasks[0].name = firstTask;
    return serializeProject(document).toUtf8();
}

// The kept versions of the run's project file, newest first.
QList<KeptVersion> keptVersions(Run &run)
{
    // `listVersions` answers through a callback, so the list is caught in an optional and the
    // event loop is spun until it is filled.
    std::optional<VersionList> kept;
    run.persistence.listVersions([&kept](const VersionList &list) { kept = list; });
    // If no answer comes within ten seconds, `qFatal` aborts the whole test run, not just this
    // test.
    if (!QTest::qWaitFor([&kept] { return kept.has_value(); }, 10000))
        qFatal("the versions were never listed");
    return kept->versions;
}

// A lock owner whose user, host and pid are not this process's, stamped with the current UTC time.
LockOwner otherHost()
{
    return {u"bram"_s, u"laptop-van-bram"_s, 4242, QDateTime::currentDateTimeUtc()};
}

} // namespace

class TestSharing : public PersistenceTest
{
    Q_OBJECT

private slots:
    // Fresh folders for each test, so no lock, kept version or session record carries over from
    // one test to the next.
    void init() { folders.init(); }
    void cleanup() { folders.cleanup(); }

private:
    // Plan.wdproj holding the sample with this first task.
    QString writePlan(const QString &firstTask)
    {
        const QString path = filePath(u"Plan.wdproj"_s);
        writeFile(path, projectBytes(u"Plan"_s, firstTask));
        return path;
    }

private slots:

    void openingWritesTheLockAndNewRemovesIt()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        Run run;
        QVERIFY(run.boot(plan));
        // The lock is read back from disk and must name this process and equal the owner that
        // persistence reports.
        const auto lock = parseLock(readFile(lockPathFor(plan)));
        QVERIFY(lock);
        QCOMPARE(lock->pid, QCoreApplication::applicationPid());
        QCOMPARE(*lock, run.persistence.lockOwner());
        QVERIFY(run.newProject());
        // The lock may be removed after `newProject` returns, so its absence is polled.
        QTRY_VERIFY(!QFile::exists(lockPathFor(plan)));
    }

    void aChangeOnDiskIsNeverOverwrittenUnasked()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        Run run;
        QVERIFY(run.boot(plan));
        // Their bytes go in after boot and before our edit, so the save finds the file changed
        // since it was read.
        const QByteArray theirs = projectBytes(u"Plan"_s, u"Hun taak"_s);
        writeFile(plan, theirs);
        run.renameFirstTask(u"Mijn wijziging"_s);

        // Dismissed: nothing written, autosave stopped, the status says unsaved.
        const EventWatch events;
        // No answer is queued, so the question is dismissed and the save returns false.
        QVERIFY(!run.save(false));
        QVERIFY(run.ui.questions.contains(u"Het bestand is buiten Wendra gewijzigd."_s));
        QCOMPARE(readFile(plan), theirs);
        QVERIFY(events.names().contains(u"disk-changed"_s));
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        run.renameFirstTask(u"Nog een wijziging"_s);
        // After a dismissal, the next edit starts no autosave; waiting past the autosave delay
        // confirms that nothing reaches the file.
        QVERIFY(!run.persistence.autosavePending());
        QTest::qWait(Persistence::autosaveDelayMs + 200);
        QCOMPARE(readFile(plan), theirs);

        // "Toch overschrijven": written, and their version kept among the earlier ones.
        run.ui.choiceAnswers = {2};
        QVERIFY(run.save(false));
        QVERIFY(readFile(plan).contains("Nog een wijziging"));
        const QList<KeptVersion> kept = keptVersions(run);
        // The bytes that were overwritten become the only kept version.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(kept.at(0).path), theirs);
    }

    // Choice 0 loads their file instead of saving, so the save returns false while the document
    // reads Saved, and a single undo gives back our unsaved edit.
    void theirVersionLoadsAsOneUndoStep()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        Run run;
        QVERIFY(run.boot(plan));
        run.renameFirstTask(u"Mijn wijziging"_s);
        writeFile(plan, projectBytes(u"Plan"_s, u"Hun taak"_s));
        run.ui.choiceAnswers = {0};
        QVERIFY(!run.save(false));
        QCOMPARE(run.firstTaskName(), u"Hun taak"_s);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        run.state.undoEdit();
        QCOMPARE(run.firstTaskName(), u"Mijn wijziging"_s);
    }

    // With no save in progress, the file watcher notices the write by itself; the answer is queued
    // before the write, and the result is polled because the watcher reacts later.
    void theWatcherAsksWhileIdle()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        Run run;
        QVERIFY(run.boot(plan));
        run.ui.choiceAnswers = {0};
        writeFile(plan, projectBytes(u"Plan"_s, u"Hun taak"_s));
        QTRY_COMPARE(run.firstTaskName(), u"Hun taak"_s);
        QCOMPARE(run.ui.questions, QStringList{u"Het bestand is buiten Wendra gewijzigd."_s});
    }

    // Renaming the file away leaves nothing at its path: the watcher asks once, the first save
    // asks again and is dismissed, and only answer 0 writes the file back at its old path.
    void aDeletedFileIsSavedOnlyWhenAsked()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        Run run;
        QVERIFY(run.boot(plan));
        QVERIFY(QFile::rename(plan, filePath(u"Hernoemd.wdproj"_s)));
        QTRY_COMPARE(run.ui.questions.size(), 1); // the watcher, answered by dismissing
        run.renameFirstTask(u"Mijn wijziging"_s);
        QVERIFY(!run.save(false));
        QVERIFY(!QFile::exists(plan));
        run.ui.choiceAnswers = {0}; // "Opnieuw opslaan"
        QVERIFY(run.save(false));
        QVERIFY(readFile(plan).contains("Mijn wijziging"));
    }

    // Answer 0 opens the project read-only with its path, 1 opens a copy without a path, and 2
    // edits it anyway and takes over the lock.
    void aLockFromAnotherComputerAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<bool>("lockIsOurs");
        QTest::newRow("read-only") << 0 << true << true << false;
        QTest::newRow("a copy") << 1 << false << false << false;
        QTest::newRow("edit anyway") << 2 << false << true << true;
    }

    void aLockFromAnotherComputerAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, readOnly);
        QFETCH(bool, hasPath);
        QFETCH(bool, lockIsOurs);
        const QString plan = filePath(u"Plan.wdproj"_s);
        const QByteArray original = projectBytes(u"Plan"_s, u"Hun taak"_s);
        writeFile(plan, original);
        // The other owner's lock is in place before boot, so the question comes during opening.
        writeFile(lockPathFor(plan), lockText(otherHost()));
        Run run;
        // The answer is queued before boot, because boot is where the question is asked.
        run.ui.choiceAnswers = {answer};
        QVERIFY(run.boot(plan));
        QCOMPARE(run.ui.questions.size(), 1);
        QVERIFY(run.ui.questions.constFirst().startsWith(
            u"Dit project is geopend door bram op laptop-van-bram sinds "_s));
        QCOMPARE(run.state.document().readOnly(), readOnly);
        QCOMPARE(run.state.document().filePath().has_value(), hasPath);
        // The lock keeps the other owner's pid unless choice 2 took it over.
        QCOMPARE(parseLock(readFile(lockPathFor(plan)))->pid == otherHost().pid, !lockIsOurs);

        run.renameFirstTask(u"Mijn wijziging"_s);
        // In read-only mode the rename leaves the document as it was.
        QCOMPARE(run.firstTaskName(), readOnly ? u"Hun taak"_s : u"Mijn wijziging"_s);
        if (!hasPath)
            return;
        if (readOnly) {
            // Save asks for a file of one's own and leaves theirs alone.
            const QString mine = filePath(u"Mijn.wdproj"_s);
            run.ui.saveAnswers = {mine};
            QVERIFY(run.save(false));
            QVERIFY(!run.state.document().readOnly());
            QCOMPARE(readFile(plan), original);
            QVERIFY(QFile::exists(mine));
            // The lock for the new file is polled, as it may appear after the save returns.
            QTRY_VERIFY(QFile::exists(lockPathFor(mine)));
        } else {
            QVERIFY(run.save(false));
            QVERIFY(readFile(plan).contains("Mijn wijziging"));
        }
    }

    void aStaleLockIsTakenOverSilently()
    {
        const QString plan = writePlan(u"Mijn taak"_s);
        // This computer, a process that is gone.
        LockOwner gone = otherHost();
        // Host and user are set to this machine's, so only the pid decides whether the owner is
        // still running.
        gone.host = QSysInfo::machineHostName();
        gone.user = currentLockOwner({}).user;
        gone.pid = 0x7ffffff0;
        writeFile(lockPathFor(plan), lockText(gone));
        Run run;
        QVERIFY(run.boot(plan));
        QVERIFY(run.ui.questions.isEmpty());
        // No question was asked and the lock now names this process.
        QCOMPARE(parseLock(readFile(lockPathFor(plan)))->pid, QCoreApplication::applicationPid());
    }

    // Each save keeps what the file held before, newest first, so index 1 holds "Eerste" and index
    // 0 holds "Tweede".
    void restoringAVersionIsOneUndoStep()
    {
        const QString plan = writePlan(u"Eerste"_s);
        Run run;
        QVERIFY(run.boot(plan));
        run.renameFirstTask(u"Tweede"_s);
        QVERIFY(run.save(false)); // keeps "Eerste"
        run.renameFirstTask(u"Derde"_s);
        QVERIFY(run.save(false)); // keeps "Tweede"
        const QList<KeptVersion> kept = keptVersions(run);
        QCOMPARE(kept.size(), 2);
        // A kept version reports its task count, which matches the current document because
        // renaming changes no count.
        QCOMPARE(kept.at(1).tasks, int(run.state.file().tasks.size()));
        QVERIFY(readFile(kept.at(1).path).contains("Eerste"));

        const qsizetype undoBefore = run.state.document().undoSnapshots().size();
        // `run.await` runs the callback-style call to its end and returns whether it succeeded.
        QVERIFY(run.await([&](Persistence::Done done) {
            run.persistence.restoreVersion(kept.at(1).path, done);
        }));
        QCOMPARE(run.firstTaskName(), u"Eerste"_s);
        // The restore adds exactly one undo snapshot, so one undo goes back to "Derde".
        QCOMPARE(run.state.document().undoSnapshots().size(), undoBefore + 1);
        run.state.undoEdit();
        QCOMPARE(run.firstTaskName(), u"Derde"_s);
    }

    // Opening a kept version gives an unsaved document without a path; the project file keeps its
    // latest contents and its lock is released.
    void aVersionOpensAsAnUnsavedCopy()
    {
        const QString plan = writePlan(u"Eerste"_s);
        Run run;
        QVERIFY(run.boot(plan));
        run.renameFirstTask(u"Tweede"_s);
        QVERIFY(run.save(false));
        const QList<KeptVersion> kept = keptVersions(run);
        QCOMPARE(kept.size(), 1);
        QVERIFY(run.await(
            [&](Persistence::Done done) { run.persistence.openVersion(kept.at(0).path, done); }));
        QCOMPARE(run.firstTaskName(), u"Eerste"_s);
        QVERIFY(!run.state.document().filePath());
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        QVERIFY(readFile(plan).contains("Tweede"));
        QTRY_VERIFY(!QFile::exists(lockPathFor(plan)));
    }
};

QTEST_GUILESS_MAIN(TestSharing)
#include "tst_sharing.moc"
