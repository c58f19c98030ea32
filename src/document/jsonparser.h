#pragma once

// The grammar behind JsonTree and JsonMemberReader, over UTF-16 (char16_t) or UTF-8 (char)
// text. Internal to the JSON reader; other code uses jsonreader.h.

#include "jsonreader.h"

#include <QVarLengthArray>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace wendra {

namespace jsonparsing {

// Offsets and lengths are 32-bit; no project or session text comes near this.
constexpr qsizetype kMaxTextLength = qsizetype(1) << 30;

inline bool isJsonSpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c);
// The character that a backslash and this letter stand for; 0 for a letter that makes no
// escape (\u is read on its own).
char16_t unescapedCharacter(char16_t letter);
// The value of a number that a double cannot hold; the text has been checked against the
// grammar already.
double outOfRangeValue(const char *first, const char *last);
// Appends the UTF-8 bytes as UTF-16; false at a byte that does not belong to well-formed UTF-8
// (overlong forms, surrogates and values above U+10FFFF included). A byte order mark is kept.
bool appendUtf8(QString &out, const char *from, const char *to);

// Eight bytes at once (strings are most of a project file): whether any of them is below 0x20,
// a quote or a backslash, the bytes that end a run of string text.
inline bool endsRunWithin(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
    return (control | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\'))) != 0;
}

} // namespace jsonparsing

// Reads values from [begin, end) into a tree. In place (UTF-16 only), a string without escapes
// stays in the tree's source text; otherwise every string is copied into its decoded text.
template<typename Char> class JsonParser
{
public:
    using Node = JsonView::Node;
    using Type = JsonView::Type;

    JsonParser(const Char *begin, const Char *end) : m_begin(begin), m_p(begin), m_end(end) {}

    qsizetype offset() const { return m_p - m_begin; }
    bool atEnd() const { return m_p == m_end; }
    // The next character, or 0 at the end.
    char16_t peek() const { return m_p == m_end ? 0 : char16_t(*m_p); }
    void advance() { ++m_p; }

    // A byte order mark at the start of the text is not part of it.
    void skipByteOrderMark()
    {
        if constexpr (sizeof(Char) == 2) {
            if (m_p != m_end && *m_p == u'\xfeff')
                ++m_p;
        } else if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xef\xbb\xbf") {
            m_p += 3;
        }
    }

    void skipSpace()
    {
        while (m_p != m_end && jsonparsing::isJsonSpace(char16_t(*m_p)))
            ++m_p;
    }

    // The value at the cursor as the root of `tree`, after what the tree holds already. In
    // place, the tree's source must be the text the parser reads.
    bool parseRoot(JsonTree &tree, int depth, bool inPlace)
    {
        m_tree = &tree;
        m_inPlace = inPlace && sizeof(Char) == 2;
        if (!parseValue(depth))
            return false;
        tree.m_nodes.push_back(m_pending.back());
        m_pending.pop_back();
        return true;
    }

    // At the opening quotation mark: the whole string, escapes decoded, appended to `out`.
    bool decodeString(QString &out)
    {
        ++m_p;
        for (;;) {
            const Char *const run = m_p;
            if constexpr (sizeof(Char) == 1) {
                std::uint64_t word;
                while (m_end - m_p >= qsizetype(sizeof word)) {
                    std::memcpy(&word, m_p, sizeof word);
                    if (jsonparsing::endsRunWithin(word))
                        break;
                    m_p += sizeof word;
                }
            }
            while (m_p != m_end && !endsRun(*m_p))
                ++m_p;
            if (!appendRun(out, run, m_p) || m_p == m_end || isControl(*m_p))
                return false;
            if (*m_p++ == u'"')
                return out.size() < jsonparsing::kMaxTextLength;
            if (!appendEscape(out))
                return false;
        }
    }

