#include "shortcuts.h"

#include "modaldialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace wendra {

namespace {

enum class Command {
    None,
    Save,
    SaveAs,
    Open,
    NewProject,
    Print,
    Undo,
    Redo,
    Delete,
    Edit,
    Deselect
};

Command commandOf(const QKeyEvent &key)
{
    const bool mod = key.modifiers() & Qt::ControlModifier;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_S:
        return mod ? (shift ? Command::SaveAs : Command::Save) : Command::None;
    case Qt::Key_O:
        return mod ? Command::Open : Command::None;
    case Qt::Key_N:
        return mod ? Command::NewProject : Command::None;
    case Qt::Key_P:
        return mod && !shift ? Command::Print : Command::None;
    case Qt::Key_Z:
        return mod ? (shift ? Command::Redo : Command::Undo) : Command::None;
    case Qt::Key_Y:
        return mod ? Command::Redo : Command::None;
    case Qt::Key_Delete:
        return mod ? Command::None : Command::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mod ? Command::None : Command::Edit;
    case Qt::Key_Escape:
        return key.modifiers() == Qt::NoModifier ? Command::Deselect : Command::None;
    default:
        return Command::None;
    }
}

} // namespace

Shortcuts::Shortcuts(QWidget *window, ShortcutActions actions, QObject *parent)
    : QObject(parent), m_window(window), m_actions(std::move(actions))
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
    // A question box or a file dialog answers its own keys; the window behind it waits. So
    // does a window that is still loading its first document.
    if (widget->window() != m_window || QApplication::activeModalWidget() || !m_window->isEnabled())
        return false;
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the save, open and new keys before any control can take them as its own.
        const Command command = commandOf(key);
        if (command == Command::Save || command == Command::SaveAs || command == Command::Open ||
            command == Command::NewProject || command == Command::Print)
            event->accept();
        return false;
    }
    return handleKey(watched, key);
}

bool Shortcuts::handleKey(QObject *target, const QKeyEvent &key)
{
    const Command command = commandOf(key);
    if (command == Command::None)
        return false;
    // Mid-drag the document holds dates the user has not let go of: nothing may save, change or
    // replace it. The key is swallowed rather than passed on.
    if (m_actions.isDragging())
        return true;
    const bool typing = isTypingTarget(qobject_cast<QWidget *>(target));
    const bool editable = !typing && !m_actions.isModalOpen();

    switch (command) {
    case Command::Save:
    case Command::SaveAs:
        m_actions.flushFocusedInput([actions = m_actions, saveAs = command == Command::SaveAs] {
            if (!actions.isModalOpen() || actions.submitOpenDialog())
                actions.save(saveAs);
        });
        return true;
    case Command::Open:
        m_actions.open();
        return true;
    case Command::NewProject:
        m_actions.newProject();
        return true;
    case Command::Print:
        // Over an open dialog the key does nothing: the dialog's work is not pushed aside.
        if (!m_actions.isModalOpen())
            m_actions.print();
        return true;
    case Command::Undo:
    case Command::Redo:
    case Command::Delete: {
        if (!editable)
            return false;
        const auto &action = command == Command::Undo   ? m_actions.undo
                             : command == Command::Redo ? m_actions.redo
                                                        : m_actions.deleteSelection;
        action();
        return true;
    }
    case Command::Edit:
        if (editable)
            m_actions.editSelection();
        return false; // the key goes on to its target as well
    case Command::Deselect:
        return editable && m_actions.clearSelection && m_actions.clearSelection();
    case Command::None:
        break;
    }
    return false;
}

} // namespace wendra
