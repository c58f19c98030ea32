// The yardstick for start-up times: a bare Qt Widgets window, a main window with one label at
// the app's first size, built with the app's flags. `make bench-open` gives every case of the
// app as a ratio to this window's time measured in the same run, since machines differ.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Wendra")));
    window.resize(1440, 900);
    window.show();
    return app.exec();
}
