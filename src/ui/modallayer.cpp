#include "modallayer.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// A dialog keeps this much of the window around it visible.
constexpr int sideRoom = 32;
constexpr int verticalRoom = 48;

} // namespace

ModalLayer::ModalLayer(QWidget *window) : QWidget(window)
{
    setObjectName(u"modal-root"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(u"overlay"_s);
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_overlay);
    m_layout = new QGridLayout(m_overlay);
    m_layout->setContentsMargins(0, 0, 0, 0);
    hide();
    window->installEventFilter(this);
    fitToWindow();
}

void ModalLayer::setPanel(QWidget *panel)
{
    if (m_panel && m_panel != panel)
        delete m_panel;
    m_panel = panel;
    m_layout->addWidget(panel, 0, 0, Qt::AlignCenter);
    fitToWindow();
    // No raise(): the layer already lies above the window's column, and the toast above it.
    show();
    panel->show();
}

void ModalLayer::clear()
{
    delete m_panel;
    hide();
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToWindow();
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::fitToWindow()
{
    const QSize window = parentWidget()->size();
    if (m_panel)
        m_panel->setMaximumSize(std::max(0, window.width() - sideRoom),
                                std::max(0, window.height() - verticalRoom));
    // Last: the resize lets the dialog fit itself, and a dialog that keeps its own distance
    // from the window's edges may lift the limit above.
    setGeometry(QRect(QPoint(0, 0), window));
}

} // namespace wendra
