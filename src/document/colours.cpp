/*
 * Turns the colour table and the document's colour texts into 0xAARRGGBB values for painting.
 * Status and priority colours are looked up by enum value, and party colours are normalised from
 * text with the status colour as fallback. tint lightens a solid colour into the wash a bar is
 * painted with, and barColours ties these together for one task.
 */
#include "colours.h"

#include "operations.h"
#include "rounding.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// An empty view passes, which the length checks in normalizeColour then reject.
bool isHexDigits(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// In declaration order of the enumerations, so that a value indexes its own colour.
constexpr quint32 statusColours[] = {
    0xff7e93a8, // not started
    0xff5d87a8, // planned
    0xff1f4e79, // in progress
    0xff2f7d57, // completed
    0xffa34545, // delayed
};
constexpr quint32 priorityColours[] = {
    0xff9aa3ad, // low
    0xff5d87a8, // normal
    0xffd0892b, // high
    0xffa34545, // critical
};
// The asserts fail the build if an enumerator is added without its colour, since its index would
// run past the array.
static_assert(std::size(statusColours) == std::size_t(TaskStatus::Delayed) + 1);
static_assert(std::size(priorityColours) == std::size_t(TaskPriority::Critical) + 1);

} // namespace

const Palette &palette()
{
    using namespace colourTable;
    static constexpr Palette colours{
        phaseBar, accent, today,  strongRule, dependency, text,
        muted,    accent, header, phase,      section,
    };
    return colours;
}

quint32 statusColour(TaskStatus status)
{
    return statusColours[int(status)];
}

quint32 priorityColour(TaskPriority priority)
{
    return priorityColours[int(priority)];
}

const QStringList &partyColours()
{
    static const QStringList colours{
        u"#1f4e79"_s, u"#2f7d57"_s, u"#c4554e"_s, u"#d0892b"_s, u"#6b4c9a"_s, u"#0e7c86"_s,
        u"#b85c38"_s, u"#3d6b4f"_s, u"#8a4b6b"_s, u"#3f6f9f"_s, u"#7a6a2f"_s, u"#4a6741"_s,
    };
    return colours;
}

QString normalizeColour(const QString &value, const QString &fallback)
{
    const QString text = value.trimmed();
    if (!text.startsWith(u'#'))
        return fallback;
    const QStringView digits = QStringView(text).mid(1);
    if (!isHexDigits(digits))
        return fallback;
    if (digits.size() == 6)
        return text.toLower();
    if (digits.size() == 3) {
        QString result = u"#"_s;
        // "#AbC" becomes "#aabbcc": each digit is doubled in lower case.
        for (QChar c : digits)
            result += QString(2, c.toLower());
        return result;
    }
    return fallback;
}

quint32 colourOf(const QString &value, quint32 fallback)
{
    const QString text = normalizeColour(value, QString());
    if (text.isEmpty())
        return fallback;
    // The text has already been checked as six hex digits, so the parse cannot fail, and the alpha
    // byte is forced opaque.
    return 0xff000000u | QStringView(text).mid(1).toUInt(nullptr, 16);
}

QString nextPartyColour(const QStringList &existing)
{
    QStringList taken;
    taken.reserve(existing.size());
    for (const QString &colour : existing)
        taken.append(colour.toLower());
    const QStringList &defaults = partyColours();
    for (const QString &colour : defaults) {
        // Comparison is in lower case, so an existing colour written in capitals still counts as
        // taken.
        if (!taken.contains(colour))
            return colour;
    }
    // With all twelve in use and 14 parties, 14 mod 12 picks the third default.
    return defaults.at(existing.size() % defaults.size());
}

quint32 tint(quint32 colour, double factor)
{
    quint32 result = 0xff000000u;
    for (const int shift : {16, 8, 0}) {
        const int x = int(colour >> shift & 0xffu);
        // For a channel of 0 and factor 0.55, 0 + 255 × 0.55 = 140.25 rounds to 140; qBound holds
        // factors outside 0 to 1 within a byte.
        const int moved = qBound(0, int(roundHalfUp(x + (255 - x) * factor)), 255);
        result |= quint32(moved) << shift;
    }
    return result;
}

BarColours barColours(const ProjectDocument &document, const Task &task)
{
    const quint32 statusFill = statusColour(task.status);
    const Party *party = findParty(document, task.partyId);
    if (!party)
        return {tint(statusFill, 0.55), statusFill};
    const quint32 solid = colourOf(party->color, statusFill);
    return {tint(solid, 0.45), solid};
}

} // namespace wendra
