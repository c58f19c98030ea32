/*
 * Persistence's shared file access. The constructor wires the autosave, lock-refresh and
 * disk-check timers and the file watcher. Thin wrappers return each HostFiles future to this
 * object's thread through whenAnswered. Project files are read, then parsed on a pool thread, with
 * any parser exception carried back. The window title is built from the project name and save
 * status.
 */
#include "persistence.h"

#include "eventlog.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/showntext.h"
#include "document/vocabulary.h"

#include <QLoggingCategory>

#include <utility>

// The file access that the three parts of Persistence share, and the window title.

using namespace Qt::StringLiterals;

namespace wendra {

Q_LOGGING_CATEGORY(lcPersistence, "wendra.persistence")

namespace {

// The project name in the window title is cut to this many characters: the window system
// refuses a title of many megabytes outright, and nobody reads more of it in a title bar.
constexpr qsizetype titleNameLimit = 100;

// Well inside the time after which a lock on another computer counts as left behind.
constexpr int lockRefreshMs = 10 * 60 * 1000;
// A program writing the file in several steps is usually done by then.
constexpr int diskCheckDelayMs = 250;

} // namespace

// Goes both to the console category and to the event log.
void logSessionFailure(const QString &message)
{
    qCWarning(lcPersistence).noquote() << "writing the session failed:" << message;
    logEvent(u"session-failed"_s, {{u"message"_s, message}});
}

Persistence::Persistence(AppState &state, HostUi &ui, QObject *parent)
    : QObject(parent), m_state(state), m_ui(ui), m_files(&hostFiles()),
      m_openProjectSettings([this](const QString &message) { m_ui.showToast(message); })
{
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(autosaveDelayMs);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] {
        // While autosave is stopped, a timeout is dropped rather than deferred, since nothing
        // restarts the timer here.
        if (!m_autosaveStopped)
            requestSave(false);
    });
    // Computed once, so every lock this object writes or refreshes names the same owner.
    m_lockOwner = currentLockOwner(QDateTime::currentDateTimeUtc());
    // Others judge a lock on another computer by its age: an open project keeps it young.
    m_lockRefresh.setInterval(lockRefreshMs);
    connect(&m_lockRefresh, &QTimer::timeout, this, [this] {
        // The timer is not single-shot, so a refresh whose outcome is discarded is tried again on
        // the next tick.
        if (m_lockedPath)
            (void)m_files->claimLock(*m_lockedPath, m_lockOwner, true);
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &Persistence::fileChangedOnDisk);
    m_diskCheck.setSingleShot(true);
    m_diskCheck.setInterval(diskCheckDelayMs);
    connect(&m_diskCheck, &QTimer::timeout, this, &Persistence::checkIdleFile);
}

// --- host access ------------------------------------------------------------------------------

void Persistence::ensurePaths(WriteDone done)
{
    if (m_cachedPaths) {
        // This branch answers synchronously, inside the call, unlike the host branch.
        done(WriteOutcome::success());
        return;
    }
    whenAnswered(m_files->appPaths(), this,
                 [this, done = std::move(done)](const AppPathsRead &read) {
                     if (!read.ok) {
                         done(WriteOutcome::failure(read.error, read.reason));
                         return;
                     }
                     // Two calls can both ask before either answer arrives; the first answer is
                     // kept.
                     if (!m_cachedPaths)
                         m_cachedPaths = read.paths;
                     done(WriteOutcome::success());
                 });
}

void Persistence::readText(const QString &path, ReadDone done)
{
    whenAnswered(m_files->readText(path), this, std::move(done));
}

void Persistence::readUtf8(const QString &path, Utf8Done done)
{
    whenAnswered(m_files->readUtf8(path), this, std::move(done));
}

void Persistence::writeText(const QString &path, const QString &contents, WriteDone done)
{
    whenAnswered(m_files->writeText(path, contents), this, std::move(done));
}

void Persistence::writeSession(const SessionRecord &session, WriteDone done)
{
    // Dereferences the cached paths unchecked, so callers run ensurePaths first and write only
    // when it succeeded.
    writeText(m_cachedPaths->session, sessionJson(session), std::move(done));
}

QFuture<Persistence::ProjectRead> Persistence::startReadingProject(const QString &path)
{
    // Launch::Async moves parsing off the host worker. std::exchange empties file.text, so the
    // text is freed once parsed rather than travelling in read.file.
    return m_files->readUtf8(path).then(QtFuture::Launch::Async, [](Utf8Read file) {
        ProjectRead read;
        try {
            // A failed read leaves both document and failure empty; readProject tells this case
            // apart by file.ok.
            if (file.ok)
                read.document = parseProjectUtf8(std::exchange(file.text, {}));
        } catch (...) {
            // The exception is carried across threads and rethrown in whenProjectRead.
            read.failure = std::current_exception();
        }
        read.file = std::move(file);
        return read;
    });
}

void Persistence::whenProjectRead(const QFuture<ProjectRead> &reading,
                                  std::function<void(const ProjectRead &)> done)
{
    whenAnswered(reading, this, [done = std::move(done)](const ProjectRead &read) {
        // Rethrown on the window's thread, where whenAnswered reports it as an uncaught error and
        // `done` never runs.
        if (read.failure)
            std::rethrow_exception(read.failure);
        done(read);
    });
}

void Persistence::readProject(const QString &path, ProjectDone done)
{
    readProject(path, startReadingProject(path), std::move(done));
}

void Persistence::readProject(const QString &path, const QFuture<ProjectRead> &reading,
                              ProjectDone done)
{
    whenProjectRead(reading, [path, done = std::move(done)](const ProjectRead &read) {
        if (!read.file.ok) {
            qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << read.file.error;
            // An empty stamp goes with the missing document.
            done(std::nullopt, {});
            return;
        }
        done(read.document, read.file.stamp);
    });
}

LogFields Persistence::taskList() const
{
    // The current document's task names as log fields under "tasks".
    return taskNameFields(u"tasks"_s, m_state.file());
}

QString windowTitle(const AppState &state)
{
    QString name = state.file().project.name;
    if (name.isEmpty())
        name = msg(MessageKey::unnamed);
    else
        name = shownText(name, titleNameLimit);
    QString title = msg(MessageKey::appName) + u" — "_s + name;
    // A failed save counts as not on disk, so "Wendra — Plan" with status Error also gets " •".
    if (state.document().saveStatus() == SaveStatus::Unsaved ||
        state.document().saveStatus() == SaveStatus::Error)
        title += u" •"_s;
    return title;
}

} // namespace wendra
