/*
 * Turns an ordered member list into compact JSON text by recursion over one output string:
 * compactJson starts the string, appendMembers writes each name and hands each value to
 * appendValue, and appendValue recurses into arrays and objects, calling back into appendMembers
 * for an object. Names, strings and finite numbers are formatted by the writer's appendJsonString
 * and appendJsonNumber.
 */
#include "compactjson.h"

#include "document/jsonwriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Declared ahead because appendMembers and appendValue call each other.
void appendValue(QString &out, const QJsonValue &value);

void appendMembers(QString &out, const JsonMembers &members)
{
    out += u'{';
    // The comma goes only between members, so an empty list gives "{}".
    bool first = true;
    for (const JsonMember &member : members) {
        if (!first)
            out += u',';
        first = false;
        appendJsonString(out, member.name);
        out += u':';
        appendValue(out, member.value);
    }
    out += u'}';
}

void appendValue(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true"_L1 : "false"_L1;
        break;
    case QJsonValue::Double:
        // NaN and infinity become null, since JSON has no literal for them.
        if (std::isfinite(value.toDouble()))
            appendJsonNumber(out, value.toDouble());
        else
            out += "null"_L1;
        break;
    case QJsonValue::String:
        appendJsonString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += u'[';
        bool first = true;
        for (const QJsonValue &element : value.toArray()) {
            if (!first)
                out += u',';
            first = false;
            appendValue(out, element);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object: {
        // A nested object has lost its member order already; its keys come out sorted.
        const QJsonObject object = value.toObject();
        JsonMembers members;
        for (auto it = object.begin(); it != object.end(); ++it)
            members.append({it.key(), it.value()});
        appendMembers(out, members);
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null"_L1;
        break;
    }
}

} // namespace

QString compactJson(const JsonMembers &members)
{
    QString out;
    appendMembers(out, members);
    return out;
}

} // namespace wendra
