#include "partywidgets.h"

#include "barrebuild.h"
#include "document/operations.h"
#include "document/project.h"
#include "document/showntext.h"
#include "modaldialog.h"
#include "style/styletokens.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int squareSide = 14;
constexpr int squareRadius = 3;
constexpr int rowSpacing = 8;
constexpr int swatchSide = 22;
constexpr int swatchRadius = 4;
// Room around the square for the two-pixel ring of the current colour.
constexpr int swatchRing = 2;

// The swatches beside `swatch` (itself included), in their order.
QList<SwatchButton *> swatchesBeside(const SwatchButton *swatch)
{
    if (!swatch->parentWidget())
        return {const_cast<SwatchButton *>(swatch)};
    return swatch->parentWidget()->findChildren<SwatchButton *>(Qt::FindDirectChildrenOnly);
}

// Only one swatch of a row is reached by Tab: the focused one, else the chosen one, else the
// first. The others still take the focus from a click.
void moveTabStop(const SwatchButton *swatch)
{
    const QList<SwatchButton *> row = swatchesBeside(swatch);
    const SwatchButton *stop = nullptr;
    for (const SwatchButton *candidate : row) {
        if (candidate->hasFocus())
            stop = candidate;
    }
    for (const SwatchButton *candidate : row) {
        if (!stop && candidate->isSelected())
            stop = candidate;
    }
    if (!stop && !row.isEmpty())
        stop = row.first();
    for (SwatchButton *candidate : row)
        candidate->setFocusPolicy(candidate == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QLabel *plainLine(const QString &text, const QString &classes)
{
    auto *label = new QLabel(shownText(text));
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleClasses(label, classes);
    return label;
}

} // namespace

ChipButton::ChipButton(const QString &classes, const QColor &colour, QWidget *parent)
    : QPushButton(parent), m_row(new QHBoxLayout(this)), m_colour(colour),
      // A spacer gets no spacing beside it in a row, so its width includes the gap to the text.
      m_square(new QSpacerItem(squareSide + rowSpacing, squareSide, QSizePolicy::Fixed,
                               QSizePolicy::Fixed))
{
    setStyleClasses(this, classes);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    // Border 1 and padding 2 and 4 around the content.
    m_row->setContentsMargins(5, 3, 5, 3);
    m_row->setSpacing(rowSpacing);
    m_row->addItem(m_square);
}

void ChipButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The row gives the square's place the row's full height; the square sits in its middle.
    const QRect place = m_square->geometry();
    const QRect square(place.x(), place.y() + (place.height() - squareSide) / 2, squareSide,
                       squareSide);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(square, squareRadius, squareRadius);
    painter.end();
    for (const ChipLine *line : m_lines) {
        // A painter of its own for each line, as each label has.
        QPainter text(this);
        line->paint(text, isEnabled());
    }
}

QSize singleLineLabelSize(const QLabel &look, const QString &text)
{
    Q_ASSERT(!text.isEmpty()); // an empty label measures a character of its own
    // What the label's own size hint works out for plain text that does not wrap, with one
    // measurement of the text where the label takes three (its minimum size measures at no
    // width and at any width, which for text that does not wrap measure the same).
    look.ensurePolished();
    const QFontMetrics metrics = look.fontMetrics();
    const int margin = look.margin();
    int horizontalExtra = 2 * margin;
    int verticalExtra = horizontalExtra;
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment align = QStyle::visualAlignment(direction, look.alignment());
    int indent = look.indent();
    if (indent < 0 && look.frameWidth())
        indent = metrics.horizontalAdvance(u'x') - margin * 2;
    if (indent > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            horizontalExtra += indent;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            verticalExtra += indent;
    }
    const QMargins margins = look.contentsMargins();
    const QSize marginsSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const int width = qMax(2000, look.minimumWidth()) - (horizontalExtra + marginsSize.width());
    const QRect bounds = metrics.boundingRect(
        0, 0, width, 2000, int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)), text);
    const QSize contents(bounds.width() + horizontalExtra, bounds.height() + verticalExtra);
    return (contents + marginsSize).expandedTo(look.minimumSize());
}

const ChipLine::Size &ChipLine::size() const
{
    if (!m_size || m_size->font != m_look->font()) {
        if (m_text.isEmpty() || m_look->wordWrap() || m_look->textFormat() != Qt::PlainText) {
            // The label works its size out for the text as it would for itself; it is never
            // shown, so changing its text costs no paint.
            m_look->setText(m_text);
            m_size = Size{m_look->sizeHint(), m_look->minimumSizeHint(), m_look->font()};
        } else {
            const QSize measured = singleLineLabelSize(*m_look, m_text);
            m_size = Size{measured, measured, m_look->font()};
        }
    }
    return *m_size;
}

