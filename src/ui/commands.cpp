/*
 * Turns toolbar buttons and keys into document edits, each applied through AppState::commit.
 * targetPhase reads the current selection to choose where a new task goes and makes a phase when
 * there is none. The add, edit and delete commands work from the selection held in the view state.
 * The chart, once set, handles inline phase renames and supplies the zoom's scroll anchor.
 */
#include "commands.h"

#include "core/appstate.h"
#include "core/hostui.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "milestoneeditor.h"
#include "modaldialog.h"
#include "planner/plannerview.h"
#include "taskeditor.h"

#include <algorithm>

namespace wendra {

namespace {

// Builds a phase that starts expanded.
Phase newPhase(const QString &id, const QString &name, double order)
{
    Phase phase;
    phase.id = id;
    phase.name = name;
    phase.order = order;
    phase.collapsed = false;
    return phase;
}

} // namespace

Commands::Commands(AppState &state, ModalDialog &modal, HostUi &ui)
    : m_state(state), m_modal(modal), m_ui(ui)
{}

QString Commands::targetPhase() const
{
    const ProjectDocument &document = m_state.file();
    // A selected phase id is returned as it is, without checking that it is still in the document.
    if (m_state.view().selection() && m_state.view().selection()->kind == SelectionKind::Phase)
        return m_state.view().selection()->id;
    if (m_state.view().selection() && m_state.view().selection()->kind == SelectionKind::Task) {
        const QString &id = m_state.view().selection()->id;
        const auto task = std::find_if(document.tasks.cbegin(), document.tasks.cend(),
                                       [&id](const Task &t) { return t.id == id; });
        // A selected task missing from the document gives an empty result, not the first phase, so
        // addTaskCommand then creates a new phase.
        return task == document.tasks.cend() ? QString() : task->phaseId;
    }
    // With a milestone or nothing selected, the first phase by order is used; for phases ordered
    // 3, 1, 2 that is the one with order 1.
    const QList<Phase> phases = phasesInOrder(document);
    return phases.isEmpty() ? QString() : phases.first().id;
}

void Commands::addTaskCommand()
{
    QString phase = targetPhase();
    if (phase.isEmpty()) {
        phase = newId();
        // Selecting before the commit lets the render the commit triggers already show the new
        // phase as selected.
        m_state.view().setSelection(Selection{SelectionKind::Phase, phase});
        m_state.commit([added = newPhase(phase, msg(MessageKey::generalPhase), 1)](
                           ProjectDocument &d) { d.phases.append(added); });
    }
    openTaskEditor(m_state, m_modal, QString(), phase);
}

void Commands::addPhaseCommand()
{
    const QString id = newId();
    m_state.view().setSelection(Selection{SelectionKind::Phase, id});
    // nextOrder is evaluated here, before the commit, on the phases as they are now.
    m_state.commit(
        [added = newPhase(id, msg(MessageKey::newPhase), nextOrder(m_state.file().phases))](
            ProjectDocument &d) { d.phases.append(added); });
    // The commit has rendered the chart, new row included.
    if (m_planner)
        m_planner->renamePhaseInline(id);
}

void Commands::addMilestoneCommand()
{
    openMilestoneEditor(m_state, m_modal);
}

void Commands::editSelectionCommand()
{
    if (!m_state.view().selection() || m_modal.isModalOpen())
        return;
    // A copy, so the editor opened below works from this selection even if the view's selection
    // changes.
    const Selection selection = *m_state.view().selection();
    switch (selection.kind) {
    case SelectionKind::Task:
        openTaskEditor(m_state, m_modal, selection.id, {},
                       [this](const QString &text) { m_ui.showToast(text); });
        break;
    case SelectionKind::Milestone:
        openMilestoneEditor(m_state, m_modal, selection.id);
        break;
    case SelectionKind::Phase:
        if (m_planner)
            m_planner->renamePhaseInline(selection.id);
        break;
    }
}

void Commands::deleteSelectionCommand()
{
    if (!m_state.view().selection() || m_modal.isModalOpen())
        return;
    const Selection selection = *m_state.view().selection();
    switch (selection.kind) {
    // Tasks and milestones are removed at once, without a question.
    case SelectionKind::Task:
        m_state.commit([id = selection.id](ProjectDocument &d) { removeTask(d, id); });
        return;
    case SelectionKind::Milestone:
        m_state.commit([id = selection.id](ProjectDocument &d) { removeMilestone(d, id); });
        return;
    case SelectionKind::Phase:
        break;
    }
    const auto remove = [this, id = selection.id] {
        m_state.commit([id](ProjectDocument &d) { removePhase(d, id); });
    };
    const RecordList<Task> &tasks = m_state.file().tasks;
    const bool holdsTasks = std::any_of(tasks.cbegin(), tasks.cend(), [&](const Task &task) {
        return task.phaseId == selection.id;
    });
    // A phase with no tasks in it is removed without asking.
    if (!holdsTasks) {
        remove();
        return;
    }
    // The document may change while the question is open (an autosave, a load): delete only
    // the phase that was asked about, and only if it is still there.
    m_ui.confirm(msg(MessageKey::deletePhase), [this, remove, id = selection.id](bool yes) {
        const RecordList<Phase> &phases = m_state.file().phases;
        const bool stillThere = std::any_of(phases.cbegin(), phases.cend(),
                                            [&id](const Phase &p) { return p.id == id; });
        if (yes && stillThere)
            remove();
    });
}

void Commands::setZoomCommand(ZoomLevel zoom)
{
    if (m_state.view().zoom() == zoom)
        return;
    // The first visible date is recorded as the scroll anchor while the chart still shows the old
    // scale; with no chart the anchor is cleared.
    m_state.view().setScrollAnchor(m_planner ? m_planner->firstVisibleDate() : std::nullopt);
    m_state.view().setZoom(zoom);
    m_state.refresh();
}

} // namespace wendra
