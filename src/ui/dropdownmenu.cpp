/*
 * Implements a toolbar drop-down whose list is a frame with no parent until it opens, when it is
 * put on the top-level window so that it floats over the other widgets. A static guarded pointer
 * marks the one open menu. open() closes any other menu, emits aboutToOpen, sizes the list with
 * fit(), positions it with place() and installs an application-wide event filter. The filter
 * closes the menu on a press outside it or on Escape, and it scrolls keyboard-focused entries into
 * view. close() removes the filter and clears the pointer. fit() must come before place(), because
 * place() uses the list's final width.
 */
#include "dropdownmenu.h"

#include "barrebuild.h"
#include "focusreturn.h"
#include "modaldialog.h"
#include "style/styletokens.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

// A QPointer, so the marker becomes null by itself if the open menu is destroyed, and closeAll()
// then does nothing.
QPointer<DropDownMenu> DropDownMenu::s_open;

namespace {
constexpr int popupGap = 4;    // between the toggle and the list, and the list and the edge
constexpr int leastRoom = 120; // a list never shrinks below this, however small the window
} // namespace

// The popup starts without a parent and is only given the window as parent in open(); the
// destructor deletes it in both cases.
DropDownMenu::DropDownMenu(const QString &text, const QString &tooltip, QWidget *parent)
    : QWidget(parent), m_toggle(new QPushButton(text)), m_popup(new QFrame),
      m_scroll(new QScrollArea(m_popup)), m_list(new QWidget)
{
    setStyleClasses(this, u"menu"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_toggle);
    m_toggle->setToolTip(tooltip);
    m_toggle->setAutoDefault(false);
    keyboardFocusOnly(m_toggle);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setProperty("aria-haspopup", true);
    setStyleClasses(m_toggle, u"btn"_s);
    setExpanded(false);
    // wasOpen is read before closeAll(), which would make isOpen() false; a click on the toggle of
    // the open menu therefore only closes it.
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        const bool wasOpen = isOpen();
        closeAll();
        if (!wasOpen)
            open();
    });

    m_popup->setObjectName(u"menu-pop"_s);
    m_popup->setAttribute(Qt::WA_StyledBackground);
    m_popup->setStyleSheet(
        u"#menu-pop { background: %1; border: 1px solid %2; border-radius: 6px; }"
        "#menu-pop QPushButton { border: none; background: transparent;"
        " text-align: left; padding: 0 10px; }"
        "#menu-pop QPushButton:hover { background: %3; }"
        "#menu-pop QPushButton:disabled { color: %4; }"
        "#menu-pop #menu-separator { background: %2; }"
        "#menu-pop QScrollArea, #menu-pop #menu-list { background: transparent; }"_s.arg(
            styleColour(tokens::surface), styleColour(tokens::line),
            styleColour(tokens::controlHover), styleColour(tokens::muted)));
    // A list longer than the window is below its toggle scrolls instead of running off it.
    auto *frame = new QVBoxLayout(m_popup);
    frame->setContentsMargins(4, 4, 4, 4);
    frame->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setObjectName(u"menu-list"_s);
    auto *list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_scroll->setWidget(m_list);
    // The same 140 is the lower bound of the width in fit().
    m_popup->setMinimumWidth(140);
    m_popup->setGraphicsEffect(dropShadow(m_popup, 8, 24, 0x1f));
    m_popup->hide();
}

DropDownMenu::~DropDownMenu()
{
    // The list floats on the window, not inside the toolbar: it goes with its menu.
    if (isOpen())
        qApp->removeEventFilter(this);
    delete m_popup;
}

QPushButton *DropDownMenu::addEntry(const QString &text, const QString &tooltip,
                                    std::function<void()> action)
{
    auto *entry = new QPushButton(text, m_list);
    entry->setToolTip(tooltip);
    entry->setAutoDefault(false);
    keyboardFocusOnly(entry);
    entry->setCursor(Qt::PointingHandCursor);
    // An empty std::function disables the entry; the click handler still checks it before calling.
    entry->setEnabled(bool(action));
    m_list->layout()->addWidget(entry);
    connect(entry, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Closing first means an action that opens a dialog or another menu starts with this list
        // hidden and its filter removed.
        close();
        if (action)
            action();
    });
    return entry;
}

