#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace wendra {

// The one focus look of the window: a 2 px accent outline 1 px outside the control that has
// the keyboard focus, drawn by a ring widget floating over the control's window (a control
// cannot paint outside itself, and its parent's edge would cut an outline drawn inside the
// control's own parent). Fields show it whenever they have the focus; buttons only when the
// keyboard brought the focus there, since someone who clicked knows where they are.
//
// A control may move its ring with the dynamic properties "focusRingInset" (the visible shape
// lies that many pixels inside the widget) and "focusRingGap" (pixels between shape and
// outline, 1 unless set); "focusRing" false keeps a control without one.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    explicit FocusRing(QObject *parent = nullptr);
    ~FocusRing() override;

    // The ring's widget, while it shows one (tests look at it).
    QWidget *ringWidget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach(QWidget *control);
    void detach();
    void place();

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_ring;
    QList<QPointer<QWidget>> m_watched; // the control and its parents: moves and hides
};

} // namespace wendra
