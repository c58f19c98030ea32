#pragma once

#include "appstate.h"
#include "hostui.h"
#include "session.h"

#include "host/hostfiles.h"

#include <QFileSystemWatcher>
#include <QJsonValue>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace wendra {

struct ImportResult;
class RecentProjects;

// The diagnostic console for failures that the user sees only as a catalogue message.
Q_DECLARE_LOGGING_CATEGORY(lcPersistence)

// The document to show first, and where it came from.
struct StartupProject
{
    ProjectDocument file;
    std::optional<QString> filePath;
    bool touched = false;
    SaveStatus saveStatus = SaveStatus::Unsaved;
    // For a project file: what was read (to notice a change by someone else), whether this
    // window holds its lock, and who does when the user chose to only look.
    FileStamp stamp;
    bool locked = false;
    bool readOnly = false;
    std::optional<LockOwner> holder;

    // A document that belongs to no file, or was read from one without its lock.
    static StartupProject of(ProjectDocument file, std::optional<QString> filePath, bool touched,
                             SaveStatus saveStatus)
    {
        StartupProject project;
        project.file = std::move(file);
        project.filePath = std::move(filePath);
        project.touched = touched;
        project.saveStatus = saveStatus;
        return project;
    }
};

// Keeps the user's work on disk and brings it back, in three parts: the start-up (which
// document the window shows first; startup.cpp), the save queue with autosave and the session
// record (persistencesaving.cpp), and the project commands New, Open, Save, Save as and the save
// before closing (persistencecommands.cpp).
//
// Every write of the document passes through one queue, so writes never overlap and happen in
// request order. Two counters make that safe while the user goes on working: the edit revision
// (raised by every change) keeps a save that raced an edit from reporting "saved", and the load
// generation (raised by every New/Open) keeps a save of the previous document from touching
// the status of the new one. All file access goes through HostFiles; nothing here waits on the
// disk, so every operation completes through a callback on the user-interface thread.
class Persistence : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool)>;

    static constexpr int autosaveDelayMs = 800;

    Persistence(AppState &state, HostUi &ui, QObject *parent = nullptr);

    // The file access, hostFiles() unless replaced (tests slow it down or make it fail). The
    // files object must outlive this one.
    void setHostFiles(HostFiles &files) { m_files = &files; }
    // Where the files opened and saved are listed; none until the window sets it.
    void setRecentProjects(RecentProjects *recent) { m_recent = recent; }
    // Where Save sends the user when the project header does not validate. Until the project
    // settings dialog takes it over, the message is shown as a toast.
    void setProjectSettingsOpener(std::function<void(const QString &message)> open)
    {
        m_openProjectSettings = std::move(open);
    }
    // Shows what an imported plan held that the new project could not (one Dutch line each).
    // Until the window sets it, the lines go to the diagnostic console.
    void setImportReportShower(std::function<void(const QStringList &report)> show)
    {
        m_showImportReport = std::move(show);
    }

    // The start-up sequence: the boot event, the state hooks, the title, `setupChrome`, the
    // restored document, a start-up message, and the close guard. A readable `startFile`
    // then replaces the restored document as Open would (asking first when that would leave
    // work behind that lives only in the autosave copy). Until its first document is loaded
    // the window only says that it is loading; `done` runs when the start-up has settled. A
    // failure replaces the window's content by its message.
    void bootApplication(const std::optional<QString> &startFile = {},
                         const std::function<void()> &setupChrome = {},
                         std::function<void()> done = {});
    // Until the first document is on screen the window shows that it is loading and takes no
    // edits: a document arriving later would otherwise replace them without a word.
    bool startupPending() const { return !m_closeGuardInstalled; }
    bool autosavePending() const { return m_autosaveTimer.isActive(); }

    // How a window that has a file open is asked to show itself: `done` gets true when the
    // window of process `pid` showed the file. Without one, such a file is opened here.
    using HandOver = std::function<void(const QString &path, qint64 pid, Done done)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    // This process as its lock files name it.
    const LockOwner &lockOwner() const { return m_lockOwner; }
    // Who holds the lock of the file shown read-only.
    const std::optional<LockOwner> &readOnlyHolder() const { return m_readOnlyHolder; }
    // Removes this window's lock; `done` runs once it is gone. For the end of the program.
    void releaseLock(std::function<void()> done);

    bool hasProjectFile() const { return m_state.document().filePath().has_value(); }
    // Earlier versions of the current project file, newest first (none without a file).
    void listVersions(std::function<void(const VersionList &)> done);
    // A kept version as a new, unsaved project beside nothing (asks first, as Open does).
    void openVersion(const QString &versionPath, Done done = {});
    // A kept version as the current document: one undo step, saved like any edit.
    void restoreVersion(const QString &versionPath, Done done = {});

    // Queues one save; `done` gets true when it wrote (or nothing needed writing), false when
    // it failed. `force` writes even a document whose status is already saved.
    void requestSave(bool force, Done done = {});
    // Save (to the current file, asking for one when there is none) or Save as (always asks).
    void saveProject(bool saveAs, Done done = {});
    // Save after checking the project header; an invalid header goes to the project settings.
    void saveCommand(bool saveAs, Done done = {});
    // Whether the current document may be replaced: asks when the work would be lost.
    void confirmReplaceProject(Done done);
    // `done` gets true when a new document was loaded.
    void newProjectCommand(Done done = {});
    void openProjectCommand(Done done = {});
    // Opens the project file at `path` as Open opens a chosen one (the recent projects).
    void openFileCommand(const QString &path, Done done = {});

    // --- templates (persistencetemplates.cpp)
    // A new, unsaved project made from a template, a shipped one (its resource path) or one
    // of the user's (its file), that starts on the coming Monday; asks first, as New does.
    void newFromTemplateCommand(const QString &source, Done done = {});
    // The user's own templates.
    void listTemplates(std::function<void(const TemplateList &)> done);
    // Writes the current project as the user's template `name`, in place of one of that name.
    void saveAsTemplate(const QString &name, Done done = {});
    void removeTemplate(const QString &name, Done done = {});
    // The close guard: `done` gets true when the window may close. A document that is not
    // saved is saved first (again, when it was edited during the save); when saving fails
    // the user is asked whether to close anyway.
    void handleCloseRequest(Done done);

