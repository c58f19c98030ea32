#include "toast.h"

#include <QAccessible>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Distance from the bottom and right window edges, and the widest a message may grow before
// it wraps. Colours, corners, padding and type come from the style sheet ("#toast").
constexpr int edgeMargin = 16;
constexpr int widestMessage = 360;

} // namespace

Toast::Toast(QWidget *parent) : QLabel(parent)
{
    setObjectName(u"toast"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setMaximumWidth(widestMessage);
    setTextFormat(Qt::PlainText);
    hide();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(durationMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    parent->installEventFilter(this);
}

void Toast::showMessage(const QString &text)
{
    setText(text);
    setAccessibleName(text);
    place();
    raise();
    show();
    m_hideTimer.start();
    // Screen readers pick the new text up without moving the focus.
    QAccessibleEvent announcement(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&announcement);
}

bool Toast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void Toast::place()
{
    // A short message stays on one line; only a long one wraps, at the widest width.
    setWordWrap(false);
    const int width = std::min(widestMessage, sizeHint().width());
    setWordWrap(true);
    const int height = heightForWidth(width);
    const QSize area = parentWidget()->size();
    setGeometry(area.width() - edgeMargin - width, area.height() - edgeMargin - height, width,
                height);
}

} // namespace wendra
