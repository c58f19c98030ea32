#include "mainwindow.h"

namespace wendra {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Wendra"));
    setMinimumSize(1100, 700);
    resize(1440, 900);
}

} // namespace wendra
