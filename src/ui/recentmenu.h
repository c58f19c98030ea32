#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace wendra {

class DropDownMenu;
class RecentProjects;

// "Recente projecten" in the Openen menu: the projects opened or saved last, by file name with
// the path as tooltip (and the folder's name beside names that repeat). A file that is gone is
// greyed out and cannot be opened, only removed from the list; "Lijst wissen" ends the section.
// The list is read when the menu opens, never before.
class RecentSection : public QWidget
{
    Q_OBJECT
public:
    RecentSection(RecentProjects &recent, DropDownMenu &menu,
                  std::function<void(const QString &path)> open);

private:
    void rebuild();

    RecentProjects &m_recent;
    DropDownMenu &m_menu;
    std::function<void(const QString &)> m_open;
    QPointer<QWidget> m_rows;
};

} // namespace wendra
