/*
 * Builds the recent-projects block of a drop-down menu from RecentProjects, and rebuilds the whole
 * block on every changed signal of that list. Opening the menu asks the list to refresh. Each
 * entry whose file exists becomes a button that closes the menu and hands its path to the open
 * callback. An entry whose file is gone becomes a disabled button with a remove button beside it.
 * A clear button ends a non-empty list; an empty list shows a disabled note instead.
 */
#include "recentmenu.h"

#include "barrebuild.h"
#include "core/filenames.h"
#include "core/recentprojects.h"
#include "document/vocabulary.h"
#include "dropdownmenu.h"
#include "modaldialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Longer names are cut short: the menu keeps a width that fits beside the toolbar, and the
// tooltip names the whole path.
constexpr qsizetype shownNameLimit = 48;

// Name of the folder that holds the file, used to tell apart entries whose names repeat. For
// example, "/a/b/plan.x" gives "/a/b" as its path and then "b".
QString folderName(const QString &path)
{
    return QFileInfo(QFileInfo(path).path()).fileName();
}

// The tooltip carries the full path for entries. autoDefault is off so that no entry acts as a
// default button.
QPushButton *menuButton(const QString &text, const QString &tooltip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tooltip);
    button->setAutoDefault(false);
    keyboardFocusOnly(button);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

RecentSection::RecentSection(RecentProjects &recent, DropDownMenu &menu,
                             std::function<void(const QString &)> open)
    : m_recent(recent), m_menu(menu), m_open(std::move(open))
{
    setObjectName(u"recent-projects"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QLabel(msg(MessageKey::recentProjects));
    heading->setObjectName(u"recent-heading"_s);
    heading->setContentsMargins(10, 2, 10, 4);
    setStyleClasses(heading, u"muted"_s);
    column->addWidget(heading);
    // Any change to the list rebuilds the rows, while the list itself is refreshed only when the
    // menu is about to open.
    connect(&m_recent, &RecentProjects::changed, this, &RecentSection::rebuild);
    connect(&m_menu, &DropDownMenu::aboutToOpen, &m_recent, &RecentProjects::refresh);
    // Builds the rows once here, so the section has content before any change arrives.
    rebuild();
}

void RecentSection::rebuild()
{
    // The entry that asked for this change may still be running its click.
    const bool hadFocus = m_rows && m_rows->isAncestorOf(QApplication::focusWidget());
    // The old rows are hidden at once but deleted only later, because a button among them may
    // still be inside its click handler.
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget(this);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<RecentEntry> &entries = m_recent.entries();
    // Names are gathered first, so each entry can check whether its name occurs more than once.
    QStringList names;
    for (const RecentEntry &entry : entries)
        names.append(filenames::baseName(entry.path));
    QPushButton *first = nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RecentEntry &entry = entries.at(i);
        QString text = names.at(i);
        // A repeated name gets its folder appended: two entries named "plan" show as "plan — a"
        // and "plan — b".
        if (names.count(text) > 1)
            text += u" — "_s + folderName(entry.path);
        // Keeps 47 characters plus an ellipsis, so a shown text is at most 48 long. For example, a
        // 60-character text is cut to its first 47 characters and "…".
        if (text.size() > shownNameLimit)
            text = text.left(shownNameLimit - 1) + u'…';
        auto *row = new QWidget(m_rows);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        if (entry.exists) {
            QPushButton *button = menuButton(text, entry.path, row);
            button->setProperty("recentPath", entry.path);
            connect(button, &QPushButton::clicked, this, [this, path = entry.path] {
                // Closes the menu first, then hands the path to the caller.
                m_menu.close();
                m_open(path);
            });
            line->addWidget(button, 1);
            // first keeps the first button that can take focus, in list order, for restoring focus
            // at the end.
            first = first ? first : button;
        } else {
            QPushButton *button =
                menuButton(msg(MessageKey::recentMissing).arg(text), entry.path, row);
            button->setProperty("recentPath", entry.path);
            button->setEnabled(false);
            line->addWidget(button, 1);
            QPushButton *remove = menuButton(u"×"_s, msg(MessageKey::recentRemove), row);
            remove->setObjectName(u"recent-remove"_s);
            // The accessible name uses the plain name, not the shortened or folder-extended text.
            remove->setAccessibleName(msg(MessageKey::recentRemove) + u' ' + names.at(i));
            connect(remove, &QPushButton::clicked, this,
                    [this, path = entry.path] { m_recent.remove(path); });
            line->addWidget(remove);
            first = first ? first : remove;
        }
        rows->addWidget(row);
    }
    if (entries.isEmpty()) {
        QPushButton *none = menuButton(msg(MessageKey::recentEmpty), {}, m_rows);
        none->setEnabled(false);
        rows->addWidget(none);
    } else {
        QPushButton *clear = menuButton(msg(MessageKey::recentClear), {}, m_rows);
        clear->setObjectName(u"recent-clear"_s);
        connect(clear, &QPushButton::clicked, this, [this] { m_recent.clear(); });
        rows->addWidget(clear);
        first = first ? first : clear;
    }
    // The new rows go below the heading. refit lets the menu adapt to the changed number of rows.
    layout()->addWidget(m_rows);
    m_rows->show();
    m_menu.refit();
    // If focus was inside the old rows, it moves to the first new button. When the list is empty,
    // no button qualifies, because the empty note is disabled and not kept as first, so focus goes
    // to the menu's toggle button instead.
    if (hadFocus) {
        if (first)
            first->setFocus(Qt::TabFocusReason);
        else
            m_menu.toggleButton()->setFocus(Qt::TabFocusReason);
    }
}

} // namespace wendra
