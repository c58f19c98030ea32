#include "viewstate.h"

#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString columnsKey = u"wd-columns"_s;
const QString headerKey = u"wd-header"_s;
const QString legendKey = u"wd-legend"_s;
const QString chainKey = u"wd-chain"_s;
const QString followKey = u"wd-follow"_s;

// A switch stored as "on" or "off"; anything else, a missing key or an unreadable store leaves
// it at its default.
bool storedSwitch(const QSettings &settings, const QString &key, bool byDefault)
{
    if (settings.status() != QSettings::NoError)
        return byDefault;
    const QString value = settings.value(key).toString();
    return value == "on"_L1 ? true : value == "off"_L1 ? false : byDefault;
}

// Only a stored "hidden" folds; any other value, a missing key or an unreadable store does not.
bool storedCollapsed(const QSettings &settings, const QString &key)
{
    return settings.status() == QSettings::NoError && settings.value(key).toString() == "hidden"_L1;
}

void storeSwitch(const QString &key, bool on)
{
    QSettings settings;
    settings.setValue(key, on ? u"on"_s : u"off"_s);
}

void storeCollapsed(const QString &key, bool collapsed)
{
    // A store that cannot be written is ignored: the flag keeps its value for this run.
    QSettings settings;
    settings.setValue(key, collapsed ? u"hidden"_s : u"shown"_s);
}

// The place of the record with `id`, or -1. Looks at `hint` first: an edit, an undo or a redo
// rarely moves the selected record, and a search through ten thousand ids on every step would
// be work for nothing.
template<typename Record>
qsizetype indexOfId(const RecordList<Record> &records, const QString &id, qsizetype hint)
{
    if (hint >= 0 && hint < records.size() && records.at(hint).id == id)
        return hint;
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&id](const Record &record) { return record.id == id; });
    return found == records.cend() ? -1 : found - records.cbegin();
}

} // namespace

ViewState::ViewState()
{
    const QSettings settings;
    m_columnsCollapsed = storedCollapsed(settings, columnsKey);
    m_headerCollapsed = storedCollapsed(settings, headerKey);
    m_legendCollapsed = storedCollapsed(settings, legendKey);
    m_showsChain = storedSwitch(settings, chainKey, true);
    m_movesSuccessors = storedSwitch(settings, followKey, false);
}

void ViewState::validateSelection(const ProjectDocument &document)
{
    if (!m_selection)
        return;
    const QString &id = m_selection->id;
    switch (m_selection->kind) {
    case SelectionKind::Task:
        m_selectionAt = indexOfId(document.tasks, id, m_selectionAt);
        break;
    case SelectionKind::Phase:
        m_selectionAt = indexOfId(document.phases, id, m_selectionAt);
        break;
    case SelectionKind::Milestone:
        m_selectionAt = indexOfId(document.milestones, id, m_selectionAt);
        break;
    }
    if (m_selectionAt < 0)
        m_selection.reset();
}

void ViewState::startOver()
{
    m_selection.reset();
    m_pendingScroll = ScrollRequest::Opening;
    m_scrollAnchor.reset();
}

void ViewState::setColumnsCollapsed(bool collapsed)
{
    m_columnsCollapsed = collapsed;
    storeCollapsed(columnsKey, collapsed);
}

void ViewState::setHeaderCollapsed(bool collapsed)
{
    m_headerCollapsed = collapsed;
    storeCollapsed(headerKey, collapsed);
}

void ViewState::setLegendCollapsed(bool collapsed)
{
    m_legendCollapsed = collapsed;
    storeCollapsed(legendKey, collapsed);
}

void ViewState::setShowsChain(bool shows)
{
    m_showsChain = shows;
    storeSwitch(chainKey, shows);
}

void ViewState::setMovesSuccessors(bool moves)
{
    m_movesSuccessors = moves;
    storeSwitch(followKey, moves);
}

} // namespace wendra
