#include "barrebuild.h"

#include "focusreturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QWidget>

namespace wendra {

namespace {

QString textOf(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button ? button->text() : QString();
}

} // namespace

void keyboardFocusOnly(QWidget *control)
{
    control->setFocusPolicy(Qt::TabFocus);
}

void settleBarLayout(QWidget *bar)
{
    for (QWidget *widget = bar; widget && widget->isVisible(); widget = widget->parentWidget()) {
        if (QLayout *layout = widget->layout())
            layout->activate();
        if (widget->isWindow())
            break;
    }
}

BarRebuild::BarRebuild(QWidget *bar)
    : m_bar(bar), m_minimumHeight(bar->minimumHeight()), m_maximumHeight(bar->maximumHeight())
{
    if (bar->isVisible())
        bar->setFixedHeight(bar->height());
    QWidget *focus = QApplication::focusWidget();
    if (focus && bar->isAncestorOf(focus)) {
        m_hadFocus = true;
        m_focusName = focus->objectName();
        m_focusText = textOf(focus);
        // Taken off before the control is hidden, which would move it to the next control in
        // the chain, and the next, until one is left standing.
        focus->clearFocus();
    }
}

BarRebuild::~BarRebuild()
{
    m_bar->setMinimumHeight(m_minimumHeight);
    m_bar->setMaximumHeight(m_maximumHeight);
    // Settle now, as showing a child would have.
    settleBarLayout(m_bar);
    if (!m_hadFocus)
        return;
    // The same control: of the same name and text, else of the same name (a fold button
    // changes its arrow), else none, and the focus goes home.
    QWidget *sameName = nullptr;
    const auto children = m_bar->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isVisible() || !(child->focusPolicy() & Qt::TabFocus) ||
            child->objectName() != m_focusName)
            continue;
        if (textOf(child) == m_focusText) {
            // Only the keyboard brings the focus into a bar, so it returns as keyboard focus.
            child->setFocus(Qt::TabFocusReason);
            return;
        }
        if (!sameName && !m_focusName.isEmpty())
            sameName = child;
    }
    if (sameName)
        sameName->setFocus(Qt::TabFocusReason);
    else
        returnFocus(nullptr, m_bar);
}

} // namespace wendra
