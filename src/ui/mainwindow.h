#pragma once

#include <QMainWindow>

namespace wendra {

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace wendra
