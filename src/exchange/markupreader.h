#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// Reads an XML document one element at a time, straight from its UTF-8 bytes, for plans of a
// hundred thousand tasks: element names are compared as bytes and only the texts asked for are
// decoded. It checks that the document is well formed, and stops for good at anything that
// must not be read from a file of unknown origin: a document type declaration (and with it
// every entity declaration), an entity other than the five predefined ones, or elements nested
// deeper than the limit. Documents in another encoding are converted to UTF-8 first.
class MarkupReader
{
public:
    explicit MarkupReader(QByteArrayView bytes, int depthLimit);

    // The next element inside the current one (the root at the start); false at the current
    // one's end, or once reading failed.
    bool nextChild();

    // The current element's local name, as its bytes.
    QLatin1StringView name() const { return m_name; }
    bool is(QLatin1StringView element) const { return m_name == element; }
    QString namespaceUri() const;

    // The current element's text, whatever elements it holds skipped, then past its end.
    QString text();
    int number();
    double decimal();
    bool flag() { return number() != 0; }

    // Past the current element's end.
    void skip();

    // Reads past the root's end, so that a truncated file or text after it is noticed.
    void finish();

    const std::optional<QString> &failure() const { return m_failure; }

private:
    enum class Token { StartElement, EndElement, Characters, EndDocument, Invalid };

    struct Binding
    {
        QByteArrayView prefix; // empty for the default namespace
        QByteArrayView value;  // as written, references not yet replaced
        int depth = 0;
    };

    // What a run of characters may hold: references in content and attribute values, "<" in
    // neither, and anything but its end in a CDATA section.
    enum class TextKind { Content, Attribute, CData };

    Token next();
    Token readStartTag();
    Token readEndTag();
    Token closeElement();
    Token readCharacters();
    Token readCData();
    void readDeclaration();
    bool skipComment();
    bool skipInstruction();
    bool readName(QByteArrayView &name);
    bool readAttribute(QByteArrayView &name, QByteArrayView &value);
    bool checkText(const char *from, const char *to, TextKind kind);
    bool checkCharacters();
    static std::optional<QByteArrayView> prefixOf(QByteArrayView qualified);
    bool isBound(QByteArrayView prefix) const;
    QByteArrayView textBytes();
    // Past the current element's end, with the characters directly inside it added to `text`
    // (when given).
    void readToEnd(QByteArray *text);
    void appendDecoded(QByteArray &out) const;
    void skipSpace();
    bool lookingAt(QLatin1StringView text) const;

    Token broken();
    Token refuse(const QString &reason);

    QByteArray m_converted; // the document in UTF-8 when it came in another encoding
    const char *m_begin = nullptr;
    const char *m_at = nullptr;
    const char *m_end = nullptr;
    int m_depthLimit = 0;

    QList<QByteArrayView> m_open; // qualified names of the open elements
    QList<Binding> m_bindings;
    QList<QByteArrayView> m_attributes; // of the tag being read, to find one given twice
    QLatin1StringView m_name;
    QByteArrayView m_prefix;
    bool m_closesItself = false; // the current start tag ended in "/>"
    bool m_rootEnded = false;

    // The character data of the last Characters token, as written.
    const char *m_textFrom = nullptr;
    const char *m_textTo = nullptr;
    TextKind m_textKind = TextKind::Content;
    QByteArray m_text; // the text being read, in UTF-8

    std::optional<QString> m_failure;
};

} // namespace wendra
