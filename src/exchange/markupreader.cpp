/*
 * Pulls an XML document apart one token at a time, reading a view of its UTF-8 bytes. The
 * constructor converts other encodings into m_converted, checks every byte once with
 * firstBadCharacter and reads the declaration. next() is the tokenizer that yields start tags, end
 * tags and runs of characters, and the public methods build on it, counting levels to read an
 * element's text or to skip it. Namespace bindings live on a stack, each tagged with the depth of
 * the element that declared it. The first failure is kept and makes every later next() return
 * Invalid, so callers need only check failure() once reading ends.
 */
#include "markupreader.h"

#include "markupchars.h"

#include "document/vocabulary.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace wendra {

using namespace markup;

namespace {

// The "xml" prefix is bound to this namespace without being declared.
constexpr QLatin1StringView kXmlNamespace{"http://www.w3.org/XML/1998/namespace"};

// Names are checked on their ASCII characters; the rest of Unicode is taken as it comes, as
// long as it is proper UTF-8.
constexpr bool startsName(unsigned char c)
{
    // Bytes from 0x80 pass as name characters without further checks; checkCharacters has already
    // proved the whole document proper UTF-8.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool continuesName(unsigned char c)
{
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Looked up rather than worked out: every tag is read a byte at a time.
constexpr auto kNameChars = [] {
    // Built at compile time, one entry for each possible byte value.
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

} // namespace

MarkupReader::MarkupReader(QByteArrayView bytes, int depthLimit) : m_depthLimit(depthLimit)
{
    // A document in UTF-16 or UTF-32 starts with a byte order mark or a "<" of two or four
    // bytes; one in a single-byte encoding names it in its declaration.
    const std::optional<QStringConverter::Encoding> wide =
        QStringDecoder::encodingForData(bytes, u'<');
    std::optional<QStringDecoder> decoder;
    // A UTF-8 byte order mark makes encodingForData answer Utf8, which leaves the choice to the
    // declaration below.
    if (wide && *wide != QStringConverter::Utf8) {
        decoder.emplace(*wide);
    } else {
        // declaredEncoding needs "<?xml" at the very start, so a leading UTF-8 byte order mark is
        // stepped over first.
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
        // m_begin, m_at and m_end point into m_converted from here on, so it must not change while
        // the reader is in use.
        m_converted = text.toUtf8();
        // Dropped so that reading starts at the markup; a byte order mark further on stays a
        // character.
        if (m_converted.startsWith(kUtf8Bom))
            m_converted.remove(0, 3);
        bytes = m_converted;
    } else if (bytes.startsWith(kUtf8Bom)) {
        bytes = bytes.sliced(3);
    }
    m_begin = bytes.data();
    m_at = m_begin;
    m_end = m_begin + bytes.size();
    // Every byte is vetted once here, so the tokenizer and appendText never meet bad UTF-8.
    if (!checkCharacters())
        return;
    // Requiring white space after "<?xml" lets "<?xml-stylesheet ...?>" go on as a processing
    // instruction; a declaration anywhere but the start is refused by skipInstruction.
    if (lookingAt("<?xml"_L1) && m_end - m_at > 5 && isSpace(m_at[5]))
        readDeclaration();
}

// An EndElement consumes the end of the current element, so after false the caller's element is
// finished and must not be skipped again.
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
    // The "xml" prefix is answered first and cannot be rebound by a declaration on the stack.
    if (m_prefix == "xml")
        return kXmlNamespace;
    // Searches from the innermost binding outward, so the binding nearest the element wins. A
    // binding's references are replaced only here, when the URI is asked for.
    for (auto binding = m_bindings.crbegin(); binding != m_bindings.crend(); ++binding) {
        if (binding->prefix != m_prefix)
            continue;
        QByteArray uri;
        appendText(uri, binding->value, true);
        return textOf(uri);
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
    // QByteArrayView::toInt gives 0 for empty or non-numeric text, so an empty element reads as 0
    // and flag() as false.
    const QByteArrayView bytes = textBytes().trimmed();
    return isAscii(bytes) ? bytes.toInt() : textOf(bytes).trimmed().toInt();
}

double MarkupReader::decimal()
{
    const QByteArrayView bytes = textBytes().trimmed();
    return isAscii(bytes) ? bytes.toDouble() : textOf(bytes).trimmed().toDouble();
}

// The view points into m_text and holds only until the next text is read.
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
    // Starts at 1 because the caller stands just past a start tag. Only runs at that level are
    // gathered: "<a>x<b>y</b>z</a>" gives "xz".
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
            // Stops without a word; the reason is left in m_failure.
            return;
        }
    }
}

