#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendra"));
    QApplication::setOrganizationDomain(QStringLiteral("wendra.nl"));

    wendra::MainWindow window;
    window.show();
    return QApplication::exec();
}
