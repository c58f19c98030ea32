/*
 * Builds the top toolbar and the label that shows the save status. saveStatusParts turns the
 * document's save status and file path into text pieces, which SaveStatusLabel shortens to the
 * width it gets. renderToolbar compares a snapshot of shell mode, zoom, chain and baseline state
 * with the one it last built for. When they match, it only refreshes the status and the conflict
 * count. Otherwise it removes every item and builds either the phone arrangement or the tablet and
 * desktop one, each ending in addStatus, which sets the pointers the refresh methods read.
 */
#include "toolbar.h"

#include "barrebuild.h"
#include "core/appstate.h"
#include "core/filenames.h"
#include "dialogform.h"
#include "document/baselineedits.h"
#include "document/links.h"
#include "document/vocabulary.h"
#include "dropdownmenu.h"
#include "flowlayout.h"
#include "joinedrowlayout.h"
#include "modaldialog.h"
#include "recentmenu.h"

#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// One zoom button. The array's order is the buttons' order, and its first and last entries get the
// zoom-first and zoom-last classes.
struct ZoomChoice
{
    ZoomLevel level;
    MessageKey key;
    const char *name; // of the button: zoom-<name>
};
constexpr ZoomChoice zoomChoices[] = {{ZoomLevel::Day, MessageKey::zoomDay, "day"},
                                      {ZoomLevel::Week, MessageKey::zoomWeek, "week"},
                                      {ZoomLevel::Month, MessageKey::zoomMonth, "month"},
                                      {ZoomLevel::Quarter, MessageKey::zoomQuarter, "quarter"}};

} // namespace

// Saving and Error carry no brief form, so a narrow label elides their whole text, and an Error
// also carries the failure text for the tooltip. Unsaved shows the unsaved message in the full
// form and the dirty message in the compact form.
SaveStatusParts saveStatusParts(const AppState &state, bool full)
{
    switch (state.document().saveStatus()) {
    case SaveStatus::Saving:
        return {msg(MessageKey::saving), {}, {}, {}};
    case SaveStatus::Error:
        return {msg(MessageKey::saveFailed), {}, state.document().saveFailure(), {}};
    case SaveStatus::Unsaved:
        return {full ? msg(MessageKey::unsaved) : msg(MessageKey::dirty),
                {},
                {},
                msg(MessageKey::dirty)};
    case SaveStatus::Saved:
        break;
    }
    const QString separator = u" · "_s;
    // Content-scheme paths and the autosave file show only the saved message, with no name and no
    // brief. Any other path is named by its base name, after "saved · " in the full form and alone
    // in the compact form, with the saved message as its brief.
    if (state.document().filePath()) {
        const QString &path = *state.document().filePath();
        if (filenames::hasContentScheme(path) || path.endsWith("autosave.wdproj"_L1))
            return {msg(MessageKey::saved), {}, {}, {}};
        return {full ? msg(MessageKey::saved) + separator : QString(),
                filenames::baseName(path),
                {},
                msg(MessageKey::saved)};
    }
    // With no file yet, a touched document counts as a saved draft named by the draft message; an
    // untouched one shows as unsaved.
    if (state.document().touched())
        return {full ? msg(MessageKey::saved) + separator : QString(),
                msg(MessageKey::draft),
                {},
                msg(MessageKey::saved)};
    return {msg(MessageKey::unsaved), {}, {}, msg(MessageKey::dirty)};
}

// The failure and brief parts are left out: the text is the fixed part followed by the name.
QString saveStatusText(const AppState &state, bool full)
{
    const SaveStatusParts parts = saveStatusParts(state, full);
    return parts.fixed + parts.name;
}

SaveStatusLabel::SaveStatusLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(u"save-status"_s);
    setTextFormat(Qt::PlainText);
}

// The label's own text stays whole; painting shows the shortened form, and the tooltip is rebuilt
// because the text changed.
void SaveStatusLabel::setParts(const SaveStatusParts &parts)
{
    m_parts = parts;
    setText(parts.fixed + parts.name);
    updateTooltip();
}

