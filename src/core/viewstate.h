#pragma once

#include "document/project.h"
#include "document/zoomlevel.h"

#include <QString>

#include <optional>
#include <utility>

namespace wendra {

enum class SelectionKind { Task, Phase, Milestone };

struct Selection
{
    SelectionKind kind = SelectionKind::Task;
    QString id;
    friend bool operator==(const Selection &, const Selection &) = default;
};

// A request to the planner, consumed at its next rebuild.
enum class ScrollRequest { Opening };

// How the views show the document, shared by all of them: the selected row, the zoom, the
// scroll requests to the planner and the folded bands and toggles. The setters only store:
// callers follow with a refresh of the views once they are done.
class ViewState
{
public:
    // The folded flags and toggles from the preference store.
    ViewState();

    const std::optional<Selection> &selection() const { return m_selection; }
    void setSelection(const std::optional<Selection> &selection)
    {
        m_selection = selection;
        m_selectionAt = -1;
    }
    // Drops the selection when it names no record of `document`.
    void validateSelection(const ProjectDocument &document);

    // Never stored: every start begins at week.
    ZoomLevel zoom() const { return m_zoom; }
    void setZoom(ZoomLevel zoom) { m_zoom = zoom; }

    // A scroll the planner still has to make at its next rebuild.
    std::optional<ScrollRequest> pendingScroll() const { return m_pendingScroll; }
    void requestScroll(ScrollRequest request) { m_pendingScroll = request; }
    // The day to keep at the left across a zoom change.
    const std::optional<Day> &scrollAnchor() const { return m_scrollAnchor; }
    void setScrollAnchor(const std::optional<Day> &day) { m_scrollAnchor = day; }
    // The planner consumes the requests when it rebuilds.
    std::optional<ScrollRequest> takePendingScroll() { return std::exchange(m_pendingScroll, {}); }
    std::optional<Day> takeScrollAnchor() { return std::exchange(m_scrollAnchor, {}); }

    // A new document: nothing selected, the planner to its opening position.
    void startOver();

    bool columnsCollapsed() const { return m_columnsCollapsed; }
    bool headerCollapsed() const { return m_headerCollapsed; }
    bool legendCollapsed() const { return m_legendCollapsed; }
    // The chain of the selected task drawn, the rest dimmed (on by default).
    bool showsChain() const { return m_showsChain; }
    // The task editor moves a task's successors along with its dates (off by default).
    bool movesSuccessors() const { return m_movesSuccessors; }
    // Set the flag and keep it in the preference store for the next run.
    void setColumnsCollapsed(bool collapsed);
    void setHeaderCollapsed(bool collapsed);
    void setLegendCollapsed(bool collapsed);
    void setShowsChain(bool shows);
    void setMovesSuccessors(bool moves);

private:
    std::optional<Selection> m_selection;
    // Where validateSelection last found the selected record among those of its kind; -1 when
    // not looked up yet. Only a hint: it is checked before it is trusted.
    qsizetype m_selectionAt = -1;
    ZoomLevel m_zoom = ZoomLevel::Week;
    std::optional<ScrollRequest> m_pendingScroll;
    std::optional<Day> m_scrollAnchor;
    bool m_columnsCollapsed = false;
    bool m_headerCollapsed = false;
    bool m_legendCollapsed = false;
    bool m_showsChain = true;
    bool m_movesSuccessors = false;
};

} // namespace wendra
