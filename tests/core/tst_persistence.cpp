/*
 * Runs the persistence layer end to end without a window: start-up restore from the session record
 * and the autosave, saving to files and to the autosave, closing, opening and new projects, and
 * also the file-name helpers, the session record format and the window-title rule. init gives each
 * test fresh temporary app-data and project folders and points WENDRA_APPDATA at the former. A Run
 * joins an AppState, a ScriptedUi that answers dialogs from queued lists and records what was
 * shown, and a Persistence over both. SlowWrites holds back host writes to one path, so tests can
 * edit while a save is still under way. EventWatch reads the event names logged since a mark from
 * the application-wide ring.
 */
#include "core/eventlog.h"
#include "core/filenames.h"
#include "core/persistence.h"
#include "core/session.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace wendra;
using namespace wendra::filenames;
using namespace Qt::StringLiterals;

namespace {

// Gives an empty array when the file is missing, so "not written" and "written empty" compare
// alike.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's whole contents and fails the test if the file cannot be opened for writing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Dialog answers given in advance, and a record of everything the persistence code showed.
class ScriptedUi : public HostUi
{
public:
    // Each dialog takes answers from the front of its list. An empty list answers std::nullopt,
    // meaning cancelled, for path dialogs.
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<bool> confirmAnswers;

    QStringList openTitles;
    QStringList saveTitles;
    QStringList suggestedNames;
    // Both open and save dialogs append their filters here, in call order.
    QList<QList<FileFilter>> filters;
    QStringList questions;
    QStringList toasts;
    QStringList titles;
    int modalsClosed = 0;
    QString bootFailure;

    void askOpenPath(const QString &title, const QList<FileFilter> &given, PathAnswer done) override
    {
        openTitles.append(title);
        filters.append(given);
        // The answer is given before askOpenPath returns, so the persistence code must handle an
        // answer that arrives straight away.
        done(openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst());
    }
    void askSavePath(const QString &title, const QString &suggestedName,
                     const QList<FileFilter> &given, PathAnswer done) override
    {
        saveTitles.append(title);
        suggestedNames.append(suggestedName);
        filters.append(given);
        done(saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst());
    }
    void confirm(const QString &question, std::function<void(bool)> done) override
    {
        questions.append(question);
        // The && means an answer is taken only when one is queued; with none left the answer is
        // no.
        done(!confirmAnswers.isEmpty() && confirmAnswers.takeFirst());
    }
    void showToast(const QString &text) override { toasts.append(text); }
    bool titleFails = false; // a broken window, for the start-up failure path
    void setWindowTitle(const QString &title) override
    {
        // Throwing here is how the tests make start-up fail. The message becomes the boot-failure
        // text and the boot-failed event.
        if (titleFails)
            throw std::runtime_error("venster weg");
        titles.append(title);
    }
    // There is no input here to flush, so done is called at once.
    void flushFocusedInput(std::function<void()> done) override { done(); }
    void closeModal() override { ++modalsClosed; }
    std::function<void()> whenShown; // called as the window appears
    void showWindow() override
    {
        if (whenShown)
            whenShown();
    }
    // Run::boot stops waiting as soon as this holds a message.
    void showBootFailure(const QString &message) override { bootFailure = message; }
};

// Holds back every write to one path until released, as a slow disk would.
class SlowWrites
{
public:
    explicit SlowWrites(QString path) : m_path(std::move(path)) {}

    // Every command passes straight to callHost except write_text_file aimed at m_path. That one
    // is stored as a closure, and releaseOne runs the oldest stored write. The returned function
    // captures this, so the SlowWrites object must still exist whenever a write is held or
    // released.
    Persistence::HostCall hostCall()
    {
        return [this](const QString &command, const QJsonObject &args, QObject *context,
                      std::function<void(const HostResult &)> done) {
            if (command == "write_text_file"_L1 && args.value("path"_L1).toString() == m_path) {
                // Takes command, args, context and done by value, so the held write can run long
                // after this call has returned.
                m_held.append([=] { callHost(command, args, context, done); });
                return;
            }
            callHost(command, args, context, std::move(done));
        };
    }
    qsizetype held() const { return m_held.size(); }
    // Requires at least one held write; the tests wait for held() to reach 1 before each release.
    void releaseOne() { m_held.takeFirst()(); }

private:
    QString m_path;
    QList<std::function<void()>> m_held;
};

// The event names logged since the watch was made.
class EventWatch
{
public:
    // The mark is the newest ring line when the watch is made. value() gives an empty string for
    // index −1, so an empty ring leaves the mark empty.
    EventWatch() : m_mark(EventLog::instance().ring().value(EventLog::instance().ring().size() - 1))
    {}
    QStringList lines() const
    {
        const QStringList ring = EventLog::instance().ring();
        // Starts after the last copy of the mark. If the mark has dropped out of the 400-line
        // ring, lastIndexOf gives −1 and the whole ring is returned.
        const qsizetype start = m_mark.isEmpty() ? 0 : ring.lastIndexOf(m_mark) + 1;
        QStringList result;
        for (qsizetype i = start; i < ring.size(); ++i)
            result.append(ring.at(i).section(u' ', 1)); // without the time stamp
        return result;
    }
    QStringList names() const
    {
        QStringList result;
        for (const QString &line : lines())
            result.append(line.section(u' ', 0, 0));
        return result;
    }

private:
    QString m_mark;
};

// One run of the application without a window.
struct Run
{
    // The order of declaration matters: state and ui are built before persistence, which takes
    // both by reference, and are destroyed after it.
    AppState state{EventLog::instance()};
    ScriptedUi ui;
    Persistence persistence{state, ui};
    QList<SaveStatus> statuses; // at every notification, in order
    QStringList shown;          // the project on screen each time the window was shown

