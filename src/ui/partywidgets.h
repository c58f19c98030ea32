#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLayoutItem>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QPainter;
class QSpacerItem;

namespace wendra {

struct Party;

// The size a plain-text label that does not wrap gives itself for `text` (not empty), measured
// without setting the text on it.
QSize singleLineLabelSize(const QLabel &look, const QString &text);

// One line of text in a chip, which the chip paints itself: a layout item rather than a label,
// because every widget under the application's style sheet keeps style data of its own (some
// kilobytes), and a legend of a hundred parties would hold two hundred labels. The line looks
// and measures exactly as `look` would with its text: a label that is never shown, with the
// line's style classes, standing where such a label would stand among the widgets.
class ChipLine : public QLayoutItem
{
public:
    ChipLine(const QString &text, QLabel *look) : m_text(text), m_look(look) {}

    QString text() const { return m_text; }
    void paint(QPainter &painter, bool enabled) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &rect) override { m_geometry = rect; }
    QRect geometry() const override { return m_geometry; }

private:
    // Layouts invalidate their items at every activation, but the text measures the same until
    // the look's font changes (the style changed): it is measured once per font.
    struct Size
    {
        QSize hint;
        QSize minimum;
        QFont font;
    };
    const Size &size() const;

    QString m_text;
    QLabel *m_look;
    QRect m_geometry;
    mutable std::optional<Size> m_size;
};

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
    // A line of text that the chip paints, for its row or a layout inside it.
    ChipLine *addLine(const QString &text, QLabel *look);
    QStringList lineTexts() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_row;
    QColor m_colour;
    // Keeps the square's place at the start of the row.
    QSpacerItem *m_square;
    // Owned by the layouts they are in.
    QList<const ChipLine *> m_lines;
};

// A chip of the parties dialog: the party's colour square and display name.
ChipButton *partyChip(const Party &party, const QString &classes);
// How the lines of legend items look: a label styled as the name line and one styled as the
// detail line, in an item of the legend that is never shown. Made once per legend content, as
// a child of `content`, before the items that use it.
struct LegendLooks
{
    QLabel *name;
    QLabel *meta;
};
LegendLooks addLegendLooks(QWidget *content);
// An item of the legend: the colour square beside the display name and, `withMeta`, the detail
// line below it. The tooltip holds both.
ChipButton *legendItem(const Party &party, bool withMeta, const LegendLooks &looks);

// One of the twelve colour choices of the parties dialog: a 22 px square with a white border
// inside a thin grey ring, or the accent ring when it is the current colour. The keyboard
// focus shows as the window's focus outline, outside that ring, so that the focused and the
// chosen swatch never look alike.
//
// The swatches of one parent are one stop of the Tab key: Tab reaches the focused or chosen
// swatch (else the first), the arrow keys, Home and End move the focus among them, and Space
// or Enter choose the focused one.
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
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_colour;
    bool m_selected = false;
};

} // namespace wendra
