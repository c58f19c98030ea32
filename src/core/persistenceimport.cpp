#include "persistence.h"

#include "eventlog.h"
#include "hostanswer.h"
#include "persistencesteps.h"

#include "document/vocabulary.h"
#include "exchange/planimport.h"

// Plans of other programs opened as new projects: the file they came from is only read, never
// written, and what the project could not take over is shown to the user.

using namespace Qt::StringLiterals;

namespace wendra {

void Persistence::readImport(const QString &path,
                             const std::function<void(const ImportResult &)> &use)
{
    whenAnswered(m_files->readBytes(path), this, [this, path, use](const BytesRead &read) {
        if (!read.ok) {
            qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << read.error;
            ImportResult unread;
            unread.failure = msg(MessageKey::fileRead);
            use(unread);
            return;
        }
        const ImportResult imported = importPlan(read.text, path);
        logEvent(u"import"_s, {{u"path"_s, path},
                               {u"ok"_s, imported.document.has_value()},
                               {u"notKept"_s, int(imported.report.size())}});
        use(imported);
    });
}

StartupProject Persistence::importedProject(const ImportResult &imported)
{
    // A new project beside nothing, kept in the autosave copy until the user saves it where
    // they choose.
    return StartupProject::of(*imported.document, std::nullopt, true, SaveStatus::Unsaved);
}

void Persistence::showImportReport(const QStringList &report)
{
    if (report.isEmpty())
        return;
    if (m_showImportReport)
        m_showImportReport(report);
    else
        qCInfo(lcPersistence).noquote() << report.join(u'\n');
}

void Persistence::importPath(const QString &path, const Done &done)
{
    readImport(path, [this, done](const ImportResult &imported) {
        if (!imported.document) {
            m_ui.showToast(imported.failure);
            finish(done, false);
            return;
        }
        loadProject(importedProject(imported));
        showImportReport(imported.report);
        finish(done, true);
    });
}

void Persistence::importStartFile(const QString &path, const StartupProject &restored,
                                  const std::function<void()> &done)
{
    // As with a project named at the start: read before anything is shown, and work that lives
    // only in the autosave copy is shown first and left only when the user says so.
    readImport(path, [this, restored, done](const ImportResult &imported) {
        if (!imported.document) {
            m_startupMessage = imported.failure;
            showFirstDocument(restored, done);
            return;
        }
        const StartupProject project = importedProject(imported);
        const QStringList report = imported.report;
        if (!livesOnlyInAutosave(restored.touched, restored.filePath)) {
            showFirstDocument(project, [this, report, done] {
                showImportReport(report);
                if (done)
                    done();
            });
            return;
        }
        showFirstDocument(restored, [this, project, report, done] {
            confirmReplaceProject([this, project, report, done](bool confirmed) {
                if (confirmed) {
                    loadProject(project);
                    showImportReport(report);
                }
                if (done)
                    done();
            });
        });
    });
}

} // namespace wendra
