#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

namespace wendra {

// One member of a JSON object whose member order matters. QJsonObject sorts its keys, so log
// records are kept as a list of these instead.
struct JsonMember
{
    QString name;
    QJsonValue value;
};
using JsonMembers = QList<JsonMember>;

// Compact JSON: no white space between tokens, non-ASCII characters as themselves, whole
// numbers without a fraction, non-finite numbers (which JSON cannot hold) as null.
QString compactJson(const JsonMembers &members);

} // namespace wendra
