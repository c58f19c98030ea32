/*
 * Tests starting and closing the application. It covers what a first start shows and how the
 * session record and the autosave copy decide what is restored. It checks how a file named at
 * start replaces the restored document or is refused, and that commands wait until the first
 * document is shown. Each test arranges files through the fixture, may hold reads back with
 * `TestFiles`, boots a `Run`, and checks the document's state, toasts, questions, the documents
 * shown and the logged events. The record's and the copy's modification times tell which of them
 * was written last.
 */
#include "persistencefixture.h"

#include <sys/stat.h>

class TestStartup : public PersistenceTest
{
    Q_OBJECT

private slots:
    void init() { folders.init(); }
    void cleanup() { folders.cleanup(); }

    void firstStartShowsTheSampleAndWritesNothing()
    {
        // The watch is made before the `Run`, so it catches the boot event.
        const EventWatch events;
        Run run;
        QVERIFY(run.boot());
        QCOMPARE(run.state.file(), sampleProject());
        QCOMPARE(run.state.document().filePath(), std::nullopt);
        QVERIFY(!run.state.document().touched());
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        // The trailing bullet marks the sample as unsaved.
        QCOMPARE(run.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject •"_s);
        QVERIFY(run.ui.toasts.isEmpty());
        // The first two events are boot and then load, and boot carries an empty object.
        QCOMPARE(events.names().mid(0, 2), QStringList({u"boot"_s, u"load"_s}));
        QCOMPARE(events.lines().constFirst(), u"boot {}"_s);

        // Closing an untouched sample writes nothing either.
        QVERIFY(run.close());
        QVERIFY(!QFile::exists(autosavePath()));
        QVERIFY(!QFile::exists(sessionPath()));
        QVERIFY(!events.names().contains(u"save-start"_s));
    }

    void startUpFailureIsShownAndLogged()
    {
        const EventWatch events;
        Run run;
        // `titleFails` makes setting the window title fail; boot then returns false, and the
        // failure message is both shown and logged as boot-failed.
        run.ui.titleFails = true;
        QVERIFY(!run.boot());
        QCOMPARE(run.ui.bootFailure, u"venster weg"_s);
        QVERIFY(events.lines().contains(u"boot-failed {\"message\":\"venster weg\"}"_s));
    }

    void editedSampleIsClosedIntoTheAutosaveAndRestored()
    {
        {
            Run run;
            QVERIFY(run.boot());
            run.renameFirstTask(u"Fundering storten"_s);
            // The edit starts the autosave timer, and closing before it fires must still write the
            // copy and the record.
            QVERIFY(run.persistence.autosavePending());
            QVERIFY(run.close()); // before the autosave timer ran
            // Once closing has written the copy, the document reads Saved.
            QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
            // The record names no file and points at the autosave copy.
            QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");
            QCOMPARE(QString::fromUtf8(readFile(autosavePath())),
                     serializeProject(run.state.file()));
        }
        // A second `Run` on the same folders restores the copy as touched and Saved, with the
        // sample's name in the title and no bullet.
        Run next;
        // The watch starts after the first run, so only this second start and close are checked.
        const EventWatch events;
        QVERIFY(next.boot());
        QCOMPARE(next.firstTaskName(), u"Fundering storten"_s);
        QCOMPARE(next.state.document().filePath(), std::nullopt);
        QVERIFY(next.state.document().touched());
        QCOMPARE(next.state.document().saveStatus(), SaveStatus::Saved);
        QCOMPARE(next.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject"_s);
        QVERIFY(next.ui.toasts.isEmpty());
        // Nothing changed, so closing writes nothing.
        QVERIFY(next.close());
        QVERIFY(!events.names().contains(u"save-start"_s));
    }

    // Each row writes the record, the project file and the autosave copy, skipping any left empty,
    // then checks which document is restored, its path, its status and its toasts.
    void startRestoresFromTheSession_data()
    {
        QTest::addColumn<QString>("session"); // %FILE% stands for the project file's path
        QTest::addColumn<QByteArray>("file"); // empty: the file does not exist
        QTest::addColumn<QByteArray>("autosave");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<bool>("autosaveLast"); // written after the session record

        // The project file and the copy differ only in their project name, so the restored name
        // shows which source was used.
        const QByteArray other = serializeProject(namedProject(u"Dakrenovatie"_s)).toUtf8();
        const QByteArray draft = serializeProject(namedProject(u"Concept"_s)).toUtf8();
        const QString sample = sampleProject().project.name;
        const QString fileSession = u"{\"filePath\":\"%FILE%\",\"useAutosave\":false}"_s;
        const QStringList none;
        const QStringList invalid{msg(MessageKey::invalidProject)};

        // A record that names a readable file restores it as Saved, with its path.
        QTest::newRow("session file") << fileSession << other << draft << "Dakrenovatie" << true
                                      << SaveStatus::Saved << none << false;
        // A missing file falls back to the sample without a toast; the copy is not used, because
        // the record does not ask for it.
        QTest::newRow("deleted file, no message") << fileSession << QByteArray() << draft << sample
                                                  << false << SaveStatus::Unsaved << none << false;
        // A file that is present but not a project also falls back, with the invalid-project
        // toast.
        QTest::newRow("file is not a project")
            << fileSession << QByteArray("{\"x\":1}") << draft << sample << false
            << SaveStatus::Unsaved << invalid << false;
        // With `useAutosave` true, the copy is restored even though the named file is bad; the
        // toast is still shown and no path is kept.
        QTest::newRow("bad file, autosave work still restored")
            << u"{\"filePath\":\"%FILE%\",\"useAutosave\":true}"_s << QByteArray("nonsense")
            << draft << "Concept" << false << SaveStatus::Saved << invalid << false;
        QTest::newRow("autosave") << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray()
                                  << draft << "Concept" << false << SaveStatus::Saved << none
                                  << false;
        // With `useAutosave` false and no file named, the copy is ignored and the sample appears.
        QTest::newRow("autosave left over after New")
            << u"{\"filePath\":null,\"useAutosave\":false}"_s << QByteArray() << draft << sample
            << false << SaveStatus::Unsaved << none << false;
        // "[1]" is valid JSON but not a project.
        QTest::newRow("autosave is not a project")
            << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray() << QByteArray("[1]")
            << sample << false << SaveStatus::Unsaved << invalid << false;
        // An empty value means the copy is never written, so the sample appears without a toast.
        QTest::newRow("empty autosave")
            << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray() << QByteArray()
            << sample << false << SaveStatus::Unsaved << none << false;
        // A content URI as the path is not opened here, and the copy the record asks for is
        // restored instead.
        QTest::newRow("content uri on the desktop")
            << u"{\"filePath\":\"content://x/1\",\"useAutosave\":true}"_s << QByteArray() << draft
            << "Concept" << false << SaveStatus::Saved << none << false;
        // The first autosave of a new project writes the copy before the record; a program
        // that ends in between leaves work that only the copy holds.
        QTest::newRow("first autosave after New, record never followed")
            << u"{\"filePath\":null,\"useAutosave\":false}"_s << QByteArray() << draft << "Concept"
            << false << SaveStatus::Unsaved << none << true;
        // With no record and a copy on disk, the copy is restored as Unsaved, since nothing
        // recorded it as saved.
        QTest::newRow("first autosave ever, no record at all")
            << QString() << QByteArray() << draft << "Concept" << false << SaveStatus::Unsaved
            << none << true;
        // A record that does not parse is treated as no record at all.
        QTest::newRow("session is not json: no record")
            << u"{"_s << QByteArray() << draft << "Concept" << false << SaveStatus::Unsaved << none
            << true;
        // A copy newer than a record naming a missing file is restored instead of the sample.
        QTest::newRow("record names a deleted file, autosave newer")
            << fileSession << QByteArray() << draft << "Concept" << false << SaveStatus::Unsaved
            << none << true;
        // An unreadable copy with no record gives the sample and the invalid-project toast.
        QTest::newRow("orphaned copy that is not a project")
            << QString() << QByteArray() << QByteArray("[1]") << sample << false
            << SaveStatus::Unsaved << invalid << true;
    }

    void startRestoresFromTheSession()
    {
        QFETCH(QString, session);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, autosave);
        QFETCH(QString, name);
        QFETCH(bool, fromFile);
        QFETCH(SaveStatus, status);
        QFETCH(QStringList, toasts);
        QFETCH(bool, autosaveLast);

        const QString path = filePath(u"Dak.wdproj"_s);
        if (!session.isEmpty())
            writeFile(sessionPath(), session.replace("%FILE%"_L1, path).toUtf8());
        if (!file.isEmpty())
            writeFile(path, file);
        if (!autosave.isEmpty())
            writeFile(autosavePath(), autosave);
        // A minute apart, in the order the program would have written them.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // `autosaveLast` dates the copy a minute after the record, and otherwise a minute before
        // it; the row data relies on this order alone to tell an orphaned copy from a stale one.
        setModified(sessionPath(), autosaveLast ? now.addSecs(-60) : now);
        setModified(autosavePath(), autosaveLast ? now : now.addSecs(-60));

        Run run;
        QVERIFY(run.boot());
        QCOMPARE(run.state.file().project.name, name);
        QCOMPARE(run.state.document().filePath(), fromFile ? std::optional(path) : std::nullopt);
        QCOMPARE(run.state.document().saveStatus(), status);
        // Trace: a restored Saved document is touched, and so is any Concept document, which can
        // only have come from the copy; the sample alone stays untouched.
        QCOMPARE(run.state.document().touched(),
                 status == SaveStatus::Saved || name == u"Concept"_s);
        QCOMPARE(run.ui.toasts, toasts);
    }

    // When `restoredFile` is set, a project named Concept in Dak.wdproj is restored first; a
    // readable start file replaces it, and otherwise it stays with an invalid-project toast.
    void startFileOpensInsteadOfTheRestoredProject_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::addColumn<bool>("restoredFile");   // else the sample project is restored
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("toasts");
        const QByteArray project = serializeProject(namedProject(u"Aanbouw"_s)).toUtf8();
        const QString sample = sampleProject().project.name;
        const QStringList invalid{msg(MessageKey::invalidProject)};
        QTest::newRow("project over a saved file") << project << true << "Aanbouw" << QStringList();
        QTest::newRow("project over the sample") << project << false << "Aanbouw" << QStringList();
        QTest::newRow("not a project") << QByteArray("<html/>") << true << "Concept" << invalid;
        QTest::newRow("missing") << QByteArray() << true << "Concept" << invalid;
        QTest::newRow("missing, over the sample") << QByteArray() << false << sample << invalid;
    }
    void startFileOpensInsteadOfTheRestoredProject()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, restoredFile);
        QFETCH(QString, name);
        QFETCH(QStringList, toasts);
        const QString dak = filePath(u"Dak.wdproj"_s);
        // The record a previous run would have left for Dak.wdproj, compared again at the end.
        const QByteArray session = sessionJson({dak, false}).toUtf8();
        if (restoredFile) {
            writeFile(dak, serializeProject(namedProject(u"Concept"_s)).toUtf8());
            writeFile(sessionPath(), session);
        }
        const QString path = filePath(u"Aanbouw.wdproj"_s);
        if (!contents.isEmpty())
            writeFile(path, contents);

        const EventWatch events;
        Run run;
        QVERIFY(run.boot(path));
        QCOMPARE(run.state.file().project.name, name);
        QCOMPARE(run.ui.toasts, toasts);
        QVERIFY(run.ui.questions.isEmpty()); // nothing would be lost
        // A start file counts as opened exactly when no toast was shown.
        const bool opened = toasts.isEmpty();
        const std::optional<QString> restoredPath =
            restoredFile ? std::optional(dak) : std::nullopt;
        QCOMPARE(run.state.document().filePath(), opened ? std::optional(path) : restoredPath);
        QCOMPARE(run.state.document().saveStatus(),
                 opened || restoredFile ? SaveStatus::Saved : SaveStatus::Unsaved);
        // The window appears once, with the document it keeps; nothing else is painted first.
        QCOMPARE(run.shown, QStringList{name});
        // A single load event means the restored document was never loaded before the start file
        // replaced it.
        QCOMPARE(events.names().count(u"load"_s), 1);
        // An opened file becomes the one the next start reopens; a bad one changes nothing.
        if (opened)
            QCOMPARE(readFile(sessionPath()), sessionJson({path, false}).toUtf8());
        else
            QCOMPARE(readFile(sessionPath()), restoredFile ? session : QByteArray());
    }

    // A plan of another program named at the start is imported as a new unsaved project in
    // place of the restored one; the file it came from is only read, and the next start does
    // not reopen it. One that cannot be read leaves the restored project, with the reason.
    void startFileOfAnotherPlannerIsImported_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("imported");
        // A semicolon-separated table with a header line and one task row, in CRLF lines.
        QTest::newRow("table") << QByteArray(
                                      "Taak;Start;Einde\r\nFundering;01-09-2026;05-09-2026\r\n")
                               << true;
        QTest::newRow("no table") << QByteArray("nothing to read here") << false;
    }
    // Whether or not the import works, the source file keeps its bytes and the record never names
    // it.
    void startFileOfAnotherPlannerIsImported()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, imported);
        const QString dak = filePath(u"Dak.wdproj"_s);
        const QByteArray session = sessionJson({dak, false}).toUtf8();
        writeFile(dak, serializeProject(namedProject(u"Concept"_s)).toUtf8());
        writeFile(sessionPath(), session);
        const QString path = filePath(u"Oud plan.csv"_s);
        writeFile(path, contents);

        Run run;
        QVERIFY(run.boot(path));
        QVERIFY(run.ui.questions.isEmpty()); // nothing would be lost
        QCOMPARE(run.shown.size(), 1);
        if (imported) {
            QCOMPARE(run.state.file().tasks.size(), 1);
            QCOMPARE(run.state.file().tasks.first().name, u"Fundering"_s);
            QCOMPARE(run.state.document().filePath(), std::nullopt);
            QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
            QVERIFY(run.ui.toasts.isEmpty());
        } else {
            QCOMPARE(run.state.file().project.name, u"Concept"_s);
            QCOMPARE(run.state.document().filePath(), std::optional(dak));
            QCOMPARE(run.ui.toasts.size(), 1);
        }
        QCOMPARE(readFile(path), contents);
        QVERIFY(!readFile(sessionPath()).contains("Oud plan"));
    }

    void startFileAsksBeforeLeavingAutosaveWork_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // The restored copy holds work that is in no file, so opening the start file over it asks
    // first; either answer leaves the copy on disk.
    void startFileAsksBeforeLeavingAutosaveWork()
    {
        QFETCH(bool, leave);
        const QByteArray session("{\"filePath\":null,\"useAutosave\":true}");
        const QByteArray draft = serializeProject(namedProject(u"Concept"_s)).toUtf8();
        writeFile(sessionPath(), session);
        writeFile(autosavePath(), draft);
        const QString path = filePath(u"Aanbouw.wdproj"_s);
        writeFile(path, serializeProject(namedProject(u"Aanbouw"_s)).toUtf8());

        Run run;
        // Queued before boot, because the question is asked during start-up.
        run.ui.confirmAnswers = {leave};
        QVERIFY(run.boot(path));
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        // The work was on screen while the question was asked.
        QCOMPARE(run.shown.value(0), u"Concept"_s);
        QCOMPARE(run.state.file().project.name, leave ? u"Aanbouw"_s : u"Concept"_s);
        QCOMPARE(run.state.document().filePath(), leave ? std::optional(path) : std::nullopt);
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
        // Only leaving records the start file; staying keeps the record pointing at the copy.
        QCOMPARE(readFile(sessionPath()), leave ? sessionJson({path, false}).toUtf8() : session);
        QCOMPARE(readFile(autosavePath()), draft);
    }

    // A start file whose window could not be shown must not become the file that the next start
    // reopens.
    void startFileIsRecordedOnlyOnceShown()
    {
        const QString path = filePath(u"Aanbouw.wdproj"_s);
        writeFile(path, serializeProject(namedProject(u"Aanbouw"_s)).toUtf8());
        {
            Run run;
            run.ui.titleFails = true; // the window cannot show this document
            QVERIFY(!run.boot(path));
            QVERIFY(!run.ui.bootFailure.isEmpty());
        }
        // Polled for up to ten seconds until the event log has no appends left, before the folder
        // is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        QVERIFY(!QFile::exists(sessionPath()));
        // So a plain start afterwards does not run into the same file again.
        Run next;
        QVERIFY(next.boot());
        QCOMPARE(next.state.file(), sampleProject());
    }

    void startFileIsReadWhileTheWindowIsBuilt()
    {
        const QString path = filePath(u"Aanbouw.wdproj"_s);
        writeFile(path, serializeProject(namedProject(u"Aanbouw"_s)).toUtf8());
        TestFiles slow;
        // Reads of this path are held until released, and the `Run` reads through `slow`.
        slow.holdReadsOf(path);
        Run run(&slow);
        qsizetype askedBeforeBuilding = -1;
        bool booted = false;
        // The second callback runs before the window is built, and by then exactly one read of the
        // start file must already be held.
        run.persistence.bootApplication(
            path, [&] { askedBeforeBuilding = slow.held(); }, [&booted] { booted = true; });
        QCOMPARE(askedBeforeBuilding, 1);
        // Asked for once: what arrives is what opens, as when it was asked for later.
        slow.releaseOne();
        QTRY_VERIFY(booted);
        // Releasing the single read is enough: no second read was asked for.
        QCOMPARE(slow.held(), 0);
        QCOMPARE(run.state.file().project.name, u"Aanbouw"_s);
        QCOMPARE(run.state.document().filePath(), std::optional(path));
        QCOMPARE(run.shown, QStringList{u"Aanbouw"_s});
    }

    void startUpRefusesWhatIsNoProjectFileUnread_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asStartFile"); // else named by the session record
        QTest::addColumn<QString>("toast");
        // Two sources times four kinds give eight rows: as a start file each gets the
        // invalid-project toast, and named by the record each gets the file-read toast.
        for (const bool asStartFile : {false, true}) {
            const QString toast =
                asStartFile ? msg(MessageKey::invalidProject) : msg(MessageKey::fileRead);
            const char *how = asStartFile ? "start file" : "session";
            for (const char *kind : {"folder", "device", "pipe", "over 100 MB"})
                QTest::addRow("%s, %s", how, kind)
                    << QString::fromLatin1(kind) << asStartFile << toast;
        }
    }
    void startUpRefusesWhatIsNoProjectFileUnread()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asStartFile);
        QFETCH(QString, toast);
        QString path = filePath(u"Plan.wdproj"_s);
        if (kind == "folder"_L1) {
            // A folder is created at the project path itself.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "device"_L1) {
            // A device that yields bytes endlessly, so reading it whole would never end.
            path = u"/dev/zero"_s;
        } else if (kind == "pipe"_L1) {
            // Nobody ever writes to it: a read that waited would wait for ever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // One byte over 100 MB.
            QVERIFY(big.resize(100 * 1024 * 1024 + 1)); // sparse: no disk space taken
        }
        if (!asStartFile)
            writeFile(sessionPath(), sessionJson({path, false}).toUtf8());

        Run run;
        // Each case boots to the sample, unsaved and without a path, shown once with a single
        // toast.
        QVERIFY(run.boot(asStartFile ? std::optional(path) : std::nullopt));
        QCOMPARE(run.state.file(), sampleProject());
        QCOMPARE(run.state.document().filePath(), std::nullopt);
        QCOMPARE(run.ui.toasts, QStringList{toast});
        QCOMPARE(run.shown, QStringList{sampleProject().project.name});
    }

    void nothingCanBeDoneUntilTheFirstDocumentArrives()
    {
        writeFile(sessionPath(), "{\"filePath\":null,\"useAutosave\":true}");
        writeFile(autosavePath(), serializeProject(namedProject(u"Concept"_s)).toUtf8());
        TestFiles slow;
        // The copy's read is held, so start-up stays pending until it is released.
        slow.holdReadsOf(autosavePath());
        Run run(&slow);
        bool booted = false;
        run.persistence.bootApplication(std::nullopt, {}, [&booted] { booted = true; });
        QTRY_COMPARE(slow.held(), 1);
        // Only the loading indicator is up and no document has been shown.
        QCOMPARE(run.ui.loadingShown, 1);
        QVERIFY(run.shown.isEmpty());
        QVERIFY(run.persistence.startupPending());

        // Each command ends at once, without a dialog, a question or a write.
        run.ui.saveAnswers = {filePath(u"Vroeg.wdproj"_s)};
        run.ui.openAnswers = {autosavePath()};
        run.ui.confirmAnswers = {true};
        // `save(true)` would ask for a path, and the queued answers exist so that any dialog
        // opened here would be seen.
        QVERIFY(!run.save(true));
        QVERIFY(!run.open());
        QVERIFY(!run.newProject());
        QVERIFY(run.ui.saveTitles.isEmpty());
        QVERIFY(run.ui.openTitles.isEmpty());
        QVERIFY(run.ui.questions.isEmpty());
        QCOMPARE(run.ui.modalsClosed, 0);

        slow.releaseOne();
        QTRY_VERIFY(booted);
        QVERIFY(!run.persistence.startupPending());
        QCOMPARE(run.shown, QStringList{u"Concept"_s});
        QCOMPARE(run.state.file().project.name, u"Concept"_s);
        // The queued save path was not used during start-up, and only the save after boot writes
        // it.
        QVERIFY(!QFile::exists(filePath(u"Vroeg.wdproj"_s)));
        QVERIFY(run.save(true));
        QVERIFY(QFile::exists(filePath(u"Vroeg.wdproj"_s)));
    }
};

// Runs without a GUI application; the .moc include supplies the Q_OBJECT code for a class declared
// in a .cpp file.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
