#include "shortcuts.h"

#include "modaldialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace wendra {

Shortcuts::Shortcuts(ShortcutActions actions, QObject *parent)
    : QObject(parent), m_actions(std::move(actions))
{
    qApp->installEventFilter(this);
}

Shortcuts::~Shortcuts()
{
    qApp->removeEventFilter(this);
}

bool Shortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!watched->isWidgetType())
        return false;
    // A key that a widget leaves alone travels on to its parents, and every stop passes this
    // filter again: act only where the key was first delivered.
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (widget != (focus ? focus : widget->window()))
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the save, open and new keys before any control can take them as its own.
        const bool mod = key.modifiers() & Qt::ControlModifier;
        if (mod && (key.key() == Qt::Key_S || key.key() == Qt::Key_O || key.key() == Qt::Key_N))
            event->accept();
        return false;
    }
    return handleKey(watched, key);
}

bool Shortcuts::handleKey(QObject *target, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool mod = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool typing = isTypingTarget(qobject_cast<QWidget *>(target));
    const bool editable = !typing && !m_actions.isModalOpen();

    if (mod && key.key() == Qt::Key_S) {
        m_actions.flushFocusedInput([actions = m_actions, shift] {
            if (!actions.isModalOpen() || actions.submitOpenDialog())
                actions.save(shift);
        });
        return true;
    }
    if (mod && key.key() == Qt::Key_O) {
        m_actions.open();
        return true;
    }
    if (mod && key.key() == Qt::Key_N) {
        m_actions.newProject();
        return true;
    }
    if (mod && !shift && key.key() == Qt::Key_Z) {
        if (!editable)
            return false;
        m_actions.undo();
        return true;
    }
    if (mod && (key.key() == Qt::Key_Y || (shift && key.key() == Qt::Key_Z))) {
        if (!editable)
            return false;
        m_actions.redo();
        return true;
    }
    if (key.key() == Qt::Key_Delete && !mod) {
        if (!editable)
            return false;
        m_actions.deleteSelection();
        return true;
    }
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !mod && editable)
        m_actions.editSelection(); // the key goes on to its target as well
    return false;
}

} // namespace wendra
