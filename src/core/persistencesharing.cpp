#include "persistence.h"

#include "eventlog.h"
#include "persistencesteps.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QFileInfo>
#include <QLocale>

// Sharing a project file with other windows and other people: the lock beside the file, the
// choice when someone else holds it, and the earlier versions kept in the app-data folder.

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

QString holderText(QString text, const LockOwner &holder)
{
    const QString since =
        QLocale(QLocale::Dutch).toString(holder.since.toLocalTime(), u"d MMMM yyyy HH:mm"_s);
    return text.replace(u"{gebruiker}"_s, holder.user)
        .replace(u"{computer}"_s, holder.host)
        .replace(u"{tijd}"_s, since);
}

LogFields holderFields(const QString &path, const LockOwner &holder)
{
    return {{u"path"_s, path},
            {u"user"_s, holder.user},
            {u"host"_s, holder.host},
            {u"pid"_s, holder.pid}};
}

} // namespace

QString readOnlyBarText(const LockOwner &holder)
{
    return holderText(msg(MessageKey::readOnlyBar), holder);
}

void Persistence::openLocked(const QString &path, const ProjectDocument &document,
                             const FileStamp &stamp, bool handOverAllowed, OpenDone done)
{
    StartupProject opened = StartupProject::of(document, path, true, SaveStatus::Saved);
    opened.stamp = stamp;
    whenAnswered(
        m_files->claimLock(path, m_lockOwner, false), this,
        [this, path, opened, handOverAllowed, done = std::move(done)](const LockClaim &claim) {
            StartupProject project = opened;
            switch (claim.result) {
            case LockClaim::Result::Claimed:
                project.locked = true;
                done(project);
                return;
            case LockClaim::Result::Unwritable:
                // A folder that takes no lock (read-only, a share without rights) still opens;
                // the check before every save is then all that guards the file.
                logEvent(u"lock-failed"_s, {{u"path"_s, path}, {u"message"_s, claim.error}});
                done(project);
                return;
            case LockClaim::Result::RunningHere:
                if (handOverAllowed && m_handOver) {
                    logEvent(u"lock-held"_s, holderFields(path, claim.holder));
                    m_handOver(path, claim.holder.pid, [this, path, project, done](bool shown) {
                        if (shown) {
                            done(std::nullopt);
                            return;
                        }
                        // The other window did not answer: its lock is as good as gone.
                        takeLock(path, project, done);
                    });
                    return;
                }
                break;
            case LockClaim::Result::SomeoneElse:
                break;
            }
            logEvent(u"lock-held"_s, holderFields(path, claim.holder));
            askAboutHolder(path, project, claim.holder, done);
        });
}

void Persistence::askAboutHolder(const QString &path, const StartupProject &opened,
                                 const LockOwner &holder, OpenDone done)
{
    const QStringList answers{msg(MessageKey::openReadOnly), msg(MessageKey::openCopy),
                              msg(MessageKey::editAnyway)};
    m_ui.choose(holderText(msg(MessageKey::lockedBy), holder), answers,
                [this, path, opened, holder, done](int answer) {
                    StartupProject project = opened;
                    if (answer == 1) {
                        // A copy belongs to no file: it is saved where the user says.
                        logEvent(u"lock-copy"_s, {{u"path"_s, path}});
                        project.filePath.reset();
                        project.saveStatus = SaveStatus::Unsaved;
                        project.stamp = {};
                        done(project);
                        return;
                    }
                    if (answer == 2) {
                        logEvent(u"lock-taken"_s, holderFields(path, holder));
                        takeLock(path, project, done);
                        return;
                    }
                    // Dismissing the question is the careful answer: look, do not touch.
                    logEvent(u"lock-read-only"_s, {{u"path"_s, path}});
                    project.readOnly = true;
                    project.holder = holder;
                    done(project);
                });
}

