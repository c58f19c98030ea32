#pragma once

#include <QString>

#include <functional>

namespace wendra {

// Text rules of the printed pages, free of any painting so that they can be checked alone.

// Every run of white space (line breaks included) as one space, none at either end.
QString collapseSpaces(const QString &text);

// Width in mm of a text in the current font and size.
using TextMeasure = std::function<double(const QString &text)>;

// The text with collapsed spaces, whole when it fits maxWidth (or when maxWidth <= 2); else
// cut from the end to the longest start that still fits together with "...", keeping at least
// one character even when that does not fit. The rest is not trimmed again, so a space may
// stand before the dots.
QString fitText(const QString &text, double maxWidth, const TextMeasure &measure);

} // namespace wendra