// Tries three forms in turn. First the whole text, if it fits. Otherwise, when there is a name and
// the fixed part plus its first letter and "…" fits, only the name is elided into the room left
// after the fixed part: 120 pixels of room with a 70-pixel fixed part leaves 50 for the name.
// Otherwise the brief form, or the whole text when there is none, is elided to the full room.
QString SaveStatusLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width();
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    if (!m_parts.name.isEmpty() &&
        metrics.horizontalAdvance(m_parts.fixed + m_parts.name.left(1) + u'…') <= room) {
        const int fixed = metrics.horizontalAdvance(m_parts.fixed);
        return m_parts.fixed + metrics.elidedText(m_parts.name, Qt::ElideRight, room - fixed);
    }
    return metrics.elidedText(m_parts.brief.isEmpty() ? text() : m_parts.brief, Qt::ElideRight,
                              room);
}

// The minimum width is the brief form's width plus the left and right margins, never more than
// QLabel's own minimum; without a brief form, QLabel's minimum stands. This lets the status shrink
// to its brief form instead of taking a line of its own.
QSize SaveStatusLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    if (m_parts.brief.isEmpty())
        return whole;
    const QMargins margins = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(m_parts.brief);
    return {qMin(whole.width(), least + margins.left() + margins.right()), whole.height()};
}

// Draws shownText in place of QLabel's own painting, so the full text stays the label's text while
// only its shortened form is drawn.
void SaveStatusLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

// A new width can change what shows, and with it whether a tooltip is needed.
void SaveStatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateTooltip();
}

// A failure always wins; otherwise the whole text is the tooltip only while the label shows it
// shortened.
void SaveStatusLabel::updateTooltip()
{
    if (!m_parts.failure.isEmpty())
        setToolTip(m_parts.failure);
    else
        setToolTip(shownText() == text() ? QString() : text());
}

