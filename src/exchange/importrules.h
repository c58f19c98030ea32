#pragma once

#include "document/day.h"
#include "document/project.h"
#include "document/vocabulary.h"

namespace wendra {

// What a plan's progress and dates say about a task, for files that do not state Wendra's own
// status: done at 100 %, late when it should have ended or begun, under way with progress,
// else planned.
inline TaskStatus statusFromProgress(int progress, Day start, Day end, Day today)
{
    if (progress >= 100)
        return TaskStatus::Completed;
    if (end < today || (progress == 0 && start < today))
        return TaskStatus::Delayed;
    if (progress > 0)
        return TaskStatus::InProgress;
    return TaskStatus::Planned;
}

// The colour of the party made `index`-th by an import: the default colours in their order,
// over again after the twelfth, as reading a file gives parties without a colour of their own.
inline QString importedPartyColour(qsizetype index)
{
    const QStringList &colours = partyColours();
    return colours.at(index % colours.size());
}

} // namespace wendra
