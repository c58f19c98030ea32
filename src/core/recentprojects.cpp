/*
 * Keeps the local copy of the recent-project list in step with the host. Every public call becomes
 * one RecentChange sent through apply, and the host's answer replaces m_entries wholesale, marks
 * the list loaded and emits changed.
 */
#include "recentprojects.h"

#include "filenames.h"
#include "hostanswer.h"
#include "persistence.h"

#include "host/hostfiles.h"

namespace wendra {

RecentProjects::RecentProjects(QObject *parent) : QObject(parent), m_files(&hostFiles()) {}

void RecentProjects::refresh()
{
    apply(RecentChange::read());
}

void RecentProjects::note(const QString &path)
{
    // A document handed over by a content provider has no path to come back to.
    if (filenames::hasContentScheme(path))
        return;
    apply(RecentChange::add(path));
}

void RecentProjects::remove(const QString &path)
{
    apply(RecentChange::remove(path));
}

void RecentProjects::clear()
{
    apply(RecentChange::clear());
}

void RecentProjects::apply(const RecentChange &change)
{
    // Even a failed update installs the returned entries and emits changed, so listeners always
    // see the host's latest view.
    whenAnswered(m_files->updateRecent(change), this, [this](const RecentList &list) {
        if (!list.error.isEmpty())
            qCWarning(lcPersistence).noquote()
                << "keeping the recent projects failed:" << list.error;
        m_entries = list.entries;
        m_loaded = true;
        emit changed();
    });
}

} // namespace wendra
