#pragma once

#include <QLayout>
#include <QList>

namespace wendra {

// Lays its items out side by side, each overlapping the one before by one pixel, so that the
// borders of joined buttons meet as a single line. Where they overlap, the widget higher in
// the stacking order shows its border: later ones by default, or one that was raised.
class JoinedRowLayout : public QLayout
{
public:
    explicit JoinedRowLayout(QWidget *parent = nullptr);
    ~JoinedRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> m_items;
};

} // namespace wendra
