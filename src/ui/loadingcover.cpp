#include "loadingcover.h"

#include <QEvent>
#include <QMainWindow>

using namespace Qt::StringLiterals;

namespace wendra {

LoadingCover::LoadingCover(QWidget *window) : QLabel(window), m_focus(window->focusWidget())
{
    setObjectName(u"loading-cover"_s);
    setAttribute(Qt::WA_StyledBackground);
    // Opaque also without the style sheet: nothing of the window beneath may show through.
    setAutoFillBackground(true);
    setText(u"Laden\u2026"_s);
    setAccessibleName(text());
    setAlignment(Qt::AlignCenter);
    setGeometry(window->rect());
    window->installEventFilter(this);
    window->setEnabled(false);
    // The window's contents are not painted while they cannot be seen: the chart would
    // otherwise be drawn empty first, only to be drawn again with the arriving document.
    if (const auto *main = qobject_cast<QMainWindow *>(window)) {
        m_covered = main->centralWidget();
        if (m_covered)
            m_covered->setUpdatesEnabled(false);
    }
    raise();
    show();
}

void LoadingCover::finish()
{
    QWidget *window = parentWidget();
    window->setEnabled(true);
    if (m_covered)
        m_covered->setUpdatesEnabled(true);
    if (m_focus)
        m_focus->setFocus(Qt::OtherFocusReason);
    deleteLater();
    hide();
}

bool LoadingCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(watched, event);
}

} // namespace wendra
