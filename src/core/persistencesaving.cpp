#include "persistence.h"

#include "eventlog.h"
#include "hostanswer.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/fileio.h"

// The save queue: autosave, the serial queue of writes and what a finished or failed write
// reports.

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

QJsonValue pathValue(const std::optional<QString> &path)
{
    return path ? QJsonValue(*path) : QJsonValue(QJsonValue::Null);
}

QString tooLargeReason(qint64 size)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    return msg(MessageKey::tooLargeToReopen)
        .arg(QString::number(double(size) / mebibyte, 'f', 1).replace(u'.', u','))
        .arg(kReadSizeLimit / mebibyte);
}

} // namespace

void Persistence::scheduleAutosave()
{
    ++m_editRevision;
    // After a change on disk nothing is written until the user has decided what to keep.
    if (!m_autosaveStopped)
        m_autosaveTimer.start();
}

void Persistence::invalidatePendingSaves()
{
    ++m_loadGeneration;
    m_liveGeneration->store(m_loadGeneration);
    m_editRevision = 0;
    m_autosaveTimer.stop();
}

void Persistence::requestSave(bool force, Done done)
{
    m_saveQueue.append({force, std::move(done)});
    if (!m_saveRunning)
        runNextSave();
}

void Persistence::runNextSave()
{
    if (m_saveQueue.isEmpty()) {
        m_saveRunning = false;
        return;
    }
    m_saveRunning = true;
    PendingSave next = m_saveQueue.takeFirst();
    // Whatever this run's outcome, the next one starts after it.
    performSave(next.force, [this, done = std::move(next.done)](bool ok) {
        finish(done, ok);
        runNextSave();
    });
}

void Persistence::performSave(bool force, Done done)
{
    if (!m_state.document().touched() ||
        (!force && m_state.document().saveStatus() == SaveStatus::Saved)) {
        done(true);
        return;
    }
    // The snapshot: later edits never leak into a write that is under way. Copying the
    // document shares its records, and an edit made meanwhile copies what it touches.
    const SaveRun run{m_loadGeneration, m_editRevision, m_state.file(),
                      m_state.document().filePath()};
    logEvent(
        u"save-start"_s,
        LogFields{{u"force"_s, force}, {u"rev"_s, run.revision}, {u"path"_s, pathValue(run.path)}} +
            taskList());
    m_state.setSaveStatus(SaveStatus::Saving);
    ensurePaths([this, run, done](const WriteOutcome &paths) {
        if (!paths.ok) {
            saveFailed(run.generation, paths, run.path, done);
            return;
        }
        writeSnapshot(run, done);
    });
}

