#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace wendra {

enum class Base64Fault {
    None,
    InvalidSymbol,     // a character outside the alphabet, at `offset`
    InvalidLength,     // the length is not a multiple of four
    InvalidLastSymbol, // the last symbol before the padding carries non-zero unused bits
    InvalidPadding,    // "=" where padding cannot stand, or too much of it
};

struct Base64Decoding
{
    QByteArray bytes;
    Base64Fault fault = Base64Fault::None;
    qsizetype offset = -1; // where the fault lies, for symbol, last-symbol and padding faults

    bool ok() const { return fault == Base64Fault::None; }
};

// Strict standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding required): the text must be a
// whole number of four-character groups, padding only at the very end, no white space or
// other characters anywhere, and the unused low bits of the last symbol zero, so that every
// byte sequence has exactly one accepted spelling.
Base64Decoding decodeBase64(QStringView text);

// A readable account of a failed decoding, for the log.
QString describeBase64Fault(const Base64Decoding &decoding);

} // namespace wendra
