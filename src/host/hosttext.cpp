/*
 * Checks and decodes UTF-8 strictly, measures leading byte order marks, cuts a byte tail at a
 * character boundary and trims a fixed White_Space set. firstInvalidUtf8Offset does the byte-level
 * check; decodeStrictUtf8 and invalidUtf8Text both call it.
 */
#include "host/hosttext.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace wendra {

qsizetype firstInvalidUtf8Offset(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // The allowed range of the second byte excludes overlong forms (E0, F0), surrogates (ED)
        // and values beyond U+10FFFF (F4) in one place.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads C0 and C1 only start overlong two-byte forms, and 80 to BF or F5 to FF never start
        // a character, so all of them fall to the else branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 9F 80 would encode a code point below U+0800, so E0 needs a second byte of at
            // least A0.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        // The offset returned is that of the lead byte, not of the bad byte; E2 82 at the very end
        // gives the offset of E2.
        if (i + 1 >= size || data[i + 1] < low || data[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if (i + k >= size || (data[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return -1;
}

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    if (firstInvalidUtf8Offset(bytes) >= 0)
        return std::nullopt;
    // QString::fromUtf8 would drop a leading byte order mark; callers decide about it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // ConvertInitialBom keeps a leading U+FEFF in the text instead of dropping it.
    return QString(decoder.decode(bytes));
}

QString invalidUtf8Text(QByteArrayView bytes)
{
    return u"De gegevens zijn geen geldige UTF-8 (ongeldige byte op offset %1)."_s.arg(
        firstInvalidUtf8Offset(bytes));
}

qsizetype leadingByteOrderMarksSize(QByteArrayView utf8)
{
    constexpr QByteArrayView mark("\xef\xbb\xbf");
    qsizetype size = 0;
    // Each step adds 3 only after three marker bytes matched, so sliced never passes the end; EF
    // BB BF EF BB BF 61 gives 6.
    while (utf8.sliced(size).startsWith(mark))
        size += mark.size();
    return size;
}

QByteArray utf8Tail(const QByteArray &bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    // For 10 bytes and a limit of 4, start is 6 and moves past continuation bytes, so fewer than
    // `limit` bytes may come back.
    qsizetype start = bytes.size() - limit;
    while (start < bytes.size() && (static_cast<unsigned char>(bytes.at(start)) & 0xC0) == 0x80)
        ++start;
    return bytes.mid(start);
}

bool isUnicodeWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // Tab to carriage return, and U+2000 to U+200A.
        return (c >= 0x0009 && c <= 0x000D) || (c >= 0x2000 && c <= 0x200A);
    }
}

QStringView trimUnicodeWhiteSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The result is a view into `text`, which must outlive it; all-white-space text gives an empty
    // view.
    while (begin < end && isUnicodeWhiteSpace(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isUnicodeWhiteSpace(text.at(end - 1).unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace wendra
