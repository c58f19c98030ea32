#pragma once

#include "document/zoomlevel.h"
#include "timeline/layoutmode.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace wendra {

class AppState;
class FlowLayout;

// What the toolbar's buttons do. A missing action shows its button disabled.
struct ToolbarActions
{
    std::function<void()> newProject;
    std::function<void()> open;
    std::function<void()> save;
    std::function<void()> saveAs;
    std::function<void()> settings;
    std::function<void()> parties;
    std::function<void()> addTask;
    std::function<void()> addPhase;
    std::function<void()> addMilestone;
    std::function<void()> edit;
    std::function<void(ZoomLevel)> zoom;
    std::function<void()> today;
    std::function<void()> exportPdf;
    std::function<void()> exportCsv;
    std::function<void()> print;
    std::function<void()> log;
};

// The save-status text: the full form names the file; the compact form (narrow windows) is
// shorter.
QString saveStatusText(const AppState &state, bool full);

// The row of buttons at the top of the window, in the arrangement of the window's shell mode:
// file commands, project dialogs, record commands, zoom, export, print, log and the save status.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    Toolbar(AppState &state, ToolbarActions actions, QWidget *parent = nullptr);

    // Rebuilds every button from the state; an open menu closes.
    void renderToolbar();
    // Only the save-status text and its colour.
    void refreshSaveStatus();

    ShellMode shellMode() const;
    QLabel *saveStatus() const { return m_status; }

private:
    QPushButton *addButton(const QString &text, const QString &tooltip,
                           const std::function<void()> &action, const QString &classes = {});
    void addSeparator();
    void addSpacer();
    void addZoomGroup();
    void addStatus();
    void showItems();

    AppState &m_state;
    ToolbarActions m_actions;
    FlowLayout *m_flow;
    QPointer<QLabel> m_status;
};

} // namespace wendra
