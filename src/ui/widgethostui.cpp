#include "widgethostui.h"

#include "focusreturn.h"
#include "loadingcover.h"
#include "mainwindow.h"
#include "modallayer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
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

// Qt's own file dialog writes the dates of its detail list in the system's locale, which on a
// machine set to English (or to none) names the months in English. The list shows them in
// Dutch, as the rest of the window.
class DutchDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        constexpr int modifiedColumn = 3;
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (files && index.column() == modifiedColumn && role == Qt::DisplayRole)
            return QLocale(QLocale::Dutch, QLocale::Netherlands)
                .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

std::optional<QString> runFileDialog(QFileDialog &dialog)
{
    dialog.setProxyModel(new DutchDates(&dialog));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosenPath(dialog.selectedFiles().constFirst());
}

} // namespace

QString WidgetHostUi::startFolder() const
{
    // The window names the open project's file; a file that is not on a local disk (a
    // content URI) has no folder to start in.
    const QString project = m_window.windowFilePath();
    if (!project.isEmpty()) {
        const QFileInfo file(project);
        if (file.isAbsolute() && file.absoluteDir().exists())
            return file.absolutePath();
    }
    // A folder that does not exist would be taken as the name of a file to choose.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void WidgetHostUi::askOpenPath(const QString &title, const QList<FileFilter> &filters,
                               PathAnswer done)
{
    QFileDialog dialog(&m_window, title, startFolder(), filenames::qtFilterText(filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    done(runFileDialog(dialog));
}

void WidgetHostUi::askSavePath(const QString &title, const QString &suggestedName,
                               const QList<FileFilter> &filters, PathAnswer done)
{
    QFileDialog dialog(&m_window, title, startFolder(), filenames::qtFilterText(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(suggestedName);
    done(runFileDialog(dialog));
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
    // the document; the next turn of the event loop lets queued reactions run first. Then the
    // focus comes back (to the chart when the field went meanwhile): a key typed after Ctrl+S
    // belongs where it was, and Tab would otherwise start at the window's first button.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused)
        focused->clearFocus();
    QTimer::singleShot(0, &m_window, [this, focused, done = std::move(done)] {
        if (!QApplication::focusWidget() && m_window.isVisible())
            returnFocus(focused, &m_window);
        done();
    });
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
