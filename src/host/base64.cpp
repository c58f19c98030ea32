/*
 * Decodes standard Base64 strictly in two phases. Every rule is checked first, giving the fault
 * and where it lies, and only text that passes is turned into bytes. describeBase64Fault turns a
 * failed result into a Dutch line for the log.
 */
#include "host/base64.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int kNotInAlphabet = -1;

// A to Z give 0 to 25, a to z give 26 to 51, digits give 52 to 61, '+' gives 62 and '/' gives 63;
// anything else, '=' included, gives kNotInAlphabet.
int symbolValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return kNotInAlphabet;
}

Base64Decoding fault(Base64Fault kind, qsizetype offset)
{
    Base64Decoding result;
    result.fault = kind;
    result.offset = offset;
    return result;
}

} // namespace

Base64Decoding decodeBase64(QStringView text)
{
    const qsizetype size = text.size();
    // Stray characters are found first, so text with both a bad symbol and a bad length reports
    // the symbol.
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i) != u'=' && symbolValue(text.at(i).unicode()) == kNotInAlphabet)
            return fault(Base64Fault::InvalidSymbol, i);
    }
    if (size % 4 != 0)
        return fault(Base64Fault::InvalidLength, -1);

    qsizetype padding = 0;
    // Counts the run of '=' at the end; for "====" the run is 4, which fails with offset 0.
    while (padding < size && text.at(size - 1 - padding) == u'=')
        ++padding;
    const qsizetype dataEnd = size - padding;
    if (padding > 2)
        return fault(Base64Fault::InvalidPadding, dataEnd);
    // An '=' before the trailing run is misplaced; in "QQ=A" it is reported at offset 2.
    const qsizetype misplaced = text.first(dataEnd).indexOf(u'=');
    if (misplaced >= 0)
        return fault(Base64Fault::InvalidPadding, misplaced);
    if (padding > 0) {
        // One "=" leaves two unused bits in the last symbol, two leave four.
        const int unusedMask = padding == 1 ? 0x03 : 0x0F;
        // For example, "QQ==" is accepted because Q is 16 and its low four bits are zero, but
        // "QR==" fails at offset 1 because R is 17.
        if ((symbolValue(text.at(dataEnd - 1).unicode()) & unusedMask) != 0)
            return fault(Base64Fault::InvalidLastSymbol, dataEnd - 1);
    }

    Base64Decoding result;
    result.bytes.reserve((size + 3) / 4 * 3);
    quint32 accumulator = 0;
    int bits = 0;
    // Each symbol adds six bits, and a byte leaves as soon as eight are held, so "TWFu" yields the
    // three bytes of "Man". The mask drops older bits, so bits shifted out of the accumulator do
    // no harm, and the leftover bits are the ones checked to be zero above.
    for (qsizetype i = 0; i < dataEnd; ++i) {
        accumulator = (accumulator << 6) | quint32(symbolValue(text.at(i).unicode()));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result.bytes.append(char((accumulator >> bits) & 0xFF));
        }
    }
    return result;
}

QString describeBase64Fault(const Base64Decoding &decoding)
{
    switch (decoding.fault) {
    case Base64Fault::None:
        // No fault gives an empty text.
        return {};
    case Base64Fault::InvalidSymbol:
        return u"Ongeldig Base64-teken op offset %1."_s.arg(decoding.offset);
    case Base64Fault::InvalidLength:
        return u"Ongeldige Base64-lengte: geen veelvoud van vier tekens."_s;
    case Base64Fault::InvalidLastSymbol:
        return u"Ongeldig laatste Base64-teken op offset %1: ongebruikte bits zijn "
               "niet nul."_s.arg(decoding.offset);
    case Base64Fault::InvalidPadding:
        return u"Ongeldige Base64-opvulling op offset %1."_s.arg(decoding.offset);
    }
    return {};
}

} // namespace wendra
