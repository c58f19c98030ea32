/*
 * Drives the open, new and replace commands of the persistence layer through the Run fixture, with
 * scripted dialog answers in run.ui, and with folders.init and folders.cleanup around each case.
 * Each case boots a run, edits or saves to bring the document into a given state, issues a
 * command, then checks the questions asked, the toasts, the loaded project, the session file and
 * what reached disk. The cases cover how an open interacts with a pending or in-flight autosave of
 * the old document, and when replacing the document needs a confirmation.
 */
#include "persistencefixture.h"

class TestProjectCommands : public PersistenceTest
{
    Q_OBJECT

private slots:
    void init() { folders.init(); }
    void cleanup() { folders.cleanup(); }

    void openWhileAnAutosaveIsPending()
    {
        const QString other = filePath(u"Ander.wdproj"_s);
        const QByteArray otherText = serializeProject(namedProject(u"Ander"_s)).toUtf8();
        // The other project is written up front, so the open has a valid target and its bytes can
        // be compared at the end.
        writeFile(other, otherText);

        Run run;
        QVERIFY(run.boot());
        run.ui.saveAnswers = {filePath(u"Plan"_s)};
        run.renameFirstTask(u"Opgeslagen"_s);
        // Saving first gives the document a file, so the later edit belongs to Plan.wdproj; the
        // answer "Plan" gains the extension.
        QVERIFY(run.save(false));
        const QString plan = filePath(u"Plan.wdproj"_s);

        run.renameFirstTask(u"Laatste wijziging"_s);
        // The rename leaves an autosave scheduled but not yet run, and the open has to deal with
        // it before loading.
        QVERIFY(run.persistence.autosavePending());
        run.ui.openAnswers = {other};
        QVERIFY(run.open());
        QVERIFY(run.ui.questions.isEmpty()); // the work had a file: saved, not asked
        QCOMPARE(run.ui.openTitles, QStringList{u"Openen"_s});
        QCOMPARE(run.ui.modalsClosed, 1);
        // No autosave is left pending, so nothing queued for the old document can fire once the
        // new one is loaded.
        QVERIFY(!run.persistence.autosavePending());
        QCOMPARE(run.state.file().project.name, u"Ander"_s);
        QCOMPARE(run.state.document().filePath(), other);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        // Polled because the session file need not be written by the time open returns; it must
        // name the opened file with the second field false.
        QTRY_COMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());

