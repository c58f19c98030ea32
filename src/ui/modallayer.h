#pragma once

#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace wendra {

// The in-window modal area: a translucent overlay over the whole window that holds one dialog
// panel at a time, centred. Setting a panel replaces the one shown before.
//
// While a panel is shown the keyboard stays inside it: Tab and Shift+Tab wrap around its
// controls, and a control behind the overlay that would take the focus (a program's setFocus,
// the window handing the focus on) hands it back to the panel. When the layer closes, the
// focus goes back to the control that had it when the layer opened, or to the window's home.
class ModalLayer : public QWidget
{
    Q_OBJECT
public:
    // Covers `window`, following its size.
    explicit ModalLayer(QWidget *window);
    ~ModalLayer() override;

    // Shows `panel` (the layer takes ownership) in place of the current one.
    void setPanel(QWidget *panel);
    QWidget *panel() const { return m_panel; }
    bool isOpen() const { return !m_panel.isNull(); }
    // Removes the panel and hides the layer; the focus goes back (handFocusBack).
    void clear();

    // Moves the focus to the next (or previous) control of the panel, wrapping around.
    bool cycleFocus(bool next);
    // Puts the focus on the panel's control that had it last, else on its first control.
    void focusPanel();
    // Ends the keeping of the focus and gives it back to the control that had it before the
    // layer opened (or the home), when it is still inside the layer or nowhere. Called before
    // the panel is hidden: a hidden control would hand the focus on down the window's chain.
    void handFocusBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitToWindow();
    bool holds(const QWidget *widget) const;
    void keepFocus(bool keep);

    QWidget *m_overlay;
    QGridLayout *m_layout;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_focusBefore; // gets the focus back when the layer closes
    QPointer<QWidget> m_lastFocus;   // inside the panel
    bool m_keeping = false;
};

// The controls inside `container` that take keyboard focus, in focus-chain order.
QList<QWidget *> focusableIn(QWidget *container);

} // namespace wendra
