#include "persistence.h"

#include "eventlog.h"

#include "document/projectfile.h"
#include "document/validation.h"
#include "document/vocabulary.h"

#include <QLoggingCategory>

namespace wendra {

using namespace filenames;

Q_LOGGING_CATEGORY(lcPersistence, "wendra.persistence")

namespace {

const QString projectExtension = QStringLiteral("wdproj");

QList<FileFilter> projectFilters()
{
    return dialogFilters(QStringLiteral("Wendra"), projectExtension);
}

QJsonValue pathValue(const std::optional<QString> &path)
{
    return path ? QJsonValue(*path) : QJsonValue(QJsonValue::Null);
}

void sessionFailed(const QString &message)
{
    qCWarning(lcPersistence).noquote() << "writing the session failed:" << message;
    logEvent(QStringLiteral("session-failed"), {{QStringLiteral("message"), message}});
}

void finish(const Persistence::Done &done, bool result)
{
    if (done)
        done(result);
}

// The project name in the window title is cut to this many characters: the window system
// refuses a title of many megabytes outright, and nobody reads more of it in a title bar.
constexpr qsizetype titleNameLimit = 100;

} // namespace

Persistence::Persistence(AppState &state, HostUi &ui, QObject *parent)
    : QObject(parent), m_state(state), m_ui(ui), m_hostCall(&callHost),
      m_openProjectSettings([this](const QString &message) { m_ui.showToast(message); })
{
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(autosaveDelayMs);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { requestSave(false); });
}

// --- the session record -----------------------------------------------------------------------

void Persistence::readSession(
    std::function<void(const HostResult &, const std::optional<SessionRecord> &)> done)
{
    if (!m_cachedPaths) {
        done(HostResult::success(), std::nullopt);
        return;
    }
    readIfExists(m_cachedPaths->session, [done = std::move(done)](const HostResult &read) {
        if (!read.ok) {
            done(read, std::nullopt);
            return;
        }
        done(read, parseSession(read.value.toString()));
    });
}

void Persistence::writeSession(const SessionRecord &session, HostDone done)
{
    if (!m_cachedPaths) {
        done(HostResult::success());
        return;
    }
    writeText(m_cachedPaths->session, sessionJson(session), std::move(done));
}

// --- autosave and the save queue --------------------------------------------------------------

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
    // The snapshot: later edits never leak into a write that is under way.
    const int generation = m_loadGeneration;
    const int revision = m_editRevision;
    const QString text = serializeProject(m_state.file());
    const std::optional<QString> path = m_state.filePath();
    logEvent(QStringLiteral("save-start"), LogFields{{QStringLiteral("force"), force},
                                                     {QStringLiteral("rev"), revision},
                                                     {QStringLiteral("path"), pathValue(path)}} +
                                               taskList());
    m_state.setSaveStatus(SaveStatus::Saving);

    ensurePaths([this, generation, revision, text, path, done](const HostResult &paths) {
        if (!paths.ok) {
            saveFailed(generation, paths.error, done);
            return;
        }
        writeSnapshot(generation, revision, text, path, done);
    });
}

