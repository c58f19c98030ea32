#pragma once

#include "commands.h"
#include "core/recentprojects.h"
#include "modaldialog.h"
#include "projectsettings.h"
#include "timeline/layoutmode.h"

#include <QObject>
#include <QString>

#include <memory>

namespace wendra {

class AppState;
class EventLog;
class HostUi;
class Legend;
class MainWindow;
class Persistence;
class PlannerView;
class ProjectHeader;
class ReadOnlyBar;
class Shortcuts;
class Toolbar;

// Everything around the document on screen: the toolbar, the project header, the chart in the
// planner region, the dialogs of the modal layer, the editing commands and the keyboard
// shortcuts, wired to the state's change notifications.
class Chrome : public QObject
{
    Q_OBJECT
public:
    Chrome(AppState &state, MainWindow &window, Persistence &persistence, HostUi &ui,
           EventLog &log);
    ~Chrome() override; // where Shortcuts is complete

    // Fills the window's regions and connects the views, in the order in which they hear of
    // every change: toolbar, project header, planner, legend (each rebuilds what it shows when
    // that changed). Then installs the keyboard shortcuts and follows the window's shell mode.
    // Runs once, before the first document is loaded.
    void setupChrome();

    void showToast(const QString &text);
    void openLogDialog();
    // The project settings dialog with `message` in its error line.
    void openProjectSettings(const QString &message = {});
    // What turns a chosen file into a logo (the import from the file system unless replaced);
    // without one the settings dialog cannot upload.
    void setLogoImporter(ImportLogo importLogo) { m_importLogo = std::move(importLogo); }
    // The parties dialog on `partyId`, else on the first party.
    void openPartiesDialog(const QString &partyId = {});
    void exportCsvCommand();
    // "PDF en afdrukken", behind the Print button and the Export menu's PDF entry.
    void openExportDialog();

    ModalDialog &modal() { return m_modal; }
    Commands &commands() { return m_commands; }
    RecentProjects &recentProjects() { return m_recent; }
    Toolbar *toolbar() const { return m_toolbar; }
    ProjectHeader *projectHeader() const { return m_header; }
    PlannerView *planner() const { return m_planner; }
    Legend *legend() const { return m_legend; }

private:
    AppState &m_state;
    MainWindow &m_window;
    Persistence &m_persistence;
    HostUi &m_ui;
    EventLog &m_log;
    ModalDialog m_modal;
    Commands m_commands;
    RecentProjects m_recent;
    Toolbar *m_toolbar = nullptr;
    ReadOnlyBar *m_readOnlyBar = nullptr;
    ProjectHeader *m_header = nullptr;
    PlannerView *m_planner = nullptr;
    Legend *m_legend = nullptr;
    ImportLogo m_importLogo = [](const QString &path) { return importLogoFile(path); };
    std::unique_ptr<Shortcuts> m_shortcuts;
    ShellMode m_shellMode = ShellMode::Desktop;
};

} // namespace wendra
