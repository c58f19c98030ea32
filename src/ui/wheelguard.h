#pragma once

#include <QObject>

namespace wendra {

// The wheel over a closed drop-down list or a spin box never changes its value: a wheel notch
// meant to scroll a dialog's column would otherwise change a setting as the field passes under
// the pointer (and make an undo step and an autosave of it). The wheel scrolls the area that
// holds the field instead, as if the field were not there. Watches the whole application.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent = nullptr);
    ~WheelGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace wendra
