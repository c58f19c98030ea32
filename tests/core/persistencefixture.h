#pragma once

// What the persistence tests share: a window that answers from a script, host files that can
// be held back or made to fail, a watch on the event log and one run of the application
// without a window, each on a fresh app-data folder.

#include "core/eventlog.h"
#include "core/filenames.h"
#include "core/persistence.h"
#include "core/session.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/fileio.h"
#include "host/hostfiles.h"
#include "host/hostworker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace wendra;
using namespace wendra::filenames;
using namespace Qt::StringLiterals;

// The real host files, except that calls can be held back until released, as a slow disk
// would, and writes can be made to fail, once or until cleared. A failure answers without
// touching the disk, with the text and the reason the host gives for that fault.
class TestFiles : public HostFiles
{
public:
    // The path that stands for the log file, which appendLog names by itself.
    static inline const QString logTarget = u"<log>"_s;

    void holdWritesTo(const QString &path) { m_heldWrites = path; }
    void holdReadsOf(const QString &path) { m_heldReads = path; }
    qsizetype held() const { return m_held.size(); }
    void releaseOne() { m_held.takeFirst()(); }

    void failWritesTo(const QString &path, const IoFailure &failure, bool persistent)
    {
        const QMutexLocker lock(&m_faultsLock);
        m_faults.append({path, failure, persistent});
    }
    void clearFaults()
    {
        const QMutexLocker lock(&m_faultsLock);
        m_faults.clear();
    }
    int failedWrites() const { return m_failed; }

    QFuture<TextRead> readText(const QString &path) override
    {
        if (path == m_heldReads)
            return held<TextRead>([path] { return hostFiles().readText(path); });
        return hostFiles().readText(path);
    }
    QFuture<Utf8Read> readUtf8(const QString &path) override
    {
        if (path == m_heldReads)
            return held<Utf8Read>([path] { return hostFiles().readUtf8(path); });
        return hostFiles().readUtf8(path);
    }
    QFuture<WriteOutcome> writeText(const QString &path, const QString &contents) override
    {
        return write(path, [path, contents] { return hostFiles().writeText(path, contents); });
    }
    // The save's file write is held back or failed as a write to its target; a failure set
    // for the session record fails the record once the file is written.
    QFuture<SaveOutcome> save(const SaveJob &job) override
    {
        if (const std::optional<IoFailure> failure = takeFault(job.target)) {
            return QtConcurrent::run(&hostWorker(), [failure] {
                SaveOutcome failed;
                failed.file = WriteOutcome::failure(failure->text, failure->reason);
                return failed;
            });
        }
        const auto real = [this, job] {
            SaveJob withoutRecord = job;
            const bool recordFails = hasFault(job.sessionPath);
            if (recordFails)
                withoutRecord.sessionPath.clear();
            return hostFiles()
                .save(withoutRecord)
                .then(QtFuture::Launch::Sync, [this, job, recordFails](SaveOutcome saved) {
                    const bool recordDue =
                        saved.file.ok && (!job.stillCurrent || job.stillCurrent());
                    if (recordFails && recordDue) {
                        const std::optional<IoFailure> failure = takeFault(job.sessionPath);
                        saved.session = WriteOutcome::failure(failure->text, failure->reason);
                    }
                    return saved;
                });
        };
        if (job.target == m_heldWrites)
            return held<SaveOutcome>(real);
        return real();
    }
    QFuture<WriteOutcome> writeBytes(const QString &path, const QByteArray &bytes) override
    {
        return write(path, [path, bytes] { return hostFiles().writeBytes(path, bytes); });
    }
    QFuture<AppPathsRead> appPaths() override { return hostFiles().appPaths(); }
    QFuture<WriteOutcome> appendLog(const QString &line) override
    {
        return write(logTarget, [line] { return hostFiles().appendLog(line); });
    }
    QFuture<TextRead> readLog() override { return hostFiles().readLog(); }

private:
    struct Fault
    {
        QString path;
        IoFailure failure;
        bool persistent;
    };

    bool hasFault(const QString &path) const
    {
        const QMutexLocker lock(&m_faultsLock);
        return std::any_of(m_faults.cbegin(), m_faults.cend(),
                           [&path](const Fault &fault) { return fault.path == path; });
    }
    // The failure set for the path, counted; one that happens once is used up.
    std::optional<IoFailure> takeFault(const QString &path)
    {
        const QMutexLocker lock(&m_faultsLock);
        for (qsizetype i = 0; i < m_faults.size(); ++i) {
            if (m_faults.at(i).path != path)
                continue;
            const IoFailure failure = m_faults.at(i).failure;
            if (!m_faults.at(i).persistent)
                m_faults.removeAt(i);
            ++m_failed;
            return failure;
        }
        return std::nullopt;
    }

    QFuture<WriteOutcome> write(const QString &path,
                                const std::function<QFuture<WriteOutcome>()> &real)
    {
        if (const std::optional<IoFailure> failure = takeFault(path)) {
            // Answered by the worker like every other call, in its turn.
            return QtConcurrent::run(&hostWorker(), [failure] {
                return WriteOutcome::failure(failure->text, failure->reason);
            });
        }
        if (path == m_heldWrites)
            return held<WriteOutcome>(real);
        return real();
    }