void Persistence::writeSnapshot(int generation, int revision, const QString &text,
                                const std::optional<QString> &path, const Done &done)
{
    const QString target = path.value_or(m_cachedPaths->autosave);
    // A document loaded before the write started does not stop it: the snapshot still goes
    // where it belongs, but nothing of the new document is touched and nothing is reported.
    const bool replacedBefore = m_loadGeneration != generation;
    writeText(target, text, [=, this](const HostResult &written) {
        if (!written.ok) {
            saveFailed(generation, written.error, done);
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
        writeSession({path, !path.has_value()}, [=, this](const HostResult &session) {
            if (!session.ok)
                sessionFailed(session.error);
            finishSave(generation, revision, target, done);
        });
    });
}

void Persistence::finishSave(int generation, int revision, const QString &target, const Done &done)
{
    if (m_loadGeneration != generation) {
        logEvent(QStringLiteral("save-stale"),
                 LogFields{{QStringLiteral("rev"), revision}} + taskList());
        done(true);
        return;
    }
    if (m_editRevision == revision) {
        m_state.setSaveStatus(SaveStatus::Saved);
    } else {
        // Edited while the write ran: still unsaved, and the edit's own autosave follows. Set
        // quietly so that the views hear of it without a status event.
        m_state.setSaveStatus(SaveStatus::Unsaved, StatusLog::Quiet);
        logEvent(QStringLiteral("save-newer-edit"),
                 LogFields{{QStringLiteral("rev"), revision},
                           {QStringLiteral("revision"), m_editRevision}} +
                     taskList());
    }
    logEvent(QStringLiteral("save-ok"), LogFields{{QStringLiteral("target"), target}} + taskList());
    done(true);
}

void Persistence::saveFailed(int generation, const QString &message, const Done &done)
{
    qCWarning(lcPersistence).noquote() << "saving failed:" << message;
    logEvent(QStringLiteral("save-failed"),
             LogFields{{QStringLiteral("message"), message}} + taskList());
    if (m_loadGeneration != generation) {
        done(false);
        return;
    }
    // The document stays in memory; the next change schedules the next attempt.
    m_state.setSaveStatus(SaveStatus::Error);
    m_ui.showToast(msg(MessageKey::fileWrite));
    done(false);
}

// --- commands ---------------------------------------------------------------------------------

void Persistence::saveProject(bool saveAs, Done done)
{
    const bool autosaveWasPending = m_autosaveTimer.isActive();
    m_autosaveTimer.stop();
    const auto save = [this, done](const QString &target) {
        m_state.setTouched(true);
        m_state.setSaveStatus(SaveStatus::Unsaved, StatusLog::Silent);
        requestSave(true, [this, target, done](bool ok) {
            if (ok)
                m_ui.showToast(savedLabel(hasContentScheme(target) ? msg(MessageKey::deviceFile)
                                                                   : baseName(target)));
            finish(done, ok);
        });
    };
    if (!saveAs && m_state.filePath()) {
        save(*m_state.filePath());
        return;
    }
    m_ui.askSavePath(msg(MessageKey::saveAs),
                     safeFileName(m_state.file().project.name, projectExtension), projectFilters(),
                     [this, save, done, autosaveWasPending](const std::optional<QString> &chosen) {
                         if (!chosen) {
                             // Nothing was saved: the change that was waiting for its autosave
                             // still gets it.
                             if (autosaveWasPending)
                                 m_autosaveTimer.start();
                             finish(done, false);
                             return;
                         }
                         const QString target = withExtension(*chosen, projectExtension);
                         // Kept even if the write fails: the next attempt goes to the same file.
                         m_state.setFilePath(target);
                         save(target);
                     });
}

void Persistence::saveCommand(bool saveAs, Done done)
{
    if (const auto message = validateProject(m_state.file().project)) {
        m_openProjectSettings(*message);
        finish(done, false);
        return;
    }
    saveProject(saveAs, std::move(done));
}

void Persistence::confirmReplaceProject(Done done)
{
    if (livesOnlyInAutosave(m_state.touched(), m_state.filePath())) {
        m_ui.confirm(msg(MessageKey::confirmLeave), std::move(done));
        return;
    }
    if (m_state.saveStatus() == SaveStatus::Unsaved || m_state.saveStatus() == SaveStatus::Error) {
        requestSave(false, [this, done = std::move(done)](bool ok) {
            if (ok)
                done(true);
            else
                m_ui.confirm(msg(MessageKey::confirmLeave), done);
        });
        return;
    }
    done(true);
}

void Persistence::replaceAfterConfirm(const std::function<void(Done)> &replace, Done done)
{
    m_ui.flushFocusedInput([this, replace, done = std::move(done)] {
        m_ui.closeModal();
        confirmReplaceProject([replace, done](bool confirmed) {
            if (!confirmed) {
                finish(done, false);
                return;
            }
            replace(done);
        });
    });
}

void Persistence::newProjectCommand(Done done)
{
    replaceAfterConfirm(
        [this](const Done &loaded) {
            // The session must stop pointing at the abandoned work before it is replaced;
            // when that fails the current document stays.
            const auto failed = [loaded](const HostResult &result) {
                reportUnhandledRejection(result.error);
                finish(loaded, false);
            };
            ensurePaths([this, loaded, failed](const HostResult &paths) {
                if (!paths.ok) {
                    failed(paths);
                    return;
                }
                writeSession({std::nullopt, false}, [this, loaded, failed](const HostResult &w) {
                    if (!w.ok) {
                        failed(w);
                        return;
                    }
                    m_state.loadDocument(newProject(), std::nullopt, false, SaveStatus::Unsaved);
                    finish(loaded, true);
                });
            });
        },
        std::move(done));
}

void Persistence::openProjectCommand(Done done)
{
    replaceAfterConfirm(
        [this](const Done &loaded) {
            m_ui.askOpenPath(msg(MessageKey::open), projectFilters(),
                             [this, loaded](const std::optional<QString> &chosen) {
                                 if (chosen)
                                     openPath(*chosen, loaded);
                                 else
                                     finish(loaded, false);
                             });
        },
        std::move(done));
}

void Persistence::openPath(const QString &path, const Done &done)
{
    readProject(path, [this, path, done](const std::optional<ProjectDocument> &document) {
        if (!document) {
            // Unreadable and unparsable files get the same message: either way it is not a
            // project this application can show.
            m_ui.showToast(msg(MessageKey::invalidProject));
            finish(done, false);
            return;
        }
        m_state.loadDocument(*document, path, true, SaveStatus::Saved);
        rememberFile(path, {});
        finish(done, true);
    });
}

void Persistence::rememberFile(const QString &path, std::function<void()> then)
{
    // The file itself is open and intact; a session record that cannot be written only means
    // that the next start does not reopen it, so it is logged rather than reported as a
    // problem with the file.
    const auto failed = [then](const HostResult &result) {
        sessionFailed(result.error);
        if (then)
            then();
    };
    ensurePaths([this, path, then, failed](const HostResult &paths) {
        if (!paths.ok) {
            failed(paths);
            return;
        }
        writeSession({path, false}, [then, failed](const HostResult &written) {
            if (!written.ok)
                failed(written);
            else if (then)
                then();
        });
    });
}

void Persistence::handleCloseRequest(Done done)
{
    if (!m_closeGuardInstalled || !m_state.touched() || m_state.saveStatus() == SaveStatus::Saved) {
        done(true);
        return;
    }
    requestSave(true, [this, done = std::move(done)](bool ok) {
        if (!ok) {
            // The window must not become impossible to close while the disk refuses every
            // write; the user decides, with "Nee" as the safe default.
            m_ui.confirm(msg(MessageKey::closeUnsaved), done);
            return;
        }
        // An edit made while this save ran is not on disk yet: save again before closing.
        handleCloseRequest(done);
    });
}

// --- host access ------------------------------------------------------------------------------

void Persistence::host(const QString &command, const QJsonObject &args, HostDone done)
{
    m_hostCall(command, args, this, std::move(done));
}

void Persistence::ensurePaths(HostDone done)
{
    if (m_cachedPaths) {
        done(HostResult::success());
        return;
    }
    host(QStringLiteral("app_paths"), {}, [this, done = std::move(done)](const HostResult &r) {
        if (r.ok && !m_cachedPaths) {
            const QJsonObject paths = r.value.toObject();
            m_cachedPaths = AppPaths{paths.value(QLatin1String("autosave")).toString(),
                                     paths.value(QLatin1String("session")).toString()};
        }
        done(r);
    });
}

void Persistence::readIfExists(const QString &path, HostDone done)
{
    host(QStringLiteral("file_exists"), {{QStringLiteral("path"), path}},
         [this, path, done = std::move(done)](const HostResult &exists) {
             if (!exists.ok || !exists.value.toBool()) {
                 done(exists.ok ? HostResult::success() : exists);
                 return;
             }
             host(QStringLiteral("read_text_file"), {{QStringLiteral("path"), path}}, done);
         });
}

void Persistence::writeText(const QString &path, const QString &contents, HostDone done)
{
    host(QStringLiteral("write_text_file"),
         {{QStringLiteral("path"), path}, {QStringLiteral("contents"), contents}}, std::move(done));
}

void Persistence::readProject(const QString &path,
                              std::function<void(const std::optional<ProjectDocument> &)> done)
{
    host(QStringLiteral("read_text_file"), {{QStringLiteral("path"), path}},
         [path, done = std::move(done)](const HostResult &read) {
             if (!read.ok) {
                 qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << read.error;
                 done(std::nullopt);
                 return;
             }
             done(parseProject(read.value.toString()));
         });
}

LogFields Persistence::taskList() const
{
    return taskNameFields(QStringLiteral("tasks"), m_state.file());
}

QString windowTitle(const AppState &state)
{
    QString name = state.file().project.name;
    if (name.isEmpty())
        name = msg(MessageKey::unnamed);
    else if (name.size() > titleNameLimit)
        name = leftWholeCharacters(name, titleNameLimit - 1) + QChar(0x2026);
    QString title = msg(MessageKey::appName) + QStringLiteral(" — ") + name;
    if (state.saveStatus() == SaveStatus::Unsaved || state.saveStatus() == SaveStatus::Error)
        title += QStringLiteral(" •");
    return title;
}

} // namespace wendra
