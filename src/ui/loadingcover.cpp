#include "loadingcover.h"

#include <QEvent>

namespace wendra {

LoadingCover::LoadingCover(QWidget *window) : QLabel(window), m_focus(window->focusWidget())
{
    setObjectName(QStringLiteral("loading-cover"));
    setAttribute(Qt::WA_StyledBackground);
    // Opaque also without the style sheet: nothing of the window beneath may show through.
    setAutoFillBackground(true);
    setText(QStringLiteral(u"Laden\u2026"));
    setAccessibleName(text());
    setAlignment(Qt::AlignCenter);
    setGeometry(window->rect());
    window->installEventFilter(this);
    window->setEnabled(false);
    raise();
    show();
}

void LoadingCover::finish()
{
    QWidget *window = parentWidget();
    window->setEnabled(true);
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
