#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace wendra {

// A toolbar drop-down: a toggle button and a list of entries that floats below it,
// right-aligned. At most one is open in the whole application; a click on the toggle closes
// any open one and opens this one if it was closed; an entry closes the menu before running;
// a mouse button pressed anywhere outside the open menu closes it (and still reaches its
// target). The container carries the class "open" and the toggle reports itself expanded
// exactly while the menu is open. A list taller than the room below its toggle scrolls.
class DropDownMenu : public QWidget
{
    Q_OBJECT
public:
    DropDownMenu(const QString &text, const QString &tooltip, QWidget *parent = nullptr);
    ~DropDownMenu() override;

    // An entry; without an action it is shown but disabled.
    QPushButton *addEntry(const QString &text, const QString &tooltip,
                          std::function<void()> action);
    // A thin line between groups of entries.
    void addSeparator();
    // A part of the list that fills itself (the recent projects); it may change while open.
    void addSection(QWidget *section);
    // Takes the size of a section that changed while the list is open.
    void refit();

    QPushButton *toggleButton() const { return m_toggle; }
    QFrame *popup() const { return m_popup; }
    bool isOpen() const { return s_open == this; }
    void open();
    void close();

    // Closes whichever menu is open.
    static void closeAll();
    static DropDownMenu *openMenu() { return s_open; }

signals:
    // Right before the list shows: a section can bring itself up to date.
    void aboutToOpen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The open list follows its toggle when the toolbar moves it (a longer save status).
    void moveEvent(QMoveEvent *event) override;

private:
    void fit();
    void place();
    void setExpanded(bool expanded);

    QPushButton *m_toggle;
    QFrame *m_popup;
    QScrollArea *m_scroll;
    QWidget *m_list; // the entries, inside the scroll area
    static QPointer<DropDownMenu> s_open;
};

} // namespace wendra
