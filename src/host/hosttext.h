#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace wendra {

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included), or -1 when all of it is well-formed.
qsizetype firstInvalidUtf8Offset(QByteArrayView bytes);

// The bytes as text when they are well-formed UTF-8; a byte order mark is kept.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes);

// The failure text for bytes that decodeStrictUtf8 refused.
QString invalidUtf8Text(QByteArrayView bytes);

// The size of the UTF-8 byte order marks at the start of the bytes, however many there are.
qsizetype leadingByteOrderMarksSize(QByteArrayView utf8);

// The last `limit` bytes at most, starting at a character boundary: a cut that would fall
// inside a multi-byte sequence moves forward to the start of the next character.
QByteArray utf8Tail(const QByteArray &bytes, qsizetype limit);

// Unicode White_Space, fixed here so that the set does not move with the Unicode version.
bool isUnicodeWhiteSpace(char16_t c);

// The text without Unicode White_Space at either end.
QStringView trimUnicodeWhiteSpace(QStringView text);

} // namespace wendra
