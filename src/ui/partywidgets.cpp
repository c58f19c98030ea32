#include "partywidgets.h"

#include "document/operations.h"
#include "document/project.h"
#include "modaldialog.h"
#include "style/styletokens.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace wendra {

namespace {

constexpr int swatchSide = 22;
constexpr int swatchRadius = 4;
// Room around the square for the two-pixel ring of the current colour.
constexpr int swatchRing = 2;

QLabel *plainLine(const QString &text, const QString &classes)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleClasses(label, classes);
    return label;
}

} // namespace

ColourSquare::ColourSquare(const QColor &colour, int side, int radius, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_radius(radius)
{
    setObjectName(QStringLiteral("legend-swatch"));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColourSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(rect(), m_radius, m_radius);
}

ChipButton::ChipButton(const QString &classes, QWidget *parent)
    : QPushButton(parent), m_row(new QHBoxLayout(this))
{
    setStyleClasses(this, classes);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    // Border 1 and padding 2 and 4 around the content.
    m_row->setContentsMargins(5, 3, 5, 3);
    m_row->setSpacing(8);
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
    auto *chip = new ChipButton(classes);
    const QString name = partyDisplayName(party);
    chip->row()->addWidget(new ColourSquare(QColor(party.color), 14, 3), 0, Qt::AlignVCenter);
    chip->row()->addWidget(plainLine(name, QString()), 0, Qt::AlignVCenter);
    chip->setAccessibleName(name);
    return chip;
}

ChipButton *legendItem(const Party &party, bool withMeta)
{
    auto *item = new ChipButton(QStringLiteral("legend-item"));
    const QString name = partyDisplayName(party);
    const QString detail = partyMeta(party);
    item->row()->addWidget(new ColourSquare(QColor(party.color), 14, 3), 0, Qt::AlignVCenter);
    auto *text = new QWidget;
    setStyleClasses(text, QStringLiteral("legend-text"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *lines = new QVBoxLayout(text);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(plainLine(name, QStringLiteral("legend-name")));
    if (withMeta && !detail.isEmpty())
        lines->addWidget(plainLine(detail, QStringLiteral("legend-meta")));
    item->row()->addWidget(text, 0, Qt::AlignVCenter);
    const QString tip = detail.isEmpty() ? name : name + QStringLiteral(" · ") + detail;
    item->setToolTip(tip);
    item->setAccessibleName(tip);
    return item;
}

SwatchButton::SwatchButton(const QString &colour, QWidget *parent)
    : QAbstractButton(parent), m_colour(colour)
{
    setObjectName(QStringLiteral("swatch"));
    setToolTip(colour);
    setAccessibleName(colour);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void SwatchButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    update();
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
    // The ring: one grey pixel, or two accent pixels for the current colour and keyboard focus.
    const bool strong = m_selected || hasFocus();
    const qreal ring = strong ? 2 : 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(strong ? tokenColour(tokens::accent) : tokenColour(tokens::control));
    painter.drawRoundedRect(square.adjusted(-ring, -ring, ring, ring), swatchRadius + ring,
                            swatchRadius + ring);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(square, swatchRadius, swatchRadius);
    painter.setBrush(QColor(m_colour));
    painter.drawRoundedRect(square.adjusted(2, 2, -2, -2), swatchRadius - 2, swatchRadius - 2);
}

} // namespace wendra