void Persistence::writeSnapshot(const SaveRun &run, const Done &done)
{
    const QString target = run.path.value_or(m_cachedPaths->autosave);
    // A document loaded before the write started does not stop it: the snapshot still goes
    // where it belongs, but nothing of the new document is touched and nothing is reported.
    const bool replacedBefore = m_loadGeneration != run.generation;
    // Writing a plan of thousands of tasks as text takes longer than a frame, so the text is
    // made on the host worker, which writes it, keeps the file's earlier version and writes
    // the session record in the same turn; the window keeps taking edits meanwhile. A file
    // this window read or wrote is written only while it still holds that.
    SaveJob job;
    job.target = target;
    job.contents = [snapshot = run.snapshot] { return serializeProject(snapshot).toUtf8(); };
    if (run.path && m_stampPath == run.path) {
        job.unlessChanged = m_diskStamp;
        // The first save after a load, and every explicit save, keeps the file's previous
        // version: the file as it was read or last written here, or as the user chose to
        // overwrite it.
        if (m_keepVersionNext || !m_versionKept)
            job.keepVersionTasks = m_diskTasks;
    }
    if (!replacedBefore) {
        job.sessionPath = m_cachedPaths->session;
        job.sessionText = sessionJson({run.path, !run.path.has_value()});
        // Replaced during the write: the session record now names the new document and must
        // keep doing so.
        job.stillCurrent = [live = m_liveGeneration, generation = run.generation] {
            return live->load() == generation;
        };
    }
    whenAnswered(m_files->save(job), this, [=, this](const SaveOutcome &saved) {
        const std::optional<QString> &path = run.path;
        // A file the app would then refuse to open must not be reported as saved.
        if (saved.tooLarge) {
            const QString reason = tooLargeReason(saved.size);
            saveFailed(run.generation, WriteOutcome::failure(reason, reason), path, done);
            return;
        }
        if (saved.version) {
            m_keepVersionNext = false;
            m_versionKept = true;
            if (!saved.version->ok) {
                // The save itself matters more than the copy of what it replaces.
                qCWarning(lcPersistence).noquote() << "keeping the earlier version of" << target
                                                   << "failed:" << saved.version->error;
                logEvent(u"version-failed"_s, {{u"message"_s, saved.version->error}});
            }
        }
        const WriteOutcome &written = saved.file;
        if (written.changedOnDisk) {
            changedDuringSave(run.generation, *path, written.goneFromDisk, done,
                              [=, this] { writeSnapshot(run, done); });
            return;
        }
        if (!written.ok) {
            saveFailed(run.generation, written, path, done);
            return;
        }
        const auto reportWritten = [=, this] {
            if (replacedBefore) {
                done(true);
                return;
            }
            if (m_loadGeneration != run.generation || !saved.session) {
                finishSave(run.generation, run.revision, target, done);
                return;
            }
            if (!saved.session->ok) {
                logSessionFailure(saved.session->error);
                // Work that lives only in the autosave copy is restored only through the
                // record: without it the next start would show other work, so this save has
                // not kept anything. A project file is kept either way; the next start just
                // does not reopen it.
                if (!path) {
                    saveFailed(run.generation, *saved.session, path, done);
                    return;
                }
            }
            finishSave(run.generation, run.revision, target, done);
        };
        if (path && !replacedBefore && m_loadGeneration == run.generation)
            rememberWritten(*path, saved.hash, saved.size, int(run.snapshot.tasks.size()),
                            reportWritten);
        else
            reportWritten();
    });
}

void Persistence::finishSave(int generation, int revision, const QString &target, const Done &done)
{
    if (m_loadGeneration != generation) {
        logEvent(u"save-stale"_s, LogFields{{u"rev"_s, revision}} + taskList());
        done(true);
        return;
    }
    if (m_editRevision == revision) {
        m_state.setSaveStatus(SaveStatus::Saved);
    } else {
        // Edited while the write ran: still unsaved, and the edit's own autosave follows. Set
        // quietly so that the views hear of it without a status event.
        m_state.setSaveStatus(SaveStatus::Unsaved, StatusLog::Quiet);
        logEvent(u"save-newer-edit"_s,
                 LogFields{{u"rev"_s, revision}, {u"revision"_s, m_editRevision}} + taskList());
    }
    logEvent(u"save-ok"_s, LogFields{{u"target"_s, target}} + taskList());
    done(true);
}

void Persistence::saveFailed(int generation, const WriteOutcome &failure,
                             const std::optional<QString> &path, const Done &done)
{
    qCWarning(lcPersistence).noquote() << "saving failed:" << failure.error;
    logEvent(u"save-failed"_s, LogFields{{u"message"_s, failure.error}} + taskList());
    if (m_loadGeneration != generation) {
        done(false);
        return;
    }
    // The document stays in memory; the next change schedules the next attempt. Work without
    // a file of its own lives in the automatic copy, and the message says that it was that
    // copy that failed.
    const QString message =
        failureLabel(path ? MessageKey::fileWrite : MessageKey::autosaveWrite, failure.reason);
    m_state.setSaveFailed(message);
    m_ui.showToast(message);
    done(false);
}

} // namespace wendra
