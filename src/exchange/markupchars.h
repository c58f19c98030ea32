#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The characters of an XML document, below its markup: which may stand in it, how they are
// written as UTF-8 and referred to, and which encoding a document names.
namespace wendra::markup {

inline constexpr QByteArrayView kUtf8Bom{"\xef\xbb\xbf"};

// White space as the markup counts it.
bool isSpace(char c);
bool isAscii(QByteArrayView bytes);
// A character a document may hold at all.
bool isDocumentChar(char32_t c);
void appendUtf8(QByteArray &out, char32_t c);
// The text of UTF-8 bytes, keeping a byte order mark at their start as a character.
QString textOf(QByteArrayView utf8);
// The character "&name;" stands for: the five predefined entities and character numbers.
std::optional<char32_t> referencedChar(QByteArrayView name);
// Characters as written, checked before, appended as they read: line ends as "\n" and, when
// `references`, every reference as the character it stands for.
void appendText(QByteArray &out, QByteArrayView raw, bool references);
// The encoding the XML declaration at the start names, empty when it names none.
QByteArray declaredEncoding(QByteArrayView bytes);
bool isEncodingName(QByteArrayView name);
bool isUtf8Name(QByteArrayView encoding);
// Where the first byte lies that is not proper UTF-8 or not a character a document may hold;
// -1 when there is none.
qsizetype firstBadCharacter(QByteArrayView bytes);

} // namespace wendra::markup
