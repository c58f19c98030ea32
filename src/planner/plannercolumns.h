#pragma once

#include "timeline/layoutmode.h"

#include <QList>

namespace wendra {

// The table of the label column: the name first, then the columns the layout keeps, in a
// fixed order. Full: status, start, end, duration, progress; compact drops status and
// progress; narrow keeps only the name. The slip column follows the others while a baseline
// is shown.
enum class LabelColumn { Name, Status, Start, End, Duration, Progress, Slip };

struct ColumnBox
{
    LabelColumn column = LabelColumn::Name;
    double left = 0; // from the left edge of the label column
    double width = 0;
};

QList<ColumnBox> labelColumns(const LayoutMode &layout);

} // namespace wendra
