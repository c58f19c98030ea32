#include "flowlayout.h"

#include <QWidget>

namespace wendra {

namespace {

bool expands(const QLayoutItem *item)
{
    return item->expandingDirections() & Qt::Horizontal;
}

} // namespace

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    const int lineGap = m_lineSpacing < 0 ? gap : m_lineSpacing;
    int top = area.y();
    qsizetype first = 0;
    while (first < m_items.size()) {
        // Gather one line: as many items as fit, at least one.
        int used = 0;
        int lineHeight = 0;
        int spacers = 0;
        qsizetype last = first;
        for (; last < m_items.size(); ++last) {
            const QLayoutItem *item = m_items.at(last);
            if (item->isEmpty() && !expands(item))
                continue;
            const int width = item->sizeHint().width();
            const int needed = used == 0 ? width : used + gap + width;
            if (needed > area.width() && used > 0)
                break;
            used = needed;
            lineHeight = qMax(lineHeight, item->sizeHint().height());
            if (expands(item))
                ++spacers;
        }
        if (apply) {
            const int spare = qMax(0, area.width() - used);
            int x = area.x();
            int shared = 0;
            for (qsizetype i = first; i < last; ++i) {
                QLayoutItem *item = m_items.at(i);
                if (item->isEmpty() && !expands(item))
                    continue;
                const QSize hint = item->sizeHint();
                int width = hint.width();
                if (expands(item)) {
                    // The last spacer of the line takes the rounding remainder.
                    const int part = ++shared == spacers ? spare - (spare / spacers) * (spacers - 1)
                                                         : spare / spacers;
                    width += part;
                }
                const int height = qMin(hint.height(), lineHeight);
                item->setGeometry(QRect(x, top + (lineHeight - height) / 2, width, height));
                x += width + gap;
            }
        }
        top += lineHeight;
        first = last;
        if (first < m_items.size())
            top += lineGap;
    }
    return top - rect.y() + contentsMargins().bottom();
}

} // namespace wendra
