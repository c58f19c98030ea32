#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

namespace wendra {

// Lays its items out left to right and wraps to a new line when the width runs out. Items of a
// line are centred vertically. Items whose horizontal size policy expands (the spacer) share
// the width left over on their line, which pushes what follows them to the right end. An item
// that may shrink below its size hint (the save status) and does not fit whole at the end of a
// line takes the rest of the line, down to its minimum width, before it wraps. A separator
// stands only between two items of one line: at a line's start or end it takes no room and
// does not show.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 8);
    ~FlowLayout() override;

    // Adds `separator` (which the layout may shrink to nothing) as a separator.
    void addSeparator(QWidget *separator);

    // The gap between two lines; the spacing (between items of a line) when never set.
    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items (when `apply`) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    QList<const QLayoutItem *> m_separators;
    int m_lineSpacing = -1;
};

// A thin rule between groups of a flow layout's items: `size` when it shows, no minimum, so
// that the layout can hide it at a line's edge without hiding the widget.
class FlowSeparator : public QWidget
{
public:
    explicit FlowSeparator(QSize size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace wendra
