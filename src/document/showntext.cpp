/*
 * Cuts long texts for the screen at whole characters and ends them with an ellipsis.
 */
#include "showntext.h"

namespace wendra {

QString leftWholeCharacters(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Limit 5 with a high surrogate at index 4 keeps four units.
    const qsizetype cut = limit > 0 && text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    return text.left(cut);
}

QString shownText(const QString &text, qsizetype limit)
{
    if (!isShortenedForShowing(text, limit))
        return text;
    return leftWholeCharacters(text, limit - 1) + QChar(0x2026);
}

} // namespace wendra
