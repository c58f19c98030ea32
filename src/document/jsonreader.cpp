#include "jsonreader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace wendra {

namespace {

// Offsets and lengths are 32-bit; no project or session text comes near this.
constexpr qsizetype kMaxTextLength = qsizetype(1) << 30;

bool isJsonSpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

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

// The character that a backslash and this letter stand for; 0 for a letter that makes no
// escape (\u is read on its own).
char16_t unescapedCharacter(char16_t letter)
{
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

// The value of a number that a double cannot hold: from_chars only says that it is out of
// range, and whether it overflows or underflows follows from where its first significant
// digit stands. The text has already been checked against the grammar.
double outOfRangeValue(const char *first, const char *last)
{
    const bool negative = *first == '-';
    if (negative)
        ++first;
    // The value is 0.d... times ten to the power magnitude, d its first significant digit.
    std::int64_t magnitude = 0;
    bool significant = false;
    const char *p = first;
    for (; p != last && isDigit(char16_t(*p)); ++p) {
        if (*p != '0' || significant) {
            significant = true;
            ++magnitude;
        }
    }
    if (p != last && *p == '.') {
        for (++p; p != last && isDigit(char16_t(*p)); ++p) {
            if (*p != '0')
                significant = true;
            else if (!significant)
                --magnitude;
        }
    }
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
    const double value =
        significant && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

class JsonTree::Parser
{
public:
    Parser(JsonTree &tree) : m_tree(tree)
    {
        m_begin = reinterpret_cast<const char16_t *>(tree.m_source.constData());
        m_p = m_begin;
        m_end = m_begin + tree.m_source.size();
    }

    bool parseDocument()
    {
        if (m_tree.m_source.size() >= kMaxTextLength)
            return false;
        if (m_p != m_end && *m_p == u'\xfeff')
            ++m_p;
        skipSpace();
        if (!parseValue(0))
            return false;
        skipSpace();
        if (m_p != m_end)
            return false;
        // The root is the only value left on the stack of pending children.
        m_tree.m_nodes.push_back(m_pending.back());
        return true;
    }

    qsizetype offset() const { return m_p - m_begin; }

private:
    using Node = JsonView::Node;
    using Type = JsonView::Type;

    void skipSpace()
    {
        while (m_p != m_end && isJsonSpace(*m_p))
            ++m_p;
    }

    bool literal(std::u16string_view word)
    {
        if (std::size_t(m_end - m_p) < word.size() || std::u16string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    // Every value is pushed on m_pending; when its container closes, the children move to the
    // tree together, so that the elements of each array and the members of each object end up
    // side by side.
    bool parseValue(int depth)
    {
        if (m_p == m_end)
            return false;
        Node node;
        switch (*m_p) {
        case u'{':
            return parseContainer(depth, Type::Object, u'}');
        case u'[':
            return parseContainer(depth, Type::Array, u']');
        case u'"':
            node.type = Type::String;
            if (!parseString(node.string.offset, node.string.length, node.stringDecoded))
                return false;
            break;
        case u't':
            node.type = Type::Bool;
            node.boolean = true;
            if (!literal(u"true"))
                return false;
            break;
        case u'f':
            node.type = Type::Bool;
            if (!literal(u"false"))
                return false;
            break;
        case u'n':
            node.type = Type::Null;
            if (!literal(u"null"))
                return false;
            break;
        default:
            node.type = Type::Number;
            if (!parseNumber(node.number))
                return false;
        }
        m_pending.push_back(node);
        return true;
    }

    bool parseContainer(int depth, Type type, char16_t closing)
    {
        if (depth >= kMaxDepth)
            return false;
        ++m_p;
        const std::size_t firstPending = m_pending.size();
        skipSpace();
        if (m_p != m_end && *m_p == closing) {
            ++m_p;
        } else {
            for (;;) {
                std::uint32_t keyOffset = 0, keyLength = 0;
                bool keyDecoded = false;
                if (type == Type::Object) {
                    if (m_p == m_end || *m_p != u'"' ||
                        !parseString(keyOffset, keyLength, keyDecoded))
                        return false;
                    skipSpace();
                    if (m_p == m_end || *m_p != u':')
                        return false;
                    ++m_p;
                    skipSpace();
                }
                if (!parseValue(depth + 1))
                    return false;
                Node &child = m_pending.back();
                child.keyOffset = keyOffset;
                child.keyLength = keyLength;
                child.keyDecoded = keyDecoded;
                skipSpace();
                if (m_p == m_end)
                    return false;
                if (*m_p == closing) {
                    ++m_p;
                    break;
                }
                if (*m_p != u',')
                    return false;
                ++m_p;
                skipSpace();
            }
        }
        Node node;
        node.type = type;
        node.children.offset = std::uint32_t(m_tree.m_nodes.size());
        node.children.length = std::uint32_t(m_pending.size() - firstPending);
        m_tree.m_nodes.insert(m_tree.m_nodes.end(), m_pending.begin() + firstPending,
                              m_pending.end());
        m_pending.resize(firstPending);
        m_pending.push_back(node);
        return true;
    }

    // At the opening quotation mark. A string without escapes stays in the source; one with
    // escapes is decoded into the tree's decoded text.
    bool parseString(std::uint32_t &offset, std::uint32_t &length, bool &decoded)
    {
        const char16_t *const start = ++m_p;
        while (m_p != m_end && *m_p >= 0x20 && *m_p != u'"' && *m_p != u'\\')
            ++m_p;
        if (m_p == m_end || *m_p < 0x20)
            return false;
        if (*m_p == u'"') {
            offset = std::uint32_t(start - m_begin);
            length = std::uint32_t(m_p - start);
            decoded = false;
            ++m_p;
            return true;
        }
        QString &out = m_tree.m_decoded;
        const qsizetype from = out.size();
        out.append(reinterpret_cast<const QChar *>(start), m_p - start);
        while (m_p != m_end) {
            const char16_t c = *m_p++;
            if (c == u'"') {
                if (out.size() >= kMaxTextLength)
                    return false;
                offset = std::uint32_t(from);
                length = std::uint32_t(out.size() - from);
                decoded = true;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                out.append(QChar(c));
                continue;
            }
            if (m_p == m_end)
                return false;
            const char16_t letter = *m_p++;
            if (letter != u'u') {
                const char16_t unescaped = unescapedCharacter(letter);
                if (!unescaped) {
                    --m_p; // at the letter that makes no escape
                    return false;
                }
                out.append(QChar(unescaped));
                continue;
            }
            if (m_end - m_p < 4)
                return false;
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(*m_p++);
                if (digit < 0)
                    return false;
                unit = char16_t(unit << 4 | digit);
            }
            // A surrogate stands as it is, paired or not: the text keeps what was written.
            out.append(QChar(unit));
        }
        return false;
    }

    bool parseNumber(double &value)
    {
        const char16_t *const start = m_p;
        if (m_p != m_end && *m_p == u'-')
            ++m_p;
        if (m_p == m_end || !isDigit(*m_p))
            return false;
        if (*m_p == u'0')
            ++m_p;
        else
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        if (m_p != m_end && *m_p == u'.') {
            ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p != m_end && (*m_p == u'e' || *m_p == u'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == u'+' || *m_p == u'-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        }
        QVarLengthArray<char, 64> ascii(m_p - start);
        for (qsizetype i = 0; i < ascii.size(); ++i)
            ascii[i] = char(start[i]);
        const char *const first = ascii.constData();
        const char *const last = first + ascii.size();
        const std::from_chars_result result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range)
            value = outOfRangeValue(first, last);
        else if (result.ec != std::errc() || result.ptr != last)
            return false;
        return true;
    }

    JsonTree &m_tree;
    const char16_t *m_begin = nullptr;
    const char16_t *m_p = nullptr;
    const char16_t *m_end = nullptr;
    std::vector<Node> m_pending;
};

std::optional<JsonTree> JsonTree::parse(const QString &text, qsizetype *errorOffset)
{
    JsonTree tree;
    tree.m_source = text;
    Parser parser(tree);
    if (!parser.parseDocument()) {
        if (errorOffset)
            *errorOffset = parser.offset();
        return std::nullopt;
    }
    return tree;
}

JsonView JsonTree::root() const
{
    return JsonView(this, &m_nodes.back());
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
    return JsonView(m_tree, &m_tree->m_nodes[m_node->children.offset + index]);
}

JsonView JsonView::value(QLatin1StringView name) const
{
    if (type() != Type::Object)
        return {};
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

QJsonDocument readJson(const QString &text, QJsonParseError *error)
{
    qsizetype errorOffset = 0;
    const std::optional<JsonTree> tree = JsonTree::parse(text, &errorOffset);
    if (error) {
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
    return {};
}

} // namespace wendra
