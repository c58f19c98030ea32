#pragma once

class QWidget;

namespace wendra {

// Replaces the controls of a bar (the toolbar, the project header) in place without the rest
// of the window noticing the half-built state. Every child that is shown lays out the window
// up to the top at once, so a half-filled bar would lend its height to the chart for a moment
// (which clamps the chart's scroll position).
//
// While the object lives the bar keeps its height; when it goes the bar takes the height of its
// new content at once.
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
};

} // namespace wendra
