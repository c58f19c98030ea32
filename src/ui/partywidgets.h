#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPushButton>
#include <QWidget>

class QBoxLayout;
class QSpacerItem;

namespace wendra {

struct Party;

// A flat button whose content is a row: the party's colour as a rounded square it paints itself
// (a legend can hold a hundred of them, and a widget each would cost a style sheet match per
// party), then child widgets with the text. Sized by that row: the party chips of the parties
// dialog and the items of the legend.
class ChipButton : public QPushButton
{
    Q_OBJECT
public:
    // `classes`: "party-chip", "party-chip selected" or "legend-item".
    ChipButton(const QString &classes, const QColor &colour, QWidget *parent = nullptr);

    QBoxLayout *row() const { return m_row; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_row;
    QColor m_colour;
    // Keeps the square's place at the start of the row.
    QSpacerItem *m_square;
};

// A chip of the parties dialog: the party's colour square and display name.
ChipButton *partyChip(const Party &party, const QString &classes);
// An item of the legend: the colour square beside the display name and, `withMeta`, the detail
// line below it. The tooltip holds both.
ChipButton *legendItem(const Party &party, bool withMeta);

// One of the twelve colour choices of the parties dialog: a 22 px square with a white border
// inside a thin grey ring, or the accent ring when it is the current colour.
class SwatchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwatchButton(const QString &colour, QWidget *parent = nullptr);

    QString colour() const { return m_colour; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_colour;
    bool m_selected = false;
};

} // namespace wendra
