#include "modallayer.h"

#include "focusreturn.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// A dialog keeps this much of the window around it visible.
constexpr int sideRoom = 32;
constexpr int verticalRoom = 48;

} // namespace

QList<QWidget *> focusableIn(QWidget *container)
{
    QList<QWidget *> result;
    for (QWidget *w = container->nextInFocusChain(); w && w != container;
         w = w->nextInFocusChain()) {
        if (container->isAncestorOf(w) && w->isVisibleTo(container) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !result.contains(w))
            result.append(w);
    }
    return result;
}

ModalLayer::ModalLayer(QWidget *window) : QWidget(window)
{
    setObjectName(u"modal-root"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(u"overlay"_s);
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_overlay);
    m_layout = new QGridLayout(m_overlay);
    m_layout->setContentsMargins(0, 0, 0, 0);
    hide();
    window->installEventFilter(this);
    fitToWindow();
}

ModalLayer::~ModalLayer()
{
    keepFocus(false);
}

void ModalLayer::setPanel(QWidget *panel)
{
    if (!isOpen()) {
        QWidget *focus = QApplication::focusWidget();
        m_focusBefore = focus && focus->window() == window() && !holds(focus) ? focus : nullptr;
    }
    if (m_panel && m_panel != panel)
        delete m_panel;
    m_panel = panel;
    m_lastFocus = nullptr;
    m_layout->addWidget(panel, 0, 0, Qt::AlignCenter);
    fitToWindow();
    // No raise(): the layer already lies above the window's column, and the toast above it.
    show();
    panel->show();
    keepFocus(true);
}

void ModalLayer::clear()
{
    handFocusBack();
    delete m_panel;
    hide();
}

bool ModalLayer::holds(const QWidget *widget) const
{
    return widget == this || isAncestorOf(widget);
}

void ModalLayer::keepFocus(bool keep)
{
    if (keep == m_keeping)
        return;
    m_keeping = keep;
    if (keep)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void ModalLayer::handFocusBack()
{
    keepFocus(false);
    if (!isOpen())
        return;
    const QWidget *focus = QApplication::focusWidget();
    // The focus may be in another window (a question box): the window's own focus child is
    // set all the same, and the window shows it when it is active again.
    const QWidget *own = window()->focusWidget();
    const bool lost = !focus || holds(focus) || !focus->isVisible();
    if (lost || (focus->window() != window() && (!own || holds(own))))
        returnFocus(m_focusBefore, this);
    m_focusBefore = nullptr;
}

bool ModalLayer::cycleFocus(bool next)
{
    if (!m_panel)
        return false;
    const QList<QWidget *> chain = focusableIn(m_panel);
    if (chain.isEmpty())
        return false;
    qsizetype at = chain.indexOf(QApplication::focusWidget());
    if (at < 0)
        at = next ? -1 : 0;
    const qsizetype count = chain.size();
    QWidget *target = chain.at(((at + (next ? 1 : -1)) % count + count) % count);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // A control of the panel that is hidden while it has the focus (a rebuilt panel) leaves
    // it to the panel's own first control; Tab and Shift+Tab go round the panel.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && !focus->isVisible()) {
        focusPanel();
        return true;
    }
    return cycleFocus(next);
}

void ModalLayer::focusPanel()
{
    if (!m_panel)
        return;
    if (canTakeFocus(m_lastFocus) && m_panel->isAncestorOf(m_lastFocus)) {
        m_lastFocus->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget *> chain = focusableIn(m_panel);
    for (QWidget *control : chain) {
        if (canTakeFocus(control)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_panel->setFocus(Qt::OtherFocusReason);
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToWindow();
    if (event->type() == QEvent::FocusIn && m_keeping && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Other windows (question boxes, file dialogs, pop-up lists) keep their focus.
        if (widget->window() != window() || widget->isWindow())
            return false;
        if (holds(widget)) {
            if (m_panel && m_panel->isAncestorOf(widget))
                m_lastFocus = widget;
            return false;
        }
        // Behind the overlay: nothing there may hold the keyboard while the layer is open.
        focusPanel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::fitToWindow()
{
    const QSize window = parentWidget()->size();
    if (m_panel)
        m_panel->setMaximumSize(std::max(0, window.width() - sideRoom),
                                std::max(0, window.height() - verticalRoom));
    // Last: the resize lets the dialog fit itself, and a dialog that keeps its own distance
    // from the window's edges may lift the limit above.
    setGeometry(QRect(QPoint(0, 0), window));
}

} // namespace wendra
