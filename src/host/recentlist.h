#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wendra {

// The projects opened or saved last, most recent first, kept as "recent.json" in the app-data
// folder: {"recent":["/path/one.wdproj","/path/two.wdproj"]}. The list is a convenience: a
// file that is missing or broken reads as an empty list, and a write that fails only leaves
// the list as it was.

inline constexpr char16_t kRecentFileName[] = u"recent.json";
inline constexpr qsizetype kRecentLimit = 10;

// The JSON's paths: only texts, without repeats, at most kRecentLimit. Anything else reads as
// an empty list.
QStringList parseRecentList(QByteArrayView json);
QByteArray recentListJson(const QStringList &paths);

// The path as the list keeps it: absolute, without "." and "..", and through its links when
// the file is there, so that one file reached two ways is listed once.
QString recentPathKey(const QString &path);

// `path` first, its earlier place dropped, the list cut to kRecentLimit.
QStringList withRecent(QStringList paths, const QString &path);

struct RecentEntry
{
    QString path;
    bool exists = true; // a regular file stands there now
    friend bool operator==(const RecentEntry &, const RecentEntry &) = default;
};

// What one visit to the list does to it.
struct RecentChange
{
    enum class Kind { Read, Add, Remove, Clear };
    Kind kind = Kind::Read;
    QString path;

    static RecentChange read() { return {}; }
    static RecentChange add(const QString &path) { return {Kind::Add, path}; }
    static RecentChange remove(const QString &path) { return {Kind::Remove, path}; }
    static RecentChange clear() { return {Kind::Clear, {}}; }
};

struct RecentList
{
    QList<RecentEntry> entries;
    // Why the list or the desktop's list could not be written (for the log); empty when all
    // went well.
    QString error;
};

// Reads the list from the app-data folder, applies the change, writes it back when it changed
// and tells which of its files are there. A file added is also registered with the desktop's
// recently-used list. Runs on the host worker.
RecentList updateRecentList(const RecentChange &change,
                            const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace wendra
