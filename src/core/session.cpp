#include "session.h"

#include "compactjson.h"

#include "document/jsonreader.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace wendra {

QString sessionJson(const SessionRecord &session)
{
    return compactJson({
        {u"filePath"_s,
         session.filePath ? QJsonValue(*session.filePath) : QJsonValue(QJsonValue::Null)},
        {u"useAutosave"_s, session.useAutosave},
    });
}

std::optional<SessionRecord> parseSession(const QString &text)
{
    const QJsonDocument json = readJson(text);
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    SessionRecord session;
    const QJsonValue path = object.value("filePath"_L1);
    // A path holding U+0000 names no file the host could open; it is refused like a
    // non-text one rather than cut short at that character.
    if (path.isString() && !path.toString().contains(QChar(u'\0')))
        session.filePath = path.toString();
    session.useAutosave = object.value("useAutosave"_L1) == QJsonValue(true);
    return session;
}

} // namespace wendra