    Run()
    {
        // Records the name of the project on screen at the moment the window appears.
        ui.whenShown = [this] { shown.append(state.file().project.name); };
        // Records a status only when it differs from the last one recorded, so repeated change
        // notifications with the same status count once.
        QObject::connect(&state, &AppState::changed, [this](RenderScope) {
            if (statuses.isEmpty() || statuses.constLast() != state.saveStatus())
                statuses.append(state.saveStatus());
        });
    }

    bool boot(const std::optional<QString> &startFile = {})
    {
        bool booted = false;
        // The second argument is left empty. Waiting ends on either the done callback or a boot
        // failure, and only the callback counts as success.
        persistence.bootApplication(startFile, {}, [&booted] { booted = true; });
        return QTest::qWaitFor([&] { return booted || !ui.bootFailure.isEmpty(); }, 10000) &&
               booted;
    }

    // Runs an asynchronous command and waits for its answer.
    bool await(const std::function<void(Persistence::Done)> &command)
    {
        std::optional<bool> result;
        command([&result](bool ok) { result = ok; });
        // A command that never answers ends the whole test run through qFatal, not just the
        // current test.
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 10000))
            qFatal("command never completed");
        return *result;
    }
    bool save(bool saveAs)
    {
        return await([&](Persistence::Done done) { persistence.saveCommand(saveAs, done); });
    }
    bool close()
    {
        return await([&](Persistence::Done done) { persistence.handleCloseRequest(done); });
    }
    bool open()
    {
        return await([&](Persistence::Done done) { persistence.openProjectCommand(done); });
    }
    bool newProject()
    {
        return await([&](Persistence::Done done) { persistence.newProjectCommand(done); });
    }

    void renameFirstTask(const QString &name)
    {
        // Requires the document to have at least one task, because tasks[0] is not checked.
        state.commit([&name](ProjectDocument &document) { document.tasks[0].name = name; });
    }
    // value(0) gives a default task when there are none, so the name is then empty.
    QString firstTaskName() const { return state.file().tasks.value(0).name; }
};

LogFields tasksField(const AppState &state)
{
    // Builds the same "tasks" fields that the persistence code logs, so whole log lines can be
    // compared through logEventText.
    return taskNameFields(u"tasks"_s, state.file());
}

ProjectDocument namedProject(const QString &name)
{
    // Starts from newProject() and changes only the name. The tests serialize the result to make
    // project files with a known name.
    ProjectDocument document = newProject();
    document.project.name = name;
    return document;
}

} // namespace

