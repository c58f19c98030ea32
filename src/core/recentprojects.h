#pragma once

#include "host/recentlist.h"

#include <QList>
#include <QObject>
#include <QString>

namespace wendra {

class HostFiles;

// The projects opened or saved last, as the Openen menu lists them. Nothing is read until the
// list is first asked for: start-up never waits on it. Every change goes to the host worker,
// which keeps the list in the app-data folder and tells again which files are there; `changed`
// follows each answer. A list that cannot be read or written is only logged.
class RecentProjects : public QObject
{
    Q_OBJECT
public:
    explicit RecentProjects(QObject *parent = nullptr);

    // The file access, hostFiles() unless replaced; it must outlive this object.
    void setHostFiles(HostFiles &files) { m_files = &files; }

    // The list as last heard from the host; empty before the first answer.
    const QList<RecentEntry> &entries() const { return m_entries; }
    bool isLoaded() const { return m_loaded; }

    // Reads the list anew, with whether each file is still there.
    void refresh();
    // A project file just opened or saved comes first.
    void note(const QString &path);
    void remove(const QString &path);
    void clear();

signals:
    void changed();

private:
    void apply(const RecentChange &change);

    HostFiles *m_files;
    QList<RecentEntry> m_entries;
    bool m_loaded = false;
};

} // namespace wendra