Toolbar::Toolbar(AppState &state, ToolbarActions actions, QWidget *parent)
    : QWidget(parent), m_state(state), m_actions(std::move(actions)), m_flow(new FlowLayout(this))
{
    setObjectName(u"toolbar-items"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

ShellMode Toolbar::shellMode() const
{
    return wendra::shellMode(window()->width());
}

void Toolbar::renderToolbar()
{
    const ShellMode mode = shellMode();
    const Shown shown{mode, m_state.view().zoom(), m_state.view().showsChain(),
                      m_state.file().baseline.has_value(), baselineShown(m_state.file())};
    // In the same arrangement as last time the buttons stay, so an open menu stays open; only the
    // status and the conflict count follow the document.
    if (m_shown == shown) {
        refreshSaveStatus();
        refreshConflicts();
        return;
    }
    m_shown = shown;
    const BarRebuild rebuild(this);
    // Open drop-down menus are closed first, because the buttons they belong to are about to go.
    DropDownMenu::closeAll();
    // The click that led here may still be running inside one of the old buttons.
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // The layout items themselves are deleted at once; only their widgets wait for
        // deleteLater.
        delete item;
    }
    if (mode == ShellMode::Phone) {
        m_flow->setContentsMargins(10, 8, 10, 8);
        m_flow->setSpacing(6);
    } else {
        m_flow->setContentsMargins(12, 8, 12, 8);
        m_flow->setSpacing(8);
    }

    const ToolbarActions &a = m_actions;
    // The file commands of the phone menu. Wider builds give some of them buttons of their own and
    // put the rest in the Open menu.
    const auto fileEntries = [&a](DropDownMenu *menu) {
        menu->addEntry(msg(MessageKey::newProject), msg(MessageKey::newTitle), a.newProject);
        menu->addEntry(msg(MessageKey::open), msg(MessageKey::openTitle), a.open);
        menu->addEntry(msg(MessageKey::newFromTemplate), msg(MessageKey::newFromTemplate),
                       a.newFromTemplate);
        menu->addEntry(msg(MessageKey::versions), msg(MessageKey::versions), a.versions);
        menu->addEntry(msg(MessageKey::save), msg(MessageKey::saveTitle), a.save);
        menu->addEntry(msg(MessageKey::saveAs), msg(MessageKey::saveAsTitle), a.saveAs);
        menu->addEntry(msg(MessageKey::saveAsTemplate), msg(MessageKey::saveAsTemplate),
                       a.saveAsTemplate);
        menu->addEntry(msg(MessageKey::settings), msg(MessageKey::settingsTitle), a.settings);
        menu->addEntry(msg(MessageKey::parties), msg(MessageKey::partiesTitle), a.parties);
    };
    const auto recordButtons = [this, &a] {
        addButton(msg(MessageKey::addTask), msg(MessageKey::addTask), a.addTask, u"primary"_s);
        addButton(msg(MessageKey::addPhase), msg(MessageKey::addPhase), a.addPhase);
        addButton(msg(MessageKey::addMilestone), msg(MessageKey::addMilestone), a.addMilestone);
    };

    // On a phone, one menu holds the file, export, print, log and recent entries, followed by
    // buttons; the status comes last, after the spacer.
    if (mode == ShellMode::Phone) {
        auto *menu = new DropDownMenu(msg(MessageKey::menu), msg(MessageKey::menu));
        menu->setObjectName(u"phone-menu"_s);
        fileEntries(menu);
        addExportEntries(menu);
        menu->addEntry(msg(MessageKey::print), msg(MessageKey::print), a.print);
        menu->addEntry(msg(MessageKey::log), msg(MessageKey::logTitle), a.log);
        addRecentSection(menu);
        m_flow->addWidget(menu);
        recordButtons();
        addButton(msg(MessageKey::edit), msg(MessageKey::editTitle), a.edit);
        addZoomGroup();
        addChainToggle();
        addBaselineToggle();
        addButton(msg(MessageKey::today), msg(MessageKey::today), a.today);
        addButton(msg(MessageKey::log), msg(MessageKey::logTitle), a.log);
        addSpacer();
        addStatus();
        showItems();
        return;
    }

    // On a tablet or desktop, the main file commands and dialogs get buttons and the Open menu
    // takes the rest, with separators between the groups; only a tablet also gets the edit button.
    addButton(msg(MessageKey::newProject), msg(MessageKey::newTitle), a.newProject);
    auto *openMenu = new DropDownMenu(msg(MessageKey::open), msg(MessageKey::openTitle));
    openMenu->setObjectName(u"open-menu"_s);
    addOpenEntries(openMenu);
    m_flow->addWidget(openMenu);
    addButton(msg(MessageKey::save), msg(MessageKey::saveTitle), a.save);
    addButton(msg(MessageKey::saveAs), msg(MessageKey::saveAsTitle), a.saveAs);
    addSeparator();
    addButton(msg(MessageKey::settings), msg(MessageKey::settingsTitle), a.settings);
    addButton(msg(MessageKey::parties), msg(MessageKey::partiesTitle), a.parties);
    addSeparator();
    recordButtons();
    if (mode == ShellMode::Tablet)
        addButton(msg(MessageKey::edit), msg(MessageKey::editTitle), a.edit);
    addSeparator();
    addZoomGroup();
    addChainToggle();
    addBaselineToggle();
    addButton(msg(MessageKey::today), msg(MessageKey::today), a.today);
    // The expanding spacer separates the view controls from the export, print, log and status
    // items.
    addSpacer();
    auto *exportMenu = new DropDownMenu(msg(MessageKey::export_), msg(MessageKey::export_));
    exportMenu->setObjectName(u"export-menu"_s);
    addExportEntries(exportMenu);
    m_flow->addWidget(exportMenu);
    addButton(msg(MessageKey::print), msg(MessageKey::print), a.print);
    addButton(msg(MessageKey::log), msg(MessageKey::logTitle), a.log);
    addStatus();
    showItems();
}

void Toolbar::showItems()
{
    // Shown at once rather than on the next turn of the event loop, as the layout would: the
    // new buttons are usable as soon as the rebuild returns.
    for (int i = 0; i < m_flow->count(); ++i) {
        QWidget *widget = m_flow->itemAt(i)->widget();
        // The conflicts button shows only while there are conflicts to count.
        if (widget && (widget != m_conflicts || !m_conflicts->text().isEmpty()))
            widget->show();
    }
}

// Does nothing before the first build, when there is no label yet. The full form shows only on a
// desktop; tablet and phone use the compact one. On a phone a 400-pixel window allows the status
// 168 pixels.
void Toolbar::refreshSaveStatus()
{
    if (!m_status)
        return;
    const ShellMode mode = shellMode();
    m_status->setParts(saveStatusParts(m_state, mode == ShellMode::Desktop));
    // The save status's name joins the style classes, so the style sheet can colour each state.
    setStyleClasses(m_status, u"save-status "_s + toText(m_state.document().saveStatus()));
    // On a phone the status gives way to the buttons; its share follows the window's width.
    m_status->setMaximumWidth(mode == ShellMode::Phone ? window()->width() * 42 / 100
                                                       : QWIDGETSIZE_MAX);
    // A longer or shorter text may move the status to a line of its own or back: the toolbar
    // takes its new height before the chart below it lays out or paints again.
    settleBarLayout(this);
}

// Without an action the button is disabled and left unconnected; with one, the action runs on each
// click.
QPushButton *Toolbar::addButton(const QString &text, const QString &tooltip,
                                const std::function<void()> &action, const QString &classes)
{
    QPushButton *button = styledButton(text, classes, tooltip);
    keyboardFocusOnly(button);
    button->setEnabled(bool(action));
    if (action)
        connect(button, &QPushButton::clicked, this, action);
    m_flow->addWidget(button);
    return button;
}

void Toolbar::addSeparator()
{
    m_flow->addSeparator(new FlowSeparator(QSize(1, 20)));
}

// A widget 1 pixel high and at least 8 wide, which expands sideways to take the room the row has
// left.
void Toolbar::addSpacer()
{
    auto *spacer = new QWidget;
    setStyleClasses(spacer, u"spacer"_s);
    spacer->setMinimumWidth(8);
    spacer->setFixedHeight(1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spacer->resize(8, 1);
    m_flow->addWidget(spacer);
}

// The four zoom buttons share one joined row. Their classes run zoom-first, zoom-middle,
// zoom-middle, zoom-last, with "active " before the current level's. Without a zoom action, every
// button is disabled. A click calls the action with its level; the zoom is part of the Shown
// snapshot, so the next render rebuilds the group with the new button pressed.
void Toolbar::addZoomGroup()
{
    auto *group = new QWidget;
    group->setObjectName(u"zoom"_s);
    group->setAccessibleName(msg(MessageKey::planning));
    auto *row = new JoinedRowLayout(group);
    QPushButton *current = nullptr;
    const qsizetype count = std::size(zoomChoices);
    for (qsizetype i = 0; i < count; ++i) {
        const ZoomChoice choice = zoomChoices[i];
        const bool active = m_state.view().zoom() == choice.level;
        QString classes = active ? u"active "_s : QString();
        classes += i == 0 ? u"zoom-first"_s : (i + 1 == count ? u"zoom-last"_s : u"zoom-middle"_s);
        QPushButton *button = styledButton(msg(choice.key), classes, msg(choice.key));
        keyboardFocusOnly(button);
        button->setObjectName(u"zoom-"_s + QString::fromLatin1(choice.name));
        button->setProperty("aria-pressed", active);
        button->setAccessibleDescription(active ? u"pressed"_s : u"not pressed"_s);
        if (m_actions.zoom) {
            connect(button, &QPushButton::clicked, this,
                    [zoom = m_actions.zoom, level = choice.level] { zoom(level); });
        } else {
            button->setEnabled(false);
        }
        row->addWidget(button);
        if (active)
            current = button;
    }
    // The current zoom's accent border shows whole, over its neighbours' grey ones.
    if (current)
        current->raise();
    m_flow->addWidget(group);
}

QPushButton *Toolbar::addIconToggle(const QString &icon, const QString &name, bool on,
                                    const std::function<void()> &action)
{
    // A picture on the button, its name as tooltip and for screen readers: at the opening
    // width the first line has no room left for the words.
    QPushButton *toggle = addButton(QString(), name, action, on ? u"active"_s : QString());
    toggle->setIcon(QIcon(icon));
    toggle->setIconSize(QSize(18, 12));
    toggle->setAccessibleName(name);
    toggle->setProperty("aria-pressed", on);
    toggle->setAccessibleDescription(on ? u"pressed"_s : u"not pressed"_s);
    return toggle;
}

// The action asks for the opposite of the state at build time. This stays right because the chain
// state is part of the Shown snapshot, so every change rebuilds the toggle with a fresh value.
void Toolbar::addChainToggle()
{
    const bool on = m_state.view().showsChain();
    addIconToggle(u":/style/chain.svg"_s, msg(MessageKey::showChain), on,
                  m_actions.showChain ? [show = m_actions.showChain, on] { show(!on); }
                                      : std::function<void()>())
        ->setObjectName(u"show-chain"_s);
}

void Toolbar::addOpenEntries(DropDownMenu *menu)
{
    const ToolbarActions &a = m_actions;
    menu->addEntry(msg(MessageKey::open), msg(MessageKey::openTitle), a.open);
    menu->addEntry(msg(MessageKey::newFromTemplate), msg(MessageKey::newFromTemplate),
                   a.newFromTemplate)
        ->setObjectName(u"new-from-template"_s);
    menu->addEntry(msg(MessageKey::saveAsTemplate), msg(MessageKey::saveAsTemplate),
                   a.saveAsTemplate)
        ->setObjectName(u"save-as-template"_s);
    menu->addEntry(msg(MessageKey::versions), msg(MessageKey::versions), a.versions);
    addRecentSection(menu);
}

// Needs both the list and openRecent; with either missing, the menu gets neither the section nor
// its separator.
void Toolbar::addRecentSection(DropDownMenu *menu)
{
    if (!m_actions.recent || !m_actions.openRecent)
        return;
    menu->addSeparator();
    menu->addSection(new RecentSection(*m_actions.recent, *menu, m_actions.openRecent));
}

// The remove entry gets no action while there is no baseline. Having one is part of the Shown
// snapshot, so the entry is rebuilt when a baseline is taken or removed.
void Toolbar::addExportEntries(DropDownMenu *menu)
{
    const ToolbarActions &a = m_actions;
    menu->addEntry(msg(MessageKey::exportPdf), msg(MessageKey::exportPdf), a.exportPdf);
    menu->addEntry(msg(MessageKey::exportCsv), msg(MessageKey::exportCsv), a.exportCsv);
    menu->addEntry(msg(MessageKey::handoutTitle), msg(MessageKey::handoutTitle), a.handouts);
    menu->addEntry(msg(MessageKey::exportMspdi), msg(MessageKey::exportMspdi), a.exportMspdi);
    menu->addEntry(msg(MessageKey::baselineTake), msg(MessageKey::baselineTake), a.takeBaseline)
        ->setObjectName(u"baseline-take"_s);
    // Removing is offered only while there is a baseline to remove.
    menu->addEntry(msg(MessageKey::baselineRemove), msg(MessageKey::baselineRemove),
                   m_state.file().baseline ? a.removeBaseline : std::function<void()>())
        ->setObjectName(u"baseline-remove"_s);
}

// Added only while a baseline exists; its pressed state comes from baselineShown, which the
// snapshot also tracks.
void Toolbar::addBaselineToggle()
{
    if (!m_state.file().baseline)
        return;
    addIconToggle(u":/style/baseline.svg"_s, msg(MessageKey::baselineShow),
                  baselineShown(m_state.file()), m_actions.toggleBaseline)
        ->setObjectName(u"baseline-toggle"_s);
}

// Comes last in each build. The conflicts button and the status label it creates replace the ones
// the refresh methods reached before; the old ones go when their deleteLater runs.
void Toolbar::addStatus()
{
    m_conflicts = addButton({}, {}, m_actions.nextConflict, u"conflicts"_s);
    m_conflicts->setObjectName(u"conflicts"_s);
    // Hidden by name: a button added to the layout of a shown bar would otherwise be shown by
    // the layout on the next turn of the event loop, empty.
    m_conflicts->hide();
    refreshConflicts();
    m_status = new SaveStatusLabel;
    m_flow->addWidget(m_status);
    refreshSaveStatus();
}

// Counts the links in conflict for the current file: 3 gives linkConflictsLabel(3) and shows the
// button, while 0 empties and hides it. When neither the text nor the visibility changes, it
// returns before settling the bar's layout again.
void Toolbar::refreshConflicts()
{
    if (!m_conflicts)
        return;
    const qsizetype count = m_conflictCount.count(m_state.file());
    const QString text = count > 0 ? linkConflictsLabel(count) : QString();
    if (m_conflicts->text() == text && m_conflicts->isHidden() == (count == 0))
        return;
    m_conflicts->setText(text);
    m_conflicts->setToolTip(text);
    m_conflicts->setHidden(count == 0);
    settleBarLayout(this);
}

} // namespace wendra
