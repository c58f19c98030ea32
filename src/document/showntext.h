#pragma once

#include <QString>

namespace wendra {

// Stored texts have no length limit, but the screen shows at most this many characters of any
// one of them: shaping a text of megabytes for a label, a title or a tooltip takes minutes and
// gigabytes, and nobody reads that far on a screen.
inline constexpr qsizetype kShownTextLimit = 2000;

// At most `limit` UTF-16 units of the start of `text`, one fewer rather than half a surrogate
// pair.
QString leftWholeCharacters(const QString &text, qsizetype limit);

// The text as it is shown: whole when it has at most `limit` UTF-16 units, else cut at a whole
// character and ended with "…" within that many. The one shortening of texts for the screen.
QString shownText(const QString &text, qsizetype limit = kShownTextLimit);

// Whether shownText would cut the text.
inline bool isShortenedForShowing(const QString &text, qsizetype limit = kShownTextLimit)
{
    return text.size() > limit;
}

} // namespace wendra
