#pragma once

#include "core/hostui.h"

#include <QPointer>

namespace wendra {

class LoadingCover;
class MainWindow;

// The persistence code's window services on Qt Widgets: Qt's file dialogs, a Dutch yes/no
// message box, the toast, the title and the modal layer of the main window. The file dialogs
// start in the folder of the project the window shows (its windowFilePath).
class WidgetHostUi : public HostUi
{
public:
    explicit WidgetHostUi(MainWindow &window) : m_window(window) {}

    void askOpenPath(const QString &title, const QList<FileFilter> &filters,
                     PathAnswer done) override;
    void askSavePath(const QString &title, const QString &suggestedName,
                     const QList<FileFilter> &filters, PathAnswer done) override;
    void confirm(const QString &question, std::function<void(bool)> done) override;
    void choose(const QString &question, const QStringList &answers,
                std::function<void(int)> done) override;
    void showToast(const QString &text) override;
    void setWindowTitle(const QString &title) override;
    void flushFocusedInput(std::function<void()> done) override;
    void closeModal() override;
    void showLoading() override;
    void showWindow() override;
    void showBootFailure(const QString &message) override;

    // Where the file dialogs start: the open project's folder (the window's file path), else
    // the Documents folder, else the home folder; always a folder that exists.
    QString startFolder() const;

private:
    void finishLoading();

    MainWindow &m_window;
    QPointer<LoadingCover> m_loading;
};

} // namespace wendra
