#pragma once

#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wendra {

class JsonTree;
template<typename Char> class JsonParser;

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
    template<typename Char> friend class JsonParser;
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

    // An empty tree, whose root is Undefined; JsonMemberReader fills it.
    JsonTree() = default;

    JsonView root() const;

private:
    friend class JsonView;
    friend class JsonMemberReader;
    template<typename Char> friend class JsonParser;
    // Empties the tree but keeps its storage, for the next value read into it.
    void clear();

    QString m_source;                    // parse: strings without escapes are read in place
    QString m_decoded;                   // the other strings, decoded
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

// Reads a JSON text whose root is an object one member at a time, and an array member one
// element at a time, each value as a small tree of its own. A large document is taken apart
// this way without a tree of the whole, and UTF-8 text without a UTF-16 copy of the whole.
// The grammar and its limits are those of JsonTree::parse; UTF-8 that is not well-formed is
// refused like text that is not JSON.
//
//     JsonMemberReader reader(text);
//     while (reader.nextMember())
//         reader.key() == "a"_L1 ? reader.readElements(visit) : reader.skipValue();
//     if (!reader.succeeded()) ...
class JsonMemberReader
{
public:
    explicit JsonMemberReader(const QString &text);
    explicit JsonMemberReader(QByteArrayView utf8);
    explicit JsonMemberReader(const QByteArray &utf8) : JsonMemberReader(QByteArrayView(utf8)) {}
    ~JsonMemberReader();
    JsonMemberReader(const JsonMemberReader &) = delete;
    JsonMemberReader &operator=(const JsonMemberReader &) = delete;

    // Moves to the next member of the root object; false after the last one and as soon as
    // the text fails (a root that is not an object included). A member's value is read with
    // one of the calls below; one that was not read is skipped, and must be JSON all the same.
    bool nextMember();
    QStringView key() const { return m_key; }
    // The member's value as the root of `tree`; false when it is not JSON.
    bool readValue(JsonTree &tree);
    bool skipValue();
    // Hands each element of the member's array to `visit`, valid for that call only; a value
    // that is not an array is read and gives no elements. False when the value is not JSON.
    bool readElements(const std::function<void(const JsonView &element)> &visit);

    // After nextMember gave false: whether the whole text was JSON with an object at its root.
    bool succeeded() const { return m_state == State::Finished; }

private:
    class Cursor;
    template<typename Char> class TextCursor;
    enum class State { BeforeRoot, FirstMember, NextMember, Value, Finished, Failed };

    bool fail();

    std::unique_ptr<Cursor> m_cursor;
    State m_state = State::BeforeRoot;
    QString m_key;
    JsonTree m_scratch; // values nobody keeps, and each element in turn
};

// The text as a QJsonDocument, for callers that keep Qt's types: a null document when the text
// is not JSON (error->error then says IllegalValue, with the offset) or its root is neither an
// object nor an array.
QJsonDocument readJson(const QString &text, QJsonParseError *error = nullptr);

} // namespace wendra
