#include "jsonreader.h"

namespace wendra {

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

// The text with every U+FEFF inside a JSON string replaced by its escape sequence; anything
// outside strings, and a character that follows a backslash, is left for the reader to judge.
QString escapeByteOrderMarksInStrings(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    bool inString = false;
    bool afterBackslash = false;
    for (const QChar c : text) {
        if (inString) {
            if (afterBackslash) {
                afterBackslash = false;
            } else if (c == u'\\') {
                afterBackslash = true;
            } else if (c == u'"') {
                inString = false;
            } else if (c == kByteOrderMark) {
                escaped += QLatin1String("\\ufeff");
                continue;
            }
        } else if (c == u'"') {
            inString = true;
        }
        escaped += c;
    }
    return escaped;
}

} // namespace

QJsonDocument readJson(const QString &text, QJsonParseError *error)
{
    if (!text.contains(kByteOrderMark))
        return QJsonDocument::fromJson(text.toUtf8(), error);
    return QJsonDocument::fromJson(escapeByteOrderMarksInStrings(text).toUtf8(), error);
}

} // namespace wendra
