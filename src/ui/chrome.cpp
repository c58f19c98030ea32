/*
 * Builds the on-screen shell around the document and wires it to the application state.
 * setupChrome collects the toolbar's and the keyboard's callbacks, each forwarding to Persistence,
 * Commands, the dialog openers or the chart, then places the toolbar, read-only bar, project
 * header, chart and legend in the window's regions. Each view then re-renders from
 * AppState::changed in the order it connected. The chart is only created partway through, so
 * callbacks made earlier test m_planner before using it. The small public methods pass the shared
 * state, modal layer and host UI to the free dialog functions.
 */
#include "chrome.h"

#include "baselinecommands.h"
#include "core/appstate.h"
#include "core/eventlog.h"
#include "core/hostui.h"
#include "core/persistence.h"
#include "document/vocabulary.h"
#include "exportdialog.h"
#include "exportsaving.h"
#include "handoutdialog.h"
#include "importreportdialog.h"
#include "legend.h"
#include "logdialog.h"
#include "mainwindow.h"
#include "milestoneeditor.h"
#include "partiesdialog.h"
#include "planner/plannerview.h"
#include "projectheader.h"
#include "readonlybar.h"
#include "shortcuts.h"
#include "style/styletokens.h"
#include "taskeditor.h"
#include "templatedialog.h"
#include "toolbar.h"
#include "versionsdialog.h"
#include "wheelguard.h"

#include <QApplication>
#include <QLayout>
#include <QTimer>

