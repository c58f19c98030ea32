#pragma once

#include "document/links.h"
#include "document/zoomlevel.h"
#include "timeline/layoutmode.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace wendra {

class AppState;
class DropDownMenu;
class FlowLayout;
class RecentProjects;

// What the toolbar's buttons do. A missing action shows its button disabled.
struct ToolbarActions
{
    std::function<void()> newProject;
    std::function<void()> open;
    std::function<void()> newFromTemplate;
    std::function<void()> saveAsTemplate;
    // The Openen menu lists these projects and opens one through openRecent; without a list it
    // has no such section.
    RecentProjects *recent = nullptr;
    std::function<void(const QString &path)> openRecent;
    std::function<void()> versions;
    std::function<void()> save;
    std::function<void()> saveAs;
    std::function<void()> settings;
    std::function<void()> parties;
    std::function<void()> addTask;
    std::function<void()> addPhase;
    std::function<void()> addMilestone;
    std::function<void()> edit;
    std::function<void(ZoomLevel)> zoom;
    std::function<void(bool)> showChain;
    std::function<void()> nextConflict;
    std::function<void()> today;
    std::function<void()> exportPdf;
    std::function<void()> exportCsv;
    std::function<void()> exportMspdi;
    std::function<void()> handouts;
    std::function<void()> takeBaseline;
    std::function<void()> removeBaseline;
    std::function<void()> toggleBaseline;
    std::function<void()> print;
    std::function<void()> log;
};

// The save-status text: the full form names the file; the compact form (narrow windows) is
// shorter. `name` is the part that may be shortened: the file name, or "concept".
struct SaveStatusParts
{
    QString fixed;
    QString name;
    // What failed and why, after a failed save: the tooltip says it after the toast has gone.
    QString failure;
    // What shows when not even one letter of the name fits (the whole text as tooltip).
    QString brief;
};
SaveStatusParts saveStatusParts(const AppState &state, bool full);
QString saveStatusText(const AppState &state, bool full);

// The save status in the toolbar. Short of room it shortens the name part with "…", and with
// less room still it shows its brief form (the whole text then shows as its tooltip), rather
// than moving to a toolbar line of its own: it asks for the width of its whole text and makes
// do with its brief form. As every state of a plan has a brief form of about the same width,
// the toolbar keeps its lines while the status changes with each edit and save.
class SaveStatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SaveStatusLabel(QWidget *parent = nullptr);

    void setParts(const SaveStatusParts &parts);
    // The text as it shows at the current width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateTooltip();

    SaveStatusParts m_parts;
};

// The row of buttons at the top of the window, in the arrangement of the window's shell mode:
// file commands, project dialogs, record commands, zoom, export, print, log and the save status.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    Toolbar(AppState &state, ToolbarActions actions, QWidget *parent = nullptr);

    // Rebuilds the buttons when their arrangement (the shell mode) or the zoom changed; an open
    // menu then closes. Otherwise only the save status follows, and an open menu stays open:
    // an edit or an undo changes nothing it offers.
    void renderToolbar();
    // Only the save-status text, its colour and its width limit.
    void refreshSaveStatus();
    // The button that counts the links in conflict; hidden when there are none.
    void refreshConflicts();

    ShellMode shellMode() const;
    SaveStatusLabel *saveStatus() const { return m_status; }
    QPushButton *conflictsButton() const { return m_conflicts; }

private:
    QPushButton *addButton(const QString &text, const QString &tooltip,
                           const std::function<void()> &action, const QString &classes = {});
    void addSeparator();
    void addSpacer();
    void addZoomGroup();
    // A toggle showing a picture instead of words, marked pressed while on.
    QPushButton *addIconToggle(const QString &icon, const QString &name, bool on,
                               const std::function<void()> &action);
    void addChainToggle();
    // "Basisplanning tonen", a toggle, while the project has a baseline.
    void addBaselineToggle();
    // The export entries, and the baseline's entries beside them.
    void addExportEntries(DropDownMenu *menu);
    // Openen, the templates, the earlier versions and the recent projects.
    void addOpenEntries(DropDownMenu *menu);
    void addRecentSection(DropDownMenu *menu);
    void addStatus();
    void showItems();

    AppState &m_state;
    ToolbarActions m_actions;
    FlowLayout *m_flow;
    QPointer<SaveStatusLabel> m_status;
    QPointer<QPushButton> m_conflicts;
    ConflictCounter m_conflictCount;
    // What the buttons were built for. Everything else they show is fixed, and rebuilding
    // twenty styled buttons on every edit would cost a good part of a frame.
    struct Shown
    {
        ShellMode mode = ShellMode::Desktop;
        ZoomLevel zoom = ZoomLevel::Week;
        bool chain = true;
        bool hasBaseline = false;
        bool baselineShown = false;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    std::optional<Shown> m_shown;
};

} // namespace wendra
