#include "persistence.h"

#include "eventlog.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QTimer>

// Changes made to the project file by others (another program, a sync client, a colleague on
// another computer): noticed before every write and, through the watcher, while the window is
// idle; the user decides whose version stays.

using namespace Qt::StringLiterals;

namespace wendra {

void Persistence::changedDuringSave(int generation, const QString &path, bool missing,
                                    const Done &done, const std::function<void()> &overwrite)
{
    logEvent(u"disk-changed"_s, {{u"path"_s, path}, {u"missing"_s, missing}});
    m_autosaveStopped = true;
    m_autosaveTimer.stop();
    if (m_loadGeneration != generation) {
        // A save of a document no longer shown: nobody to ask, and nothing is written over
        // someone else's work.
        saveFailed(generation, WriteOutcome::failure(msg(MessageKey::changedOnDisk)), path, done);
        return;
    }
    askAboutChange(path, missing, overwrite, done);
}

void Persistence::askAboutChange(const QString &path, bool missing,
                                 const std::function<void()> &overwrite, const Done &done)
{
    const int generation = m_loadGeneration;
    // Not written: the status says so, and the title keeps its mark.
    const auto notWritten = [this, generation, done] {
        if (m_loadGeneration == generation && m_state.document().saveStatus() != SaveStatus::Saved)
            m_state.setSaveStatus(SaveStatus::Unsaved);
        finish(done, false);
    };
    if (m_askingAboutDisk) {
        notWritten();
        return;
    }
    m_askingAboutDisk = true;
    const auto saveMineAs = [this, notWritten] {
        notWritten();
        // After this run of the queue: Save as queues its own write.
        QTimer::singleShot(0, this, [this] { saveProject(true); });
    };
    if (missing) {
        m_ui.choose(msg(MessageKey::fileGone),
                    {msg(MessageKey::saveAgain), msg(MessageKey::saveMineAs)},
                    [this, generation, overwrite, saveMineAs, notWritten](int answer) {
                        m_askingAboutDisk = false;
                        if (answer == 0 && m_loadGeneration == generation) {
                            // Written anew where it was: there is nothing left to compare.
                            m_stampPath.reset();
                            m_autosaveStopped = false;
                            overwrite();
                        } else if (answer == 1) {
                            saveMineAs();
                        } else {
                            notWritten();
                        }
                    });
        return;
    }
    readProject(path, [this, path, generation, overwrite, saveMineAs, notWritten](
                          const std::optional<ProjectDocument> &theirs, const FileStamp &stamp) {
        m_ui.choose(
            msg(MessageKey::changedOnDisk),
            {msg(MessageKey::loadTheirs), msg(MessageKey::saveMineAs),
             msg(MessageKey::overwriteAnyway)},
            [this, path, generation, theirs, stamp, overwrite, saveMineAs, notWritten](int answer) {
                m_askingAboutDisk = false;
                if (m_loadGeneration != generation) {
                    notWritten();
                    return;
                }
                if (answer == 0) {
                    if (theirs) {
                        logEvent(u"disk-theirs"_s, {{u"path"_s, path}});
                        loadTheirs(path, *theirs, stamp);
                    } else {
                        m_ui.showToast(msg(MessageKey::invalidProject));
                    }
                    notWritten();
                } else if (answer == 1) {
                    saveMineAs();
                } else if (answer == 2) {
                    logEvent(u"disk-overwrite"_s, {{u"path"_s, path}});
                    // Their version goes to the earlier versions before it is replaced.
                    if (theirs && stamp.isValid()) {
                        m_stampPath = path;
                        m_diskStamp = stamp;
                        m_diskTasks = int(theirs->tasks.size());
                        m_keepVersionNext = true;
                    } else {
                        m_stampPath.reset();
                    }
                    m_autosaveStopped = false;
                    overwrite();
                } else {
                    notWritten();
                }
            });
    });
}

void Persistence::loadTheirs(const QString &path, const ProjectDocument &theirs,
                             const FileStamp &stamp)
{
    if (m_state.document().readOnly()) {
        StartupProject shown = StartupProject::of(theirs, path, true, SaveStatus::Saved);
        shown.stamp = stamp;
        shown.readOnly = true;
        shown.holder = m_readOnlyHolder;
        loadProject(shown);
        return;
    }
    // One undo step: what this window had stays one Undo away.
    m_state.commit([theirs](ProjectDocument &document) { document = theirs; });
    m_autosaveTimer.stop();
    m_stampPath = path;
    m_diskStamp = stamp;
    m_diskTasks = int(theirs.tasks.size());
    m_autosaveStopped = false;
    m_state.setSaveStatus(SaveStatus::Saved);
}

void Persistence::rememberWritten(const QString &path, const QByteArray &hash, qint64 size,
                                  int tasks, const std::function<void()> &then)
{
    // Without a time the next check compares hashes; the file's own time follows.
    m_stampPath = path;
    m_diskStamp = {size, 0, hash};
    m_diskTasks = tasks;
    whenAnswered(m_files->stampFile(path), this, [this, path, hash](const StampRead &now) {
        if (now.ok && m_stampPath == path && m_diskStamp.hash == hash && now.stamp.hash == hash)
            m_diskStamp = now.stamp;
    });
    watchFile();
    if (m_lockedPath == path || m_state.document().readOnly()) {
        then();
        return;
    }
    // Saved under a new name: the lock follows the file, and the save is done once it does.
    whenAnswered(m_files->claimLock(path, m_lockOwner, true), this,
                 [this, path, then](const LockClaim &claim) {
                     if (m_state.document().filePath() == path)
                         moveLockTo(claim.result == LockClaim::Result::Claimed
                                        ? std::optional<QString>(path)
                                        : std::nullopt);
                     then();
                 });
}

void Persistence::fileChangedOnDisk(const QString &path)
{
    if (m_state.document().filePath() != path)
        return;
    watchFile();
    m_diskCheck.start();
}

void Persistence::checkIdleFile()
{
    const std::optional<QString> path = m_state.document().filePath();
    if (m_saveRunning) {
        // Looked at once the save is done: a change during the save is still noticed.
        m_diskCheck.start();
        return;
    }
    // A question already open checks the file itself.
    if (!path || m_askingAboutDisk || m_stampPath != path)
        return;
    const int generation = m_loadGeneration;
    whenAnswered(m_files->stampFile(*path, m_diskStamp), this,
                 [this, path = *path, generation](const StampRead &now) {
                     watchFile();
                     if (m_loadGeneration != generation || m_saveRunning || m_askingAboutDisk ||
                         m_stampPath != path)
                         return;
                     if ((now.ok && sameContent(m_diskStamp, now.stamp)) ||
                         (!now.ok && !now.missing))
                         return;
                     if (m_state.document().readOnly()) {
                         // Only looking: the newest version is simply shown.
                         if (now.ok)
                             readProject(path, [this, path](const auto &theirs, const auto &stamp) {
                                 if (theirs && m_state.document().filePath() == path)
                                     loadTheirs(path, *theirs, stamp);
                             });
                         return;
                     }
                     logEvent(u"disk-changed"_s, {{u"path"_s, path}, {u"missing"_s, now.missing}});
                     m_autosaveStopped = true;
                     m_autosaveTimer.stop();
                     askAboutChange(path, now.missing, [this] { requestSave(true); }, {});
                 });
}

} // namespace wendra
