/*
 * Tests the save queue of the persistence layer: explicit Save and Save As, the automatic save
 * that follows each edit, and close requests, all driven through the Run fixture with scripted
 * dialogs. TestFiles can hold a write to a path until it is released, which lets a test edit while
 * a save is in flight. The effects then show up in EventWatch, in run.statuses and on disk. The
 * cases check which file each save targets, which toasts and dialog titles appear, and what the
 * session and autosave files hold. They also check that failed or refused saves keep the work in
 * memory and retry on the next change.
 */
#include "persistencefixture.h"

class TestSaveQueue : public PersistenceTest
{
    Q_OBJECT

private slots:
    void init() { folders.init(); }
    void cleanup() { folders.cleanup(); }

    void savedFileIsRewrittenByTheAutosave()
    {
        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Eerste wijziging"_s);
        run.ui.saveAnswers = {filePath(u"Plan"_s)};
        // save(false) still asks for a location because the document has none yet; the chosen
        // "Plan" gains the extension.
        QVERIFY(run.save(false));
        const QString plan = filePath(u"Plan.wdproj"_s);
        QCOMPARE(run.state.document().filePath(), plan);
        QCOMPARE(run.ui.toasts, QStringList{u"Opgeslagen: Plan.wdproj"_s});
        QCOMPARE(run.ui.saveTitles, QStringList{u"Opslaan als"_s});
        // The suggestion comes from the project name with its space turned into a hyphen.
        QCOMPARE(run.ui.suggestedNames, QStringList{u"Voorbeeld-bouwproject.wdproj"_s});
        QCOMPARE(run.ui.filters.constFirst(),
                 QList<FileFilter>({FileFilter{u"Wendra"_s, {u"wdproj"_s}}}));
        QCOMPARE(readFile(sessionPath()), sessionJson({plan, false}).toUtf8());
        // Once the work has a file, no autosave copy is written.
        QVERIFY(!QFile::exists(autosavePath()));

        const EventWatch events;
        run.renameFirstTask(u"Tweede wijziging"_s);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        // The edit is not written at once: right after it the file still lacks it, and polling
        // then shows the automatic save rewriting the project file, not the copy.
        QVERIFY(!readFile(plan).contains("Tweede wijziging"));
        QTRY_VERIFY(readFile(plan).contains("Tweede wijziging"));
        QTRY_COMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(!QFile::exists(autosavePath()));
        // The save-ok line names the project file as its target and includes the tasks field built
        // from the state.
        QVERIFY(events.lines().contains(
            logEventText(u"save-ok"_s, LogFields{{u"target"_s, plan}} + tasksField(run.state))));

        // Save with a file asks nothing and writes to it again.
        QVERIFY(run.save(false));
        // Still one dialog title: Save on a document that has a file does not ask.
        QCOMPARE(run.ui.saveTitles.size(), 1);
        QCOMPARE(run.ui.toasts.constLast(), u"Opgeslagen: Plan.wdproj"_s);
    }

