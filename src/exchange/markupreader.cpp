#include "markupreader.h"

#include "document/vocabulary.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr QByteArrayView kUtf8Bom{"\xef\xbb\xbf"};
constexpr QLatin1StringView kXmlNamespace{"http://www.w3.org/XML/1998/namespace"};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are checked on their ASCII characters; the rest of Unicode is taken as it comes, as
// long as it is proper UTF-8.
constexpr bool startsName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool continuesName(unsigned char c)
{
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Looked up rather than worked out: every tag is read a byte at a time.
constexpr auto kNameChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = continuesName(uchar(c));
    return table;
}();

bool isNameStart(unsigned char c)
{
    return startsName(c);
}

bool isNameChar(unsigned char c)
{
    return kNameChars[c];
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

} // namespace

MarkupReader::MarkupReader(QByteArrayView bytes, int depthLimit) : m_depthLimit(depthLimit)
{
    // A document in UTF-16 or UTF-32 starts with a byte order mark or a "<" of two or four
    // bytes; one in a single-byte encoding names it in its declaration.
    const std::optional<QStringConverter::Encoding> wide =
        QStringDecoder::encodingForData(bytes, u'<');
    std::optional<QStringDecoder> decoder;
    if (wide && *wide != QStringConverter::Utf8) {
        decoder.emplace(*wide);
    } else {
        const QByteArray encoding =
            declaredEncoding(bytes.startsWith(kUtf8Bom) ? bytes.sliced(3) : bytes);
        if (!encoding.isEmpty() && !isUtf8Name(encoding)) {
            if (isEncodingName(encoding))
                decoder.emplace(encoding.constData());
            if (!decoder || !decoder->isValid()) {
                m_failure = msg(MessageKey::importBroken).arg(1);
                return;
            }
        }
    }
    if (decoder) {
        const QString text = decoder->decode(bytes);
        m_converted = text.toUtf8();
        if (m_converted.startsWith(kUtf8Bom))
            m_converted.remove(0, 3);
        bytes = m_converted;
    } else if (bytes.startsWith(kUtf8Bom)) {
        bytes = bytes.sliced(3);
    }
    m_begin = bytes.data();
    m_at = m_begin;
    m_end = m_begin + bytes.size();
    if (!checkCharacters())
        return;
    if (lookingAt("<?xml"_L1) && m_end - m_at > 5 && isSpace(m_at[5]))
        readDeclaration();
}

bool MarkupReader::nextChild()
{
    for (;;) {
        switch (next()) {
        case Token::StartElement:
            return true;
        case Token::EndElement:
        case Token::EndDocument:
        case Token::Invalid:
            return false;
        case Token::Characters:
            break;
        }
    }
}

QString MarkupReader::namespaceUri() const
{
    if (m_prefix == "xml")
        return kXmlNamespace;
    for (auto binding = m_bindings.crbegin(); binding != m_bindings.crend(); ++binding) {
        if (binding->prefix != m_prefix)
            continue;
        QString uri;
        for (const char *at = binding->value.begin(); at < binding->value.end();) {
            const char *amp = std::find(at, binding->value.end(), '&');
            uri += textOf({at, amp});
            if (amp == binding->value.end())
                break;
            const char *semicolon = std::find(amp, binding->value.end(), ';');
            if (const std::optional<char32_t> c = referencedChar({amp + 1, semicolon}))
                uri += QString::fromUcs4(&*c, 1);
            at = semicolon + 1;
        }
        return uri;
    }
    return {};
}

QString MarkupReader::text()
{
    return textOf(textBytes());
}

// Numbers are read from the bytes themselves: a plan holds hundreds of thousands of them.
// Text beyond ASCII takes the way of every other text, so that it trims the same spaces.
int MarkupReader::number()
{
    const QByteArrayView bytes = textBytes().trimmed();
    return isAscii(bytes) ? bytes.toInt() : textOf(bytes).trimmed().toInt();
}

double MarkupReader::decimal()
{
    const QByteArrayView bytes = textBytes().trimmed();
    return isAscii(bytes) ? bytes.toDouble() : textOf(bytes).trimmed().toDouble();
}