class TestPersistence : public QObject
{
    Q_OBJECT

private:
    // Held through unique_ptr, so init can make fresh folders for each test and cleanup can remove
    // them only after pending log appends have finished.
    std::unique_ptr<QTemporaryDir> m_appData;
    std::unique_ptr<QTemporaryDir> m_files;
    QString autosavePath() const { return m_appData->filePath(u"autosave.wdproj"_s); }
    QString sessionPath() const { return m_appData->filePath(u"session.json"_s); }
    QString filePath(const QString &name) const { return m_files->filePath(name); }

private slots:
    void init()
    {
        m_appData = std::make_unique<QTemporaryDir>();
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appData->isValid() && m_files->isValid());
        // The application-wide EventLog and the persistence code both use this folder for the
        // current test.
        qputenv("WENDRA_APPDATA", QFile::encodeName(m_appData->path()));
    }
    void cleanup()
    {
        // The log appends resolve the app-data folder anew; let them finish before it goes.
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        m_appData.reset();
        m_files.reset();
    }

    // --- file names and the session record --------------------------------------------------

    void fileNameHelpers_data()
    {
        // withExtension appends ".wdproj" unless the path already ends in it, in any case, and
        // leaves content URIs alone. safeFileName turns runs of spaces, forbidden and control
        // characters into one hyphen, trims hyphens at both ends, cuts to 80 characters and falls
        // back to "Project". baseName keeps the text after the last slash or backslash.
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension appended") << "withExtension"
                                            << "Plan"
                                            << "Plan.wdproj";
        QTest::newRow("extension in other case kept") << "withExtension"
                                                      << "Plan.WDPROJ"
                                                      << "Plan.WDPROJ";
        QTest::newRow("other extension gets ours") << "withExtension"
                                                   << "C:/Plannen/plan.v2"
                                                   << "C:/Plannen/plan.v2.wdproj";
        QTest::newRow("bare extension word is not an extension") << "withExtension"
                                                                 << "wdproj"
                                                                 << "wdproj.wdproj";
        QTest::newRow("content uri unchanged") << "withExtension"
                                               << "content://docs/42"
                                               << "content://docs/42";
        QTest::newRow("safe name joins words") << "safeFileName"
                                               << "Nieuw project"
                                               << "Nieuw-project.wdproj";
        QTest::newRow("only forbidden characters") << "safeFileName"
                                                   << "???"
                                                   << "Project.wdproj";
        QTest::newRow("empty name") << "safeFileName"
                                    << ""
                                    << "Project.wdproj";
        // "Dak", then ": " gives a hyphen, "fase", the tab gives one, "1", the slash gives one,
        // "2", the space and quote give one, then "A", and the trailing run is dropped:
        // Dak-fase-1-2-A.
        QTest::newRow("forbidden and control characters") << "safeFileName"
                                                          << "  Dak: fase\t1/2 \"A\"\x01 "
                                                          << "Dak-fase-1-2-A.wdproj";
        QTest::newRow("non-breaking and wide spaces")
            << "safeFileName" << u"Villa\u00a0\u3000Zee"_s << "Villa-Zee.wdproj";
        QTest::newRow("very long name cut to a length file systems take")
            << "safeFileName" << QString(300, u'x') << QString(80, u'x') + u".wdproj"_s;
        // 79 x's plus " yyy" becomes 79 x's, a hyphen and "yyy". Cutting to 80 leaves a hyphen at
        // the end, which is then dropped.
        QTest::newRow("cut drops a dangling hyphen")
            << "safeFileName" << QString(79, u'x') + u" yyy"_s << QString(79, u'x') + u".wdproj"_s;
        QTest::newRow("base name after backslash") << "baseName"
                                                   << "C:\\Plannen\\Dak.wdproj"
                                                   << "Dak.wdproj";
        QTest::newRow("base name after slash") << "baseName"
                                               << "/home/a/Dak.wdproj"
                                               << "Dak.wdproj";
        QTest::newRow("mixed separators") << "baseName"
                                          << "C:/a\\b/c.wdproj"
                                          << "c.wdproj";
        QTest::newRow("trailing separator gives the whole path") << "baseName"
                                                                 << "/home/a/"
                                                                 << "/home/a/";
        QTest::newRow("content prefix") << "hasContentScheme"
                                        << "content:x"
                                        << "true";
        QTest::newRow("content prefix is case-sensitive") << "hasContentScheme"
                                                          << "Content://x"
                                                          << "false";
        QTest::newRow("ordinary path") << "hasContentScheme"
                                       << "/content:/x"
                                       << "false";
    }
    void fileNameHelpers()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The function column picks the helper. Any other name tests hasContentScheme, whose
        // result is compared as the text "true" or "false".
        QString actual;
        if (function == "withExtension"_L1)
            actual = withExtension(input, u"wdproj"_s);
        else if (function == "safeFileName"_L1)
            actual = safeFileName(input, u"wdproj"_s);
        else if (function == "baseName"_L1)
            actual = baseName(input);
        else
            actual = hasContentScheme(input) ? u"true"_s : u"false"_s;
        QCOMPARE(actual, expected);
    }

    void sessionRecord_data()
    {
        // parseSession needs a JSON object. filePath counts only when it is a string without a NUL
        // character, and useAutosave is true only for JSON true, so 1 reads as false. sessionJson
        // writes filePath first, with null when absent, and useAutosave second, without spaces and
        // with non-ASCII text unescaped.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("filePath"); // empty: none
        QTest::addColumn<bool>("useAutosave");
        QTest::addColumn<QString>("written"); // what sessionJson gives for the record read
        QTest::newRow("file")
            << "{\"filePath\":\"C:\\\\P\\\\\\\"Dak\\\".wdproj\",\"useAutosave\":false}" << true
            << "C:\\P\\\"Dak\".wdproj" << false
            << "{\"filePath\":\"C:\\\\P\\\\\\\"Dak\\\".wdproj\",\"useAutosave\":false}";
        QTest::newRow("autosave") << "{\"filePath\":null,\"useAutosave\":true}" << true << ""
                                  << true << "{\"filePath\":null,\"useAutosave\":true}";
        QTest::newRow("non-text path and truthy flag")
            << "{ \"useAutosave\": 1, \"filePath\": 7 }" << true << "" << false
            << "{\"filePath\":null,\"useAutosave\":false}";
        QTest::newRow("non-ascii path written as itself")
            << "{\"filePath\":\"/home/zoë/Café.wdproj\",\"useAutosave\":false}" << true
            << u"/home/zoë/Café.wdproj"_s << false
            << u"{\"filePath\":\"/home/zoë/Café.wdproj\",\"useAutosave\":false}"_s;
        QTest::newRow("path starting with a byte order mark")
            << u"{\"filePath\":\"\uFEFFplan.wdproj\",\"useAutosave\":false}"_s << true
            << u"\uFEFFplan.wdproj"_s << false
            << u"{\"filePath\":\"\uFEFFplan.wdproj\",\"useAutosave\":false}"_s;
        QTest::newRow("path with a nul character is no path")
            << "{\"filePath\":\"/tmp/keep\\u0000.bak\",\"useAutosave\":true}" << true << "" << true
            << "{\"filePath\":null,\"useAutosave\":true}";
        QTest::newRow("not json") << "{filePath:" << false << "" << false << "";
        QTest::newRow("empty") << "" << false << "" << false << "";
    }
    void sessionRecord()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(QString, filePath);
        QFETCH(bool, useAutosave);
        QFETCH(QString, written);
        const std::optional<SessionRecord> session = parseSession(text);
        QCOMPARE(session.has_value(), present);
        if (!present)
            return;
        QCOMPARE(session->filePath.value_or(QString()), filePath);
        // An empty expected path stands for no path at all, so has_value must agree with it.
        QCOMPARE(session->filePath.has_value(), !filePath.isEmpty());
        QCOMPARE(session->useAutosave, useAutosave);
        QCOMPARE(sessionJson(*session), written);
    }

    void windowTitleRule_data()
    {
        // The title is the application name, an em dash and the project name, or a fallback when
        // the name is empty. " •" follows while the status is Unsaved or Error. Names of up to 100
        // UTF-16 units stay whole; longer ones keep 99 units and an ellipsis.
        QTest::addColumn<QString>("name");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("unsaved") << "Dak" << SaveStatus::Unsaved << u"Wendra — Dak •"_s;
        QTest::newRow("error") << "Dak" << SaveStatus::Error << u"Wendra — Dak •"_s;
        QTest::newRow("saving") << "Dak" << SaveStatus::Saving << u"Wendra — Dak"_s;
        QTest::newRow("saved") << "Dak" << SaveStatus::Saved << u"Wendra — Dak"_s;
        QTest::newRow("no name") << "" << SaveStatus::Saved << u"Wendra — Naamloos project"_s;
        QTest::newRow("name of exactly the limit")
            << QString(100, u'A') << SaveStatus::Saved << u"Wendra — "_s + QString(100, u'A');
        // A name of megabytes would be refused by the window system and end the application.
        QTest::newRow("very long name cut short")
            << QString(16 * 1024 * 1024, u'A') << SaveStatus::Unsaved
            << u"Wendra — "_s + QString(99, u'A') + u"… •"_s;
        // 98 A's plus two emoji make 102 units. Keeping 99 would split the first emoji's surrogate
        // pair, so 98 are kept.
        QTest::newRow("cut never splits a character")
            << QString(98, u'A') + u"😀😀"_s << SaveStatus::Saved
            << u"Wendra — "_s + QString(98, u'A') + u"…"_s;
    }
    void windowTitleRule()
    {
        QFETCH(QString, name);
        QFETCH(SaveStatus, status);
        QFETCH(QString, title);
        AppState state(EventLog::instance());
        state.loadDocument(namedProject(name), std::nullopt, true, status);
        QCOMPARE(windowTitle(state), title);
    }

    // --- start-up ------------------------------------------------------------------------------

    void firstStartShowsTheSampleAndWritesNothing()
    {
        // Made before the Run, so the boot and load lines come after the mark.
        const EventWatch events;
        Run run;
        QVERIFY(run.boot());
        QCOMPARE(run.state.file(), sampleProject());
        QCOMPARE(run.state.filePath(), std::nullopt);
        QVERIFY(!run.state.touched());
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        QCOMPARE(run.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject •"_s);
        QVERIFY(run.ui.toasts.isEmpty());
        // Start-up logs boot first and load second.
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
        run.ui.titleFails = true;
        // setWindowTitle throws during start-up, so boot() sees a boot failure instead of its done
        // callback.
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
            QVERIFY(run.persistence.autosavePending());
            // Closing does not wait for the autosave timer: it writes the pending edit itself,
            // both the autosave and a session record with no path and useAutosave true.
            QVERIFY(run.close()); // before the autosave timer ran
            QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
            QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");
            QCOMPARE(QString::fromUtf8(readFile(autosavePath())),
                     serializeProject(run.state.file()));
        }
        Run next;
        const EventWatch events;
        QVERIFY(next.boot());
        QCOMPARE(next.firstTaskName(), u"Fundering storten"_s);
        QCOMPARE(next.state.filePath(), std::nullopt);
        // A document restored from the autosave counts as touched and saved, so the title has no
        // dot and closing has nothing to write.
        QVERIFY(next.state.touched());
        QCOMPARE(next.state.saveStatus(), SaveStatus::Saved);
        QCOMPARE(next.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject"_s);
        QVERIFY(next.ui.toasts.isEmpty());
        // Nothing changed, so closing writes nothing.
        QVERIFY(next.close());
        QVERIFY(!events.names().contains(u"save-start"_s));
    }

    void startRestoresFromTheSession_data()
    {
        // Rows set a session record, an optional project file and an optional autosave. A usable
        // file named by the session wins. A missing file is passed over silently, and an invalid
        // one gives the invalidProject toast. The autosave is used only when useAutosave is true
        // and the file did not load. Otherwise the sample project comes up unsaved.
        QTest::addColumn<QString>("session"); // %FILE% stands for the project file's path
        QTest::addColumn<QByteArray>("file"); // empty: the file does not exist
        QTest::addColumn<QByteArray>("autosave");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QStringList>("toasts");

        const QByteArray other = serializeProject(namedProject(u"Dakrenovatie"_s)).toUtf8();
        const QByteArray draft = serializeProject(namedProject(u"Concept"_s)).toUtf8();
        const QString sample = sampleProject().project.name;
        const QString fileSession = u"{\"filePath\":\"%FILE%\",\"useAutosave\":false}"_s;
        const QStringList none;
        const QStringList invalid{msg(MessageKey::invalidProject)};

        QTest::newRow("session file")
            << fileSession << other << draft << "Dakrenovatie" << true << SaveStatus::Saved << none;
        QTest::newRow("deleted file, no message") << fileSession << QByteArray() << draft << sample
                                                  << false << SaveStatus::Unsaved << none;
        QTest::newRow("file is not a project") << fileSession << QByteArray("{\"x\":1}") << draft
                                               << sample << false << SaveStatus::Unsaved << invalid;
        // The file fails with a toast, but because useAutosave is true the autosave is still
        // restored.
        QTest::newRow("bad file, autosave work still restored")
            << u"{\"filePath\":\"%FILE%\",\"useAutosave\":true}"_s << QByteArray("nonsense")
            << draft << "Concept" << false << SaveStatus::Saved << invalid;
        QTest::newRow("autosave") << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray()
                                  << draft << "Concept" << false << SaveStatus::Saved << none;
        QTest::newRow("autosave left over after New")
            << u"{\"filePath\":null,\"useAutosave\":false}"_s << QByteArray() << draft << sample
            << false << SaveStatus::Unsaved << none;
        QTest::newRow("autosave is not a project")
            << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray() << QByteArray("[1]")
            << sample << false << SaveStatus::Unsaved << invalid;
        // An empty array means the autosave file is not written at all, so this row starts with no
        // autosave and expects no toast.
        QTest::newRow("empty autosave")
            << u"{\"filePath\":null,\"useAutosave\":true}"_s << QByteArray() << QByteArray()
            << sample << false << SaveStatus::Unsaved << none;
        QTest::newRow("session is not json")
            << u"{"_s << QByteArray() << draft << sample << false << SaveStatus::Unsaved << none;
        // A content URI is not opened on the desktop, and no toast is shown; the autosave is used
        // instead.
        QTest::newRow("content uri on the desktop")
            << u"{\"filePath\":\"content://x/1\",\"useAutosave\":true}"_s << QByteArray() << draft
            << "Concept" << false << SaveStatus::Saved << none;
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

        const QString path = filePath(u"Dak.wdproj"_s);
        // The path is put into the JSON text as it is.
        writeFile(sessionPath(), session.replace("%FILE%"_L1, path).toUtf8());
        if (!file.isEmpty())
            writeFile(path, file);
        if (!autosave.isEmpty())
            writeFile(autosavePath(), autosave);

        Run run;
        QVERIFY(run.boot());
        QCOMPARE(run.state.file().project.name, name);
        QCOMPARE(run.state.filePath(), fromFile ? std::optional(path) : std::nullopt);
        QCOMPARE(run.state.saveStatus(), status);
        // In every row, touched matches a Saved status: restored work is touched, the sample is
        // not.
        QCOMPARE(run.state.touched(), status == SaveStatus::Saved);
        QCOMPARE(run.ui.toasts, toasts);
    }

    void startFileOpensInsteadOfTheRestoredProject_data()
    {
        // A start file given to boot replaces the restored project when it parses. Otherwise the
        // invalidProject toast is shown and the restored document stays: the Concept file, or the
        // sample.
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
        // A SessionRecord of the Dak file with useAutosave false. It is written only when
        // restoredFile is set.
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
        // Each row that refuses the start file expects exactly one toast, so no toast means the
        // file opened.
        const bool opened = toasts.isEmpty();
        const std::optional<QString> restoredPath =
            restoredFile ? std::optional(dak) : std::nullopt;
        QCOMPARE(run.state.filePath(), opened ? std::optional(path) : restoredPath);
        QCOMPARE(run.state.saveStatus(),
                 opened || restoredFile ? SaveStatus::Saved : SaveStatus::Unsaved);
        // The window appears once, with the document it keeps; nothing else is painted first.
        QCOMPARE(run.shown, QStringList{name});
        // Start-up logs a single load, so when the start file wins the restored project is not
        // loaded first.
        QCOMPARE(events.names().count(u"load"_s), 1);
        // An opened file becomes the one the next start reopens; a bad one changes nothing.
        if (opened)
            QCOMPARE(readFile(sessionPath()), sessionJson({path, false}).toUtf8());
        else
            QCOMPARE(readFile(sessionPath()), restoredFile ? session : QByteArray());
    }

    void startFileAsksBeforeLeavingAutosaveWork_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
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
        // Autosave-only work would be lost by opening the start file, so boot asks, and this
        // queued answer decides.
        run.ui.confirmAnswers = {leave};
        QVERIFY(run.boot(path));
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        // The work was on screen while the question was asked.
        QCOMPARE(run.shown.value(0), u"Concept"_s);
        QCOMPARE(run.state.file().project.name, leave ? u"Aanbouw"_s : u"Concept"_s);
        QCOMPARE(run.state.filePath(), leave ? std::optional(path) : std::nullopt);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
        // Only a yes records the start file; a no leaves the session as it was. The autosave file
        // stays untouched either way.
        QCOMPARE(readFile(sessionPath()), leave ? sessionJson({path, false}).toUtf8() : session);
        QCOMPARE(readFile(autosavePath()), draft);
    }

    void startFileIsRecordedOnlyOnceShown()
    {
        const QString path = filePath(u"Aanbouw.wdproj"_s);
        writeFile(path, serializeProject(namedProject(u"Aanbouw"_s)).toUtf8());
        {
            Run run;
            // The start file loads, but showing it fails.
            run.ui.titleFails = true; // the window cannot show this document
            QVERIFY(!run.boot(path));
            QVERIFY(!run.ui.bootFailure.isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        // The session record is not written, because the window never showed the start file.
        QVERIFY(!QFile::exists(sessionPath()));
        // So a plain start afterwards does not run into the same file again.
        Run next;
        QVERIFY(next.boot());
        QCOMPARE(next.state.file(), sampleProject());
    }

    // --- saving --------------------------------------------------------------------------------

    void savedFileIsRewrittenByTheAutosave()
    {
        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Eerste wijziging"_s);
        // The chosen path has no extension, so ".wdproj" is added before writing.
        run.ui.saveAnswers = {filePath(u"Plan"_s)};
        QVERIFY(run.save(false));
        const QString plan = filePath(u"Plan.wdproj"_s);
        QCOMPARE(run.state.filePath(), plan);
        QCOMPARE(run.ui.toasts, QStringList{u"Opgeslagen: Plan.wdproj"_s});
        QCOMPARE(run.ui.saveTitles, QStringList{u"Opslaan als"_s});
        // The suggested name is safeFileName of the sample project's name.
        QCOMPARE(run.ui.suggestedNames, QStringList{u"Voorbeeld-bouwproject.wdproj"_s});
        QCOMPARE(run.ui.filters.constFirst(),
                 QList<FileFilter>({FileFilter{u"Wendra"_s, {u"wdproj"_s}}}));
        QCOMPARE(readFile(sessionPath()), sessionJson({plan, false}).toUtf8());
        // Once the work has a file, it is saved there and not to the autosave file.
        QVERIFY(!QFile::exists(autosavePath()));

        const EventWatch events;
        run.renameFirstTask(u"Tweede wijziging"_s);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        // Checked right after the edit, so the write must be deferred to the autosave timer, which
        // QTRY_VERIFY then waits for.
        QVERIFY(!readFile(plan).contains("Tweede wijziging"));
        QTRY_VERIFY(readFile(plan).contains("Tweede wijziging"));
        QTRY_COMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(!QFile::exists(autosavePath()));
        QVERIFY(events.lines().contains(
            logEventText(u"save-ok"_s, LogFields{{u"target"_s, plan}} + tasksField(run.state))));

        // Save with a file asks nothing and writes to it again.
        QVERIFY(run.save(false));
        QCOMPARE(run.ui.saveTitles.size(), 1);
        QCOMPARE(run.ui.toasts.constLast(), u"Opgeslagen: Plan.wdproj"_s);
    }

    void saveAsNamesTheFile_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("written");
        // The suggested name comes from the project name through safeFileName. The chosen name
        // gets the extension only if it lacks one in any case.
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
        // The folder holds exactly the one written file, so saving leaves no other files behind.
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(run.state.filePath(), filePath(written));
        QCOMPARE(run.ui.toasts, QStringList{savedLabel(written)});
        // Save as asks again even though the document has a file now.
        run.ui.saveAnswers = {std::nullopt};
        QVERIFY(!run.save(true));
        QCOMPARE(run.ui.saveTitles.size(), 2);
        QCOMPARE(run.state.filePath(), filePath(written));
    }

    void cancelledOrRefusedSaveChangesNothing_data()
    {
        // None of these rows logs save-start. A blank name or an end date before the start is
        // refused with a toast before any dialog, and a cancelled dialog returns false.
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QStringList>("toasts");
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
                document.project.endDate = endDate;
        });
        const EventWatch events;
        QVERIFY(!run.save(false));
        QCOMPARE(run.ui.saveTitles.size(), dialogs);
        QCOMPARE(run.ui.toasts, toasts);
        QCOMPARE(run.state.filePath(), std::nullopt);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        QVERIFY(!events.names().contains(u"save-start"_s));
    }

    void editDuringSlowWriteKeepsUnsavedAndSavesAgain()
    {
        Run run;
        SlowWrites slow(autosavePath());
        run.persistence.setHostCall(slow.hostCall());
        QVERIFY(run.boot());
        const EventWatch events;
        run.renameFirstTask(u"Eerste"_s);
        // The held write shows that the autosave timer fired for the first edit; the status is
        // then Saving.
        QTRY_COMPARE(slow.held(), 1); // the autosave is writing
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saving);
        run.renameFirstTask(u"Tweede"_s);
        slow.releaseOne();
        QTRY_VERIFY(events.names().contains(u"save-ok"_s));
        // The first write finished, but the second edit came later, so the status goes back to
        // Unsaved rather than Saved.
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        QVERIFY(readFile(autosavePath()).contains("Eerste"));

        // The second edit's own autosave follows.
        QTRY_COMPARE(slow.held(), 1);
        slow.releaseOne();
        QTRY_COMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Tweede"));

        QStringList saveEvents = events.names();
        // Commit lines come from the edits, so removing them leaves only the order of the save
        // flow.
        saveEvents.removeAll(u"commit"_s);
        QCOMPARE(saveEvents,
                 QStringList({u"save-start"_s, u"status"_s, u"save-newer-edit"_s, u"save-ok"_s,
                              u"save-start"_s, u"status"_s, u"status"_s, u"save-ok"_s}));
        // The held write was for revision 1 while the document had reached revision 2, and the
        // save-newer-edit line records both.
        QVERIFY(events.lines().contains(
            logEventText(u"save-newer-edit"_s,
                         LogFields{{u"rev"_s, 1}, {u"revision"_s, 2}} + tasksField(run.state))));
        // Unsaved after the first edit, Saving while it is written, Unsaved again because of the
        // newer edit, then Saving and Saved for the second write.
        QCOMPARE(run.statuses,
                 QList<SaveStatus>({SaveStatus::Unsaved, SaveStatus::Saving, SaveStatus::Unsaved,
                                    SaveStatus::Saving, SaveStatus::Saved}));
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
        QCOMPARE(run.state.saveStatus(), SaveStatus::Error);
        QCOMPARE(run.state.file(), edited);
        // The path is kept even though the write failed, so later saves try the same target.
        QCOMPARE(run.state.filePath(), target);
        QCOMPARE(run.ui.toasts, QStringList{msg(MessageKey::fileWrite)});
        QCOMPARE(run.ui.titles.constLast(), u"Wendra — Voorbeeld bouwproject •"_s);
        QVERIFY(events.names().contains(u"save-failed"_s));
        // No session record is written for a file that was never saved.
        QVERIFY(!QFile::exists(sessionPath()));

        // The close guard keeps the window open while the work cannot be written, unless the
        // user agrees to leave it.
        QVERIFY(!run.close());
        // The close attempt tries the write again, which fails and adds a second toast before the
        // closeUnsaved question. With no queued answer the reply is no.
        QCOMPARE(run.ui.toasts.size(), 2);
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::closeUnsaved)});

        // Once the disk cooperates again, the next change brings the work to the same file.
        QVERIFY(QFile::remove(blocker));
        QVERIFY(QDir().mkpath(blocker));
        run.renameFirstTask(u"Toch bewaard"_s);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        // The edit starts a new autosave to the kept target, and it succeeds now that the folder
        // exists.
        QTRY_COMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(target).contains("Toch bewaard"));
        QVERIFY(run.close());
    }

    void cancelledSaveAsStillAutosaves()
    {
        Run run;
        QVERIFY(run.boot());
        run.renameFirstTask(u"Niet vergeten"_s);
        run.ui.saveAnswers = {std::nullopt};
        // The dialog is cancelled, so the command reports false, but the edit still goes to the
        // autosave file with a session record of no path and useAutosave true.
        QVERIFY(!run.save(true));
        QCOMPARE(run.ui.saveTitles, QStringList{u"Opslaan als"_s});
        QTRY_COMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Niet vergeten"));
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");
    }

    void closeWaitsUntilTheLastEditIsSaved()
    {
        Run run;
        SlowWrites slow(autosavePath());
        run.persistence.setHostCall(slow.hostCall());
        QVERIFY(run.boot());
        run.renameFirstTask(u"Eerste"_s);
        std::optional<bool> closed;
        // The callback is kept so the test can see it is not called while writes are still held.
        run.persistence.handleCloseRequest([&closed](bool mayClose) { closed = mayClose; });
        QTRY_COMPARE(slow.held(), 1); // the closing save is writing
        run.renameFirstTask(u"Tweede"_s);
        slow.releaseOne();

        // The edit made during the closing save is written before the window may close.
        QTRY_COMPARE(slow.held(), 1);
        // The window must not close while the edit made during the first write is still being
        // written.
        QCOMPARE(closed, std::nullopt);
        slow.releaseOne();
        QTRY_VERIFY(closed.has_value());
        QVERIFY(*closed);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(readFile(autosavePath()).contains("Tweede"));
        // Every write succeeded, so the close never asks.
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
        // The path points below a regular file, so the closing save fails and the question is
        // asked.
        run.state.setFilePath(blocker + u"/Plan.wdproj"_s);
        run.ui.confirmAnswers = {closeAnyway};
        QCOMPARE(run.close(), closeAnyway);
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::closeUnsaved)});
        // Also fixes the exact wording of the closeUnsaved message.
        QCOMPARE(msg(MessageKey::closeUnsaved), u"Wijzigingen konden niet worden opgeslagen. Toch afsluiten? "
                                      u"Niet-opgeslagen werk gaat verloren."_s);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Error);
        QCOMPARE(run.firstTaskName(), u"Onbewaard"_s);
    }

    // --- replacing the document ----------------------------------------------------------------

    void openWhileAnAutosaveIsPending()
    {
        const QString other = filePath(u"Ander.wdproj"_s);
        const QByteArray otherText = serializeProject(namedProject(u"Ander"_s)).toUtf8();
        writeFile(other, otherText);

        Run run;
        QVERIFY(run.boot());
        run.ui.saveAnswers = {filePath(u"Plan"_s)};
        run.renameFirstTask(u"Opgeslagen"_s);
        QVERIFY(run.save(false));
        const QString plan = filePath(u"Plan.wdproj"_s);

        run.renameFirstTask(u"Laatste wijziging"_s);
        // An edit to a document that has a file starts a pending autosave.
        QVERIFY(run.persistence.autosavePending());
        run.ui.openAnswers = {other};
        QVERIFY(run.open());
        // Opening writes the pending edit to the old file, closes the modal once and cancels the
        // pending autosave before loading the other project.
        QVERIFY(run.ui.questions.isEmpty()); // the work had a file: saved, not asked
        QCOMPARE(run.ui.openTitles, QStringList{u"Openen"_s});
        QCOMPARE(run.ui.modalsClosed, 1);
        QVERIFY(!run.persistence.autosavePending());
        QCOMPARE(run.state.file().project.name, u"Ander"_s);
        QCOMPARE(run.state.filePath(), other);
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QTRY_COMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());

        // The old file got its own last edit and never the new document.
        const QByteArray planText = readFile(plan);
        // Waiting twice the autosave delay gives any late autosave time to run. Neither file may
        // change, so no edit reaches the old file after the switch and the new document is never
        // written anywhere.
        QTest::qWait(2 * Persistence::autosaveDelayMs);
        QVERIFY(planText.contains("Laatste wijziging"));
        QCOMPARE(readFile(plan), planText);
        QCOMPARE(readFile(other), otherText);
    }

    void openDuringAWriteLeavesTheNewDocumentAlone()
    {
        const QString other = filePath(u"Ander.wdproj"_s);
        writeFile(other, serializeProject(namedProject(u"Ander"_s)).toUtf8());
        Run run;
        SlowWrites slow(autosavePath());
        run.persistence.setHostCall(slow.hostCall());
        QVERIFY(run.boot());
        run.renameFirstTask(u"Concept"_s);
        QTRY_COMPARE(slow.held(), 1);

        // The work lives only in the autosave and its write is still held, so opening asks, and
        // the queued yes allows it.
        run.ui.confirmAnswers = {true};
        run.ui.openAnswers = {other};
        QVERIFY(run.open());
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        QTRY_COMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());

        const EventWatch events;
        slow.releaseOne();
        // The held write finishes after the switch. It is logged as save-stale, and it still lands
        // in the autosave file.
        QTRY_VERIFY(events.names().contains(u"save-stale"_s));
        QVERIFY(readFile(autosavePath()).contains("Concept"));
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);
        QCOMPARE(run.state.file().project.name, u"Ander"_s);
        // The next start reopens the file that was opened, not the older work.
        QCOMPARE(readFile(sessionPath()), sessionJson({other, false}).toUtf8());
        // The stale write changes neither the new document's status nor the session record.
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
        if (!contents.isEmpty())
            writeFile(path, contents);
        Run run;
        QVERIFY(run.boot());
        run.ui.openAnswers = {path};
        // A missing or invalid file gives the invalidProject toast and false, and leaves the
        // sample and the absent session record as they were.
        QVERIFY(!run.open());
        QCOMPARE(run.ui.toasts, QStringList{msg(MessageKey::invalidProject)});
        QCOMPARE(run.state.file(), sampleProject());
        QVERIFY(!QFile::exists(sessionPath()));

        // A cancelled dialog ends the command without a word.
        QVERIFY(!run.open());
        QCOMPARE(run.ui.toasts.size(), 1);
    }

    void newAsksWhenTheWorkLivesOnlyInTheAutosave()
    {
        {
            // Closing this run leaves the edit only in the autosave, with useAutosave true in the
            // session record.
            Run run;
            QVERIFY(run.boot());
            run.renameFirstTask(u"Alleen in autosave"_s);
            QVERIFY(run.close());
        }
        Run run;
        QVERIFY(run.boot());
        QCOMPARE(run.state.saveStatus(), SaveStatus::Saved);

        run.ui.confirmAnswers = {false};
        // No keeps the autosave work and leaves the session record as it was.
        QVERIFY(!run.newProject());
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        QCOMPARE(run.firstTaskName(), u"Alleen in autosave"_s);
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":true}");

        run.ui.confirmAnswers = {true};
        QVERIFY(run.newProject());
        QCOMPARE(run.state.file().project.name, newProject().project.name);
        QCOMPARE(run.state.filePath(), std::nullopt);
        QVERIFY(!run.state.touched());
        QCOMPARE(run.state.saveStatus(), SaveStatus::Unsaved);
        // New writes a session record with useAutosave false, so the next start ignores the
        // autosave and shows the sample.
        QCOMPARE(readFile(sessionPath()), "{\"filePath\":null,\"useAutosave\":false}");
        QVERIFY(run.close());

        Run next;
        QVERIFY(next.boot());
        QCOMPARE(next.state.file(), sampleProject());
        QVERIFY(!next.state.touched());
    }

    void replacingAskedOnlyWhenWorkWouldBeLost_data()
    {
        // Replacing asks only when the current work cannot be written. An unsaved edit to a
        // writable file is saved instead of asked about.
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
        // Any question asked gets no, so an asked row must refuse the replacement.
        run.ui.confirmAnswers = {false};
        const bool replaced = run.newProject();
        QCOMPARE(run.ui.questions.size(), asked ? 1 : 0);
        QCOMPARE(replaced, !asked);
        if (writable && edited)
            QVERIFY(readFile(plan).contains("Wijziging"));
    }
};

QTEST_GUILESS_MAIN(TestPersistence)
#include "tst_persistence.moc"
