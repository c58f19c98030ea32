/*
 * Keeps how the views show the document: the selection with a cached position, the scroll
 * requests, and the folded bands and toggles. The constructor reads the flags once from
 * Preferences. Each setter updates its member and writes the same value straight back through a
 * fresh Preferences, so the store and the members agree. validateSelection is meant to run after
 * the document changes, and the selection's kind chooses which record list is searched.
 */
#include "viewstate.h"

#include "preferences.h"

#include <algorithm>

namespace wendra {

namespace {

// The place of the record with `id`, or -1. Looks at `hint` first: an edit, an undo or a redo
// rarely moves the selected record, and a search through ten thousand ids on every step would
// be work for nothing.
template<typename Record>
qsizetype indexOfId(const RecordList<Record> &records, const QString &id, qsizetype hint)
{
    // Example: a hint of 3 with records[3].id equal to id returns 3 without a search; a hint of
    // -1, or one past the end, falls through to the linear scan.
    if (hint >= 0 && hint < records.size() && records.at(hint).id == id)
        return hint;
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&id](const Record &record) { return record.id == id; });
    // The distance from the start is the index; -1 marks no match.
    return found == records.cend() ? -1 : found - records.cbegin();
}

} // namespace

ViewState::ViewState()
{
    const Preferences stored;
    m_columnsCollapsed = stored.columnsCollapsed();
    m_headerCollapsed = stored.headerCollapsed();
    m_legendCollapsed = stored.legendCollapsed();
    m_showsChain = stored.showsChain();
    m_movesSuccessors = stored.movesSuccessors();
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
    // A selection whose id has left its list is dropped, and m_selectionAt stays -1.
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
    // A temporary Preferences is enough, because each write goes to the store at once.
    Preferences().setColumnsCollapsed(collapsed);
}

void ViewState::setHeaderCollapsed(bool collapsed)
{
    m_headerCollapsed = collapsed;
    Preferences().setHeaderCollapsed(collapsed);
}

void ViewState::setLegendCollapsed(bool collapsed)
{
    m_legendCollapsed = collapsed;
    Preferences().setLegendCollapsed(collapsed);
}

void ViewState::setShowsChain(bool shows)
{
    m_showsChain = shows;
    Preferences().setShowsChain(shows);
}

void ViewState::setMovesSuccessors(bool moves)
{
    m_movesSuccessors = moves;
    Preferences().setMovesSuccessors(moves);
}

} // namespace wendra
