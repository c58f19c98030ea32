#include "persistence.h"

#include "eventlog.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "exchange/planimport.h"

#include <utility>

// The start-up half of Persistence: which document the window shows first.

using namespace Qt::StringLiterals;

namespace wendra {

using namespace filenames;

void Persistence::bootApplication(const std::optional<QString> &startFile,
                                  const std::function<void()> &setupChrome,
                                  std::function<void()> done)
{
    try {
        logEvent(u"boot"_s);
        connect(&m_state, &AppState::edited, this, &Persistence::scheduleAutosave);
        connect(&m_state, &AppState::aboutToLoad, this, &Persistence::invalidatePendingSaves);
        connect(&m_state, &AppState::changed, this,
                [this] { m_ui.setWindowTitle(windowTitle(m_state)); });
        // The file named at the start is read and parsed while the window is built; what
        // happens with it is decided once the document of the last run is known, as before.
        const bool importsStartFile = startFile && isImportedPlan(*startFile);
        const QFuture<ProjectRead> startRead = startFile && !importsStartFile
                                                   ? startReadingProject(*startFile)
                                                   : QFuture<ProjectRead>();
        if (setupChrome)
            setupChrome();
        m_ui.showLoading();
        restoreStartupProject([this, startFile, startRead, importsStartFile,
                               done = std::move(done)](const StartupProject &restored) {
            if (importsStartFile)
                importStartFile(*startFile, restored, done);
            else if (startFile)
                openStartFile(*startFile, startRead, restored, done);
            else
                showFirstDocument(restored, done);
        });
    } catch (...) {
        bootFailed(exceptionText(std::current_exception()));
    }
}

void Persistence::openStartFile(const QString &path, const QFuture<ProjectRead> &reading,
                                const StartupProject &restored, const std::function<void()> &done)
{
    // The file is read before anything is shown or asked: one that cannot be opened leaves
    // the restored document as it is, with a message.
    readProject(path, reading,
                [this, path, restored, done](const std::optional<ProjectDocument> &document,
                                             const FileStamp &stamp) {
                    if (!document) {
                        m_startupMessage = msg(MessageKey::invalidProject);
                        showFirstDocument(restored, done);
                        return;
                    }
                    // The file is recorded as the one to reopen only once it is on screen: a file
                    // that cannot be shown must not be reopened at every later start.
                    const auto showOpened = [this, path, document, stamp, done] {
                        openLocked(path, *document, stamp, false,
                                   [this, path, done](const std::optional<StartupProject> &opened) {
                                       if (!opened->filePath) {
                                           showFirstDocument(*opened, done);
                                           return;
                                       }
                                       showFirstDocument(*opened, [this, path, done] {
                                           rememberFile(path, done);
                                       });
                                   });
                    };
                    if (!livesOnlyInAutosave(restored.touched, restored.filePath)) {
                        // Nothing would be lost: the restored document is never painted.
                        showOpened();
                        return;
                    }
                    // Work that lives only in the autosave copy is shown first, and the user
                    // decides whether to leave it, as Open asks; on "Nee" it stays, and so does the
                    // session.
                    showFirstDocument(restored, [this, showOpened, done] {
                        confirmReplaceProject([showOpened, done](bool confirmed) {
                            if (confirmed)
                                showOpened();
                            else if (done)
                                done();
                        });
                    });
                });
}

void Persistence::showFirstDocument(const StartupProject &project,
                                    const std::function<void()> &done)
{
    try {
        loadProject(project);
        m_ui.showWindow();
        if (!m_startupMessage.isEmpty()) {
            m_ui.showToast(m_startupMessage);
            m_startupMessage.clear();
        }
        m_closeGuardInstalled = true;
    } catch (...) {
        bootFailed(exceptionText(std::current_exception()));
        return;
    }
    if (done)
        done();
}

void Persistence::bootFailed(const QString &message)
{
    qCCritical(lcPersistence).noquote() << "start-up failed:" << message;
    logEvent(u"boot-failed"_s, {{u"message"_s, message}});
    m_ui.showBootFailure(message);
}

void Persistence::restoreStartupProject(StartupDone done)
{
    const StartupProject fallback =
        StartupProject::of(sampleProject(), std::nullopt, false, SaveStatus::Unsaved);
    ensurePaths([this, fallback, done = std::move(done)](const WriteOutcome &paths) {
        if (!paths.ok) {
            restoreFailed(paths.error, fallback, done);
            return;
        }
        restoreFromSession(fallback, done);
    });
}

void Persistence::restoreFromSession(const StartupProject &fallback, StartupDone done)
{
    readText(m_cachedPaths->session, [this, fallback,
                                      done = std::move(done)](const TextRead &read) {
        if (!read.ok && !read.missing) {
            restoreFailed(read.error, fallback, done);
            return;
        }
        const std::optional<SessionRecord> parsed =
            read.ok ? parseSession(read.text) : std::nullopt;
        const SessionRecord record = parsed.value_or(SessionRecord{});
        // When the record was written; none counts as before everything.
        const qint64 recorded = parsed ? read.stamp.modifiedNs : 0;
        // Storage-provider documents belong to a mobile host; on the desktop they cannot be
        // read, so the start goes on as if the session named no file.
        if (!record.filePath || hasContentScheme(*record.filePath)) {
            restoreFromAutosave(record, recorded, fallback, done);
            return;
        }
        const QString path = *record.filePath;
        whenProjectRead(startReadingProject(path), [this, path, record, recorded, fallback,
                                                    done](const ProjectRead &read) {
            const Utf8Read &file = read.file;
            if (file.ok) {
                if (read.document) {
                    // Reopening the last file is not asking for another window: a lock held
                    // elsewhere gets the question.
                    openLocked(
                        path, *read.document, file.stamp, false,
                        [done](const std::optional<StartupProject> &opened) { done(*opened); });
                    return;
                }
                m_startupMessage = msg(MessageKey::invalidProject);
            } else if (!file.missing) {
                // A folder, a device, a pipe or a file far too large is refused unread.
                qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << file.error;
                m_startupMessage = msg(MessageKey::fileRead);
            }
            // A file that has been deleted since is passed over without a word.
            restoreFromAutosave(record, recorded, fallback, done);
        });
    });
}

void Persistence::restoreFromAutosave(const SessionRecord &session, qint64 recorded,
                                      const StartupProject &fallback, StartupDone done)
{
    // The autosave copy is reopened when the session says the work lives there. After New or a
    // save to a file the record is written after the copy, which is then an outdated leftover;
    // a copy written after the record (or with no record at all) is work whose record never
    // followed, because the program ended in between, and it comes back as unsaved work.
    readUtf8(m_cachedPaths->autosave, [this, session, recorded, fallback, done](Utf8Read read) {
        const bool orphaned = !session.useAutosave && read.ok && read.stamp.modifiedNs > recorded;
        if (!session.useAutosave && !orphaned) {
            done(fallback);
            return;
        }
        if (!read.ok && !read.missing) {
            restoreFailed(read.error, fallback, done);
            return;
        }
        if (read.text.isEmpty()) {
            done(fallback);
            return;
        }
        if (const auto document = parseProjectUtf8(std::exchange(read.text, {}))) {
            if (orphaned)
                logEvent(u"autosave-orphan-restored"_s);
            done(StartupProject::of(*document, std::nullopt, true,
                                    orphaned ? SaveStatus::Unsaved : SaveStatus::Saved));
            return;
        }
        qCWarning(lcPersistence) << "the autosave file is not a project";
        m_startupMessage = msg(MessageKey::invalidProject);
        done(fallback);
    });
}

void Persistence::restoreFailed(const QString &failure, const StartupProject &fallback,
                                const StartupDone &done)
{
    qCWarning(lcPersistence).noquote() << "restoring the last project failed:" << failure;
    m_startupMessage = msg(MessageKey::fileRead);
    done(fallback);
}

} // namespace wendra
