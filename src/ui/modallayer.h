#pragma once

#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace wendra {

// The in-window modal area: a translucent overlay over the whole window that holds one dialog
// panel at a time, centred. Setting a panel replaces the one shown before.
class ModalLayer : public QWidget
{
    Q_OBJECT
public:
    // Covers `window`, following its size.
    explicit ModalLayer(QWidget *window);

    // Shows `panel` (the layer takes ownership) in place of the current one.
    void setPanel(QWidget *panel);
    QWidget *panel() const { return m_panel; }
    bool isOpen() const { return !m_panel.isNull(); }
    // Removes the panel and hides the layer.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QWidget *m_overlay;
    QGridLayout *m_layout;
    QPointer<QWidget> m_panel;
};

} // namespace wendra
