#include "../core/persistencefixture.h"

#include "host/fileio.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "ui/exportsaving.h"

#include <system_error>

// Every write the application makes, failing once or for good with each fault a disk can
// give. Whatever fails, the work in memory stays as it was, a failure the user must know about
// shows in the save status and in Dutch, nothing on disk is left half-written, and the next
// write that can succeed does.

namespace {

enum class Write {
    ProjectSave,        // Save to the project's file
    Autosave,           // the autosave of work that has no file
    SessionAfterNew,    // the record that the autosave copy holds the work
    SessionAfterSaveAs, // the record naming a file chosen with Save as
    Log,
    CsvExport,
    PdfExport,
};

QString faultText(std::errc fault)
{
    return ioFailureText(std::make_error_code(fault));
}

// What a write's target holds; a folder's file names, so that a stray temporary file shows.
struct DiskState
{
    QByteArray target;
    QByteArray session;
    QStringList files;
    friend bool operator==(const DiskState &, const DiskState &) = default;
};

} // namespace

Q_DECLARE_METATYPE(Write)

class TestFaultMatrix : public PersistenceTest
{
    Q_OBJECT

    DiskState disk(const QString &target) const
    {
        return {readFile(target), readFile(sessionPath()),
                QDir(filesFolder()).entryList(QDir::Files | QDir::Hidden)};
    }

private slots:
    void init() { folders.init(); }
    void cleanup()
    {
        EventLog::instance().setHostFiles(hostFiles());
        folders.cleanup();
    }

    void failureTextIsDutch()
    {
        QCOMPARE(msg(MessageKey::fileWrite), u"Het projectbestand kon niet worden opgeslagen."_s);
        QCOMPARE(exportFailureText(u"/tmp/Plan.pdf"_s),
                 u"De export kon niet worden opgeslagen: Plan.pdf."_s);
    }

