/*
 * Implements the JSON reader declared in jsonreader.h. It provides the grammar helpers (hex
 * digits, escape letters, out-of-range numbers, UTF-8 decoding) that JsonParser calls.
 * JsonTree::parse reads a whole UTF-16 text into a flat node array. JsonView reads those nodes and
 * slices their strings from either the tree's source or its decoded buffer. JsonMemberReader walks
 * the members of a top-level object through a Cursor, so each value can be read into a tree,
 * skipped or visited element by element; nextMember must return true before readValue, skipValue
 * or readElements, and once Failed every call returns false. readJson turns a whole parsed tree
 * into a QJsonDocument.
 */
#include "jsonreader.h"

#include "jsonparser.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace wendra {

namespace jsonparsing {

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

char16_t unescapedCharacter(char16_t letter)
{
    // Only these eight letters form escapes; any other letter, u included, falls through to 0, and
    // appendEscape handles u before calling this.
    static constexpr std::pair<char16_t, char16_t> escapes[] = {
        {u'"', u'"'},  {u'\\', u'\\'}, {u'/', u'/'},  {u'b', u'\b'},
        {u'f', u'\f'}, {u'n', u'\n'},  {u'r', u'\r'}, {u't', u'\t'},
    };
    for (const auto &[escaped, character] : escapes) {
        if (escaped == letter)
            return character;
    }
    return 0;
}

// from_chars only says that the number is out of range; whether it overflows or underflows
// follows from where its first significant digit stands.
double outOfRangeValue(const char *first, const char *last)
{
    // The text has already passed the number grammar, so there is at least one character and at
    // most one leading minus.
    const bool negative = *first == '-';
    if (negative)
        ++first;
    // The value is 0.d... times ten to the power magnitude, d its first significant digit.
    std::int64_t magnitude = 0;
    bool significant = false;
    const char *p = first;
    for (; p != last && isDigit(char16_t(*p)); ++p) {
        // Leading zeros of the integer part add nothing; from the first nonzero digit on, each
        // digit raises the power by one. For "120e400" the magnitude is 3 before the exponent.
        if (*p != '0' || significant) {
            significant = true;
            ++magnitude;
        }
    }
    if (p != last && *p == '.') {
        // Zeros before the first significant fraction digit lower the power. "0.001e-400" gives
        // -2, then -402 with the exponent.
        for (++p; p != last && isDigit(char16_t(*p)); ++p) {
            if (*p != '0')
                significant = true;
            else if (!significant)
                --magnitude;
        }
    }
    // Anything left after the grammar-checked digits and fraction is an exponent.
    if (p != last) {
        ++p; // the e
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        std::int64_t exponent = 0;
        for (; p != last; ++p)
            exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
        magnitude += negativeExponent ? -exponent : exponent;
    }
    // A positive power means overflow, so "1e400" gives infinity and "-1e400" gives minus
    // infinity; anything else underflowed to zero.
    const double value =
        significant && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

bool appendUtf8(QString &out, const char *from, const char *to)
{
    const qsizetype start = out.size();
    // The raw pointer writes below rely on this size; the final resize trims to the units actually
    // written.
    out.resize(start + (to - from)); // never more UTF-16 units than bytes
    char16_t *const first = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *dst = first;
    const auto *p = reinterpret_cast<const unsigned char *>(from);
    const auto *const end = reinterpret_cast<const unsigned char *>(to);
    while (p != end) {
        // Plain ASCII, eight bytes at a time: most of a project file's text.
        std::uint64_t word;
        while (end - p >= qsizetype(sizeof word)) {
            std::memcpy(&word, p, sizeof word);
            // Any byte with its high bit set ends the fast path, and the byte loop below takes
            // over at that word.
            if (word & 0x8080808080808080ULL)
                break;
            for (std::size_t i = 0; i < sizeof word; ++i)
                dst[i] = char16_t(p[i]);
            p += sizeof word;
            dst += sizeof word;
        }
        if (p == end)
            break;
        char32_t c = *p;
        if (c < 0x80) {
            *dst++ = char16_t(c);
            ++p;
            continue;
        }
        int continuation = 0;
        char32_t smallest = 0;
        // 0xc0 and 0xc1 could only start overlong two-byte forms, and leads above 0xf4 would
        // exceed U+10FFFF, so neither range is accepted.
        if (c >= 0xc2 && c <= 0xdf) {
            continuation = 1;
            c &= 0x1f;
            smallest = 0x80;
        } else if (c >= 0xe0 && c <= 0xef) {
            continuation = 2;
            c &= 0x0f;
            smallest = 0x800;
        } else if (c >= 0xf0 && c <= 0xf4) {
            continuation = 3;
            c &= 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        // The lead byte needs all its continuation bytes after it; "<=" counts the lead itself.
        if (end - p <= continuation)
            return false;
        for (int i = 1; i <= continuation; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            c = c << 6 | (p[i] & 0x3f);
        }
        // smallest rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Encoded surrogates
        // are rejected as well.
        if (c < smallest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;
        p += continuation + 1;
        // Characters beyond the BMP become a surrogate pair: U+1F600 is written as D83D DE00.
        if (c >= 0x10000) {
            *dst++ = QChar::highSurrogate(c);
            *dst++ = QChar::lowSurrogate(c);
        } else {
            *dst++ = char16_t(c);
        }
    }
    out.resize(start + (dst - first));
    return true;
}

} // namespace jsonparsing

// The tree keeps its own copy of the text, and in-place string nodes store offsets into it rather
// than pointers, so they stay valid when the tree is returned.
std::optional<JsonTree> JsonTree::parse(const QString &text, qsizetype *errorOffset)
{
    JsonTree tree;
    tree.m_source = text;
    const auto *begin = reinterpret_cast<const char16_t *>(tree.m_source.constData());
    JsonParser<char16_t> parser(begin, begin + tree.m_source.size());
    parser.skipByteOrderMark();
    parser.skipSpace();
    // The comma expression lets trailing white space through, but any other character after the
    // root value fails the parse; the length check comes first because offsets are 32-bit.
    const bool parsed = text.size() < jsonparsing::kMaxTextLength &&
                        parser.parseRoot(tree, 0, true) && (parser.skipSpace(), parser.atEnd());
    if (!parsed) {
        // On failure the offset is where the parser stopped, in UTF-16 units from the start of the
        // text.
        if (errorOffset)
            *errorOffset = parser.offset();
        return std::nullopt;
    }
    return tree;
}

// Empties the tree so JsonMemberReader can reuse it for the next value.
void JsonTree::clear()
{
    m_source = QString();
    m_decoded.resize(0);
    m_nodes.clear();
}

JsonView JsonTree::root() const
{
    // parseRoot pushes the root after all its descendants, so it is always the last node; an empty
    // tree gives a view whose type is Undefined.
    return m_nodes.empty() ? JsonView() : JsonView(this, &m_nodes.back());
}

JsonView::Type JsonView::type() const
{
    return m_node ? m_node->type : Type::Undefined;
}

bool JsonView::toBool(bool fallback) const
{
    return type() == Type::Bool ? m_node->boolean : fallback;
}

double JsonView::toDouble(double fallback) const
{
    return type() == Type::Number ? m_node->number : fallback;
}

QStringView JsonView::text(std::uint32_t offset, std::uint32_t length, bool decoded) const
{
    // Strings read in place live in the source text; strings with escapes live in the decoded
    // buffer.
    const QString &text = decoded ? m_tree->m_decoded : m_tree->m_source;
    return QStringView(text).sliced(offset, length);
}

QStringView JsonView::stringView() const
{
    if (type() != Type::String)
        return {};
    return text(m_node->string.offset, m_node->string.length, m_node->stringDecoded);
}

QString JsonView::toString() const
{
    return stringView().toString();
}

QStringView JsonView::key() const
{
    return m_node ? text(m_node->keyOffset, m_node->keyLength, m_node->keyDecoded) : QStringView();
}

std::size_t JsonView::size() const
{
    const Type t = type();
    return t == Type::Array || t == Type::Object ? m_node->children.length : 0;
}

JsonView JsonView::at(std::size_t index) const
{
    if (index >= size())
        return {};
    // A container's children are contiguous in m_nodes from children.offset, so the index adds
    // directly.
    return JsonView(m_tree, &m_tree->m_nodes[m_node->children.offset + index]);
}

JsonView JsonView::value(QLatin1StringView name) const
{
    if (type() != Type::Object)
        return {};
    // Searching from the last member means that, with duplicate keys, the later member wins, as in
    // toJsonValue.
    for (std::size_t i = size(); i-- > 0;) {
        const JsonView member = at(i);
        if (member.key() == name)
            return member;
    }
    return {};
}

QJsonValue JsonView::toJsonValue() const
{
    switch (type()) {
    case Type::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Type::Bool:
        return m_node->boolean;
    case Type::Number:
        return m_node->number;
    case Type::String:
        return toString();
    case Type::Array: {
        QJsonArray array;
        for (std::size_t i = 0; i < size(); ++i)
            array.append(at(i).toJsonValue());
        return array;
    }
    case Type::Object: {
        QJsonObject object;
        for (std::size_t i = 0; i < size(); ++i) // a later member replaces an earlier one
            object.insert(at(i).key().toString(), at(i).toJsonValue());
        return object;
    }
    }
    return {};
}

// The member reader's way into the text, whatever its encoding.
class JsonMemberReader::Cursor
{
public:
    // One virtual interface lets JsonMemberReader hold a cursor over either encoding through the
    // same pointer.
    virtual ~Cursor() = default;
    virtual void skipByteOrderMark() = 0;
    virtual void skipSpace() = 0;
    virtual char16_t peek() const = 0; // 0 at the end
    virtual void advance() = 0;
    virtual bool atEnd() const = 0;
    virtual bool readString(QString &out) = 0;
    virtual bool readValue(JsonTree &tree, int depth) = 0;

    // Past `c` and the white space after it; false when the text does not go on with `c`.
    bool consume(char16_t c)
    {
        if (peek() != c)
            return false;
        advance();
        skipSpace();
        return true;
    }
};

// Over UTF-16, each value's tree shares the whole text and reads its strings in place, as
// JsonTree::parse does; over UTF-8 every string is decoded.
template<typename Char> class JsonMemberReader::TextCursor final : public Cursor
{
public:
    // m_source is declared before m_parser, so it is initialised first and the parser's pointers
    // refer to this copy's buffer.
    explicit TextCursor(const QString &text) requires(sizeof(Char) == 2)
        : m_source(text),
          m_parser(reinterpret_cast<const char16_t *>(m_source.constData()),
                   reinterpret_cast<const char16_t *>(m_source.constData()) + m_source.size())
    {}
    explicit TextCursor(QByteArrayView utf8) requires(sizeof(Char) == 1)
        : m_parser(utf8.data(), utf8.data() + utf8.size())
    {}

    void skipByteOrderMark() override { m_parser.skipByteOrderMark(); }
    void skipSpace() override { m_parser.skipSpace(); }
    char16_t peek() const override { return m_parser.peek(); }
    void advance() override { m_parser.advance(); }
    bool atEnd() const override { return m_parser.atEnd(); }
    bool readString(QString &out) override { return m_parser.decodeString(out); }
    bool readValue(JsonTree &tree, int depth) override
    {
        // Every value's tree shares the whole text, so in-place string offsets, counted from the
        // text's start, index into it.
        if constexpr (sizeof(Char) == 2)
            tree.m_source = m_source;
        // For UTF-8, parseRoot ignores the in-place flag and decodes every string.
        return m_parser.parseRoot(tree, depth, true);
    }

private:
    const QString m_source; // UTF-16 only
    JsonParser<Char> m_parser;
};

JsonMemberReader::JsonMemberReader(const QString &text)
    : m_cursor(std::make_unique<TextCursor<char16_t>>(text))
{
    // A text too long for 32-bit offsets fails at once, so the first nextMember returns false.
    if (text.size() >= jsonparsing::kMaxTextLength)
        m_state = State::Failed;
}

JsonMemberReader::JsonMemberReader(QByteArrayView utf8)
    : m_cursor(std::make_unique<TextCursor<char>>(utf8))
{
    if (utf8.size() >= jsonparsing::kMaxTextLength)
        m_state = State::Failed;
}

JsonMemberReader::~JsonMemberReader() = default;

bool JsonMemberReader::fail()
{
    m_state = State::Failed;
    return false;
}

bool JsonMemberReader::nextMember()
{
    Cursor &text = *m_cursor;
    switch (m_state) {
    case State::Finished:
    case State::Failed:
        return false;
    case State::BeforeRoot:
        text.skipByteOrderMark();
        text.skipSpace();
        if (!text.consume(u'{'))
            return fail();
        m_state = State::FirstMember;
        break;
    case State::Value: // nobody wanted it, but it has to be JSON all the same
        if (!skipValue())
            return false;
        break;
    case State::FirstMember:
    case State::NextMember:
        break;
    }
    text.skipSpace();
    // After the closing brace only white space may remain; the reader then counts as Finished,
    // otherwise Failed, and returns false in both cases.
    if (text.peek() == u'}') {
        text.advance();
        text.skipSpace();
        m_state = text.atEnd() ? State::Finished : State::Failed;
        return false;
    }
    // Only members after the first need a separating comma, so "{,"a":1}" fails.
    if (m_state == State::NextMember && !text.consume(u','))
        return fail();
    // readString appends, so the previous key has to go first.
    m_key.clear();
    if (text.peek() != u'"' || !text.readString(m_key))
        return fail();
    text.skipSpace();
    if (!text.consume(u':'))
        return fail();
    m_state = State::Value;
    return true;
}

bool JsonMemberReader::readValue(JsonTree &tree)
{
    if (m_state != State::Value)
        return false;
    tree.clear();
    // Depth 1 because the value sits inside the root object; kMaxDepth counts from the root.
    if (!m_cursor->readValue(tree, 1))
        return fail();
    m_state = State::NextMember;
    return true;
}

bool JsonMemberReader::skipValue()
{
    // The skipped value is parsed in full into the scratch tree and dropped, so malformed JSON
    // still fails.
    return readValue(m_scratch);
}

bool JsonMemberReader::readElements(const std::function<void(const JsonView &)> &visit)
{
    Cursor &text = *m_cursor;
    if (m_state != State::Value)
        return false;
    // A value that is not an array is skipped, and visit is never called.
    if (!text.consume(u'['))
        return skipValue();
    if (text.peek() == u']') {
        text.advance();
        m_state = State::NextMember;
        return true;
    }
    for (;;) {
        // The array is the member's value, one level below the root; its elements two.
        m_scratch.clear();
        // Each element reuses the scratch tree, so the view passed to visit is valid only during
        // that call.
        if (!text.readValue(m_scratch, 2))
            return fail();
        visit(m_scratch.root());
        text.skipSpace();
        if (text.peek() == u']') {
            text.advance();
            break;
        }
        if (!text.consume(u','))
            return fail();
    }
    m_state = State::NextMember;
    return true;
}

QJsonDocument readJson(const QString &text, QJsonParseError *error)
{
    qsizetype errorOffset = 0;
    const std::optional<JsonTree> tree = JsonTree::parse(text, &errorOffset);
    if (error) {
        // Every failure is reported as IllegalValue, with the parser's stopping offset narrowed to
        // int.
        error->error = tree ? QJsonParseError::NoError : QJsonParseError::IllegalValue;
        error->offset = tree ? 0 : int(errorOffset);
    }
    if (!tree)
        return {};
    const JsonView root = tree->root();
    if (root.isObject())
        return QJsonDocument(root.toJsonValue().toObject());
    if (root.isArray())
        return QJsonDocument(root.toJsonValue().toArray());
    // A root that is a scalar gives an empty document, although the parse succeeded.
    return {};
}

} // namespace wendra
