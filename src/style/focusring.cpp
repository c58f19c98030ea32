#include "focusring.h"

#include "styletokens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int ringWidth = 2;
constexpr int defaultGap = 1;
constexpr qreal controlRadius = 4; // of buttons and fields
// Whether the keyboard brought the focus to a button last time; the ring follows it when the
// program gives the focus back (a dialog that closes).
constexpr const char *keyboardFocusProperty = "keyboardFocus";

bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

int propertyOr(const QWidget *widget, const char *name, int fallback)
{
    const QVariant value = widget->property(name);
    return value.isValid() ? value.toInt() : fallback;
}

// The ring itself: paints the outline around the control's rectangle (in its own
// coordinates), cut to the part of the window where the control can be seen.
class RingWidget : public QWidget
{
public:
    explicit RingWidget(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"focus-ring"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QRectF shape; // the control's visible shape
    qreal gap = defaultGap;
    QRect visible; // where the ring may paint

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setClipRect(visible);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on its path: half its width further out covers the band from
        // `gap` to `gap` + 2 outside the shape.
        const qreal out = gap + ringWidth / 2.0;
        QPen pen(tokenColour(tokens::accent), ringWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape.adjusted(-out, -out, out, out), controlRadius + out,
                                controlRadius + out);
    }
};

} // namespace

FocusRing::FocusRing(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing()
{
    // Made as a child of the application, it goes when the application has already gone.
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_ring;
}

QWidget *FocusRing::ringWidget() const
{
    return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (!watched->isWidgetType())
            break;
        auto *control = static_cast<QWidget *>(watched);
        if (control->property("focusRing").isValid() && !control->property("focusRing").toBool()) {
            detach();
            break;
        }
        if (isField(control)) {
            attach(control);
            break;
        }
        if (!qobject_cast<QAbstractButton *>(control)) {
            detach();
            break;
        }
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            control->setProperty(keyboardFocusProperty, true);
            break;
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:
            control->setProperty(keyboardFocusProperty, false);
            break;
        default:
            break; // focus set by the program or back from another window: as it was
        }
        if (control->property(keyboardFocusProperty).toBool())
            attach(control);
        else
            detach();
        break;
    }
    case QEvent::FocusOut:
        if (watched == m_control)
            detach();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        if (m_control && m_watched.contains(static_cast<QWidget *>(watched)))
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::attach(QWidget *control)
{
    m_control = control;
    m_watched.clear();
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        m_watched.append(w);
    place();
}

void FocusRing::detach()
{
    m_control = nullptr;
    m_watched.clear();
    if (m_ring)
        m_ring->hide();
}

void FocusRing::place()
{
    QWidget *control = m_control;
    if (!control || !control->isVisible() || !control->hasFocus()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    QWidget *window = control->window();
    if (!m_ring || m_ring->parentWidget() != window) {
        delete m_ring;
        m_ring = new RingWidget(window);
    }
    auto *ring = static_cast<RingWidget *>(m_ring.data());
    const int inset = propertyOr(control, "focusRingInset", 0);
    const int gap = propertyOr(control, "focusRingGap", defaultGap);
    const int reach = gap + ringWidth + 1; // one more for the antialiased edge
    const QRect shape = QRect(control->mapTo(window, QPoint()), control->size())
                            .adjusted(inset, inset, -inset, -inset);
    const QRect area = shape.adjusted(-reach, -reach, reach, reach);
    // A control scrolled partly out of view shows the ring only beside its visible part (and
    // the ring's own width around it).
    QRect visible = area;
    const int margin = gap + ringWidth;
    for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (auto *scroller = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            scroller && scroller->viewport() == w) {
            visible &= QRect(w->mapTo(window, QPoint()), w->size())
                           .adjusted(-margin, -margin, margin, margin);
        }
    }
    if (visible.isEmpty()) {
        ring->hide();
        return;
    }
    ring->setGeometry(area);
    ring->shape = QRectF(shape.translated(-area.topLeft()));
    ring->gap = gap;
    ring->visible = visible.translated(-area.topLeft());
    ring->raise();
    ring->show();
    ring->update();
}

} // namespace wendra
