#include "pdftext.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString ellipsis = u"..."_s;

// The code points 0x80..0x9F of Windows-1252 in byte order; 0 marks the five unassigned
// bytes. 0x00..0x7F and 0xA0..0xFF are the Latin-1 characters of the same value.
constexpr char16_t winAnsiHighControls[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

std::optional<char> winAnsiByte(char16_t unit)
{
    if ((unit >= 0x20 && unit <= 0x7e) || (unit >= 0xa0 && unit <= 0xff))
        return char(unit);
    for (int i = 0; i < 32; ++i) {
        if (winAnsiHighControls[i] != 0 && winAnsiHighControls[i] == unit)
            return char(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString collapseSpaces(const QString &text)
{
    return text.simplified();
}

QString asciiFallback(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            c = QLatin1Char('?');
    }
    return result;
}

std::optional<QByteArray> encodeWinAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> byte = winAnsiByte(c.unicode());
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    return bytes;
}

QString fitText(const QString &text, double maxWidth, const TextMeasure &measure)
{
    const QString collapsed = collapseSpaces(text);
    if (maxWidth <= 2 || measure(collapsed) <= maxWidth)
        return collapsed;
    // Character widths are never negative, so the width of a start plus "..." grows with its
    // length: the longest start that fits is found by halving instead of removing one
    // character at a time, with the same result.
    qsizetype fits = 1;                   // at least one character is kept
    qsizetype tooLong = collapsed.size(); // the whole text does not fit
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (measure(collapsed.left(middle) + ellipsis) <= maxWidth)
            fits = middle;
        else
            tooLong = middle;
    }
    return collapsed.left(fits) + ellipsis;
}

} // namespace wendra
