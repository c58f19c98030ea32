#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace wendra {

// Text rules of the PDF pages, free of any PDF library so that they can be checked alone.

// Every run of white space (line breaks included) as one space, none at either end.
QString collapseSpaces(const QString &text);

// The text with every character outside printable ASCII (0x20..0x7E) replaced by "?": the
// form in which a text that the PDF fonts cannot encode is drawn.
QString asciiFallback(const QString &text);

// The text in the Windows-1252 encoding of the standard PDF fonts ("WinAnsiEncoding"), or
// nothing when a character has no place in it. Control characters are refused as well: a
// content stream must not carry them.
std::optional<QByteArray> encodeWinAnsi(QStringView text);

// Width in mm of a text in the current font and size.
using TextMeasure = std::function<double(const QString &text)>;

// The text with collapsed spaces, whole when it fits maxWidth (or when maxWidth <= 2); else
// cut from the end to the longest start that still fits together with "...", keeping at least
// one character even when that does not fit. The rest is not trimmed again, so a space may
// stand before the dots.
QString fitText(const QString &text, double maxWidth, const TextMeasure &measure);

} // namespace wendra
