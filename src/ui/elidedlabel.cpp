/*
 * Provides a QLabel that paints its plain text on one line, cut with an ellipsis at the right to
 * fit its width, and shows the full text as a tooltip only while it is cut. An ignored horizontal
 * size policy and a zero minimum width let layouts shrink it freely. The tooltip is brought up to
 * date after a resize and after font or style changes.
 */
#include "elidedlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace wendra {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::isElided() const
{
    return shownText() != text();
}

QString ElidedLabel::shownText() const
{
    // The width of the contents rectangle, inside margins and frame, decides where the text is
    // cut; paintEvent and isElided() both use this.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // The style sheet sets the heading's font after it was made.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void ElidedLabel::updateToolTip()
{
    setToolTip(isElided() ? text() : QString());
}

} // namespace wendra
