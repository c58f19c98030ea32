#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>

namespace wendra {

// Writes JSON text in the layout of the project file: every member of a non-empty object and
// every element of a non-empty array on a line of its own, indented by two spaces per level;
// an empty array or object closes on its own line as "[]" or "{}"; the text ends with one
// line feed. Keys are plain ASCII and are written as given.
class JsonWriter
{
public:
    explicit JsonWriter(qsizetype expectedSize = 0);

    void beginObject(); // the root, or an element of the enclosing array
    void beginObject(QLatin1StringView key);
    void beginArray(QLatin1StringView key);
    void end(); // closes the innermost open object or array

    void writeText(QLatin1StringView key, const QString &value);
    void writeNumber(QLatin1StringView key, double value);
    void writeBool(QLatin1StringView key, bool value);
    // An element of the enclosing array.
    void writeText(const QString &value);
    void writeNumber(double value);
    // Members named by any text (ids as keys), escaped like a string value.
    void beginObject(QStringView key);
    void writeText(QStringView key, const QString &value);

    // The finished text; every object and array must have been closed.
    QString finish();

private:
    void beginMember(QLatin1StringView key);
    void beginMember(QStringView key);
    void beginElement();
    void open(char opening, char closing);

    struct Level
    {
        char closing;
        bool hasItems;
    };
    QString m_text;
    QVarLengthArray<Level, 8> m_levels;
};

// JSON string literal: quotation mark and backslash escaped, control characters as the short
// escapes \b \f \n \r \t or as \u00xx in lower case, everything else (non-ASCII included)
// unescaped.
void appendJsonString(QString &out, QStringView text);

// Whole numbers as plain digits without fraction or exponent (1e21 is written out in full);
// other finite numbers in the shortest form that reads back to the same double. Not-a-number
// and infinities have no JSON form; the caller must not pass them.
void appendJsonNumber(QString &out, double value);

} // namespace wendra