QSize ChipLine::sizeHint() const
{
    return size().hint;
}

QSize ChipLine::minimumSize() const
{
    return size().minimum;
}

QSize ChipLine::maximumSize() const
{
    return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
}

void ChipLine::paint(QPainter &painter, bool enabled) const
{
    // What a plain-text label paints: its text in its rectangle, left and centred vertically
    // (right for right-to-left text), in the label's font, colour and state.
    const Qt::LayoutDirection direction =
        m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    painter.setClipRect(m_geometry);
    painter.setFont(m_look->font());
    m_look->style()->drawItemText(&painter, m_geometry, flags, m_look->palette(), enabled, m_text,
                                  m_look->foregroundRole());
}

ChipLine *ChipButton::addLine(const QString &text, QLabel *look)
{
    auto *line = new ChipLine(text, look);
    m_lines.append(line);
    return line;
}

QStringList ChipButton::lineTexts() const
{
    QStringList texts;
    for (const ChipLine *line : m_lines)
        texts.append(line->text());
    return texts;
}

QSize ChipButton::sizeHint() const
{
    return m_row->sizeHint();
}

QSize ChipButton::minimumSizeHint() const
{
    return m_row->sizeHint();
}

ChipButton *partyChip(const Party &party, const QString &classes)
{
    auto *chip = new ChipButton(classes, QColor(party.color));
    const QString name = shownText(partyDisplayName(party));
    chip->row()->addWidget(plainLine(name, QString()), 0, Qt::AlignVCenter);
    chip->setAccessibleName(name);
    return chip;
}

LegendLooks addLegendLooks(QWidget *content)
{
    // A legend item of its own, so that the labels inherit from a button as the lines' labels
    // would; never shown, and not in the content's layout.
    auto *item = new ChipButton(u"legend-item"_s, QColor(), content);
    item->hide();
    const auto look = [item](const QString &classes) {
        QLabel *label = plainLine(QString(), classes);
        label->setParent(item);
        label->hide();
        return label;
    };
    return {look(u"legend-name"_s), look(u"legend-meta"_s)};
}

ChipButton *legendItem(const Party &party, bool withMeta, const LegendLooks &looks)
{
    auto *item = new ChipButton(u"legend-item"_s, QColor(party.color));
    keyboardFocusOnly(item);
    const QString name = shownText(partyDisplayName(party));
    const QString detail = shownText(partyMeta(party));
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addItem(item->addLine(name, looks.name));
    if (withMeta && !detail.isEmpty())
        lines->addItem(item->addLine(detail, looks.meta));
    item->row()->addLayout(lines);
    item->row()->setAlignment(lines, Qt::AlignVCenter);
    const QString tip = detail.isEmpty() ? name : name + u" · "_s + detail;
    item->setToolTip(tip);
    item->setAccessibleName(tip);
    return item;
}

SwatchButton::SwatchButton(const QString &colour, QWidget *parent)
    : QAbstractButton(parent), m_colour(colour)
{
    setObjectName(u"swatch"_s);
    setToolTip(colour);
    setAccessibleName(colour);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    // The focus outline goes around the square, one pixel clear of the chosen swatch's ring.
    setProperty("focusRingInset", swatchRing);
    setProperty("focusRingGap", swatchRing + 1);
}

void SwatchButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    moveTabStop(this);
    update();
}

void SwatchButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    moveTabStop(this);
}

void SwatchButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    moveTabStop(this);
}

void SwatchButton::keyPressEvent(QKeyEvent *event)
{
    const QList<SwatchButton *> row = swatchesBeside(this);
    const qsizetype at = row.indexOf(this);
    qsizetype target = at;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = qMax<qsizetype>(0, at - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = qMin(row.size() - 1, at + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = row.size() - 1;
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (target != at && target >= 0)
        row.at(target)->setFocus(Qt::TabFocusReason);
}

QSize SwatchButton::sizeHint() const
{
    return {swatchSide + 2 * swatchRing, swatchSide + 2 * swatchRing};
}

void SwatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(swatchRing, swatchRing, swatchSide, swatchSide);
    // The ring: one grey pixel, or two accent pixels for the current colour. Keyboard focus
    // is the window's focus outline, outside this ring.
    const qreal ring = m_selected ? 2 : 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? tokenColour(tokens::accent) : tokenColour(tokens::control));
    painter.drawRoundedRect(square.adjusted(-ring, -ring, ring, ring), swatchRadius + ring,
                            swatchRadius + ring);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(square, swatchRadius, swatchRadius);
    painter.setBrush(QColor(m_colour));
    painter.drawRoundedRect(square.adjusted(2, 2, -2, -2), swatchRadius - 2, swatchRadius - 2);
}

} // namespace wendra
