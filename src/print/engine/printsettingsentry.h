#pragma once

#include <QString>

#include <optional>

namespace wendra {

// The two number entries of the print settings (the export dialog's fields and the command
// line's options), read the same way everywhere: an empty, zero or non-numeric entry gives the
// default, any other number is rounded to a whole number (halves upward) and clamped to the
// allowed range.

// The number in text, or nothing when it is empty, not a number or not finite.
std::optional<double> numberEntry(const QString &text);

int customScaleFromEntry(std::optional<double> entry);     // 25..400, default 100
int horizontalPagesFromEntry(std::optional<double> entry); // 1..24, default 1

} // namespace wendra
