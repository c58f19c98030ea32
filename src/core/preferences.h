#pragma once

#include <QSettings>

namespace wendra {

// What this user keeps from one run to the next, in the application's per-user key-value
// store: the folded bands and two toggles. The store never fails visibly: a value it cannot
// read counts as the default, and a write it cannot make is ignored.
class Preferences
{
public:
    // Opens the store; reads and writes go to it at once.
    Preferences();

    // The planner's status, start, end, duration and progress columns folded away.
    bool columnsCollapsed() const;
    // The project header band folded.
    bool headerCollapsed() const;
    // The legend band folded.
    bool legendCollapsed() const;
    // The chain of the selected task drawn, the rest dimmed (on by default).
    bool showsChain() const;
    // The task editor moves a task's successors along with its dates (off by default).
    bool movesSuccessors() const;

    void setColumnsCollapsed(bool collapsed);
    void setHeaderCollapsed(bool collapsed);
    void setLegendCollapsed(bool collapsed);
    void setShowsChain(bool shows);
    void setMovesSuccessors(bool moves);

private:
    QSettings m_store;
};

} // namespace wendra
