#include "session.h"

#include "compactjson.h"

#include "document/jsonreader.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace wendra {

QString sessionJson(const SessionRecord &session)
{
    return compactJson({
        {QStringLiteral("filePath"),
         session.filePath ? QJsonValue(*session.filePath) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("useAutosave"), session.useAutosave},
    });
}

std::optional<SessionRecord> parseSession(const QString &text)
{
    const QJsonDocument json = readJson(text);
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    SessionRecord session;
    const QJsonValue path = object.value(QLatin1String("filePath"));
    // A path holding U+0000 names no file the host could open; it is refused like a
    // non-text one rather than cut short at that character.
    if (path.isString() && !path.toString().contains(QChar(u'\0')))
        session.filePath = path.toString();
    session.useAutosave = object.value(QLatin1String("useAutosave")) == QJsonValue(true);
    return session;
}

} // namespace wendra
