/*
 * Builds indented JSON text into one QString, appending as calls arrive. A small stack of open
 * levels holds each container's closing bracket and whether it has an item yet. Every member or
 * element starts with beginElement or a beginMember overload, which writes the separating comma, a
 * line feed and the indent for the current depth. open pushes a level and end pops one, so calls
 * must nest: each beginObject or beginArray is matched by one end before finish. appendJsonString
 * and appendJsonNumber each write one literal; the writer uses them, and they also work on their
 * own.
 */
#include "jsonwriter.h"

#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Two spaces per level, taken from a fixed run of 32 spaces one chunk at a time. Depth 20 gives 40
// spaces, as a chunk of 32 and a chunk of 8. A depth of zero or less appends nothing.
void appendIndent(QString &out, qsizetype depth)
{
    static constexpr char spaces[] = "                                ";
    constexpr qsizetype chunk = sizeof spaces - 1;
    for (qsizetype count = depth * 2; count > 0; count -= chunk)
        out += QLatin1StringView(spaces, std::min(count, chunk));
}

// The characters with a short escape, and the letter that follows the backslash.
constexpr std::pair<char16_t, char> kShortEscapes[] = {
    {u'"', '"'},  {u'\\', '\\'}, {u'\b', 'b'}, {u'\f', 'f'},
    {u'\n', 'n'}, {u'\r', 'r'},  {u'\t', 't'},
};

} // namespace

JsonWriter::JsonWriter(qsizetype expectedSize)
{
    m_text.reserve(expectedSize);
}

void JsonWriter::open(char opening, char closing)
{
    m_text += QLatin1Char(opening);
    m_levels.append({closing, false});
}

// At the root no level is open and nothing is written, so the text starts directly with the root
// value. Inside a level, the first item gets only a line feed and later items a comma first. The
// indent is the number of open levels, so members of the root object sit at two spaces.
void JsonWriter::beginElement()
{
    if (m_levels.isEmpty())
        return;
    Level &level = m_levels.last();
    m_text += level.hasItems ? ",\n"_L1 : "\n"_L1;
    level.hasItems = true;
    appendIndent(m_text, m_levels.size());
}

void JsonWriter::beginMember(QLatin1StringView key)
{
    // The separator, the indent and the key in one append: a large plan writes a member a
    // million times over.
    char16_t buffer[128];
    const qsizetype indent = m_levels.size() * 2;
    // Falls back to the general path at the root, or when the assembled text would not fit. The
    // count is 2 for the comma and line feed, then the indent, the key, and 4 for the two quotes,
    // colon and space. At depth 3 with a 10-character key that is 2 + 6 + 10 + 4 = 22 of the 128
    // slots.
    if (m_levels.isEmpty() || 2 + indent + key.size() + 4 > qsizetype(std::size(buffer))) {
        beginElement();
        m_text += QLatin1Char('"');
        m_text += key;
        m_text += "\": "_L1;
        return;
    }
    Level &level = m_levels.last();
    char16_t *out = buffer;
    if (level.hasItems)
        *out++ = u',';
    level.hasItems = true;
    *out++ = u'\n';
    out = std::fill_n(out, indent, u' ');
    *out++ = u'"';
    // Each Latin-1 byte widens to the UTF-16 unit of the same value. Going through uchar stops
    // bytes above 127 from sign-extending. Keys are not escaped here.
    out = std::transform(key.begin(), key.end(), out, [](char c) { return char16_t(uchar(c)); });
    *out++ = u'"';
    *out++ = u':';
    *out++ = u' ';
    m_text.append(reinterpret_cast<const QChar *>(buffer), out - buffer);
}

void JsonWriter::beginMember(QStringView key)
{
    // Keys of arbitrary text go through appendJsonString, so a quote or control character in an id
    // is escaped like any string value.
    beginElement();
    appendJsonString(m_text, key);
    m_text += ": "_L1;
}

void JsonWriter::beginObject(QStringView key)
{
    beginMember(key);
    open('{', '}');
}

void JsonWriter::beginObject()
{
    beginElement();
    open('{', '}');
}

void JsonWriter::beginObject(QLatin1StringView key)
{
    beginMember(key);
    open('{', '}');
}

void JsonWriter::beginArray(QLatin1StringView key)
{
    beginMember(key);
    open('[', ']');
}

void JsonWriter::end()
{
    Q_ASSERT(!m_levels.isEmpty());
    const Level level = m_levels.last();
    m_levels.removeLast();
    // An empty container closes right after its opening bracket, giving "[]" or "{}". A non-empty
    // one closes on a new line, indented to the enclosing level.
    if (level.hasItems) {
        m_text += QLatin1Char('\n');
        appendIndent(m_text, m_levels.size());
    }
    m_text += QLatin1Char(level.closing);
}