QByteArrayView MarkupReader::textBytes()
{
    m_text.resize(0); // keeps its room for the next text
    readToEnd(&m_text);
    return m_text;
}

void MarkupReader::skip()
{
    readToEnd(nullptr);
}

void MarkupReader::readToEnd(QByteArray *text)
{
    int level = 1;
    while (level > 0) {
        switch (next()) {
        case Token::Characters:
            if (text && level == 1)
                appendDecoded(*text);
            break;
        case Token::StartElement:
            ++level;
            break;
        case Token::EndElement:
            --level;
            break;
        case Token::EndDocument:
        case Token::Invalid:
            return;
        }
    }
}

void MarkupReader::finish()
{
    for (;;) {
        const Token token = next();
        if (token == Token::EndDocument || token == Token::Invalid)
            return;
    }
}

MarkupReader::Token MarkupReader::next()
{
    if (m_failure)
        return Token::Invalid;
    if (m_closesItself) {
        m_closesItself = false;
        return closeElement();
    }
    for (;;) {
        if (m_at == m_end) {
            if (!m_rootEnded)
                return broken();
            return Token::EndDocument;
        }
        if (*m_at != '<') {
            if (!m_open.isEmpty())
                return readCharacters();
            // Outside the root only white space may stand between the markup.
            skipSpace();
            if (m_at != m_end && *m_at != '<')
                return broken();
            continue;
        }
        // Start and end tags come by the hundred thousand; the rest is rare.
        const char after = m_end - m_at > 1 ? m_at[1] : '\0';
        if (after == '/')
            return m_open.isEmpty() ? broken() : readEndTag();
        if (after == '?') {
            if (!skipInstruction())
                return Token::Invalid;
        } else if (after != '!') {
            return m_rootEnded ? broken() : readStartTag();
        } else if (lookingAt("<!--"_L1)) {
            if (!skipComment())
                return Token::Invalid;
        } else if (lookingAt("<![CDATA["_L1)) {
            return m_open.isEmpty() ? broken() : readCData();
        } else if (lookingAt("<!DOCTYPE"_L1)) {
            return refuse(msg(MessageKey::importUnsafe));
        } else {
            return broken();
        }
    }
}

MarkupReader::Token MarkupReader::readStartTag()
{
    ++m_at; // "<"
    QByteArrayView qualified;
    if (!readName(qualified))
        return Token::Invalid;
    const int depth = int(m_open.size()) + 1;
    m_attributes.clear();
    for (;;) {
        const char *before = m_at;
        skipSpace();
        if (m_at == m_end)
            return broken();
        if (*m_at == '>') {
            ++m_at;
            break;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return broken();
            m_at += 2;
            m_closesItself = true;
            break;
        }
        if (m_at == before)
            return broken(); // attributes are set apart by white space
        QByteArrayView name;
        QByteArrayView value;
        if (!readAttribute(name, value))
            return Token::Invalid;
        if (m_attributes.contains(name))
            return broken();
        m_attributes.append(name);
        if (name == "xmlns") {
            m_bindings.append({{}, value, depth});
        } else if (name.startsWith("xmlns:")) {
            if (name.size() == 6 || value.isEmpty())
                return broken();
            m_bindings.append({name.sliced(6), value, depth});
        }
    }
    if (depth > m_depthLimit)
        return refuse(msg(MessageKey::importTooDeep));
    const std::optional<QByteArrayView> prefix = prefixOf(qualified);
    if (!prefix)
        return broken();
    for (const QByteArrayView attribute : std::as_const(m_attributes)) {
        const std::optional<QByteArrayView> attributePrefix = prefixOf(attribute);
        if (!attributePrefix || (*attributePrefix != "xmlns" && !attributePrefix->isEmpty() &&
                                 !isBound(*attributePrefix)))
            return broken();
    }
    if (!prefix->isEmpty() && !isBound(*prefix))
        return broken();
    m_prefix = *prefix;
    const QByteArrayView local =
        prefix->isEmpty() ? qualified : qualified.sliced(prefix->size() + 1);
    m_name = QLatin1StringView(local.data(), local.size());
    m_open.append(qualified);
    return Token::StartElement;
}

