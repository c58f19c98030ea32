#pragma once

#include "document/project.h"

#include <QWidget>

#include <optional>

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

    // Rebuilds the band from the project's details and the folded flag, unless it already
    // shows exactly those.
    void renderProjectHeader();

private:
    AppState &m_state;
    QHBoxLayout *m_row;
    // What the band was built from. Most edits touch the plan, not the project's details, and
    // a rebuild (with the logo decoded again) on every one of them would cost a good part of a
    // frame.
    struct Shown
    {
        ProjectInfo project;
        bool collapsed = false;
        bool phone = false;
        qreal pixelRatio = 1;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    std::optional<Shown> m_shown;
};

} // namespace wendra
