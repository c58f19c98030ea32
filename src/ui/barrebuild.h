#pragma once

#include <QString>

class QWidget;

namespace wendra {

// Replaces the controls of a bar (the toolbar, the project header) in place without the rest
// of the window noticing the half-built state. Every child that is shown lays out the window
// up to the top at once, so a half-filled bar would lend its height to the chart for a moment
// (which clamps the chart's scroll position), and a hidden control that had the focus would
// pass it on down the focus chain.
//
// While the object lives the bar keeps its height; when it goes the bar takes the height of its
// new content at once, and a control that had the keyboard focus hands it to its successor of
// the same name and text.
class BarRebuild
{
public:
    explicit BarRebuild(QWidget *bar);
    ~BarRebuild();

    BarRebuild(const BarRebuild &) = delete;
    BarRebuild &operator=(const BarRebuild &) = delete;

private:
    QWidget *m_bar;
    int m_minimumHeight;
    int m_maximumHeight;
    bool m_hadFocus = false;
    QString m_focusName;
    QString m_focusText;
};

// Lays out `bar` and its parents up to the window now rather than on the next turn of the
// event loop, so that whatever renders next sees the bar's final height.
void settleBarLayout(QWidget *bar);

// A control of a bar takes the focus from the keyboard only: a click on it leaves the focus
// where the user had it, on the chart, so that the next key acts there and not on the control.
void keyboardFocusOnly(QWidget *control);

} // namespace wendra