void Persistence::takeLock(const QString &path, const StartupProject &opened, OpenDone done)
{
    whenAnswered(m_files->claimLock(path, m_lockOwner, true), this,
                 [opened, done = std::move(done)](const LockClaim &claim) {
                     StartupProject taken = opened;
                     taken.locked = claim.result == LockClaim::Result::Claimed;
                     done(taken);
                 });
}

void Persistence::loadProject(const StartupProject &project)
{
    m_state.loadDocument(project.file, project.filePath, project.touched, project.saveStatus,
                         project.readOnly);
    followFile(project);
}

void Persistence::followFile(const StartupProject &project)
{
    m_readOnlyHolder = project.readOnly ? project.holder : std::nullopt;
    moveLockTo(project.locked ? project.filePath : std::nullopt);
    m_stampPath = project.stamp.isValid() ? project.filePath : std::nullopt;
    m_diskStamp = project.stamp;
    m_diskTasks = int(project.file.tasks.size());
    m_versionKept = false;
    m_keepVersionNext = false;
    m_autosaveStopped = false;
    watchFile();
    // The bar and the title follow the read-only state, which was set after the load's own
    // notification.
    if (project.readOnly)
        m_state.refresh();
}

void Persistence::moveLockTo(const std::optional<QString> &path)
{
    if (m_lockedPath && m_lockedPath != path)
        (void)m_files->releaseLock(*m_lockedPath, m_lockOwner);
    m_lockedPath = path;
    if (path)
        m_lockRefresh.start();
    else
        m_lockRefresh.stop();
}

void Persistence::watchFile()
{
    const QStringList watched = m_watcher.files();
    const std::optional<QString> &path = m_state.document().filePath();
    if (!watched.isEmpty() && (!path || watched != QStringList{*path}))
        m_watcher.removePaths(watched);
    // A file replaced by a rename (as every save here does) is no longer the watched one.
    if (path && !m_watcher.files().contains(*path))
        m_watcher.addPath(*path);
}

void Persistence::releaseLock(std::function<void()> done)
{
    m_lockRefresh.stop();
    if (!m_lockedPath) {
        done();
        return;
    }
    const QString path = *std::exchange(m_lockedPath, std::nullopt);
    whenAnswered(m_files->releaseLock(path, m_lockOwner), this,
                 [done = std::move(done)](const WriteOutcome &) { done(); });
}

void Persistence::listVersions(std::function<void(const VersionList &)> done)
{
    const std::optional<QString> path = m_state.document().filePath();
    if (!path) {
        done({true, {}, {}});
        return;
    }
    whenAnswered(m_files->listVersions(*path), this, std::move(done));
}

void Persistence::openVersion(const QString &versionPath, Done done)
{
    replaceAfterConfirm(
        [this, versionPath](const Done &loaded) {
            readProject(versionPath, [this, loaded](const std::optional<ProjectDocument> &version,
                                                    const FileStamp &) {
                if (!version) {
                    m_ui.showToast(msg(MessageKey::invalidProject));
                    finish(loaded, false);
                    return;
                }
                // To compare, beside nothing: it is saved only where the user then says.
                loadProject(StartupProject::of(*version, std::nullopt, true, SaveStatus::Unsaved));
                finish(loaded, true);
            });
        },
        std::move(done));
}

void Persistence::restoreVersion(const QString &versionPath, Done done)
{
    readProject(versionPath, [this, done = std::move(done)](
                                 const std::optional<ProjectDocument> &version, const FileStamp &) {
        if (!version || m_state.document().readOnly()) {
            if (!version)
                m_ui.showToast(msg(MessageKey::invalidProject));
            else
                m_ui.showToast(msg(MessageKey::readOnlyEdit));
            finish(done, false);
            return;
        }
        replaceWithVersion(*version);
        m_ui.showToast(msg(MessageKey::versionRestored));
        finish(done, true);
    });
}

void Persistence::replaceWithVersion(const ProjectDocument &version)
{
    // What the file holds now is kept too, so the restore itself can be undone from the store.
    m_keepVersionNext = true;
    m_state.commit([version](ProjectDocument &document) { document = version; });
}

} // namespace wendra
