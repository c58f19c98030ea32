/*
 * Chooses a focus target in two steps: first the preferred control if it is shown and enabled, and
 * otherwise the main window's home.
 */
#include "focusreturn.h"

#include "mainwindow.h"

#include <QWidget>

namespace wendra {

bool canTakeFocus(const QWidget *control)
{
    return control && control->isVisible() && control->isEnabled();
}

QWidget *focusHome(const QWidget *inWindow)
{
    const auto *main = inWindow ? qobject_cast<const MainWindow *>(inWindow->window()) : nullptr;
    return main ? main->focusHome() : nullptr;
}

void returnFocus(QWidget *preferred, const QWidget *inWindow)
{
    QWidget *target = canTakeFocus(preferred) ? preferred : focusHome(inWindow);
    // When the home is null, hidden or disabled, the focus stays where it is.
    if (canTakeFocus(target))
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace wendra
