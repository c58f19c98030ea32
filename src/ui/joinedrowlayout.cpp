/*
 * Places items left to right at their hinted widths and the full row height, each starting one
 * pixel left of where the previous one ends. The size hint counts that overlap once for each item
 * after the first, and the minimum size equals the hint, so the items are never squeezed.
 */
#include "joinedrowlayout.h"

namespace wendra {

namespace {
constexpr int overlap = 1; // one border width
} // namespace

JoinedRowLayout::JoinedRowLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

JoinedRowLayout::~JoinedRowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void JoinedRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *JoinedRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize JoinedRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        // Three items 40 wide give 40 + 39 + 39 = 118, which matches where setGeometry ends the
        // last item: at 78 + 40.
        width += width == 0 ? hint.width() : hint.width() - overlap;
        height = qMax(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize JoinedRowLayout::minimumSize() const
{
    return sizeHint();
}

void JoinedRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    for (QLayoutItem *item : std::as_const(m_items)) {
        const int width = item->sizeHint().width();
        item->setGeometry(QRect(x, area.y(), width, area.height()));
        x += width - overlap;
    }
}

} // namespace wendra
