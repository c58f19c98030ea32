#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace wendra {

class AppState;

// The small button that folds a band of the window (the project header, the legend): "▸" with
// `showText` while folded, "▾" with `hideText` while open, as tooltip and accessible name.
QPushButton *chromeFoldButton(bool collapsed, const QString &showText, const QString &hideText);

// The band above the planner: fold button, logo, project name, company, number and address,
// and the project period. Folded, only the fold button and a smaller name remain.
class ProjectHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectHeader(AppState &state, QWidget *parent = nullptr);

    void renderProjectHeader();

private:
    AppState &m_state;
    QHBoxLayout *m_row;
};

} // namespace wendra