MarkupReader::Token MarkupReader::readEndTag()
{
    m_at += 2; // "</"
    QByteArrayView qualified;
    if (!readName(qualified))
        return Token::Invalid;
    skipSpace();
    if (m_at == m_end || *m_at != '>' || qualified != m_open.constLast())
        return broken();
    ++m_at;
    return closeElement();
}

MarkupReader::Token MarkupReader::closeElement()
{
    const int depth = int(m_open.size());
    m_open.removeLast();
    while (!m_bindings.isEmpty() && m_bindings.constLast().depth >= depth)
        m_bindings.removeLast();
    m_rootEnded = m_open.isEmpty();
    return Token::EndElement;
}

MarkupReader::Token MarkupReader::readCharacters()
{
    const char *from = m_at;
    const char *to = static_cast<const char *>(std::memchr(m_at, '<', m_end - m_at));
    if (!to)
        to = m_end;
    if (!checkText(from, to, TextKind::Content))
        return Token::Invalid;
    m_textFrom = from;
    m_textTo = to;
    m_textKind = TextKind::Content;
    m_at = to;
    return Token::Characters;
}

MarkupReader::Token MarkupReader::readCData()
{
    const char *from = m_at + 9; // "<![CDATA["
    const QByteArrayView rest(from, m_end - from);
    const qsizetype close = rest.indexOf("]]>");
    if (close < 0) {
        m_at = m_end;
        return broken();
    }
    const char *to = from + close;
    if (!checkText(from, to, TextKind::CData))
        return Token::Invalid;
    m_textFrom = from;
    m_textTo = to;
    m_textKind = TextKind::CData;
    m_at = to + 3;
    return Token::Characters;
}

void MarkupReader::readDeclaration()
{
    m_at += 5; // "<?xml"
    bool hasVersion = false;
    for (;;) {
        const char *before = m_at;
        skipSpace();
        if (lookingAt("?>"_L1)) {
            m_at += 2;
            break;
        }
        QByteArrayView name;
        QByteArrayView value;
        if (m_at == before || !readAttribute(name, value)) {
            broken();
            return;
        }
        const bool fits =
            name == "version"
                ? value == "1.0"
                : hasVersion && ((name == "encoding" && isEncodingName(value)) ||
                                 (name == "standalone" && (value == "yes" || value == "no")));
        if (!fits) {
            broken();
            return;
        }
        hasVersion = true;
    }
    if (!hasVersion)
        broken();
}

bool MarkupReader::skipComment()
{
    const char *from = m_at + 4; // "<!--"
    const QByteArrayView rest(from, m_end - from);
    const qsizetype dashes = rest.indexOf("--");
    if (dashes < 0) {
        m_at = m_end;
        broken();
        return false;
    }
    m_at = from + dashes;
    if (m_end - m_at < 3 || m_at[2] != '>') {
        broken();
        return false;
    }
    m_at += 3;
    return true;
}

bool MarkupReader::skipInstruction()
{
    m_at += 2; // "<?"
    QByteArrayView target;
    if (!readName(target))
        return false;
    // The declaration belongs at the very start, and only there.
    if (target.compare("xml", Qt::CaseInsensitive) == 0) {
        broken();
        return false;
    }
    const QByteArrayView rest(m_at, m_end - m_at);
    const qsizetype end = rest.indexOf("?>");
    if (end < 0 || (end > 0 && !isSpace(*m_at))) {
        if (end < 0)
            m_at = m_end;
        broken();
        return false;
    }
    m_at += end + 2;
    return true;
}

bool MarkupReader::readName(QByteArrayView &name)
{
    const char *from = m_at;
    if (m_at == m_end || !isNameStart(uchar(*m_at))) {
        broken();
        return false;
    }
    while (m_at < m_end && isNameChar(uchar(*m_at)))
        ++m_at;
    name = QByteArrayView(from, m_at - from);
    return true;
}

