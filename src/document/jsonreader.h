#pragma once

#include <QJsonDocument>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace wendra {

class JsonTree;

// One value inside a JsonTree: cheap to copy, valid while the tree lives. A missing value (a
// member that is not there, an element past the end) is Undefined and answers every question
// with its fallback, so lookups chain without checks.
class JsonView
{
public:
    enum class Type : std::uint8_t { Undefined, Null, Bool, Number, String, Array, Object };

    JsonView() = default;

    Type type() const;
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Number; }

    // The value when it has that type, the fallback otherwise. Numbers too large for a double
    // are infinities and those too small are zero.
    bool toBool(bool fallback = false) const;
    double toDouble(double fallback = 0) const;
    QString toString() const;
    QStringView stringView() const;

    // Elements of an array or members of an object, in the order of the text; 0 otherwise.
    std::size_t size() const;
    JsonView at(std::size_t index) const;
    // For a member of an object: its name.
    QStringView key() const;
    // The member with this name; when a name occurs more than once the last one counts.
    JsonView value(QLatin1StringView key) const;

    QJsonValue toJsonValue() const;

private:
    friend class JsonTree;
    struct Node;
    JsonView(const JsonTree *tree, const Node *node) : m_tree(tree), m_node(node) {}
    QStringView text(std::uint32_t offset, std::uint32_t length, bool decoded) const;

    const JsonTree *m_tree = nullptr;
    const Node *m_node = nullptr;
};

// JSON text read by its grammar, strictly: anything that is not JSON is refused, including
// unknown escapes, control characters in strings, bare words and trailing text. A byte order
// mark before the value is skipped. Escaped surrogates without their partner are kept as they
// are. Nesting is limited to kMaxDepth levels, so hostile input cannot exhaust the stack.
class JsonTree
{
public:
    static constexpr int kMaxDepth = 1024;

    // nullopt when the text is not JSON; errorOffset then receives where reading stopped.
    static std::optional<JsonTree> parse(const QString &text, qsizetype *errorOffset = nullptr);

    JsonView root() const;

private:
    friend class JsonView;
    class Parser;
    JsonTree() = default;

    QString m_source;                    // strings without escapes are read in place
    QString m_decoded;                   // strings with escapes, decoded
    std::vector<JsonView::Node> m_nodes; // the root last; children of a value are adjacent
};

struct JsonView::Node
{
    // A run of characters of the source or of the decoded text, or a run of nodes. Offsets
    // rather than pointers, so that both texts and the node list may grow while reading.
    struct Span
    {
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::uint32_t keyOffset = 0;
    std::uint32_t keyLength : 31 = 0;
    std::uint32_t keyDecoded : 1 = 0;
    Type type = Type::Null;
    bool boolean = false;
    bool stringDecoded = false;
    union {
        double number = 0;
        Span string;
        Span children; // offset is the index of the first child, length their number
    };
};

// The text as a QJsonDocument, for callers that keep Qt's types: a null document when the text
// is not JSON (error->error then says IllegalValue, with the offset) or its root is neither an
// object nor an array.
QJsonDocument readJson(const QString &text, QJsonParseError *error = nullptr);

} // namespace wendra
