/*
 * Keeps the recent-projects list as JSON in the app-data folder. updateRecentList parses the
 * stored file and applies one change. It writes the file back through writeViaTemporary only when
 * the list differs. An added path is first normalized by recentPathKey and is also passed to the
 * desktop's list.
 */
#include "host/recentlist.h"

#include "host/appdata.h"
#include "host/fileio.h"
#include "host/recentlyused.h"
#include "host/replacingwrite.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace wendra {

QStringList parseRecentList(QByteArrayView json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    QStringList paths;
    for (const QJsonValue &value : document.object().value("recent"_L1).toArray()) {
        const QString path = value.toString();
        // Values that are not strings become empty strings and are skipped with the rest, so
        // ["a","a",3,"b"] gives ["a","b"].
        if (path.isEmpty() || path.contains(QChar(u'\0')) || paths.contains(path))
            continue;
        paths.append(path);
        if (paths.size() == kRecentLimit)
            break;
    }
    return paths;
}

QByteArray recentListJson(const QStringList &paths)
{
    return QJsonDocument(QJsonObject{{u"recent"_s, QJsonArray::fromStringList(paths)}})
        .toJson(QJsonDocument::Compact);
}

QString recentPathKey(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath is empty when no file is there; then a relative "p/../x.wdproj" still
    // becomes the cleaned absolute path "<current folder>/x.wdproj".
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

QStringList withRecent(QStringList paths, const QString &path)
{
    paths.removeAll(path);
    paths.prepend(path);
    // For [b,a,c] and a the result is [a,b,c]; a new path on a full list of ten pushes out the
    // last one.
    return paths.mid(0, kRecentLimit);
}

RecentList updateRecentList(const RecentChange &change, const QDateTime &now)
{
    RecentList result;
    const AppDataDir dir = resolveAppDataDir();
    if (dir.path.isEmpty()) {
        result.error = dir.failure.text;
        return result;
    }
    const QString file = appDataFilePath(dir, kRecentFileName);
    QByteArray json;
    // Missing, unreadable or broken: the list starts again, empty.
    readRegularFile(file, json);
    QStringList paths = parseRecentList(json);
    const QStringList before = paths;
    QString added;
    switch (change.kind) {
    case RecentChange::Kind::Read:
        break;
    case RecentChange::Kind::Add:
        added = recentPathKey(change.path);
        paths = withRecent(paths, added);
        break;
    case RecentChange::Kind::Remove:
        // Compared as given, not through recentPathKey, so it must equal the stored text exactly,
        // as the paths in entries do.
        paths.removeAll(change.path);
        break;
    case RecentChange::Kind::Clear:
        paths.clear();
        break;
    }
    // A Read, or an Add of the path already first, writes nothing, so a broken file stays on disk
    // until a real change.
    if (paths != before) {
        if (const auto failure =
                writeViaTemporary(file, recentListJson(paths), FileAccess::Private))
            result.error = failure->text;
    }
    if (!added.isEmpty()) {
        // Runs even when the own list could not be written; a failure here replaces that error
        // text.
        if (const auto failure = registerRecentlyUsed(added, now))
            result.error = *failure;
    }
    for (const QString &path : std::as_const(paths))
        result.entries.append({path, isRegularFile(path)});
    return result;
}

} // namespace wendra