    template<typename T> QFuture<T> held(const std::function<QFuture<T>()> &real)
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_held.append([promise, real] {
            real().then([promise](const T &answer) {
                promise->addResult(answer);
                promise->finish();
            });
        });
        return promise->future();
    }

    QString m_heldWrites;
    QString m_heldReads;
    // Also used by the worker, which fails a save's session record.
    mutable QMutex m_faultsLock;
    QList<Fault> m_faults;
    QList<std::function<void()>> m_held;
    std::atomic<int> m_failed = 0;
};

// A fresh app-data folder and a folder for project files, for one test function.
struct Folders
{
    std::unique_ptr<QTemporaryDir> appData;
    std::unique_ptr<QTemporaryDir> files;

    void init()
    {
        appData = std::make_unique<QTemporaryDir>();
        files = std::make_unique<QTemporaryDir>();
        QVERIFY(appData->isValid() && files->isValid());
        qputenv("WENDRA_APPDATA", QFile::encodeName(appData->path()));
    }
    void cleanup()
    {
        // The log appends resolve the app-data folder anew; let them finish before it goes.
        QTRY_VERIFY_WITH_TIMEOUT(!EventLog::instance().appendsPending(), 10000);
        appData.reset();
        files.reset();
    }
    QString autosavePath() const { return appData->filePath(u"autosave.wdproj"_s); }
    QString sessionPath() const { return appData->filePath(u"session.json"_s); }
    QString filePath(const QString &name) const { return files->filePath(name); }
};
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sets when a file was last written, if it is there.
inline void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Dialog answers given in advance, and a record of everything the persistence code showed.
class ScriptedUi : public HostUi
{
public:
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<bool> confirmAnswers;
    QList<int> choiceAnswers; // -1 when none is left: dismissed

    QStringList openTitles;
    QStringList saveTitles;
    QStringList suggestedNames;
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
        done(!confirmAnswers.isEmpty() && confirmAnswers.takeFirst());
    }
    void choose(const QString &question, const QStringList &,
                std::function<void(int)> done) override
    {
        questions.append(question);
        done(choiceAnswers.isEmpty() ? -1 : choiceAnswers.takeFirst());
    }
    void showToast(const QString &text) override { toasts.append(text); }
    bool titleFails = false; // a broken window, for the start-up failure path
    void setWindowTitle(const QString &title) override
    {
        if (titleFails)
            throw std::runtime_error("venster weg");
        titles.append(title);
    }
    void flushFocusedInput(std::function<void()> done) override { done(); }
    void closeModal() override { ++modalsClosed; }
    std::function<void()> whenShown; // called as the window appears
    void showWindow() override
    {
        if (whenShown)
            whenShown();
    }
    int loadingShown = 0;
    void showLoading() override { ++loadingShown; }
    void showBootFailure(const QString &message) override { bootFailure = message; }
};

// The event names logged since the watch was made.
class EventWatch
{
public:
    EventWatch() : m_mark(EventLog::instance().ring().value(EventLog::instance().ring().size() - 1))
    {}
    QStringList lines() const
    {
        const QStringList ring = EventLog::instance().ring();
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
    AppState state{EventLog::instance()};
    ScriptedUi ui;
    Persistence persistence{state, ui};
    QList<SaveStatus> statuses; // at every notification, in order
    QStringList shown;          // the project on screen each time the window was shown

    explicit Run(HostFiles *files = nullptr)
    {
        if (files)
            persistence.setHostFiles(*files);
        ui.whenShown = [this] { shown.append(state.file().project.name); };
        QObject::connect(&state, &AppState::changed, [this](RenderScope) {
            if (statuses.isEmpty() || statuses.constLast() != state.document().saveStatus())
                statuses.append(state.document().saveStatus());
        });
    }

    bool boot(const std::optional<QString> &startFile = {})
    {
        bool booted = false;
        persistence.bootApplication(startFile, {}, [&booted] { booted = true; });
        return QTest::qWaitFor([&] { return booted || !ui.bootFailure.isEmpty(); }, 10000) &&
               booted;
    }

    // Runs an asynchronous command and waits for its answer.
    bool await(const std::function<void(Persistence::Done)> &command)
    {
        std::optional<bool> result;
        command([&result](bool ok) { result = ok; });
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
        state.commit([&name](ProjectDocument &document) { document.tasks[0].name = name; });
    }
    QString firstTaskName() const { return state.file().tasks.value(0).name; }
};

inline LogFields tasksField(const AppState &state)
{
    return taskNameFields(u"tasks"_s, state.file());
}

inline ProjectDocument namedProject(const QString &name)
{
    ProjectDocument document = newProject();
    document.project.name = name;
    return document;
}

// The base of the persistence test classes: the folders of the running test function and the
// paths in them. Each class runs folders.init() and folders.cleanup() around every function.
class PersistenceTest : public QObject
{
protected:
    Folders folders;
    QString autosavePath() const { return folders.autosavePath(); }
    QString sessionPath() const { return folders.sessionPath(); }
    QString filePath(const QString &name) const { return folders.filePath(name); }
    QString filesFolder() const { return folders.files->path(); }
};
