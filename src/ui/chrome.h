#pragma once

#include "commands.h"
#include "modaldialog.h"
#include "planner/geometry/layoutmode.h"

#include <QObject>
#include <QString>

#include <memory>

namespace wendra {

class AppState;
class EventLog;
class HostUi;
class MainWindow;
class Persistence;
class PlannerView;
class ProjectHeader;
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
    ~Chrome() override;

    // Fills the window's regions and subscribes the views, in the order in which they are
    // rebuilt on every change: toolbar, project header, planner. Then installs the keyboard
    // shortcuts and follows the window's shell mode. Runs once, before the first document is
    // loaded.
    void setupChrome();

    void showToast(const QString &text);
    void openLogDialog();
    void exportCsvCommand();
    // "PDF en afdrukken", behind the Print button and the Export menu's PDF entry.
    void openExportDialog();

    ModalDialog &modal() { return m_modal; }
    Commands &commands() { return m_commands; }
    Toolbar *toolbar() const { return m_toolbar; }
    ProjectHeader *projectHeader() const { return m_header; }
    PlannerView *planner() const { return m_planner; }

private:
    AppState &m_state;
    MainWindow &m_window;
    Persistence &m_persistence;
    HostUi &m_ui;
    EventLog &m_log;
    ModalDialog m_modal;
    Commands m_commands;
    Toolbar *m_toolbar = nullptr;
    ProjectHeader *m_header = nullptr;
    PlannerView *m_planner = nullptr;
    std::unique_ptr<Shortcuts> m_shortcuts;
    ShellMode m_shellMode = ShellMode::Desktop;
    std::function<void()> m_unsubscribe;
};

} // namespace wendra
