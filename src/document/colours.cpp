#include "colours.h"

#include "operations.h"
#include "rounding.h"
#include "vocabulary.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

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

// "#rrggbb" of a colour of the table; the palette holds opaque colours only.
QString hexText(quint32 argb)
{
    return u"#%1"_s.arg(argb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

} // namespace

const Palette &palette()
{
    using namespace colourTable;
    static const Palette colours{
        hexText(phaseBar),   hexText(accent), hexText(today),   hexText(strongRule),
        hexText(dependency), hexText(text),   hexText(muted),   hexText(accent),
        hexText(header),     hexText(phase),  hexText(section),
    };
    return colours;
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
        for (QChar c : digits)
            result += QString(2, c.toLower());
        return result;
    }
    return fallback;
}

QString nextPartyColour(const QStringList &existing)
{
    QStringList taken;
    taken.reserve(existing.size());
    for (const QString &colour : existing)
        taken.append(colour.toLower());
    const QStringList &defaults = partyColours();
    for (const QString &colour : defaults) {
        if (!taken.contains(colour))
            return colour;
    }
    return defaults.at(existing.size() % defaults.size());
}

QString tint(const QString &colour, double factor)
{
    QString result = u"#"_s;
    for (int channel = 0; channel < 3; ++channel) {
        bool ok = false;
        const int x = QStringView(colour).mid(1 + 2 * channel, 2).toInt(&ok, 16);
        const int moved = int(roundHalfUp(x + (255 - x) * factor));
        result += u"%1"_s.arg(qBound(0, ok ? moved : 0, 255), 2, 16, QLatin1Char('0'));
    }
    return result;
}

BarColours barColours(const ProjectDocument &document, const Task &task)
{
    const QString statusFill = statusColour(task.status);
    const Party *party = findParty(document, task.partyId);
    if (!party)
        return {tint(statusFill, 0.55), statusFill};
    const QString solid = normalizeColour(party->color, statusFill);
    return {tint(solid, 0.45), solid};
}

} // namespace wendra
