#pragma once

#include "day.h"

#include <QMap>
#include <QString>

namespace wendra {

// One task's dates when the baseline was taken; both days count, as for the task itself.
struct BaselineSpan
{
    Day start;
    Day end;
    friend bool operator==(const BaselineSpan &, const BaselineSpan &) = default;
};

// The agreed plan, frozen: every task's start and end and every milestone's date on the day
// it was taken. Entries are looked up by id, and the ids of records deleted since stay, so an
// undone delete finds its baseline again. The maps are implicitly shared: every undo snapshot
// holds the same entries, and only taking a new baseline makes new ones. A map keeps its keys
// sorted, which is also the fixed order in which the file lists them.
struct Baseline
{
    Day takenOn;
    QMap<QString, BaselineSpan> tasks;
    QMap<QString, Day> milestones;
    bool shown = true; // whether the chart and the printed pages draw it
    friend bool operator==(const Baseline &, const Baseline &) = default;
};

} // namespace wendra