    void everyWriteSurvivesEveryFault_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("persistent");
        const QList<std::pair<const char *, Write>> writes = {
            {"project save", Write::ProjectSave},
            {"autosave", Write::Autosave},
            {"session record after New", Write::SessionAfterNew},
            {"session record after Save as", Write::SessionAfterSaveAs},
            {"log", Write::Log},
            {"CSV export", Write::CsvExport},
            {"PDF export", Write::PdfExport},
        };
        const QList<std::pair<const char *, QString>> faults = {
            {"no space left", faultText(std::errc::no_space_on_device)},
            {"read-only target", faultText(std::errc::read_only_file_system)},
            {"target is a folder", faultText(std::errc::is_a_directory)},
            {"parent cannot be created", faultText(std::errc::not_a_directory)},
            {"permission denied", faultText(std::errc::permission_denied)},
            {"rename fails", faultText(std::errc::device_or_resource_busy)},
        };
        for (const auto &[writeName, write] : writes) {
            for (const auto &[faultName, error] : faults) {
                for (const bool persistent : {false, true}) {
                    QTest::addRow("%s, %s, %s", writeName, faultName,
                                  persistent ? "persistent" : "once")
                        << write << error << persistent;
                }
            }
        }
    }
    void everyWriteSurvivesEveryFault()
    {
        QFETCH(Write, write);
        QFETCH(QString, error);
        QFETCH(bool, persistent);
        TestFiles files;
        Run run(&files);
        EventLog::instance().setHostFiles(files);
        QVERIFY(run.boot());
        // New starts without tasks, so the edits name the project.
        const auto rename = [&run](const QString &name) {
            run.state.commit([&name](ProjectDocument &document) { document.project.name = name; });
        };
        const QString plan = filePath(u"Plan.wdproj"_s);
        const QString exportPath =
            filePath(write == Write::PdfExport ? u"Plan.pdf"_s : u"Plan.csv"_s);
        const bool isExport = write == Write::CsvExport || write == Write::PdfExport;

        // A first write that works, so that there is something on disk to keep.
        QString target;
        switch (write) {
        case Write::ProjectSave:
        case Write::SessionAfterSaveAs:
            run.ui.saveAnswers = {plan};
            QVERIFY(run.save(true));
            target = write == Write::ProjectSave ? plan : sessionPath();
            break;
        case Write::Autosave:
        case Write::Log:
            rename(u"Eerste versie"_s);
            QVERIFY(run.close()); // writes the autosave copy at once
            target = write == Write::Autosave ? autosavePath() : QString();
            break;
        case Write::SessionAfterNew:
            QVERIFY(run.newProject());
            target = sessionPath();
            break;
        case Write::CsvExport:
        case Write::PdfExport:
            writeFile(exportPath, "oude export");
            target = exportPath;
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        if (write == Write::Log)
            target = TestFiles::logTarget;
        const QString logFile = folders.appData->filePath(u"wendra.log"_s);
        const QByteArray logBefore = readFile(logFile);
        const DiskState before = disk(target == TestFiles::logTarget ? logFile : target);
        const QStringList toastsBefore = run.ui.toasts;
        const SaveStatus statusBefore = run.state.saveStatus();

        files.failWritesTo(target, error, persistent);
        // The work that must survive, and the write that fails.
        QObject context;
        const auto exportNow = [&] {
            run.ui.saveAnswers = {exportPath};
            if (write == Write::CsvExport)
                exportCsvCommand(run.ui, &context, run.state.file(), files);
            else
                exportPdfCommand(run.ui, &context, run.state.file(),
                                 computePrintLayout(run.state.file()), files);
        };
        const auto attempt = [&](const QString &name) {
            switch (write) {
            case Write::ProjectSave:
                rename(name);
                return run.save(false);
            case Write::SessionAfterSaveAs:
                rename(name);
                run.ui.saveAnswers = {filePath(name + u".wdproj"_s)};
                return run.save(true);
            case Write::Autosave:
            case Write::SessionAfterNew:
                rename(name);
                return QTest::qWaitFor(
                           [&] {
                               return run.state.saveStatus() == SaveStatus::Saved ||
                                      run.state.saveStatus() == SaveStatus::Error;
                           },
                           10000) &&
                       run.state.saveStatus() == SaveStatus::Saved;
            case Write::Log:
                logEvent(u"probe"_s, {{u"name"_s, name}});
                return QTest::qWaitFor([] { return !EventLog::instance().appendsPending(); },
                                       10000) &&
                       readFile(logFile).contains(name.toUtf8());
            case Write::CsvExport:
            case Write::PdfExport: {
                const qsizetype toasts = run.ui.toasts.size();
                exportNow();
                return QTest::qWaitFor([&] { return run.ui.toasts.size() > toasts; }, 10000) &&
                       run.ui.toasts.constLast().startsWith(u"Opgeslagen: "_s);
            }
            }
            return false;
        };

        QVERIFY(!attempt(u"Mislukt"_s) || write == Write::SessionAfterSaveAs);
        QCOMPARE(files.failedWrites(), 1);
        const ProjectDocument work = run.state.file();

        // Only a write that loses nothing may fail without a word: the log, and the record
        // that reopens a file which itself was saved in full.
        const bool told = write != Write::Log && write != Write::SessionAfterSaveAs;
        if (told) {
            QCOMPARE(
                run.ui.toasts.mid(toastsBefore.size()),
                QStringList{isExport ? exportFailureText(exportPath) : msg(MessageKey::fileWrite)});
        } else if (write == Write::Log) {
            QCOMPARE(run.ui.toasts, toastsBefore);
        }
        if (isExport || write == Write::Log)
            QCOMPARE(run.state.saveStatus(), statusBefore);
        else
            QCOMPARE(run.state.saveStatus(), told ? SaveStatus::Error : SaveStatus::Saved);
        QCOMPARE(run.state.file(), work);
        QTest::qWait(50); // nothing more arrives later
        if (write == Write::Log) {
            QCOMPARE(readFile(logFile), logBefore);
        } else if (write == Write::SessionAfterSaveAs) {
            QCOMPARE(readFile(sessionPath()), before.session);
            QVERIFY(readFile(filePath(u"Mislukt.wdproj"_s)).contains("Mislukt"));
        } else {
            QCOMPARE(disk(target), before);
        }
        if (write == Write::SessionAfterNew)
            QVERIFY(readFile(autosavePath()).contains("Mislukt")); // complete, only unreachable

        // The next write that can succeed does.
        if (persistent)
            files.clearFaults();
        QVERIFY(attempt(u"Gelukt"_s));
        QCOMPARE(files.failedWrites(), 1);
        switch (write) {
        case Write::ProjectSave:
            QVERIFY(readFile(plan).contains("Gelukt"));
            break;
        case Write::Autosave:
            QVERIFY(readFile(autosavePath()).contains("Gelukt"));
            break;
        case Write::SessionAfterNew:
            QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");
            break;
        case Write::SessionAfterSaveAs:
            QCOMPARE(readFile(sessionPath()),
                     sessionJson({filePath(u"Gelukt.wdproj"_s), false}).toUtf8());
            break;
        case Write::Log:
            break; // attempt() found the line in the file
        case Write::CsvExport:
            QCOMPARE(readFile(exportPath), csvText(run.state.file()).toUtf8());
            break;
        case Write::PdfExport:
            QVERIFY(readFile(exportPath).startsWith("%PDF-"));
            break;
        }
        if (!isExport && write != Write::Log)
            QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
