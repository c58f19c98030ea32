/*
 * Starts new projects from templates, and writes, lists and removes the user's templates through
 * the host file access. Each operation hands its work to m_files or readProject and continues in a
 * callback that whenAnswered runs with this as context. Results end in finish, which calls the
 * caller's Done only when one was given. A new project from a template runs its loader inside
 * replaceAfterConfirm, which also receives the caller's done, and the template becomes an unsaved
 * plan with no file path, built by planFromTemplate with today's date.
 */
#include "persistence.h"

#include "hostanswer.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "templates/templates.h"

#include <QFile>

// New projects from templates, and the user's own templates in the app-data folder.

using namespace Qt::StringLiterals;

namespace wendra {

void Persistence::newFromTemplateCommand(const QString &source, Done done)
{
    replaceAfterConfirm(
        [this, source](const Done &loaded) {
            // use turns a parsed template into the open document; a nullopt, from a file that
            // could not be read or parsed, shows invalidProject and reports false through loaded.
            const auto use = [this, loaded](const std::optional<ProjectDocument> &plan) {
                if (!plan) {
                    m_ui.showToast(msg(MessageKey::invalidProject));
                    finish(loaded, false);
                    return;
                }
                // Beside nothing, as an imported plan: the template itself is only read.
                loadProject(StartupProject::of(planFromTemplate(*plan, Day::today()), std::nullopt,
                                               true, SaveStatus::Unsaved));
                finish(loaded, true);
            };
            // A shipped template is part of the program, already in memory.
            if (source.startsWith(":/"_L1)) {
                QFile shipped(source);
                // A resource that will not open is treated like one that does not parse: use gets
                // nullopt.
                use(shipped.open(QIODevice::ReadOnly) ? parseProjectUtf8(shipped.readAll())
                                                      : std::nullopt);
                return;
            }
            // Other paths are read through readProject; the file stamp is ignored, since the new
            // plan gets no file path.
            readProject(source, [use](const std::optional<ProjectDocument> &plan,
                                      const FileStamp &) { use(plan); });
        },
        std::move(done));
}

void Persistence::listTemplates(std::function<void(const TemplateList &)> done)
{
    whenAnswered(
        m_files->listTemplates(), this, [done = std::move(done)](const TemplateList &list) {
            // A failed listing is logged but still passed on, so the caller always gets an answer
            // and checks ok itself.
            if (!list.ok)
                qCWarning(lcPersistence).noquote() << "listing the templates failed:" << list.error;
            done(list);
        });
}

void Persistence::saveAsTemplate(const QString &name, Done done)
{
    // The current document is serialized at the call, not when the answer comes, so later edits do
    // not reach the template.
    whenAnswered(m_files->writeTemplate(name, serializeProject(m_state.file())), this,
                 [this, name, done = std::move(done)](const WriteOutcome &written) {
                     if (!written.ok) {
                         qCWarning(lcPersistence).noquote()
                             << "writing the template" << name << "failed:" << written.error;
                         // The toast is built by failureLabel from the reason the host gave.
                         m_ui.showToast(
                             failureLabel(MessageKey::templateSaveFailed, written.reason));
                     } else {
                         m_ui.showToast(msg(MessageKey::templateSaved).arg(name));
                     }
                     // done learns the outcome whether the write succeeded or not.
                     finish(done, written.ok);
                 });
}

void Persistence::removeTemplate(const QString &name, Done done)
{
    whenAnswered(m_files->removeTemplate(name), this,
                 [this, name, done = std::move(done)](const WriteOutcome &removed) {
                     if (!removed.ok) {
                         qCWarning(lcPersistence).noquote()
                             << "removing the template" << name << "failed:" << removed.error;
                         // Removal shows a toast only on failure; success is silent.
                         m_ui.showToast(msg(MessageKey::templateRemoveFailed));
                     }
                     finish(done, removed.ok);
                 });
}

} // namespace wendra