        // The old file got its own last edit and never the new document.
        const QByteArray planText = readFile(plan);
        // Waiting twice the autosave delay gives any leftover timer time to fire; identical bytes
        // afterwards show that neither file was rewritten.
        QTest::qWait(2 * Persistence::autosaveDelayMs);
        QVERIFY(planText.contains("Laatste wijziging"));
        QCOMPARE(readFile(plan), planText);
        QCOMPARE(readFile(other), otherText);
    }

    void openDuringAWriteLeavesTheNewDocumentAlone()
    {
        const QString other = filePath(u"Ander.wdproj"_s);
        writeFile(other, serializeProject(namedProject(u"Ander"_s)).toUtf8());
        TestFiles slow;
        // Holding writes to the autosave path keeps the first autosave in flight, so the open
        // happens while the old document is being written.
        slow.holdWritesTo(autosavePath());
        Run run(&slow);
        QVERIFY(run.boot());
        run.renameFirstTask(u"Concept"_s);
        QTRY_COMPARE(slow.held(), 1);

        // The work exists only in the autosave copy, so the open asks once, and the scripted yes
        // lets it go ahead.
        run.ui.confirmAnswers = {true};
        run.ui.openAnswers = {other};
        QVERIFY(run.open());
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        QTRY_COMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());

        const EventWatch events;
        // Releasing the held write only now makes the old document's save finish after the new one
        // is loaded; the log must report it as save-stale.
        slow.releaseOne();
        QTRY_VERIFY(events.names().contains(u"save-stale"_s));
        // The late write still lands in the autosave file, yet the new document stays Saved, the
        // session keeps the opened file and no status event is emitted.
        QVERIFY(readFile(autosavePath()).contains("Concept"));
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QCOMPARE(run.state.file().project.name, u"Ander"_s);
        // The next start reopens the file that was opened, not the older work.
        QCOMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());
        QVERIFY(!events.names().contains(u"status"_s));
    }

    void openRefusesWhatIsNotAProject_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: missing
        QTest::newRow("not json") << QByteArray("Dit is tekst");
        QTest::newRow("no project member") << QByteArray("{\"version\":1}");
        QTest::newRow("missing") << QByteArray();
    }
    void openRefusesWhatIsNotAProject()
    {
        QFETCH(QByteArray, contents);
        const QString path = filePath(u"Vreemd.wdproj"_s);
        // Empty contents mean the file is never created, which covers a path that does not exist.
        if (!contents.isEmpty())
            writeFile(path, contents);
        Run run;
        QVERIFY(run.boot());
        run.ui.openAnswers = {path};
        QVERIFY(!run.open());
        // A refused open shows one invalidProject toast and leaves the sample project loaded and
        // no session file written.
        QCOMPARE(run.ui.toasts, QStringList{msg(MessageKey::invalidProject)});
        QCOMPARE(run.state.file(), sampleProject());
        QVERIFY(!QFile::exists(sessionPath()));

        // A cancelled dialog ends the command without a word.
        QVERIFY(!run.open());
        // The one scripted path is used up, so this open ends as a cancel and adds no second
        // toast.
        QCOMPARE(run.ui.toasts.size(), 1);
    }

    void newAsksWhenTheWorkLivesOnlyInTheAutosave()
    {
        {
            Run run;
            QVERIFY(run.boot());
            run.renameFirstTask(u"Alleen in autosave"_s);
            // Closing leaves the edit only in the autosave copy, and the next boot restores it
            // from there.
            QVERIFY(run.close());
        }
        Run run;
        QVERIFY(run.boot());
        // The restored work counts as Saved because the autosave copy holds it, even though it has
        // no file.
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);

        // Refusing keeps the work, and the session still points at the autosave copy.
        run.ui.confirmAnswers = {false};
        QVERIFY(!run.newProject());
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        QCOMPARE(run.firstTaskName(), u"Alleen in autosave"_s);
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");

        run.ui.confirmAnswers = {true};
        QVERIFY(run.newProject());
        QCOMPARE(run.state.file().project.name, newProject().project.name);
        QCOMPARE(run.state.document().filePath(), std::nullopt);
        QVERIFY(!run.state.document().touched());
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        // After accepting, the session no longer uses the autosave, so the next boot starts from
        // the sample project and the restored edit is gone.
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":false}");
        QVERIFY(run.close());

        Run next;
        QVERIFY(next.boot());
        QCOMPARE(next.state.file(), sampleProject());
        QVERIFY(!next.state.document().touched());
    }

    void replacingAskedOnlyWhenWorkWouldBeLost_data()
    {
        // Only the last row asks: with a file, a pending edit is written to it before replacing,
        // and a question appears only when that write cannot succeed.
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("asked");
        QTest::newRow("untouched sample") << false << false << true << false;
        QTest::newRow("saved to a file") << true << false << true << false;
        QTest::newRow("file with an unsaved edit") << true << true << true << false;
        QTest::newRow("file that cannot be written") << true << true << false << true;
    }
    void replacingAskedOnlyWhenWorkWouldBeLost()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, asked);
        const QString plan = filePath(u"Plan.wdproj"_s);
        Run run;
        QVERIFY(run.boot());
        if (withFile) {
            run.ui.saveAnswers = {plan};
            QVERIFY(run.save(true));
        }
        if (!writable)
            QVERIFY(QFile::remove(plan) && QDir().mkpath(plan + u"/in-de-weg"_s));
        if (edited)
            run.renameFirstTask(u"Wijziging"_s);
        // The scripted answer is no, so any row that asks must also keep the current document.
        run.ui.confirmAnswers = {false};
        const bool replaced = run.newProject();
        QCOMPARE(run.ui.questions.size(), asked ? 1 : 0);
        QCOMPARE(replaced, !asked);
        // With a writable file, the edit reaches it before the new project replaces the document.
        if (writable && edited)
            QVERIFY(readFile(plan).contains("Wijziging"));
    }
};

QTEST_GUILESS_MAIN(TestProjectCommands)
#include "tst_projectcommands.moc"