private:
    struct PendingSave
    {
        bool force;
        Done done;
    };
    using WriteDone = std::function<void(const WriteOutcome &)>;
    using ReadDone = std::function<void(const TextRead &)>;
    using Utf8Done = std::function<void(Utf8Read)>;
    using ProjectDone =
        std::function<void(const std::optional<ProjectDocument> &, const FileStamp &)>;
    using OpenDone = std::function<void(const std::optional<StartupProject> &)>;
    using StartupDone = std::function<void(const StartupProject &)>;

    // Work that was changed but never saved to a file lives only in the autosave copy (or in
    // memory): saving it again would not keep it once another document replaces it.
    static bool livesOnlyInAutosave(bool touched, const std::optional<QString> &filePath)
    {
        return touched && !filePath;
    }

    // --- file access (persistence.cpp)
    // Completes at once when the paths are known; otherwise asks the host and keeps them.
    void ensurePaths(WriteDone done);
    void readText(const QString &path, ReadDone done);
    // A project file's text, which its reader takes apart straight from UTF-8.
    void readUtf8(const QString &path, Utf8Done done);
    void writeText(const QString &path, const QString &contents, WriteDone done);
    // A project file read on the host worker and parsed on a thread of the pool, so that the
    // window goes on building (or stays responsive) while a large file is taken apart: what
    // was read, its text already let go, and the document in it; an error the parser threw
    // is thrown again on the window's thread.
    struct ProjectRead
    {
        Utf8Read file;
        std::optional<ProjectDocument> document;
        std::exception_ptr failure;
    };
    QFuture<ProjectRead> startReadingProject(const QString &path);
    void whenProjectRead(const QFuture<ProjectRead> &reading,
                         std::function<void(const ProjectRead &)> done);
    // Reads and parses a project file; the failure text goes to the console only. The text is
    // gone before `done` runs, so it is never alive beside the window built for the document.
    void readProject(const QString &path, ProjectDone done);
    void readProject(const QString &path, const QFuture<ProjectRead> &reading, ProjectDone done);
    void writeSession(const SessionRecord &session, WriteDone done);

    // --- start-up (startup.cpp)
    // The document the last run left: the file of the session record, else the autosave copy
    // when the session says the work lives there, else the sample project. Never fails; a bad
    // file leaves a message for the first toast.
    void restoreStartupProject(StartupDone done);
    void restoreFromSession(const StartupProject &fallback, StartupDone done);
    // `recorded`: when the session record was written (0 when there is none).
    void restoreFromAutosave(const SessionRecord &session, qint64 recorded,
                             const StartupProject &fallback, StartupDone done);
    void restoreFailed(const QString &failure, const StartupProject &fallback,
                       const StartupDone &done);
    // `reading`: the file, asked for when the start began.
    void openStartFile(const QString &path, const QFuture<ProjectRead> &reading,
                       const StartupProject &restored, const std::function<void()> &done);
    void showFirstDocument(const StartupProject &project, const std::function<void()> &done);
    void bootFailed(const QString &message);

    // --- the save queue (persistencesaving.cpp)
    // The change hook: every edit postpones the autosave to 800 ms after it.
    void scheduleAutosave();
    // The load hook: saves queued for or running on the previous document no longer touch the
    // state, and a pending autosave is dropped.
    void invalidatePendingSaves();
    void runNextSave();
    void performSave(bool force, Done done);
    // One save under way: the document as it was when the save began, and where it goes.
    struct SaveRun
    {
        int generation;
        int revision;
        ProjectDocument snapshot;
        std::optional<QString> path;
    };
    void writeSnapshot(const SaveRun &run, const Done &done);
    void finishSave(int generation, int revision, const QString &target, const Done &done);
    // `path`: the project file of the failed save; none for work that lives only in the
    // automatic copy.
    void saveFailed(int generation, const WriteOutcome &failure, const std::optional<QString> &path,
                    const Done &done);

    // --- sharing the file with others (persistencesharing.cpp, diskchanges.cpp)
    // Decides how a project file just read is opened, by its lock: here with the lock, read
    // only, as a copy, or not at all (none: another window of this user showed it).
    void openLocked(const QString &path, const ProjectDocument &document, const FileStamp &stamp,
                    bool handOverAllowed, OpenDone done);
    void askAboutHolder(const QString &path, const StartupProject &opened, const LockOwner &holder,
                        OpenDone done);
    // Writes this window's lock over whoever held it.
    void takeLock(const QString &path, const StartupProject &opened, OpenDone done);
    // Loads the document and follows its file: the lock, the stamp and the watch.
    void loadProject(const StartupProject &project);
    void followFile(const StartupProject &project);
    void moveLockTo(const std::optional<QString> &path);
    void watchFile();
    // A save found the file changed: autosave stops and the user decides.
    void changedDuringSave(int generation, const QString &path, bool missing, const Done &done,
                           const std::function<void()> &overwrite);
    // `then` runs once the lock has followed a file saved under a new name.
    void rememberWritten(const QString &path, const QByteArray &hash, qint64 size, int tasks,
                         const std::function<void()> &then);
    void fileChangedOnDisk(const QString &path);
    void checkIdleFile();
    // Asks what to do about a file changed (or gone) on disk; `overwrite` writes this window's
    // document anyway. Returns through `done` whether it was written.
    void askAboutChange(const QString &path, bool missing, const std::function<void()> &overwrite,
                        const Done &done);
    void loadTheirs(const QString &path, const ProjectDocument &theirs, const FileStamp &stamp);
    void replaceWithVersion(const ProjectDocument &version);

    // --- the project commands (persistencecommands.cpp)
    void openPath(const QString &path, const Done &done);
    // A plan of another program as a new project beside nothing (persistenceimport.cpp).
    void importPath(const QString &path, const Done &done);
    // The same for a plan named at the start, in place of the restored document.
    void importStartFile(const QString &path, const StartupProject &restored,
                         const std::function<void()> &done);
    // The file read and imported; a file that cannot be read gives no document and says why.
    void readImport(const QString &path, const std::function<void(const ImportResult &)> &use);
    static StartupProject importedProject(const ImportResult &imported);
    void showImportReport(const QStringList &report);
    // Points the session record at an opened file; a failure is only logged.
    void rememberFile(const QString &path, std::function<void()> then);
    void replaceAfterConfirm(const std::function<void(Done)> &replace, Done done);

    LogFields taskList() const;

    AppState &m_state;
    HostUi &m_ui;
    HostFiles *m_files;
    std::function<void(const QString &)> m_openProjectSettings;
    std::function<void(const QStringList &)> m_showImportReport;
    RecentProjects *m_recent = nullptr;
    std::optional<AppPaths> m_cachedPaths;
    QTimer m_autosaveTimer;
    int m_editRevision = 0;
    int m_loadGeneration = 0;
    // The load generation as the host worker sees it, to leave the session record alone once
    // another document has been loaded.
    std::shared_ptr<std::atomic<int>> m_liveGeneration = std::make_shared<std::atomic<int>>(0);
    QList<PendingSave> m_saveQueue;
    bool m_saveRunning = false;
    QString m_startupMessage;
    bool m_closeGuardInstalled = false;

    HandOver m_handOver;
    LockOwner m_lockOwner;
    std::optional<QString> m_lockedPath;       // whose lock this window wrote
    std::optional<LockOwner> m_readOnlyHolder; // who holds the file shown read-only
    QTimer m_lockRefresh;
    // What this window last read from or wrote to its file, and that content's task count.
    std::optional<QString> m_stampPath;
    FileStamp m_diskStamp;
    int m_diskTasks = 0;
    QFileSystemWatcher m_watcher;
    QTimer m_diskCheck; // lets a writer finish before its file is looked at
    // After a change on disk autosave waits until the user has decided.
    bool m_autosaveStopped = false;
    bool m_askingAboutDisk = false;
    // The first save after a load, and every explicit save, keeps the file's previous version.
    bool m_versionKept = false;
    bool m_keepVersionNext = false;
};

// The read-only bar's text, naming who has the file open.
QString readOnlyBarText(const LockOwner &holder);

// "Wendra — {project name or "Naamloos project"}", with " •" while changes are not on disk. A
// very long name is cut short with "…".
QString windowTitle(const AppState &state);

} // namespace wendra
