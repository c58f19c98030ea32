#include "persistence.h"

#include "persistencesteps.h"
#include "recentprojects.h"

#include "document/projectfile.h"
#include "document/validation.h"
#include "document/vocabulary.h"
#include "exchange/planimport.h"

// The project commands: New, Open, Save, Save as, and the save before closing.

using namespace Qt::StringLiterals;

namespace wendra {

using namespace filenames;

namespace {

const QString projectExtension = u"wdproj"_s;

QList<FileFilter> projectFilters()
{
    return dialogFilters(u"Wendra"_s, projectExtension);
}

// Open reads Wendra's own files and the plans of other programs, all of them offered at once.
QList<FileFilter> openFilters()
{
    return {{msg(MessageKey::openFilter), {projectExtension, u"xml"_s, u"csv"_s}},
            {u"Wendra"_s, {projectExtension}},
            {msg(MessageKey::exportMspdi), {u"xml"_s}},
            {u"CSV"_s, {u"csv"_s}}};
}

} // namespace

void Persistence::saveProject(bool saveAs, Done done)
{
    // Someone else's file shown read-only is never written: Save asks for a file of one's own.
    if (m_state.document().readOnly())
        saveAs = true;
    const bool autosaveWasPending = m_autosaveTimer.isActive();
    m_autosaveTimer.stop();
    const auto save = [this, done](const QString &target) {
        // An explicit save keeps what it replaces among the earlier versions.
        m_keepVersionNext = true;
        m_state.setTouched(true);
        m_state.setSaveStatus(SaveStatus::Unsaved, StatusLog::Silent);
        requestSave(true, [this, target, done](bool ok) {
            if (ok) {
                m_ui.showToast(savedLabel(hasContentScheme(target) ? msg(MessageKey::deviceFile)
                                                                   : baseName(target)));
                if (m_recent)
                    m_recent->note(target);
            }
            finish(done, ok);
        });
    };
    if (!saveAs && m_state.document().filePath()) {
        save(*m_state.document().filePath());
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
                         if (m_state.document().readOnly()) {
                             m_state.setReadOnly(false);
                             m_readOnlyHolder.reset();
                         }
                         // Kept even if the write fails: the next attempt goes to the same file.
                         m_state.setFilePath(target);
                         save(target);
                     });
}

void Persistence::saveCommand(bool saveAs, Done done)
{
    if (startupPending()) {
        finish(done, false);
        return;
    }
    if (const auto message = validateProject(m_state.file().project)) {
        m_openProjectSettings(*message);
        finish(done, false);
        return;
    }
    saveProject(saveAs, std::move(done));
}

void Persistence::confirmReplaceProject(Done done)
{
    if (livesOnlyInAutosave(m_state.document().touched(), m_state.document().filePath())) {
        m_ui.confirm(msg(MessageKey::confirmLeave), std::move(done));
        return;
    }
    if (m_state.document().saveStatus() == SaveStatus::Unsaved ||
        m_state.document().saveStatus() == SaveStatus::Error) {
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
    // Before start-up has shown its document there is nothing to replace yet, and the document
    // on its way would replace what this command loads.
    if (startupPending()) {
        finish(done, false);
        return;
    }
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
            const auto failed = [loaded](const WriteOutcome &result) {
                reportUnhandledRejection(result.error);
                finish(loaded, false);
            };
            ensurePaths([this, loaded, failed](const WriteOutcome &paths) {
                if (!paths.ok) {
                    failed(paths);
                    return;
                }
                writeSession({std::nullopt, false}, [this, loaded, failed](const WriteOutcome &w) {
                    if (!w.ok) {
                        failed(w);
                        return;
                    }
                    loadProject(
                        StartupProject::of(newProject(), std::nullopt, false, SaveStatus::Unsaved));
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
            m_ui.askOpenPath(msg(MessageKey::open), openFilters(),
                             [this, loaded](const std::optional<QString> &chosen) {
                                 if (chosen)
                                     openPath(*chosen, loaded);
                                 else
                                     finish(loaded, false);
                             });
        },
        std::move(done));
}

void Persistence::openFileCommand(const QString &path, Done done)
{
    replaceAfterConfirm([this, path](const Done &loaded) { openPath(path, loaded); },
                        std::move(done));
}

void Persistence::openPath(const QString &path, const Done &done)
{
    if (isImportedPlan(path)) {
        importPath(path, done);
        return;
    }
    readProject(path, [this, path, done](const std::optional<ProjectDocument> &document,
                                         const FileStamp &stamp) {
        if (!document) {
            // Unreadable and unparsable files get the same message: either way it is not a
            // project this application can show.
            m_ui.showToast(msg(MessageKey::invalidProject));
            finish(done, false);
            return;
        }
        openLocked(path, *document, stamp, true,
                   [this, path, done](const std::optional<StartupProject> &opened) {
                       if (!opened) {
                           // Another window of this user has it and came to the front.
                           finish(done, false);
                           return;
                       }
                       loadProject(*opened);
                       if (opened->filePath) {
                           rememberFile(path, {});
                           if (m_recent)
                               m_recent->note(path);
                       }
                       finish(done, true);
                   });
    });
}

void Persistence::rememberFile(const QString &path, std::function<void()> then)
{
    // The file itself is open and intact; a session record that cannot be written only means
    // that the next start does not reopen it, so it is logged rather than reported as a
    // problem with the file.
    const auto failed = [then](const WriteOutcome &result) {
        logSessionFailure(result.error);
        if (then)
            then();
    };
    ensurePaths([this, path, then, failed](const WriteOutcome &paths) {
        if (!paths.ok) {
            failed(paths);
            return;
        }
        writeSession({path, false}, [then, failed](const WriteOutcome &written) {
            if (!written.ok)
                failed(written);
            else if (then)
                then();
        });
    });
}

void Persistence::handleCloseRequest(Done done)
{
    if (!m_closeGuardInstalled || !m_state.document().touched() ||
        m_state.document().saveStatus() == SaveStatus::Saved) {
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

} // namespace wendra
