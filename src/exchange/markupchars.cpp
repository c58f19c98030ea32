#include "markupchars.h"

#include <algorithm>
#include <cstring>

namespace wendra::markup {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isDocumentChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// QString::fromUtf8 drops a byte order mark at the start; inside a document it is a character
// like any other.
QString textOf(QByteArrayView utf8)
{
    if (!utf8.startsWith(kUtf8Bom))
        return QString::fromUtf8(utf8);
    return QChar(0xFEFF) + textOf(utf8.sliced(3));
}

// The character a reference between "&" and ";" stands for; nothing for a name that is not
// one of the five every document knows, or a number that is no character.
std::optional<char32_t> referencedChar(QByteArrayView name)
{
    if (name.startsWith('#')) {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            return std::nullopt;
        char32_t value = 0;
        for (const char digit : digits) {
            int n = -1;
            if (digit >= '0' && digit <= '9')
                n = digit - '0';
            else if (hex && digit >= 'a' && digit <= 'f')
                n = digit - 'a' + 10;
            else if (hex && digit >= 'A' && digit <= 'F')
                n = digit - 'A' + 10;
            if (n < 0)
                return std::nullopt;
            value = value * (hex ? 16 : 10) + char32_t(n);
            if (value > 0x10FFFF)
                return std::nullopt;
        }
        if (!isDocumentChar(value))
            return std::nullopt;
        return value;
    }
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "amp")
        return U'&';
    if (name == "apos")
        return U'\'';
    if (name == "quot")
        return U'"';
    return std::nullopt;
}

// The encoding named in the XML declaration at the start, empty when it names none.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArrayView declaration = bytes.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at = declaration.indexOf('=', at);
    if (at < 0)
        return {};
    while (++at < declaration.size() && isSpace(declaration[at])) {
    }
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0)
        return {};
    return declaration.sliced(at + 1, close - at - 1).toByteArray();
}

bool isEncodingName(QByteArrayView name)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return !name.isEmpty() && isLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&isLetter](char c) {
               return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
           });
}

bool isUtf8Name(QByteArrayView encoding)
{
    return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           encoding.compare("UTF8", Qt::CaseInsensitive) == 0;
}

void appendText(QByteArray &out, QByteArrayView raw, bool references)
{
    if (!raw.contains('\r') && (!references || !raw.contains('&'))) {
        out.append(raw);
        return;
    }
    const char *const end = raw.end();
    for (const char *at = raw.begin(); at < end;) {
        if (*at == '\r') {
            // A line break is one "\n", however the file ended its lines.
            out.append('\n');
            at += at + 1 < end && at[1] == '\n' ? 2 : 1;
        } else if (*at == '&' && references) {
            const char *semicolon = std::find(at, end, ';');
            appendUtf8(out, referencedChar({at + 1, semicolon}).value_or(U'\uFFFD'));
            at = semicolon + 1;
        } else {
            out.append(*at++);
        }
    }
}

// One pass, eight bytes at a time where they are plain printable ASCII.
qsizetype firstBadCharacter(QByteArrayView bytes)
{
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    constexpr quint64 kBelowSpace = 0x2020202020202020ULL;
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *at = begin;
    while (at < end) {
        if (end - at >= 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            if (((word | ((word - kBelowSpace) & ~word)) & kHighBits) == 0) {
                at += 8;
                continue;
            }
        }
        const auto lead = uchar(*at);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return at - begin;
            ++at;
            continue;
        }
        const int length = lead < 0xC2   ? 0
                           : lead < 0xE0 ? 2
                           : lead < 0xF0 ? 3
                           : lead < 0xF5 ? 4
                                         : 0;
        char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && end - at >= length;
        for (int i = 1; valid && i < length; ++i) {
            const auto next = uchar(at[i]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
            !isDocumentChar(c))
            return at - begin;
        at += length;
    }
    return -1;
}

} // namespace wendra::markup
