#include "mainwindow.h"

#include "modallayer.h"
#include "toast.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"main"_s);
    setWindowTitle(u"Wendra"_s);
    setMinimumSize(minimumContentSize);
    resize(initialSize);

    auto *column = new QWidget(this);
    column->setObjectName(u"app-column"_s);
    column->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = addRegion(layout, u"toolbar"_s, 0);
    m_projectHeader = addRegion(layout, u"project-header"_s, 0);
    m_planner = addRegion(layout, u"planner"_s, 1);
    m_legend = addRegion(layout, u"legend"_s, 0);
    m_legend->setMaximumHeight(legendMaximumHeight);
    setCentralWidget(column);

    // Above the column: the modal layer, and the toast above that.
    m_modalLayer = new ModalLayer(this);
    m_toast = new Toast(this);
}

QWidget *MainWindow::addRegion(QVBoxLayout *column, const QString &name, int stretch)
{
    auto *region = new QWidget;
    region->setObjectName(name);
    region->setAttribute(Qt::WA_StyledBackground);
    auto *inner = new QVBoxLayout(region);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->addWidget(region, stretch);
    return region;
}

void MainWindow::showToast(const QString &text)
{
    m_toast->showMessage(text);
}

void MainWindow::showFailure(const QString &message)
{
    auto *label = new QLabel(message);
    label->setObjectName(u"boot-failure"_s);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(16);
    setCentralWidget(label);
    m_modalLayer->clear();
}

bool MainWindow::focusNextPrevChild(bool next)
{
    if (m_modalLayer->isOpen())
        return m_modalLayer->cycleFocus(next);
    // Qt moves the focus on when the control holding it is hidden, as a Tab would: from a
    // rebuilt legend or a closed menu that is the first toolbar button, "Nieuw project".
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == this && !focus->isVisible() && m_focusHome &&
        m_focusHome->isVisible()) {
        m_focusHome->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeGuard || m_closeCleared) {
        event->accept();
        return;
    }
    // The guard may have to save first; the window stays until it agrees.
    event->ignore();
    if (m_closeAsked)
        return;
    m_closeAsked = true;
    QPointer<MainWindow> self(this);
    m_closeGuard([self](bool mayClose) {
        if (!self)
            return;
        self->m_closeAsked = false;
        if (!mayClose)
            return;
        self->m_closeCleared = true;
        self->close();
    });
}

} // namespace wendra
