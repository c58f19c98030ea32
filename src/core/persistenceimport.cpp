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

namespace {

// A plan read on the worker: what it gave, whether its file could be read at all, and what
// went wrong where the window's thread must report it.
struct ImportRead
{
    ImportResult result;
    bool readOk = false;
    QString readError;
    std::exception_ptr failure;
};

} // namespace

void Persistence::readImport(const QString &path,
                             const std::function<void(const ImportResult &)> &use)
{
    // A plan of a hundred thousand tasks takes a moment to read: not on the window's thread,
    // as a project file is not.
    QFuture<ImportRead> reading =
        m_files->readBytes(path).then(QtFuture::Launch::Async, [path](const BytesRead &file) {
            ImportRead read;
            try {
                read.readOk = file.ok;
                read.readError = file.error;
                if (file.ok)
                    read.result = importPlan(file.text, path);
            } catch (...) {
                read.failure = std::current_exception();
            }
            return read;
        });
    whenAnswered(reading, this, [path, use](const ImportRead &read) {
        if (read.failure)
            std::rethrow_exception(read.failure);
        if (!read.readOk) {
            qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << read.readError;
            ImportResult unread;
            unread.failure = msg(MessageKey::fileRead);
            use(unread);
            return;
        }
        logEvent(u"import"_s, {{u"path"_s, path},
                               {u"ok"_s, read.result.document.has_value()},
                               {u"notKept"_s, int(read.result.report.size())}});
        use(read.result);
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
