#pragma once

#include <QLabel>
#include <QTimer>

namespace wendra {

// The short message at the bottom right of the window. A second message replaces the first
// and is shown for the full time again.
class Toast : public QLabel
{
    Q_OBJECT
public:
    static constexpr int durationMs = 4200;

    // Floats over `parent`, following its size.
    explicit Toast(QWidget *parent);

    void showMessage(const QString &text);
    // How long the current message stays, in milliseconds; -1 when none is shown.
    int remainingTime() const { return m_hideTimer.remainingTime(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QTimer m_hideTimer;
};

} // namespace wendra
