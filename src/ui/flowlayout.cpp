/*
 * Lays out items left to right in lines that wrap at the available width. Separators standing at a
 * line's edge are hidden, a shrinkable item can end a line at a reduced width, and horizontally
 * expanding items share the line's spare width. arrange does all of this: heightForWidth calls it
 * only to measure and setGeometry calls it to place. minimumSize and sizeHint report just the
 * widest and tallest single item plus margins, so the real height comes from heightForWidth.
 */
#include "flowlayout.h"

#include <QWidget>

using namespace Qt::StringLiterals;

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

void FlowLayout::addSeparator(QWidget *separator)
{
    addWidget(separator);
    // The item addWidget just appended is recorded, so arrange recognises the separator by
    // pointer.
    m_separators.append(m_items.constLast());
}

FlowLayout::~FlowLayout()
{
    // takeAt also removes each item from m_separators, so no dangling pointer is left there.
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
    m_separators.removeOne(m_items.at(index));
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    // A zero-height rect with apply false only measures; no item is moved.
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
    // Hidden items are skipped unless they expand horizontally, so an empty spacer still takes
    // spare width.
    const auto shown = [](const QLayoutItem *item) { return !item->isEmpty() || expands(item); };
    struct Placed
    {
        QLayoutItem *item;
        int width; // -1: a separator at a line's edge, not shown
    };
    int top = area.y();
    qsizetype first = 0;
    while (first < m_items.size()) {
        // Gather one line: as many items as fit, at least one.
        QList<Placed> line;
        int used = 0;
        int lineHeight = 0;
        int spacers = 0;
        qsizetype last = first;
        for (; last < m_items.size(); ++last) {
            QLayoutItem *item = m_items.at(last);
            if (!shown(item))
                continue;
            const bool separator = m_separators.contains(item);
            // A separator that would open a line gets width -1 and is placed at zero size.
            if (separator && used == 0) {
                line.append({item, -1}); // nothing before it on this line
                continue;
            }
            int width = item->sizeHint().width();
            int needed = used == 0 ? width : used + gap + width;
            bool full = false;
            // e.g. area 300, used 250, gap 6, hint 80, minimum 30: needed is 336, the item shrinks
            // and 286 fits, so it takes 300-250-6 = 44 and ends the line.
            if (needed > area.width() && used > 0) {
                // The last item that fits when shortened ends the line; any other wraps.
                const int least = item->minimumSize().width();
                const bool shrinks =
                    item->widget() &&
                    (item->widget()->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag);
                if (!shrinks || least >= width || used + gap + least > area.width())
                    break;
                width = area.width() - used - gap;
                needed = area.width();
                full = true;
            }
            used = needed;
            line.append({item, width});
            lineHeight = qMax(lineHeight, item->sizeHint().height());
            if (expands(item))
                ++spacers;
            if (full) {
                ++last;
                break;
            }
        }
        // A separator that ends a line that wraps stands at its edge as well.
        if (last < m_items.size()) {
            for (qsizetype i = line.size() - 1; i >= 0 && m_separators.contains(line[i].item);
                 --i) {
                if (line[i].width >= 0)
                    used -= line[i].width + gap;
                line[i].width = -1;
            }
        }
        if (apply) {
            const int spare = qMax(0, area.width() - used);
            int x = area.x();
            int shared = 0;
            for (const Placed &placed : std::as_const(line)) {
                if (placed.width < 0) {
                    placed.item->setGeometry(QRect(x, top, 0, 0));
                    continue;
                }
                int width = placed.width;
                if (expands(placed.item)) {
                    // The last spacer of the line takes the rounding remainder.
                    const int part = ++shared == spacers ? spare - (spare / spacers) * (spacers - 1)
                                                         : spare / spacers;
                    width += part;
                }
                // Items shorter than the line are centred vertically in it.
                const int height = qMin(placed.item->sizeHint().height(), lineHeight);
                placed.item->setGeometry(QRect(x, top + (lineHeight - height) / 2, width, height));
                x += width + gap;
            }
        }
        top += lineHeight;
        first = last;
        if (first < m_items.size())
            top += lineGap;
    }
    // The top margin is already inside area.y(), so only the bottom margin is added.
    return top - rect.y() + contentsMargins().bottom();
}

FlowSeparator::FlowSeparator(QSize size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setAttribute(Qt::WA_StyledBackground);
    setProperty("class", u"sep"_s);
    // A fixed policy means arrange never treats a separator as shrinkable or expanding.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace wendra