bool MarkupReader::readAttribute(QByteArrayView &name, QByteArrayView &value)
{
    if (!readName(name))
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != '=') {
        broken();
        return false;
    }
    ++m_at;
    skipSpace();
    if (m_at == m_end || (*m_at != '"' && *m_at != '\'')) {
        broken();
        return false;
    }
    const char quote = *m_at++;
    const char *close = static_cast<const char *>(std::memchr(m_at, quote, m_end - m_at));
    if (!close) {
        m_at = m_end;
        broken();
        return false;
    }
    if (!checkText(m_at, close, TextKind::Attribute))
        return false;
    value = QByteArrayView(m_at, close - m_at);
    m_at = close + 1;
    return true;
}

bool MarkupReader::checkText(const char *from, const char *to, TextKind kind)
{
    for (const char *at = from; at < to; ++at) {
        const bool wrong = (kind == TextKind::Attribute && *at == '<') ||
                           (kind == TextKind::Content && *at == ']' && to - at >= 3 &&
                            at[1] == ']' && at[2] == '>');
        if (wrong) {
            m_at = at;
            broken();
            return false;
        }
        if (*at == '&' && kind != TextKind::CData) {
            // No reference is longer than a character number with some leading zeros.
            const char *limit = at + std::min<qsizetype>(to - at, 40);
            const char *semicolon = std::find(at, limit, ';');
            if (semicolon == limit || !referencedChar({at + 1, semicolon})) {
                m_at = at;
                broken();
                return false;
            }
            at = semicolon;
        }
    }
    return true;
}

// One pass over the whole document before any of it is read, eight bytes at a time where they
// are plain printable ASCII: every character must be proper UTF-8 and one a document may hold.
bool MarkupReader::checkCharacters()
{
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    constexpr quint64 kBelowSpace = 0x2020202020202020ULL;
    const char *at = m_begin;
    while (at < m_end) {
        if (m_end - at >= 8) {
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
                break;
            ++at;
            continue;
        }
        const int length = lead < 0xC2   ? 0
                           : lead < 0xE0 ? 2
                           : lead < 0xF0 ? 3
                           : lead < 0xF5 ? 4
                                         : 0;
        char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && m_end - at >= length;
        for (int i = 1; valid && i < length; ++i) {
            const auto next = uchar(at[i]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
            !isDocumentChar(c))
            break;
        at += length;
    }
    if (at == m_end)
        return true;
    m_at = at;
    broken();
    return false;
}

std::optional<QByteArrayView> MarkupReader::prefixOf(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    if (colon < 0)
        return QByteArrayView();
    if (colon == 0 || colon == qualified.size() - 1 || qualified.indexOf(':', colon + 1) >= 0)
        return std::nullopt;
    return qualified.first(colon);
}

bool MarkupReader::isBound(QByteArrayView prefix) const
{
    return prefix == "xml" ||
           std::any_of(m_bindings.cbegin(), m_bindings.cend(),
                       [prefix](const Binding &binding) { return binding.prefix == prefix; });
}

void MarkupReader::appendDecoded(QByteArray &out) const
{
    const QByteArrayView raw(m_textFrom, m_textTo - m_textFrom);
    if (!raw.contains('\r') && (m_textKind == TextKind::CData || !raw.contains('&'))) {
        out.append(raw);
        return;
    }
    for (const char *at = m_textFrom; at < m_textTo;) {
        if (*at == '\r') {
            // A line break is one "\n", however the file ended its lines.
            out.append('\n');
            at += at + 1 < m_textTo && at[1] == '\n' ? 2 : 1;
        } else if (*at == '&' && m_textKind == TextKind::Content) {
            const char *semicolon = std::find(at, m_textTo, ';');
            appendUtf8(out, *referencedChar({at + 1, semicolon}));
            at = semicolon + 1;
        } else {
            out.append(*at++);
        }
    }
}

void MarkupReader::skipSpace()
{
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

bool MarkupReader::lookingAt(QLatin1StringView text) const
{
    return m_end - m_at >= text.size() && std::memcmp(m_at, text.data(), text.size()) == 0;
}

MarkupReader::Token MarkupReader::broken()
{
    const auto line = 1 + std::count(m_begin, m_at, '\n');
    return refuse(msg(MessageKey::importBroken).arg(line));
}

MarkupReader::Token MarkupReader::refuse(const QString &reason)
{
    if (!m_failure)
        m_failure = reason;
    return Token::Invalid;
}

} // namespace wendra
