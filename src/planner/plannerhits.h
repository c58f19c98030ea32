#pragma once

#include "planner/model/plannermodel.h"
#include "plannertext.h"

#include <QPoint>
#include <QRectF>

namespace wendra {

// The parts of the planner that react to the pointer.
enum class PlannerPart {
    None,
    FoldButton, // the fold button of the table columns, in the label head
    Chevron,    // a phase's expand/collapse button
    Name,       // the name of a phase, task or milestone in the label column
    Label,      // elsewhere in a row's label column
    Time,       // a row's time area outside bars and diamonds
    Bar,        // a task bar's body
    GripStart,  // its left resize grip
    GripEnd,    // its right resize grip
    Milestone,  // a milestone's hit area
};

struct PlannerHit
{
    PlannerPart part = PlannerPart::None;
    qsizetype row = -1; // index into PlannerGeometry::rows
};

// The chart as the viewport shows it: the model, the document it was built from, the scroll
// position and the viewport's width. The boxes below are in viewport coordinates: the label
// column from x 0, the header on top, the time area and the rows scrolled under them.
struct PlannerFrame
{
    const PlannerModel &model;
    const ProjectDocument &document;
    QPoint scroll; // the horizontal and vertical scroll bar values
    int width = 0;
};

// Line heights of a row's name and of the date line under it in the stacked (phone) layout, and
// where that two-line block starts in a row's box.
inline constexpr double subLineHeight = 14;
double nameLineHeight(ShellMode mode);
double stackedTextTop(const QRectF &row);

QRectF rowBox(const PlannerFrame &frame, qsizetype row);
QRectF taskBarBox(const PlannerFrame &frame, qsizetype row);
// Empty for a phase without tasks, which has no bar.
QRectF phaseBarBox(const PlannerFrame &frame, qsizetype row);
// The warning mark of a task row whose incoming link is in conflict: at the end of the name
// column, where it shows however the time area is scrolled.
QRectF conflictMarkBox(const PlannerFrame &frame, qsizetype row);
// A milestone's hit area, centred on its day.
QRectF milestoneBox(const PlannerFrame &frame, qsizetype row);
QRectF chevronBox(const PlannerFrame &frame, qsizetype row);
// Where a row's name is written, after its chevron or marks; the section row's whole label.
QRectF nameBox(const PlannerFrame &frame, qsizetype row);
QRectF foldButtonBox(const LayoutMode &layout);

PlannerHit hitTest(const PlannerFrame &frame, const QPoint &pos);

// What the tooltip at a viewport position is about.
TipTarget tipTargetAt(const PlannerFrame &frame, const QPoint &pos);

// The pointer's shape over a part: a hand on buttons, an open hand on what can be moved.
Qt::CursorShape cursorFor(PlannerPart part);

} // namespace wendra