void MarkupReader::finish()
{
    for (;;) {
        // next() reports a broken document when the input ends before the root has closed, so a
        // cut-off file fails here.
        const Token token = next();
        if (token == Token::EndDocument || token == Token::Invalid)
            return;
    }
}

MarkupReader::Token MarkupReader::next()
{
    // Once failed, the reader stays failed and reads no more bytes.
    if (m_failure)
        return Token::Invalid;
    // A "/>" tag gives its StartElement first and its EndElement on the following call, without
    // reading further.
    if (m_closesItself) {
        m_closesItself = false;
        return closeElement();
    }
    for (;;) {
        if (m_at == m_end) {
            // An empty document, or one that ends inside the root, is broken.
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
        // An end tag with no element open is broken; otherwise readEndTag checks that it matches.
        if (after == '/')
            return m_open.isEmpty() ? broken() : readEndTag();
        if (after == '?') {
            if (!skipInstruction())
                return Token::Invalid;
        } else if (after != '!') {
            // A second root element is broken.
            return m_rootEnded ? broken() : readStartTag();
        } else if (lookingAt("<!--"_L1)) {
            if (!skipComment())
                return Token::Invalid;
        } else if (lookingAt("<![CDATA["_L1)) {
            return m_open.isEmpty() ? broken() : readCData();
        } else if (lookingAt("<!DOCTYPE"_L1)) {
            // Refused with its own reason rather than as broken, which also keeps every entity
            // declaration out.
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
    // The depth this element will have, one more than the elements open around it.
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
        // Reached when an attribute follows the name or the previous value with no space between,
        // as in <a b="1"c="2">.
        if (m_at == before)
            return broken(); // attributes are set apart by white space
        QByteArrayView name;
        QByteArrayView value;
        if (!readAttribute(name, value))
            return Token::Invalid;
        // Duplicates are found by qualified names as written, so "p:a" and "q:a" on one tag both
        // pass even if p and q name one namespace.
        if (m_attributes.contains(name))
            return broken();
        m_attributes.append(name);
        if (name == "xmlns") {
            // Tagged with this element's depth so that closeElement removes the binding with the
            // element.
            m_bindings.append({{}, value, depth});
        } else if (name.startsWith("xmlns:")) {
            // Refuses "xmlns:" with no prefix after it and any attempt to bind a prefix to an
            // empty value.
            if (name.size() == 6 || value.isEmpty())
                return broken();
            m_bindings.append({name.sliced(6), value, depth});
        }
    }
    // Checked only after the whole tag has been read, so a malformed deep tag is reported as
    // broken rather than as too deep.
    if (depth > m_depthLimit)
        return refuse(msg(MessageKey::importTooDeep));
    // Prefixes are checked after all attributes are read, so a binding on the same tag counts:
    // <p:a xmlns:p="u"> is accepted.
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
    // The local name stays a byte view; names beyond ASCII are compared byte for byte.
    m_name = QLatin1StringView(local.data(), local.size());
    // The qualified name is kept, so the end tag must repeat the same prefix.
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
    // White space before ">" is allowed; any other difference from the innermost open name is
    // broken.
    if (m_at == m_end || *m_at != '>' || qualified != m_open.constLast())
        return broken();
    ++m_at;
    return closeElement();
}

MarkupReader::Token MarkupReader::closeElement()
{
    const int depth = int(m_open.size());
    m_open.removeLast();
    // Bindings declared on this element or deeper go with it; those of outer elements stay.
    while (!m_bindings.isEmpty() && m_bindings.constLast().depth >= depth)
        m_bindings.removeLast();
    // Once the root has closed, only white space, comments and processing instructions may follow.
    m_rootEnded = m_open.isEmpty();
    return Token::EndElement;
}

MarkupReader::Token MarkupReader::readCharacters()
{
    const char *from = m_at;
    // The run reaches the next "<" or the end of input; an unclosed run at the end then fails on
    // the next call.
    const char *to = static_cast<const char *>(std::memchr(m_at, '<', m_end - m_at));
    if (!to)
        to = m_end;
    if (!checkText(from, to, TextKind::Content))
        return Token::Invalid;
    // Only the bounds are kept; the text is decoded only when a caller asks for it through
    // appendDecoded.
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
    // The first "]]>" ends the section; what lies inside is kept as written, with no references
    // replaced.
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
        // "version" must come first and be "1.0"; "encoding" and "standalone" are accepted only
        // after it, in either order.
        const bool fits =
            name == "version"
                ? value == "1.0"
                : hasVersion && ((name == "encoding" && isEncodingName(value)) ||
                                 (name == "standalone" && (value == "yes" || value == "no")));
        if (!fits) {
            // broken() only records the failure here; the constructor goes on, and next() then
            // returns Invalid.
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
    // The first "--" must close the comment, so "<!-- a -- b -->" is broken.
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
    // The target must be followed at once by "?>" or by white space: "<?pi?>" and "<?pi data?>"
    // pass, while "<?pi:x?>" is caught by readName stopping early only when what follows is
    // neither.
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
    // The name ends at the first byte that cannot continue one; callers check what follows.
    while (m_at < m_end && isNameChar(uchar(*m_at)))
        ++m_at;
    name = QByteArrayView(from, m_at - from);
    return true;
}

bool MarkupReader::readAttribute(QByteArrayView &name, QByteArrayView &value)
{
    if (!readName(name))
        return false;
    // White space is allowed on both sides of "=".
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
    // The value runs to the next quote of the same kind, so "'" may stand inside "..." and the
    // reverse.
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
        // In content only the sequence "]]>" is refused; in attribute values only "<".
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
            // The loop's ++at then steps past the ";".
            at = semicolon;
        }
    }
    return true;
}

bool MarkupReader::checkCharacters()
{
    const qsizetype bad = firstBadCharacter(QByteArrayView(m_begin, m_end));
    if (bad < 0)
        return true;
    // Sets the position so that broken() reports the line of the bad byte.
    m_at = m_begin + bad;
    broken();
    return false;
}

std::optional<QByteArrayView> MarkupReader::prefixOf(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    // An empty view means no prefix, as opposed to nullopt for a malformed name such as ":a", "a:"
    // or "a:b:c".
    if (colon < 0)
        return QByteArrayView();
    if (colon == 0 || colon == qualified.size() - 1 || qualified.indexOf(':', colon + 1) >= 0)
        return std::nullopt;
    return qualified.first(colon);
}

bool MarkupReader::isBound(QByteArrayView prefix) const
{
    // Any binding on the stack counts, as the stack holds only those of open elements.
    return prefix == "xml" ||
           std::any_of(m_bindings.cbegin(), m_bindings.cend(),
                       [prefix](const Binding &binding) { return binding.prefix == prefix; });
}

void MarkupReader::appendDecoded(QByteArray &out) const
{
    // References are replaced in content only; CDATA text is appended as written, with its line
    // ends still made "\n".
    appendText(out, QByteArrayView(m_textFrom, m_textTo - m_textFrom),
               m_textKind == TextKind::Content);
}

void MarkupReader::skipSpace()
{
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

bool MarkupReader::lookingAt(QLatin1StringView text) const
{
    // Checks the remaining length first, so nothing is read past the end.
    return m_end - m_at >= text.size() && std::memcmp(m_at, text.data(), text.size()) == 0;
}

MarkupReader::Token MarkupReader::broken()
{
    const auto line = 1 + std::count(m_begin, m_at, '\n');
    return refuse(msg(MessageKey::importBroken).arg(line));
}

MarkupReader::Token MarkupReader::refuse(const QString &reason)
{
    // Keeps the first reason, so later errors caused by the first do not replace it.
    if (!m_failure)
        m_failure = reason;
    return Token::Invalid;
}

} // namespace wendra