void DropDownMenu::addSeparator()
{
    auto *line = new QFrame(m_list);
    line->setObjectName(u"menu-separator"_s);
    line->setFixedHeight(1);
    // A 4-pixel spacer above and below the 1-pixel line.
    m_list->layout()->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_list->layout()->addWidget(line);
    m_list->layout()->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void DropDownMenu::addSection(QWidget *section)
{
    section->setParent(m_list);
    m_list->layout()->addWidget(section);
}

void DropDownMenu::refit()
{
    // A closed menu is measured anew in open() anyway.
    if (!isOpen())
        return;
    fit();
    place();
}

void DropDownMenu::open()
{
    if (isOpen())
        return;
    closeAll();
    // Emitted before fit(), so a section that rebuilds itself is measured at its new size.
    emit aboutToOpen();
    // Under the window rather than the toolbar, the list is not clipped by the toolbar's bounds.
    m_popup->setParent(window());
    fit();
    place();
    m_popup->show();
    m_popup->raise();
    s_open = this;
    setStyleClasses(this, u"menu open"_s);
    setExpanded(true);
    // Installed last, once s_open is set, so the filter only ever runs for the open menu.
    qApp->installEventFilter(this);
}

void DropDownMenu::close()
{
    if (!isOpen())
        return;
    qApp->removeEventFilter(this);
    s_open = nullptr;
    // An entry reached with the keyboard hands the focus back to the toggle before the list
    // is hidden, which would pass it on down the window's chain.
    if (const QWidget *focus = QApplication::focusWidget(); m_popup->isAncestorOf(focus))
        returnFocus(m_toggle, this);
    m_popup->hide();
    setStyleClasses(this, u"menu"_s);
    setExpanded(false);
}

void DropDownMenu::closeAll()
{
    if (s_open)
        s_open->close();
}

void DropDownMenu::fit()
{
    m_list->layout()->activate();
    const QSize content = m_list->sizeHint();
    // The list's frame (its border) lies around the layout's margins.
    const int border = m_popup->frameWidth();
    const QMargins margins =
        m_popup->layout()->contentsMargins() + QMargins(border, border, border, border);
    QWidget *top = window();
    // Example: a toggle bottom at y 40 in a window 500 high gives below 44 and room max(120, 500 −
    // 44 − 4) = 452.
    const int below = m_toggle->mapTo(top, QPoint(0, m_toggle->height())).y() + popupGap;
    const int room = qMax(leastRoom, top->height() - below - popupGap);
    const int wanted = content.height() + margins.top() + margins.bottom();
    // Horizontal scrolling is off, so a list that will scroll is widened by the scroll bar's width
    // to keep the bar from covering the entries.
    const int bar = wanted > room ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    m_popup->setFixedSize(qMax(140, content.width() + margins.left() + margins.right() + bar),
                          qMin(wanted, room));
}

void DropDownMenu::place()
{
    QWidget *top = window();
    const QPoint belowRight = m_toggle->mapTo(top, QPoint(m_toggle->width(), m_toggle->height()));
    // Right-aligned: the list's right edge meets the toggle's right edge. Example: toggle right at
    // 100 and list width 140 give −40, which the bound turns into 0. If the window is narrower
    // than the list, the upper bound is 0 as well.
    int left = belowRight.x() - m_popup->width();
    left = qBound(0, left, qMax(0, top->width() - m_popup->width()));
    m_popup->move(left, belowRight.y() + popupGap);
}

void DropDownMenu::setExpanded(bool expanded)
{
    m_toggle->setProperty("aria-expanded", expanded);
    m_toggle->setAccessibleDescription(expanded ? u"expanded"_s : u"collapsed"_s);
}

void DropDownMenu::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isOpen())
        place();
}

bool DropDownMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        m_list->isAncestorOf(static_cast<QWidget *>(watched))) {
        // An entry reached with the keyboard is scrolled into sight.
        m_scroll->ensureWidgetVisible(static_cast<QWidget *>(watched), 0, 0);
    } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // The toggle counts as inside, so its own click handler decides whether to close or
        // reopen.
        const bool inside = widget == m_popup || m_popup->isAncestorOf(widget) || widget == this ||
                            isAncestorOf(widget);
        // The press is not consumed: the filter falls through to the base call, so the press still
        // reaches the widget under the pointer.
        if (!inside)
            close();
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        // Any Escape while the menu is open is consumed here, so no other widget, such as a
        // dialog, sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wendra
