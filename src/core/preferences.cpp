#include "preferences.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// How one preference is kept: its key, the texts for on and off, and its value when the store
// holds neither text under the key.
struct Stored
{
    QLatin1StringView key;
    QLatin1StringView on;
    QLatin1StringView off;
    bool byDefault;
};

// A folded band: only "hidden" folds, so any other text counts as shown.
constexpr Stored columns{"wd-columns"_L1, "hidden"_L1, "shown"_L1, false};
constexpr Stored header{"wd-header"_L1, "hidden"_L1, "shown"_L1, false};
constexpr Stored legend{"wd-legend"_L1, "hidden"_L1, "shown"_L1, false};
constexpr Stored chain{"wd-chain"_L1, "on"_L1, "off"_L1, true};
constexpr Stored follow{"wd-follow"_L1, "on"_L1, "off"_L1, false};

bool read(const QSettings &store, const Stored &preference)
{
    if (store.status() != QSettings::NoError)
        return preference.byDefault;
    const QString value = store.value(QString(preference.key)).toString();
    return value == preference.on ? true : value == preference.off ? false : preference.byDefault;
}

void write(QSettings &store, const Stored &preference, bool value)
{
    store.setValue(QString(preference.key), QString(value ? preference.on : preference.off));
}

} // namespace

Preferences::Preferences() = default;

bool Preferences::columnsCollapsed() const
{
    return read(m_store, columns);
}

bool Preferences::headerCollapsed() const
{
    return read(m_store, header);
}

bool Preferences::legendCollapsed() const
{
    return read(m_store, legend);
}

bool Preferences::showsChain() const
{
    return read(m_store, chain);
}

bool Preferences::movesSuccessors() const
{
    return read(m_store, follow);
}

void Preferences::setColumnsCollapsed(bool collapsed)
{
    write(m_store, columns, collapsed);
}

void Preferences::setHeaderCollapsed(bool collapsed)
{
    write(m_store, header, collapsed);
}

void Preferences::setLegendCollapsed(bool collapsed)
{
    write(m_store, legend, collapsed);
}

void Preferences::setShowsChain(bool shows)
{
    write(m_store, chain, shows);
}

void Preferences::setMovesSuccessors(bool moves)
{
    write(m_store, follow, moves);
}

} // namespace wendra
