#include "../core/persistencefixture.h"

#include "host/fileio.h"

#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "ui/exportsaving.h"
#include <QFileInfo>

#include <functional>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

IoFailure fault(std::errc code)
{
    return IoFailure::fromCode(std::make_error_code(code));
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
Q_DECLARE_METATYPE(wendra::IoFailure)

namespace {

// A second user of the machine, as root can become one: "nobody" where it exists. Files in a
// shared folder are then written by two users, as on a team's network folder.
struct OtherUser
{
    uid_t uid;
    gid_t gid;
};

std::optional<OtherUser> otherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    if (const struct passwd *entry = ::getpwnam("nobody"))
        return OtherUser{entry->pw_uid, entry->pw_gid};
    return OtherUser{65534, 65534};
}

// Runs `act` as the other user in a child process and returns its exit status (-1 when the
// child did not end normally, 99 when it could not become that user). The child may only make
// plain system calls: whatever it needs (paths) is made before.
int asOtherUser(const OtherUser &user, const std::function<int()> &act)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(99);
        ::_exit(act());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int modeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

} // namespace

class TestFaultMatrix : public PersistenceTest
{
    Q_OBJECT

    // A folder that other users may write, as a team's shared folder, and beside it a file
    // that is private to the user who saves.
    bool makeTeamFolder(const QString &team, mode_t mode, const QString &secret) const
    {
        QFile file(secret);
        return QDir().mkpath(team) &&
               ::chmod(QFile::encodeName(filesFolder()).constData(), 0755) == 0 &&
               ::chmod(QFile::encodeName(team).constData(), mode) == 0 &&
               file.open(QIODevice::WriteOnly) && file.write("geheim") == 6 &&
               file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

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
        QTest::addColumn<IoFailure>("error");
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
        const QList<std::pair<const char *, IoFailure>> faults = {
            {"no space left", fault(std::errc::no_space_on_device)},
            {"read-only disk", fault(std::errc::read_only_file_system)},
            {"read-only target",
             {fault(std::errc::permission_denied).text, u"het bestand is alleen-lezen"_s}},
            {"target is a folder", fault(std::errc::is_a_directory)},
            {"parent cannot be created", fault(std::errc::not_a_directory)},
            {"permission denied", fault(std::errc::permission_denied)},
            {"rename fails", fault(std::errc::device_or_resource_busy)},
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
        QFETCH(IoFailure, error);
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
        const SaveStatus statusBefore = run.state.document().saveStatus();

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
                               return run.state.document().saveStatus() == SaveStatus::Saved ||
                                      run.state.document().saveStatus() == SaveStatus::Error;
                           },
                           10000) &&
                       run.state.document().saveStatus() == SaveStatus::Saved;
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
        // What failed and why: the project file, or the automatic copy that holds work without
        // a file of its own.
        const bool told = write != Write::Log && write != Write::SessionAfterSaveAs;
        const MessageKey what =
            write == Write::ProjectSave ? MessageKey::fileWrite : MessageKey::autosaveWrite;
        if (told) {
            const QString message =
                isExport ? exportFailureText(exportPath) : failureLabel(what, error.reason);
            QCOMPARE(run.ui.toasts.mid(toastsBefore.size()), QStringList{message});
            if (!isExport)
                QCOMPARE(run.state.document().saveFailure(), message);
        } else if (write == Write::Log) {
            QCOMPARE(run.ui.toasts, toastsBefore);
        }
        if (isExport || write == Write::Log)
            QCOMPARE(run.state.document().saveStatus(), statusBefore);
        else
            QCOMPARE(run.state.document().saveStatus(),
                     told ? SaveStatus::Error : SaveStatus::Saved);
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
            QCOMPARE(run.state.document().saveStatus(), SaveStatus::Saved);
    }

    // In a folder that others can write, a link at the project's name is followed only when
    // it is the saving user's own; another user's link (to a private file of the saving user)
    // is refused with a message naming it, and the private file stays as it was.
    void linksOfAnotherUserAreRefused_data()
    {
        QTest::addColumn<bool>("othersLink");
        QTest::newRow("link of another user") << true;
        QTest::newRow("own link") << false;
    }
    void linksOfAnotherUserAreRefused()
    {
        QFETCH(bool, othersLink);
        const std::optional<OtherUser> other = otherUser();
        if (!other)
            QSKIP("acting as a second user needs root");
        const QString team = filePath(u"team"_s);
        const QString secret = filePath(u"privé.txt"_s);
        QVERIFY(makeTeamFolder(team, 0777, secret));
        const QString plan = team + u"/plan.wdproj"_s;
        const QByteArray secretName = QFile::encodeName(secret);
        const QByteArray planName = QFile::encodeName(plan);
        const auto plant = [&] { return ::symlink(secretName.constData(), planName.constData()); };
        QCOMPARE(othersLink ? asOtherUser(*other, plant) : plant(), 0);

        Run run;
        QVERIFY(run.boot());
        run.ui.saveAnswers = {plan};
        QCOMPARE(run.save(true), !othersLink);
        QVERIFY(QFileInfo(plan).isSymLink());
        if (othersLink) {
            QCOMPARE(readFile(secret), "geheim");
            const QString why =
                u"de symbolische koppeling %1 is van een andere gebruiker en wordt niet gevolgd"_s
                    .arg(plan);
            QCOMPARE(run.ui.toasts, QStringList{failureLabel(MessageKey::fileWrite, why)});
            QCOMPARE(run.state.document().saveStatus(), SaveStatus::Error);
        } else {
            QVERIFY(readFile(secret).contains("Voorbeeld bouwproject"));
        }
        // A saved file is open in this window, and its lock says so beside it.
        const QStringList left = othersLink
                                     ? QStringList{u"plan.wdproj"_s}
                                     : QStringList{u".~lock.plan.wdproj#"_s, u"plan.wdproj"_s};
        QCOMPARE(QDir(team).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 left);
    }

    // Another user who plants links at the names temporary files once had cannot make a save
    // fail or redirect it: every save makes a fresh temporary file of its own.
    void plantedTemporaryLinksChangeNothing()
    {
        const std::optional<OtherUser> other = otherUser();
        if (!other)
            QSKIP("acting as a second user needs root");
        const QString team = filePath(u"team"_s);
        const QString secret = filePath(u"privé.txt"_s);
        QVERIFY(makeTeamFolder(team, 02777, secret));
        const QString plan = team + u"/plan.wdproj"_s;
        const QByteArray secretName = QFile::encodeName(secret);
        const QByteArray planted = QFile::encodeName(plan + u".tmp"_s);
        QCOMPARE(
            asOtherUser(*other,
                        [&] { return ::symlink(secretName.constData(), planted.constData()); }),
            0);

        Run run;
        QVERIFY(run.boot());
        run.ui.saveAnswers = {plan};
        for (const QString &name : {u"Eerste"_s, u"Tweede"_s}) {
            run.state.commit([&name](ProjectDocument &document) { document.project.name = name; });
            QVERIFY(run.save(false));
            QVERIFY(readFile(plan).contains(name.toUtf8()));
        }
        QCOMPARE(readFile(secret), "geheim");
        QVERIFY(!QFileInfo(plan).isSymLink());
        QCOMPARE(QDir(team).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot),
                 QStringList({u".~lock.plan.wdproj#"_s, u"plan.wdproj"_s, u"plan.wdproj.tmp"_s}));
    }

    // The app-data folder and its files are the user's alone, whether made now or left open
    // by an earlier version: another user of the machine can read none of them.
    void appDataIsPrivateToTheUser_data()
    {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("made at the first start") << false;
        QTest::newRow("repaired at start") << true;
    }
    void appDataIsPrivateToTheUser()
    {
        QFETCH(bool, leftOpen);
        const QString appData = filePath(u"data/nl.wendra.planner"_s);
        const QString autosave = appData + u"/autosave.wdproj"_s;
        const QString session = appData + u"/session.json"_s;
        const QString log = appData + u"/wendra.log"_s;
        QCOMPARE(::chmod(QFile::encodeName(filesFolder()).constData(), 0755), 0);
        if (leftOpen) {
            QVERIFY(QDir().mkpath(appData));
            QCOMPARE(::chmod(QFile::encodeName(appData).constData(), 0755), 0);
            writeFile(autosave, serializeProject(namedProject(u"Concept"_s)).toUtf8());
            writeFile(session, "{\"filePath\":null,\"useAutosave\":true}");
            writeFile(log, "12:00:00.000 boot {}\n");
            for (const QString &file : {autosave, session, log})
                QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        }
        qputenv("WENDRA_APPDATA", QFile::encodeName(appData));

        Run run;
        QVERIFY(run.boot());
        run.state.commit([](ProjectDocument &document) { document.project.name = u"Privé"_s; });
        QVERIFY(run.close()); // the autosave copy and its record
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        QVERIFY(readFile(autosave).contains("Privé"));

        QCOMPARE(QString::number(modeOf(appData), 8), u"700"_s);
        for (const QString &file : {autosave, session, log})
            QCOMPARE(QString::number(modeOf(file), 8), u"600"_s);
        const std::optional<OtherUser> other = otherUser();
        if (!other)
            QSKIP("the modes are right; reading them as a second user needs root");
        QList<QByteArray> names;
        for (const QString &path : {appData, autosave, session, log})
            names.append(QFile::encodeName(path));
        // Each path the other user could open sets one bit.
        const int opened = asOtherUser(*other, [&names] {
            int bits = 0;
            for (qsizetype i = 0; i < names.size(); ++i) {
                const int file = ::open(names.at(i).constData(), O_RDONLY | O_CLOEXEC);
                if (file >= 0) {
                    bits |= 1 << i;
                    ::close(file);
                }
            }
            return bits;
        });
        QCOMPARE(opened, 0);
    }
};

QTEST_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
