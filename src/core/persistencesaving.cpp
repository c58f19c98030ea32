#include "persistence.h"

#include "eventlog.h"
#include "hostanswer.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/fileio.h"
#include "host/filestamp.h"

#include <QtConcurrentRun>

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
    if (!m_state.touched() || (!force && m_state.saveStatus() == SaveStatus::Saved)) {
        done(true);
        return;
    }
    // The snapshot: later edits never leak into a write that is under way. Copying the
    // document shares its records, and an edit made meanwhile copies what it touches.
    const int generation = m_loadGeneration;
    const int revision = m_editRevision;
    const ProjectDocument snapshot = m_state.file();
    const std::optional<QString> path = m_state.filePath();
    logEvent(u"save-start"_s,
             LogFields{{u"force"_s, force}, {u"rev"_s, revision}, {u"path"_s, pathValue(path)}} +
                 taskList());
    m_state.setSaveStatus(SaveStatus::Saving);

    // Writing a plan of thousands of tasks as text takes longer than a frame, so it happens
    // beside the window, which keeps taking edits meanwhile. The hash tells later whether the
    // file still holds what was written.
    whenAnswered(
        QtConcurrent::run([snapshot] {
            Serialized serialized{serializeProject(snapshot), {}, 0, int(snapshot.tasks.size())};
            const QByteArray utf8 = serialized.text.toUtf8();
            serialized.hash = contentHash(utf8);
            serialized.size = utf8.size();
            return serialized;
        }),
        this, [this, generation, revision, path, done](const Serialized &serialized) {
            // A file the app would then refuse to open must not be reported as saved.
            if (serialized.size > kReadSizeLimit) {
                const QString reason = tooLargeReason(serialized.size);
                saveFailed(generation, WriteOutcome::failure(reason, reason), path, done);
                return;
            }
            ensurePaths(
                [this, generation, revision, serialized, path, done](const WriteOutcome &paths) {
                    if (!paths.ok) {
                        saveFailed(generation, paths, path, done);
                        return;
                    }
                    const auto write = [this, generation, revision, serialized, path, done] {
                        writeSnapshot(generation, revision, serialized, path, done);
                    };
                    if (path)
                        checkBeforeWrite(generation, *path, serialized.hash, done, write);
                    else
                        write();
                });
        });
}

void Persistence::writeSnapshot(int generation, int revision, const Serialized &serialized,
                                const std::optional<QString> &path, const Done &done)
{
    const QString &text = serialized.text;
    const QString target = path.value_or(m_cachedPaths->autosave);
    // A document loaded before the write started does not stop it: the snapshot still goes
    // where it belongs, but nothing of the new document is touched and nothing is reported.
    const bool replacedBefore = m_loadGeneration != generation;
    // A file this window read or wrote is written only while it still holds that: the check
    // before the save leaves a moment in which another program may write it.
    const bool guarded = path && m_stampPath == path;
    const QFuture<WriteOutcome> writing =
        guarded ? m_files->writeTextUnlessChanged(target, text, m_diskStamp)
                : m_files->writeText(target, text);
    whenAnswered(writing, this, [=, this](const WriteOutcome &written) {
        if (written.changedOnDisk) {
            changedDuringSave(generation, *path, written.goneFromDisk, done, [=, this] {
                writeSnapshot(generation, revision, serialized, path, done);
            });
            return;
        }
        if (!written.ok) {
            saveFailed(generation, written, path, done);
            return;
        }
        if (path && !replacedBefore && m_loadGeneration == generation)
            rememberWritten(*path, serialized.hash, serialized.size, serialized.tasks);
        if (replacedBefore) {
            done(true);
            return;
        }
        if (m_loadGeneration != generation) {
            // Replaced during the write: the session record now names the new document and
            // must keep doing so.
            finishSave(generation, revision, target, done);
            return;
        }
        writeSession({path, !path.has_value()}, [=, this](const WriteOutcome &session) {
            if (!session.ok) {
                logSessionFailure(session.error);
                // Work that lives only in the autosave copy is restored only through the
                // record: without it the next start would show other work, so this save has
                // not kept anything. A project file is kept either way; the next start just
                // does not reopen it.
                if (!path) {
                    saveFailed(generation, session, path, done);
                    return;
                }
            }
            finishSave(generation, revision, target, done);
        });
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
