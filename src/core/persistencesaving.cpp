#include "persistence.h"

#include "eventlog.h"
#include "hostanswer.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/fileio.h"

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

// The size of the text in UTF-8, counted without making the bytes.
qint64 utf8Size(QStringView text)
{
    qint64 size = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // A surrogate pair is four bytes, two for each half.
        size += unit < 0x80 ? 1 : unit < 0x800 || QChar::isSurrogate(unit) ? 2 : 3;
    }
    return size;
}

// A project's text ready to be written, or nothing when it is too large to be read back: a
// file the app would then refuse to open must not be reported as saved.
struct SaveText
{
    QString text;
    qint64 size = 0;
};

SaveText projectSaveText(const ProjectDocument &snapshot)
{
    QString text = serializeProject(snapshot);
    const qint64 size = utf8Size(text);
    if (size > kReadSizeLimit)
        return {{}, size};
    return {std::move(text), size};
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
    // beside the window, which keeps taking edits meanwhile.
    whenAnswered(QtConcurrent::run([snapshot] { return projectSaveText(snapshot); }), this,
                 [this, generation, revision, path, done](const SaveText &text) {
                     if (text.size > kReadSizeLimit) {
                         const QString reason = tooLargeReason(text.size);
                         saveFailed(generation, WriteOutcome::failure(reason, reason), path, done);
                         return;
                     }
                     ensurePaths([this, generation, revision, text = text.text, path,
                                  done](const WriteOutcome &paths) {
                         if (!paths.ok) {
                             saveFailed(generation, paths, path, done);
                             return;
                         }
                         writeSnapshot(generation, revision, text, path, done);
                     });
                 });
}

void Persistence::writeSnapshot(int generation, int revision, const QString &text,
                                const std::optional<QString> &path, const Done &done)
{
    const QString target = path.value_or(m_cachedPaths->autosave);
    // A document loaded before the write started does not stop it: the snapshot still goes
    // where it belongs, but nothing of the new document is touched and nothing is reported.
    const bool replacedBefore = m_loadGeneration != generation;
    writeText(target, text, [=, this](const WriteOutcome &written) {
        if (!written.ok) {
            saveFailed(generation, written, path, done);
            return;
        }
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
