#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace wendra {

// What the application-wide keys do.
struct ShortcutActions
{
    std::function<bool()> isModalOpen;
    // A bar is being dragged: the document belongs to the pointer until it is released.
    std::function<bool()> isDragging;
    std::function<bool()> submitOpenDialog;
    // Lets a field being edited commit its value, then runs the callback.
    std::function<void(std::function<void()>)> flushFocusedInput;
    std::function<void(bool saveAs)> save;
    std::function<void()> open;
    std::function<void()> newProject;
    std::function<void()> print; // opens "PDF en afdrukken"
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> deleteSelection;
    std::function<void()> editSelection;
    // Lets go of the selected row (and the chain drawn around it); false when none was.
    std::function<bool()> clearSelection;
};

// The keyboard commands of the whole window: Ctrl+S and Ctrl+Shift+S save (an open dialog
// first), Ctrl+O opens, Ctrl+N starts a new project, Ctrl+P opens the print and PDF dialog
// (when no other dialog is open), Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z
// redo, Delete deletes the selected row, Enter edits it and Escape lets go of it. Undo, redo,
// Delete and Enter act only when no dialog is open and the key did not go to a text field or a
// drop-down list, which keep their own meaning of those keys. None of them acts on a key that went
// to another window, such as a question box, nor while such a window is open, nor while a bar is
// dragged.
class Shortcuts : public QObject
{
    Q_OBJECT
public:
    // Watches every key event of the application for the keys of `window`.
    Shortcuts(QWidget *window, ShortcutActions actions, QObject *parent = nullptr);
    ~Shortcuts() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QObject *target, const QKeyEvent &key);

    QWidget *m_window;
    ShortcutActions m_actions;
};

} // namespace wendra
