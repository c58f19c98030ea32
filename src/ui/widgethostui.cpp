#include "widgethostui.h"

#include "loadingcover.h"
#include "mainwindow.h"
#include "modallayer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

std::optional<QString> chosenPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

void WidgetHostUi::askOpenPath(const QString &title, const QList<FileFilter> &filters,
                               PathAnswer done)
{
    done(chosenPath(QFileDialog::getOpenFileName(&m_window, title, documentsFolder(),
                                                 filenames::qtFilterText(filters))));
}

void WidgetHostUi::askSavePath(const QString &title, const QString &suggestedName,
                               const QList<FileFilter> &filters, PathAnswer done)
{
    const QString suggested = QDir(documentsFolder()).filePath(suggestedName);
    done(chosenPath(QFileDialog::getSaveFileName(&m_window, title, suggested,
                                                 filenames::qtFilterText(filters))));
}

void WidgetHostUi::confirm(const QString &question, std::function<void(bool)> done)
{
    QMessageBox box(QMessageBox::Question, u"Wendra"_s, question, QMessageBox::NoButton, &m_window);
    QPushButton *yes = box.addButton(u"Ja"_s, QMessageBox::YesRole);
    QPushButton *no = box.addButton(u"Nee"_s, QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    done(box.clickedButton() == yes);
}

void WidgetHostUi::choose(const QString &question, const QStringList &answers,
                          std::function<void(int)> done)
{
    QMessageBox box(QMessageBox::Question, u"Wendra"_s, question, QMessageBox::NoButton, &m_window);
    box.setObjectName(u"choice"_s);
    QList<QPushButton *> buttons;
    for (const QString &answer : answers)
        buttons.append(box.addButton(answer, QMessageBox::ActionRole));
    // Each answer is a decision with consequences: Escape does not pick one.
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.constFirst());
    box.exec();
    done(int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()))));
}

void WidgetHostUi::showToast(const QString &text)
{
    m_window.showToast(text);
}

void WidgetHostUi::setWindowTitle(const QString &title)
{
    m_window.setWindowTitle(title);
}

void WidgetHostUi::flushFocusedInput(std::function<void()> done)
{
    // Losing the focus makes a field commit its value (editingFinished) before a command reads
    // the document; the next turn of the event loop lets queued reactions run first.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QTimer::singleShot(0, &m_window, std::move(done));
}

void WidgetHostUi::closeModal()
{
    m_window.modalLayer()->clear();
}

void WidgetHostUi::showLoading()
{
    if (!m_loading)
        m_loading = new LoadingCover(&m_window);
    // A slow disk or network share should not leave the user looking at nothing.
    m_window.show();
}

void WidgetHostUi::showWindow()
{
    finishLoading();
    m_window.show();
}

void WidgetHostUi::showBootFailure(const QString &message)
{
    finishLoading();
    m_window.showFailure(message);
    m_window.show();
}

void WidgetHostUi::finishLoading()
{
    if (m_loading)
        m_loading->finish();
}

} // namespace wendra