private:
    static bool isControl(Char c) { return std::make_unsigned_t<Char>(c) < 0x20; }
    static bool endsRun(Char c) { return isControl(c) || c == Char('"') || c == Char('\\'); }

    static bool appendRun(QString &out, const Char *from, const Char *to)
    {
        if constexpr (sizeof(Char) == 2) {
            out.append(reinterpret_cast<const QChar *>(from), to - from);
            return true;
        } else {
            return jsonparsing::appendUtf8(out, from, to);
        }
    }

    bool literal(std::string_view word)
    {
        if (std::size_t(m_end - m_p) < word.size())
            return false;
        for (const char c : word) {
            if (*m_p != Char(c))
                return false;
            ++m_p;
        }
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
        case Char('{'):
            return parseContainer(depth, Type::Object, u'}');
        case Char('['):
            return parseContainer(depth, Type::Array, u']');
        case Char('"'):
            node.type = Type::String;
            if (!parseString(node.string.offset, node.string.length, node.stringDecoded))
                return false;
            break;
        case Char('t'):
            node.type = Type::Bool;
            node.boolean = true;
            if (!literal("true"))
                return false;
            break;
        case Char('f'):
            node.type = Type::Bool;
            if (!literal("false"))
                return false;
            break;
        case Char('n'):
            node.type = Type::Null;
            if (!literal("null"))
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
        if (depth >= JsonTree::kMaxDepth)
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
                    if (m_p == m_end || *m_p != Char('"') ||
                        !parseString(keyOffset, keyLength, keyDecoded))
                        return false;
                    skipSpace();
                    if (m_p == m_end || *m_p != Char(':'))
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
                if (*m_p != Char(','))
                    return false;
                ++m_p;
                skipSpace();
            }
        }
        Node node;
        node.type = type;
        node.children.offset = std::uint32_t(m_tree->m_nodes.size());
        node.children.length = std::uint32_t(m_pending.size() - firstPending);
        m_tree->m_nodes.insert(m_tree->m_nodes.end(), m_pending.begin() + firstPending,
                               m_pending.end());
        m_pending.resize(firstPending);
        m_pending.push_back(node);
        return true;
    }

    // At the opening quotation mark.
    bool parseString(std::uint32_t &offset, std::uint32_t &length, bool &decoded)
    {
        if (m_inPlace) {
            const Char *const start = m_p + 1;
            const Char *p = start;
            while (p != m_end && !endsRun(*p))
                ++p;
            if (p != m_end && *p == Char('"')) {
                offset = std::uint32_t(start - m_begin);
                length = std::uint32_t(p - start);
                decoded = false;
                m_p = p + 1;
                return true;
            }
        }
        QString &out = m_tree->m_decoded;
        const qsizetype from = out.size();
        if (!decodeString(out))
            return false;
        offset = std::uint32_t(from);
        length = std::uint32_t(out.size() - from);
        decoded = true;
        return true;
    }

    // After the backslash.
    bool appendEscape(QString &out)
    {
        if (m_p == m_end)
            return false;
        const char16_t letter = char16_t(*m_p++);
        if (letter != u'u') {
            const char16_t unescaped = jsonparsing::unescapedCharacter(letter);
            if (!unescaped) {
                --m_p; // at the letter that makes no escape
                return false;
            }
            out.append(QChar(unescaped));
            return true;
        }
        if (m_end - m_p < 4)
            return false;
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = jsonparsing::hexValue(char16_t(*m_p++));
            if (digit < 0)
                return false;
            unit = char16_t(unit << 4 | digit);
        }
        // A surrogate stands as it is, paired or not: the text keeps what was written.
        out.append(QChar(unit));
        return true;
    }

    bool parseNumber(double &value)
    {
        using jsonparsing::isDigit;
        const Char *const start = m_p;
        const auto digitAt = [this] { return m_p != m_end && isDigit(char16_t(*m_p)); };
        if (m_p != m_end && *m_p == Char('-'))
            ++m_p;
        if (!digitAt())
            return false;
        if (*m_p == Char('0'))
            ++m_p;
        else
            while (digitAt())
                ++m_p;
        if (m_p != m_end && *m_p == Char('.')) {
            ++m_p;
            if (!digitAt())
                return false;
            while (digitAt())
                ++m_p;
        }
        if (m_p != m_end && (*m_p == Char('e') || *m_p == Char('E'))) {
            ++m_p;
            if (m_p != m_end && (*m_p == Char('+') || *m_p == Char('-')))
                ++m_p;
            if (!digitAt())
                return false;
            while (digitAt())
                ++m_p;
        }
        QVarLengthArray<char, 64> ascii(m_p - start);
        for (qsizetype i = 0; i < ascii.size(); ++i)
            ascii[i] = char(start[i]);
        const char *const first = ascii.constData();
        const char *const last = first + ascii.size();
        const std::from_chars_result result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range)
            value = jsonparsing::outOfRangeValue(first, last);
        else if (result.ec != std::errc() || result.ptr != last)
            return false;
        return true;
    }

    const Char *m_begin;
    const Char *m_p;
    const Char *m_end;
    JsonTree *m_tree = nullptr;
    bool m_inPlace = false;
    std::vector<Node> m_pending;
};

} // namespace wendra