void JsonWriter::writeText(QLatin1StringView key, const QString &value)
{
    beginMember(key);
    appendJsonString(m_text, value);
}

void JsonWriter::writeText(QStringView key, const QString &value)
{
    beginMember(key);
    appendJsonString(m_text, value);
}

void JsonWriter::writeNumber(QLatin1StringView key, double value)
{
    beginMember(key);
    appendJsonNumber(m_text, value);
}

void JsonWriter::writeBool(QLatin1StringView key, bool value)
{
    beginMember(key);
    m_text += value ? "true"_L1 : "false"_L1;
}

void JsonWriter::writeText(const QString &value)
{
    beginElement();
    appendJsonString(m_text, value);
}

void JsonWriter::writeNumber(double value)
{
    beginElement();
    appendJsonNumber(m_text, value);
}

QString JsonWriter::finish()
{
    Q_ASSERT(m_levels.isEmpty());
    // The final line feed is added only here. The text is then moved out rather than copied.
    m_text += QLatin1Char('\n');
    return std::move(m_text);
}

void appendJsonString(QString &out, QStringView text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += QLatin1Char('"');
    // run marks the start of the characters not yet copied. Unescaped stretches are appended in
    // one call each, not character by character.
    const QChar *run = text.data();
    const QChar *const end = text.data() + text.size();
    // A surrogate without its partner cannot be written as UTF-8; as an escape it reads back
    // exactly as it was.
    const auto loneSurrogate = [&text, end](const QChar *p) {
        if (p->isHighSurrogate())
            return p + 1 == end || !p[1].isLowSurrogate();
        return p->isLowSurrogate() && (p == text.data() || !p[-1].isHighSurrogate());
    };
    for (const QChar *p = run; p != end; ++p) {
        const char16_t c = p->unicode();
        // A character stays in the run when it is U+0020 or above, is neither quote nor backslash,
        // and is either not a surrogate or has its partner. The mask 0xf800 equals 0xd800 exactly
        // for U+D800 to U+DFFF.
        if (c >= 0x20 && c != u'"' && c != u'\\' && ((c & 0xf800) != 0xd800 || !loneSurrogate(p)))
            continue;
        out.append(run, p - run);
        run = p + 1;
        const auto shortEscape = std::find_if(std::begin(kShortEscapes), std::end(kShortEscapes),
                                              [c](const auto &entry) { return entry.first == c; });
        const char letter = shortEscape == std::end(kShortEscapes) ? 0 : shortEscape->second;
        if (letter) {
            const char escape[] = {'\\', letter};
            out += QLatin1StringView(escape, sizeof escape);
        } else {
            const char escape[] = {'\\',
                                   'u',
                                   hexDigits[c >> 12],
                                   hexDigits[(c >> 8) & 0xf],
                                   hexDigits[(c >> 4) & 0xf],
                                   hexDigits[c & 0xf]};
            out += QLatin1StringView(escape, sizeof escape);
        }
    }
    // The tail after the last escape, or the whole text when nothing needed escaping.
    out.append(run, end - run);
    out += QLatin1Char('"');
}

void appendJsonNumber(QString &out, double value)
{
    Q_ASSERT(std::isfinite(value));
    // Large enough for every double written out in full: at most 309 integer digits, or 17
    // significant digits with sign, point and exponent.
    char buffer[330];
    char *last = buffer;
    if (value == 0) {
        *last++ = '0'; // -0 too: it reads back equal
    } else if (std::trunc(value) == value) {
        // Fixed format keeps whole values free of any exponent, so 1e21 comes out as a 1 followed
        // by 21 zeros.
        last = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    } else {
        last = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        // to_chars pads the exponent to two digits ("1e-07"); the shortest form has neither
        // padding nor a plus sign.
        char *const exponent = std::find(buffer, last, 'e');
        if (exponent != last) {
            char *write = exponent + 1;
            const char *read = write;
            if (*read == '-')
                *write++ = *read++;
            else if (*read == '+')
                ++read;
            // Drops leading zeros of the exponent but keeps its last digit. For "1e-07": the '-'
            // is kept, one '0' is skipped, and "7" moves up to give "1e-7". The ranges overlap,
            // hence memmove.
            while (read + 1 < last && *read == '0')
                ++read;
            const size_t length = size_t(last - read);
            std::memmove(write, read, length);
            last = write + length;
        }
    }
    out += QLatin1StringView(buffer, last - buffer);
}

} // namespace wendra