    void saveAsNamesTheFile_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("written");
        // A chosen name gets the extension only when it lacks one in any letter case, and a
        // project name made only of forbidden characters gets a generic suggestion.
        QTest::newRow("extension added") << "Nieuw project"
                                         << "Plan"
                                         << "Nieuw-project.wdproj"
                                         << "Plan.wdproj";
        QTest::newRow("extension in capitals kept") << "Dak"
                                                    << "Plan.WDPROJ"
                                                    << "Dak.wdproj"
                                                    << "Plan.WDPROJ";
        QTest::newRow("forbidden characters only") << "???"
                                                   << "Plan.wdproj"
                                                   << "Project.wdproj"
                                                   << "Plan.wdproj";
    }
    void saveAsNamesTheFile()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, chosen);
        QFETCH(QString, suggested);
        QFETCH(QString, written);
        Run run;
        QVERIFY(run.boot());
        run.state.commit([&](ProjectDocument &document) { document.project.name = projectName; });
        run.ui.saveAnswers = {filePath(chosen)};
        QVERIFY(run.save(true));
        QCOMPARE(run.ui.suggestedNames, QStringList{suggested});
        // Only the written file exists in the folder, so the chosen name was used as given.
        QCOMPARE(QDir(filesFolder()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(run.state.document().filePath(), filePath(written));
        QCOMPARE(run.ui.toasts, QStringList{savedLabel(written)});
        // Save as asks again even though the document has a file now.
        run.ui.saveAnswers = {std::nullopt};
        QVERIFY(!run.save(true));
        QCOMPARE(run.ui.saveTitles.size(), 2);
        // The earlier path survives the cancelled dialog.
        QCOMPARE(run.state.document().filePath(), filePath(written));
    }

    void cancelledOrRefusedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("toasts");
        // Checks run before the dialog: a blank name or an end before the start refuses with a
        // toast and shows no dialog, while a valid project reaches a dialog that has no answer
        // scripted.
        QTest::newRow("dialog cancelled") << "Dak"
                                          << "" << 1 << QStringList();
        QTest::newRow("empty name") << " "
                                    << "" << 0 << QStringList{msg(MessageKey::projectNameRequired)};
        QTest::newRow("end before start")
            << "Dak"
            << "2000-01-01" << 0 << QStringList{msg(MessageKey::endBeforeStart)};
    }
    void cancelledOrRefusedSaveChangesNothing()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, endDate);
        QFETCH(int, dialogs);
        QFETCH(QStringList, toasts);
        Run run;
        QVERIFY(run.boot());
        run.state.commit([&](ProjectDocument &document) {
            document.project.name = projectName;
            if (!endDate.isEmpty())
                document.project.endDate = Day::fromIso(endDate);
        });
        const EventWatch events;
        QVERIFY(!run.save(false));
        QCOMPARE(run.ui.saveTitles.size(), dialogs);
        QCOMPARE(run.ui.toasts, toasts);
        QCOMPARE(run.state.document().filePath(), std::nullopt);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        // The absence of save-start shows that no write began in any row.
        QVERIFY(!events.names().contains(u"save-start"_s));
    }

    void editDuringSlowWriteKeepsUnsavedAndSavesAgain()
    {
        TestFiles slow;
        // The first autosave stays in flight until the test releases it.
        slow.holdWritesTo(autosavePath());
        Run run(&slow);
        QVERIFY(run.boot());
        const EventWatch events;
        run.renameFirstTask(u"Eerste"_s);
        QTRY_COMPARE(slow.held(), 1); // the autosave is writing
        // While the write is held, the status reads Saving.
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saving);
        run.renameFirstTask(u"Tweede"_s);
        // The second edit arrives mid-write, so after release the older revision lands on disk but
        // the document stays Unsaved.
        slow.releaseOne();
        QTRY_VERIFY(events.names().contains(u"save-ok"_s));
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        QVERIFY(readFile(autosavePath()).contains("Eerste"));

        // The second edit's own autosave follows.
        QTRY_COMPARE(slow.held(), 1);
        slow.releaseOne();
        QTRY_COMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Tweede"));

        // With commit events removed, the list shows two save cycles, the first ending in
        // save-newer-edit before its save-ok.
        QStringList saveEvents = events.names();
        saveEvents.removeAll(u"commit"_s);
        QCOMPARE(saveEvents,
                 QStringList({u"save-start"_s, u"status"_s, u"save-newer-edit"_s, u"save-ok"_s,
                              u"save-start"_s, u"status"_s, u"status"_s, u"save-ok"_s}));
        // The log records that revision 1 was written while the document had already reached
        // revision 2.
        QVERIFY(events.lines().contains(
            logEventText(u"save-newer-edit"_s,
                         LogFields{{u"rev"_s, 1}, {u"revision"_s, 2}} + tasksField(run.state))));
        // The status drops back to Unsaved after the overtaken save instead of passing through
        // Saved.
        QCOMPARE(run.statuses,
                 QList<SaveStatus>({SaveStatus::Unsaved, SaveStatus::Saving, SaveStatus::Unsaved,
                                    SaveStatus::Saving, SaveStatus::Saved}));
    }

    // Anything the app writes it can read back: a project whose file would be over the read
    // limit is not written (for a file nor as the automatic copy), and the message says why.
    void saveThatCouldNotBeReopenedIsRefused_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("project file") << true;
        QTest::newRow("automatic copy") << false;
    }
    void saveThatCouldNotBeReopenedIsRefused()
    {
        QFETCH(bool, toFile);
        Run run;
        QVERIFY(run.boot());
        // Three bytes in UTF-8 for each of these characters: over the limit in a third as many.
        const QString notes(kReadSizeLimit / 3 + 1000, QChar(0x20AC));
        run.state.commit([&notes](ProjectDocument &document) { document.tasks[0].notes = notes; });
        const QString plan = filePath(u"Groot.wdproj"_s);
        if (toFile) {
            run.ui.saveAnswers = {plan};
            QVERIFY(!run.save(true));
        } else {
            // No dialog is involved here; the automatic save reaches Error by itself, and the long
            // timeout leaves room for the large document.
            QTRY_COMPARE_WITH_TIMEOUT(run.state.document().saveStatus(), SaveStatus::Error, 20000);
        }
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Error);
        // The reason gives the would-be size to one decimal place, next to the limit.
        const QString why = u"het bestand zou 64,0 MiB worden, meer dan de 64 MiB die Wendra kan "
                            "openen"_s;
        QCOMPARE(run.ui.toasts,
                 QStringList{failureLabel(
                     toFile ? MessageKey::fileWrite : MessageKey::autosaveWrite, why)});
        QVERIFY(!QFile::exists(plan));
        QVERIFY(!QFile::exists(autosavePath()));
        // The refused text stays in memory, unchanged.
        QCOMPARE(run.state.file().tasks[0].notes, notes);
    }

    void failedWriteKeepsTheWorkAndTheNextChangeRetries()
    {
        // A file where the target's folder should be makes every write fail.
        const QString blocker = filePath(u"map"_s);
        writeFile(blocker, "geen map");
        const QString target = blocker + u"/Plan.wdproj"_s;

        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Niet kwijtraken"_s);
        const ProjectDocument edited = run.state.file();
        run.ui.saveAnswers = {target};
        const EventWatch events;
        QVERIFY(!run.save(false));
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Error);
        QCOMPARE(run.state.file(), edited);
        // The chosen path is kept even though the write failed, so later retries go to it.
        QCOMPARE(run.state.document().filePath(), target);
        const QString why =
            u"Het projectbestand kon niet worden opgeslagen: een deel van het pad is geen map."_s;
        QCOMPARE(run.ui.toasts, QStringList{why});
        QCOMPARE(run.state.document().saveFailure(), why);
        // The window title keeps its unsaved marker after the failure.
        QCOMPARE(run.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject •"_s);
        QVERIFY(events.names().contains(u"save-failed"_s));
        // No session file appears after a save that never succeeded.
        QVERIFY(!QFile::exists(sessionPath()));

        // The close guard keeps the window open while the work cannot be written, unless the
        // user agrees to leave it.
        QVERIFY(!run.close());
        // Closing tried the write again, failed and added a second toast, then asked closeUnsaved;
        // with no yes scripted, the window stays open.
        QCOMPARE(run.ui.toasts.size(), 2);
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::closeUnsaved)});

        // Once the disk cooperates again, the next change brings the work to the same file.
        QVERIFY(QFile::remove(blocker));
        QVERIFY(QDir().mkpath(blocker));
        run.renameFirstTask(u"Toch bewaard"_s);
        // The edit first sets Unsaved, and the retry then saves to the same target now that the
        // folder exists.
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        QTRY_COMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(target).contains("Toch bewaard"));
        QVERIFY(run.close());
    }

    void cancelledSaveAsStillAutosaves()
    {
        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Niet vergeten"_s);
        // A cancelled Save As leaves the document without a file, so the autosave copy takes the
        // edit and the session points at it.
        run.ui.saveAnswers = {std::nullopt};
        QVERIFY(!run.save(true));
        QCOMPARE(run.ui.saveTitles, QStringList{u"Opslaan als"_s});
        QTRY_COMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Niet vergeten"));
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");
    }

    void closeWaitsUntilTheLastEditIsSaved()
    {
        TestFiles slow;
        slow.holdWritesTo(autosavePath());
        Run run(&slow);
        QVERIFY(run.boot());
        run.renameFirstTask(u"Eerste"_s);
        std::optional<bool> closed;
        // The callback only records its answer, so the test can check that it has not fired while
        // writes are held.
        run.persistence.handleCloseRequest([&closed](bool mayClose) { closed = mayClose; });
        QTRY_COMPARE(slow.held(), 1); // the closing save is writing
        run.renameFirstTask(u"Tweede"_s);
        slow.releaseOne();

        // The edit made during the closing save is written before the window may close.
        QTRY_COMPARE(slow.held(), 1);
        // The close is still waiting: the callback has not run while the second edit's write is
        // held.
        QCOMPARE(closed, std::nullopt);
        slow.releaseOne();
        QTRY_VERIFY(closed.has_value());
        QVERIFY(*closed);
        // The window may close only once the second edit is Saved, and no question was asked along
        // the way.
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Tweede"));
        QVERIFY(run.ui.questions.isEmpty());
    }

    void closeAsksWhenTheWorkCannotBeSaved_data()
    {
        QTest::addColumn<bool>("closeAnyway");
        QTest::newRow("yes closes") << true;
        QTest::newRow("no keeps the window") << false;
    }
    void closeAsksWhenTheWorkCannotBeSaved()
    {
        QFETCH(bool, closeAnyway);
        // A file where the target's folder should be makes every write fail.
        const QString blocker = filePath(u"map"_s);
        writeFile(blocker, "geen map");

        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Onbewaard"_s);
        // Setting the path directly, without a save, points the document at a target whose parent
        // is a file.
        run.state.setFilePath(blocker + u"/Plan.wdproj"_s);
        run.ui.confirmAnswers = {closeAnyway};
        // close returns the scripted answer to the single closeUnsaved question, and the document
        // stays in Error with the edit kept.
        QCOMPARE(run.close(), closeAnyway);
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::closeUnsaved)});
        QCOMPARE(msg(MessageKey::closeUnsaved),
                 u"Wijzigingen konden niet worden opgeslagen. Toch afsluiten? "
                 u"Niet-opgeslagen werk gaat verloren."_s);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Error);
        QCOMPARE(run.firstTaskName(), u"Onbewaard"_s);
    }
};

QTEST_GUILESS_MAIN(TestSaveQueue)
#include "tst_savequeue.moc"
