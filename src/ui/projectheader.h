#pragma once

#include <QWidget>

class QHBoxLayout;

namespace wendra {

class AppState;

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
