#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wendra {

// Earlier versions of project files, kept in the app-data folder so that a save over someone
// else's work, or over one's own by mistake, can be undone. Each project has a folder of its
// own (named after a hash of the project's path); each version is the whole file as it was
// before a save replaced it, named after the moment it was kept and its number of tasks.

struct VersionLimits
{
    int perProject = 20;
    qint64 maxAgeDays = 60;
    qint64 totalBytes = 200LL * 1024 * 1024;
};

struct KeptVersion
{
    QString path;
    QString project; // the project's folder in the store
    QDateTime time;  // UTC
    int tasks = 0;
    qint64 size = 0;
};

// "20261217-091500123-42.wdproj": the moment (UTC, to the millisecond) and the task count.
QString versionFileName(const QDateTime &time, int tasks);
// The moment and task count of such a name; none for any other file.
std::optional<KeptVersion> parseVersionFileName(const QString &name);

// The store's folder of one project, inside the app-data folder.
QString versionFolderFor(const QString &appDataDir, const QString &projectPath);

// Which versions go: per project all but the newest `perProject`, everything older than
// `maxAgeDays`, and then the oldest of all projects until the rest fits `totalBytes`.
QList<KeptVersion> versionsToPrune(const QList<KeptVersion> &all, const QDateTime &now,
                                   const VersionLimits &limits = {});

// Copies the project file as it is on disk into the store (folder 0700, file 0600), then
// prunes the whole store. Nothing happens when the file is not there. Returns the failure text.
std::optional<QString> keepVersion(const QString &projectPath, int tasks,
                                   const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                   const VersionLimits &limits = {});

struct VersionList
{
    bool ok = false;
    QList<KeptVersion> versions; // newest first
    QString error;
};

// The project's kept versions, newest first.
VersionList listVersions(const QString &projectPath);

} // namespace wendra
