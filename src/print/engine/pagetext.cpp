#include "pagetext.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString ellipsis = u"..."_s;

} // namespace

QString collapseSpaces(const QString &text)
{
    return text.simplified();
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