namespace wendra {

// m_modal is declared before m_commands, so the modal layer already exists when Commands takes a
// reference to it.
Chrome::Chrome(AppState &state, MainWindow &window, Persistence &persistence, HostUi &ui,
               EventLog &log)
    : m_state(state), m_window(window), m_persistence(persistence), m_ui(ui), m_log(log),
      m_modal(window.modalLayer()), m_commands(state, m_modal, ui)
{}

Chrome::~Chrome() = default;

void Chrome::setupChrome()
{
    ToolbarActions actions;
    actions.newProject = [this] { m_persistence.newProjectCommand(); };
    actions.open = [this] { m_persistence.openProjectCommand(); };
    actions.newFromTemplate = [this] { openTemplateDialog(m_modal, m_persistence, m_ui); };
    actions.saveAsTemplate = [this] {
        openSaveTemplateDialog(m_state, m_modal, m_persistence, m_ui);
    };
    // The toolbar's menu and Persistence both point at the one m_recent member, so an open or save
    // that Persistence records shows up in the same list the toolbar reads.
    m_persistence.setRecentProjects(&m_recent);
    actions.recent = &m_recent;
    actions.openRecent = [this](const QString &path) { m_persistence.openFileCommand(path); };
    actions.versions = [this] { openVersionsDialog(m_modal, m_persistence); };
    actions.save = [this] { m_persistence.saveCommand(false); };
    actions.saveAs = [this] { m_persistence.saveCommand(true); };
    actions.settings = [this] { openProjectSettings(); };
    actions.parties = [this] { openPartiesDialog(); };
    m_persistence.setProjectSettingsOpener(
        [this](const QString &message) { openProjectSettings(message); });
    // After the views have been rebuilt for the imported plan, which hands the focus to the
    // chart: the report takes it from there.
    m_persistence.setImportReportShower([this](const QStringList &report) {
        // The report is captured by value because the lambda runs on a later pass of the event
        // loop, after this call has returned.
        QTimer::singleShot(0, this, [this, report] { openImportReportDialog(m_modal, report); });
    });
    actions.addTask = [this] { m_commands.addTaskCommand(); };
    actions.addPhase = [this] { m_commands.addPhaseCommand(); };
    actions.addMilestone = [this] { m_commands.addMilestoneCommand(); };
    actions.edit = [this] { m_commands.editSelectionCommand(); };
    actions.zoom = [this](ZoomLevel zoom) { m_commands.setZoomCommand(zoom); };
    // Only the view state changes, followed by refresh rather than commit, so showing the chain is
    // no document edit.
    actions.showChain = [this](bool shows) {
        m_state.view().setShowsChain(shows);
        m_state.refresh();
    };
    // m_planner is only set further down in this method; the check covers a call made before the
    // chart exists.
    actions.nextConflict = [this] {
        if (m_planner)
            m_planner->selectNextConflict();
    };
    actions.today = [this] {
        if (m_planner)
            m_planner->scrollToToday();
    };
    actions.exportCsv = [this] { exportCsvCommand(); };
    actions.exportMspdi = [this] { exportMspdiCommand(m_ui, this, m_state.file()); };
    actions.handouts = [this] { openHandoutDialog(m_state.file(), m_modal, m_ui, this); };
    actions.exportPdf = [this] { openExportDialog(); };
    actions.takeBaseline = [this] { takeBaselineCommand(m_state, m_ui); };
    actions.removeBaseline = [this] { removeBaselineCommand(m_state); };
    actions.toggleBaseline = [this] { toggleBaselineCommand(m_state); };
    actions.print = [this] { openExportDialog(); };
    actions.log = [this] { openLogDialog(); };

    // The callbacks are moved into the toolbar, so `actions` must not be used after this.
    m_toolbar = new Toolbar(m_state, std::move(actions));
    m_window.toolbarRegion()->layout()->addWidget(m_toolbar);
    // Under the toolbar, in its region: the bar says why edits are refused.
    m_readOnlyBar = new ReadOnlyBar(m_state, [this] {
        const auto &holder = m_persistence.readOnlyHolder();
        // With a known holder of the read-only lock the bar names it; otherwise it falls back to
        // the general read-only message.
        return holder ? readOnlyBarText(*holder) : msg(MessageKey::readOnlyEdit);
    });
    m_window.toolbarRegion()->layout()->addWidget(m_readOnlyBar);
    connect(&m_state, &AppState::editRefused, this,
            [this] { showToast(msg(MessageKey::readOnlyEdit)); });
    m_header = new ProjectHeader(m_state);
    m_window.projectHeaderRegion()->layout()->addWidget(m_header);

    // Receivers run in the order they connected: toolbar and header connect before the chart,
    // which connects itself when it is made, and the legend after it. Each connection ends with
    // the view it feeds.
    connect(&m_state, &AppState::changed, m_toolbar, [this](RenderScope scope) {
        // Only a full change rebuilds the toolbar; narrower scopes just refresh its save status.
        if (scope == RenderScope::All)
            m_toolbar->renderToolbar();
        else
            m_toolbar->refreshSaveStatus();
    });
    // The bar re-renders on every change, whatever the scope.
    connect(&m_state, &AppState::changed, m_readOnlyBar,
            [this](RenderScope) { m_readOnlyBar->renderBar(); });
    connect(&m_state, &AppState::changed, m_header, [this](RenderScope scope) {
        if (scope == RenderScope::All)
            m_header->renderProjectHeader();
    });
    // Created only after the toolbar and header have connected, so the chart's own receiver runs
    // after theirs.
    m_planner = new PlannerView(m_state);
    m_planner->setToastHandler([this](const QString &text) { showToast(text); });
    m_window.plannerRegion()->layout()->addWidget(m_planner);
    // From here on Commands can rename new phases inline and anchor zoom changes.
    m_commands.setPlanner(m_planner);
    // The first callback opens the parties dialog on the clicked party; the second opens the
    // handout dialog for that party.
    m_legend = new Legend(
        m_state, [this](const QString &id) { openPartiesDialog(id); },
        [this](const QString &id) { openHandoutDialog(m_state.file(), m_modal, m_ui, this, id); });
    m_window.legendRegion()->layout()->addWidget(m_legend);
    m_window.legendRegion()->setAccessibleName(msg(MessageKey::parties));
    connect(&m_state, &AppState::changed, m_legend, [this](RenderScope scope) {
        if (scope == RenderScope::All)
            m_legend->renderLegend();
    });
    // The window names its project's file; the file dialogs start in that file's folder.
    connect(&m_state, &AppState::changed, &m_window, [this] {
        // A document without a file path clears the window's file path instead of keeping the
        // previous project's.
        m_window.setWindowFilePath(m_state.document().filePath().value_or(QString()));
    });
    connect(m_planner, &PlannerView::editRequested, this, [this](RowKind kind, const QString &id) {
        // Tasks and milestones open their editors; any other row kind is ignored here.
        if (kind == RowKind::Task)
            openTaskEditor(m_state, m_modal, id, {},
                           [this](const QString &text) { showToast(text); });
        else if (kind == RowKind::Milestone)
            openMilestoneEditor(m_state, m_modal, id);
    });

    ShortcutActions keys;
    keys.isModalOpen = [this] { return m_modal.isModalOpen(); };
    keys.isDragging = [this] { return m_state.document().dragging(); };
    keys.submitOpenDialog = [this] { return m_modal.submitOpenDialog(); };
    keys.flushFocusedInput = [this](std::function<void()> done) {
        m_ui.flushFocusedInput(std::move(done));
    };
    keys.save = [this](bool saveAs) { m_persistence.saveCommand(saveAs); };
    keys.open = [this] { m_persistence.openProjectCommand(); };
    keys.newProject = [this] { m_persistence.newProjectCommand(); };
    keys.print = [this] { openExportDialog(); };
    keys.undo = [this] { m_state.undoEdit(); };
    keys.redo = [this] { m_state.redoEdit(); };
    keys.deleteSelection = [this] { m_commands.deleteSelectionCommand(); };
    keys.editSelection = [this] { m_commands.editSelectionCommand(); };
    // Returns false while there is no chart, otherwise whatever the chart reports for clearing its
    // selection.
    keys.clearSelection = [this] { return m_planner && m_planner->clearSelection(); };
    // The shortcuts live exactly as long as Chrome, which owns them.
    m_shortcuts = std::make_unique<Shortcuts>(&m_window, std::move(keys));
    // Parented to this Chrome, so Qt deletes the guard along with it.
    new WheelGuard(this);

    // The starting mode is remembered so that later width changes can be compared with it.
    m_shellMode = shellMode(m_window.width());
    m_window.setProperty("shell", toText(m_shellMode));
    // Narrow windows get larger touch targets and, on phones, a larger font. The chart asks for
    // the rebuild of every view right after this.
    connect(m_planner, &PlannerView::layoutKeyChanged, this, [this] {
        // The "shell" property is updated on every layout change, but the application style is
        // reapplied only when the mode actually differs from the remembered one.
        const ShellMode mode = shellMode(m_window.width());
        m_window.setProperty("shell", toText(mode));
        if (mode == m_shellMode)
            return;
        m_shellMode = mode;
        // When the running application is not a QApplication, the cast yields null and the style
        // is left as it is.
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            applyApplicationStyle(*app, mode);
    });

    // No change has been signalled yet, so each view is rendered once here to show something from
    // the start.
    m_toolbar->renderToolbar();
    m_readOnlyBar->renderBar();
    m_header->renderProjectHeader();
    m_legend->renderLegend();
    // The keys for the selected row work from the start, and come back to it.
    m_window.setFocusHome(m_planner);
    m_planner->setFocus(Qt::OtherFocusReason);
}

void Chrome::showToast(const QString &text)
{
    m_ui.showToast(text);
}

void Chrome::openLogDialog()
{
    // The log dialog reports through the same toast as the rest of the shell.
    wendra::openLogDialog(m_modal, m_log, [this](const QString &text) { showToast(text); });
}

void Chrome::openProjectSettings(const QString &message)
{
    // The current logo importer is passed along, so a replacement set through setLogoImporter
    // takes effect the next time the dialog opens.
    wendra::openProjectSettings(m_state, m_modal, m_ui, m_importLogo, message);
}

void Chrome::openPartiesDialog(const QString &partyId)
{
    wendra::openPartiesDialog(m_state, m_modal, m_ui, partyId);
}

void Chrome::openExportDialog()
{
    // The system print dialog is bound to the main window.
    wendra::openExportDialog(m_state, m_modal, m_ui, systemPrintDialog(&m_window));
}

void Chrome::exportCsvCommand()
{
    wendra::exportCsvCommand(m_ui, this, m_state.file());
}

} // namespace wendra
