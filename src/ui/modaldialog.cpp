#include "modaldialog.h"

#include "document/showntext.h"
#include "elidedlabel.h"
#include "modallayer.h"
#include "style/styletokens.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int sideGap = 32;   // the panel never comes closer to the window's sides
constexpr int heightGap = 48; // nor to its top and bottom together

bool isSingleLineField(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (qobject_cast<const QLineEdit *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

// The body of a dialog: as tall as its form wants, scrolling only when the panel's maximum
// height (the window's) leaves less. A plain scroll area stops asking at about 24 lines.
class DialogBody : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }

protected:
    // A form that changes its height (a multi-line field pulled taller) asks its parent for a
    // new layout; the panel grows with it, up to the window's limit.
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::viewportEvent(event);
    }
};

} // namespace

QGraphicsDropShadowEffect *dropShadow(QWidget *owner, int offset, int blur, int alpha)
{
    auto *shadow = new QGraphicsDropShadowEffect(owner);
    shadow->setOffset(0, offset);
    shadow->setBlurRadius(blur);
    QColor colour = tokenColour(tokens::ink);
    colour.setAlpha(alpha);
    shadow->setColor(colour);
    return shadow;
}

QLabel *dialogHeading(const QString &title)
{
    auto *heading = new ElidedLabel(title);
    heading->setObjectName(u"dialog-title"_s);
    heading->setAccessibleDescription(u"heading level 2"_s);
    return heading;
}

QScrollArea *plainScroller(QScrollArea *scroller, QWidget *content)
{
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget "
                            "{ background: transparent; }"_s);
    scroller->setWidget(content);
    return scroller;
}

void setStyleClasses(QWidget *widget, const QString &classes)
{
    if (widget->property("class").toString() == classes)
        return;
    widget->setProperty("class", classes);
    // A widget not polished yet picks the classes up at its first polish (on show or its first
    // size query), in its final place among its parents. Polishing it here would match every
    // style sheet rule once more for nothing, which adds up over a legend of many parties.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QWidget *firstField(QWidget *container)
{
    for (QWidget *w : focusableIn(container)) {
        if (isField(w))
            return w;
    }
    return nullptr;
}

bool isTypingTarget(const QWidget *widget)
{
    if (!widget)
        return false;
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    return isSingleLineField(widget);
}

DialogPanel::DialogPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"dialog"_s);
    setStyleClasses(this, u"dialog"_s);
    setAttribute(Qt::WA_StyledBackground);
    setAccessibleDescription(u"dialog"_s);
    setGraphicsEffect(dropShadow(this, 16, 40, 0x2e));
}

QVBoxLayout *DialogPanel::headedColumn(const QString &title)
{
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(0);
    column->addWidget(dialogHeading(title));
    column->addSpacing(14);
    return column;
}

void DialogPanel::keyPressEvent(QKeyEvent *event)
{
    // Keys reach the panel only when the focused control left them alone: a multi-line field
    // keeps Enter for its line break, an open drop-down keeps Escape for closing itself.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_Escape && plain && onEscape) {
        event->accept();
        onEscape();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        QWidget *focus = QApplication::focusWidget();
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && isAncestorOf(button)) {
            event->accept();
            button->click();
            return;
        }
        if (onSubmit && focus && isAncestorOf(focus) && isSingleLineField(focus)) {
            event->accept();
            onSubmit();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

ModalDialog::ModalDialog(ModalLayer *layer, QObject *parent) : QObject(parent), m_layer(layer)
{
    m_layer->installEventFilter(this);
}

DialogPanel *ModalDialog::panel() const
{
    return isModalOpen() ? m_panel.data() : nullptr;
}

QWidget *ModalDialog::root() const
{
    return m_layer;
}

int ModalDialog::panelWidth(int preferred) const
{
    return qMax(0, qMin(preferred, m_layer->width() - sideGap));
}

void ModalDialog::openDialog(const QString &title, QWidget *form, QWidget *actions,
                             SaveFunction save)
{
    auto *panel = new DialogPanel;
    // Editors title their dialog with the record's name, which may be of any length.
    QVBoxLayout *column = panel->headedColumn(shownText(title));

    // The form scrolls when the window is too low for the whole panel.
    auto *scroller = new DialogBody;
    scroller->setObjectName(u"dialog-body"_s);
    column->addWidget(plainScroller(scroller, form), 1);
    column->addSpacing(14);
    column->addWidget(actions);

    panel->onEscape = [this] { closeModal(); };
    panel->onSubmit = [this] { submitOpenDialog(); };
    showPanel(panel);
    m_save = std::move(save);
    if (QWidget *field = firstField(form))
        field->setFocus(Qt::OtherFocusReason);
}

void ModalDialog::showPanel(DialogPanel *panel)
{
    m_save = {};
    // The focus leaves the panel being replaced before it is hidden, which would hand the
    // focus on; it rests on the layer until the new panel takes it.
    if (const QWidget *focus = QApplication::focusWidget();
        m_panel && (focus == m_panel || m_panel->isAncestorOf(focus)))
        m_layer->setFocus(Qt::OtherFocusReason);
    closeOwnPanel();
    // The layer deletes what it replaces at once. Our panel sits inside a bare holder, so that
    // only the holder goes then; the panel itself is deleted later, because the click or key
    // that closes a dialog is usually still being handled inside it.
    auto *holder = new QWidget;
    holder->setObjectName(u"dialog-holder"_s);
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(panel);
    m_panel = panel;
    m_layer->setPanel(holder);
    fitPanel();
    panel->setFocus(Qt::OtherFocusReason);
}

void ModalDialog::closeOwnPanel()
{
    if (!m_panel)
        return;
    m_panel->hide();
    m_panel->setParent(nullptr);
    m_panel->deleteLater();
    m_panel = nullptr;
}

void ModalDialog::closeModal()
{
    m_save = {};
    // Back to the control that opened the dialog before the panel is hidden.
    if (isModalOpen())
        m_layer->handFocusBack();
    closeOwnPanel();
    if (isModalOpen())
        m_layer->clear();
}

bool ModalDialog::isModalOpen() const
{
    return m_layer->isOpen();
}

bool ModalDialog::submitOpenDialog()
{
    // The layer may have been emptied behind our back (New and Open close it directly).
    if (!m_save || !m_panel || !isModalOpen())
        return true;
    // The save function may close the dialog, which drops it: run a copy.
    const SaveFunction save = m_save;
    return save();
}

bool ModalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_layer && event->type() == QEvent::Resize)
        fitPanel();
    return QObject::eventFilter(watched, event);
}

void ModalDialog::fitPanel()
{
    if (!m_panel)
        return;
    if (m_panel->sizeFor) {
        // Such a panel keeps its own distance from the window's edges.
        if (QWidget *holder = m_layer->panel())
            holder->setMaximumSize(m_layer->size());
        m_panel->setFixedSize(m_panel->sizeFor(m_layer->size()));
        return;
    }
    const int preferred = m_panel->property("preferredWidth").isValid()
                              ? m_panel->property("preferredWidth").toInt()
                              : 560;
    m_panel->setFixedWidth(panelWidth(preferred));
    m_panel->setMaximumHeight(qMax(0, m_layer->height() - heightGap));
}

} // namespace wendra
