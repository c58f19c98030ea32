#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace wendra {

class ModalLayer;
class Toast;

// The one window: a vertical column of the toolbar, the project header, the planner (taking
// all remaining height) and the legend, with the modal layer and the toast floating above.
// Each region is an empty container with a layout that the views fill.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr QSize initialSize{1440, 900};
    static constexpr QSize minimumContentSize{1100, 700};
    static constexpr int legendMaximumHeight = 120;

    // Asked on every close request; answers (possibly later) whether the window may close.
    using CloseGuard = std::function<void(std::function<void(bool mayClose)>)>;

    explicit MainWindow(QWidget *parent = nullptr);

    QWidget *toolbarRegion() const { return m_toolbar; }
    QWidget *projectHeaderRegion() const { return m_projectHeader; }
    QWidget *plannerRegion() const { return m_planner; }
    QWidget *legendRegion() const { return m_legend; }
    ModalLayer *modalLayer() const { return m_modalLayer; }
    Toast *toast() const { return m_toast; }

    // The control that takes the keyboard when nothing else claims it: the chart.
    void setFocusHome(QWidget *home) { m_focusHome = home; }
    QWidget *focusHome() const { return m_focusHome; }

    void showToast(const QString &text);
    void setCloseGuard(CloseGuard guard) { m_closeGuard = std::move(guard); }
    // Replaces the whole content by a message; for a start-up that failed beyond recovery.
    void showFailure(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Tab while a dialog is open stays inside the dialog; a control that is hidden while it
    // has the focus hands it to the home, not to the next control of the window.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *addRegion(QVBoxLayout *column, const QString &name, int stretch);

    QWidget *m_toolbar;
    QWidget *m_projectHeader;
    QWidget *m_planner;
    QWidget *m_legend;
    ModalLayer *m_modalLayer;
    Toast *m_toast;
    QPointer<QWidget> m_focusHome;
    CloseGuard m_closeGuard;
    bool m_closeCleared = false; // the guard agreed; the next close goes through
    bool m_closeAsked = false;   // a guard answer is still outstanding
};

} // namespace wendra
