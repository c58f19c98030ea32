#pragma once

#include "document/zoomlevel.h"

#include <QString>

namespace wendra {

class AppState;
class HostUi;
class ModalDialog;
class PlannerView;

// The editing commands behind the toolbar buttons and the keys: add a task, phase or
// milestone, edit or delete the selected row, change the zoom. Each change of the document is
// one undoable commit.
class Commands
{
public:
    Commands(AppState &state, ModalDialog &modal, HostUi &ui);

    // The chart, once it exists: the rename of a new phase and the zoom anchor need it.
    void setPlanner(PlannerView *planner) { m_planner = planner; }

    // The phase a new task goes into: the selected phase, the selected task's phase, else the
    // first phase by order; empty when there is none.
    QString targetPhase() const;

    void addTaskCommand();
    void addPhaseCommand();
    void addMilestoneCommand();
    void editSelectionCommand();
    void deleteSelectionCommand();
    void setZoomCommand(ZoomLevel zoom);

private:
    AppState &m_state;
    ModalDialog &m_modal;
    HostUi &m_ui;
    PlannerView *m_planner = nullptr;
};

} // namespace wendra
