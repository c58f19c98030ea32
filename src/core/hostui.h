#pragma once

#include "filenames.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wendra {

// Everything the persistence code needs from the window: native dialogs, the toast, the title
// and the keyboard focus. The widget layer implements it; tests script the answers. Every
// answer arrives through a callback, so an implementation may answer at once or later.
class HostUi
{
public:
    using PathAnswer = std::function<void(const std::optional<QString> &path)>;

    virtual ~HostUi() = default;

    // The native open dialog with single selection; none when cancelled.
    virtual void askOpenPath(const QString &title, const QList<FileFilter> &filters,
                             PathAnswer done) = 0;
    // The native save dialog; none when cancelled. The chosen path may lack the extension.
    virtual void askSavePath(const QString &title, const QString &suggestedName,
                             const QList<FileFilter> &filters, PathAnswer done) = 0;
    // A modal yes/no question; true for yes.
    virtual void confirm(const QString &question, std::function<void(bool)> done) = 0;
    // A modal question with several answers; the index of the chosen one, or -1 when the
    // question was dismissed (Escape, the window's close button).
    virtual void choose(const QString &question, const QStringList &answers,
                        std::function<void(int)> done) = 0;
    virtual void showToast(const QString &text) = 0;
    virtual void setWindowTitle(const QString &title) = 0;
    // Takes the keyboard focus away so that a field being edited commits its value, then lets
    // the event loop run once before `done`.
    virtual void flushFocusedInput(std::function<void()> done) = 0;
    // Closes the dialog of the in-window modal layer, if one is open.
    virtual void closeModal() = 0;
    // Start-up is reading its first document: the window, when it shows, says that it is
    // loading and takes no input (no commands, keys, drags or dialogs) until showWindow.
    virtual void showLoading() = 0;
    // Shows the window with its document and ends the loading state. Called once its first
    // document is loaded, so that no other document is ever painted in it.
    virtual void showWindow() = 0;
    // Start-up failed beyond recovery: the window shows only this text (and is no longer
    // loading).
    virtual void showBootFailure(const QString &message) = 0;
};

} // namespace wendra
