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

void Persistence::importPath(const QString &path, const Done &done)
{
    whenAnswered(m_files->readBytes(path), this, [this, path, done](const BytesRead &read) {
        if (!read.ok) {
            qCWarning(lcPersistence).noquote() << "reading" << path << "failed:" << read.error;
            m_ui.showToast(msg(MessageKey::fileRead));
            finish(done, false);
            return;
        }
        const ImportResult imported = importPlan(read.text, path);
        logEvent(u"import"_s, {{u"path"_s, path},
                               {u"ok"_s, imported.document.has_value()},
                               {u"notKept"_s, int(imported.report.size())}});
        if (!imported.document) {
            m_ui.showToast(imported.failure);
            finish(done, false);
            return;
        }
        // A new project beside nothing, kept in the autosave copy until the user saves it
        // where they choose.
        loadProject(
            StartupProject::of(*imported.document, std::nullopt, true, SaveStatus::Unsaved));
        if (!imported.report.isEmpty()) {
            if (m_showImportReport)
                m_showImportReport(imported.report);
            else
                qCInfo(lcPersistence).noquote() << imported.report.join(u'\n');
        }
        finish(done, true);
    });
}

} // namespace wendra
