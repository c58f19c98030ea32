/*
 * Builds what one party must do in a window of days, plus the helpers that choose that window and
 * find the party. handoutFor first builds lookup tables (task position by id, the first
 * predecessor of each task, phase names). It then walks phases and tasks in display order and
 * appends HandoutRow values that hold positions into the document's task and milestone lists, not
 * copies. Whoever reads a Handout must therefore use it with the same, unchanged document.
 */
#include "handout.h"

#include "document/operations.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace wendra {

Day mondayOf(Day day)
{
    // isoWeekday runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days and a
    // Monday stays put.
    return day - (day.isoWeekday() - 1);
}

HandoutWindow weeksFrom(Day from, int weeks)
{
    // A count below 1 gives one week and one above 12 gives twelve. Two weeks from a Monday end on
    // the Sunday 13 days later, since both ends count.
    return {from, from + (7 * qint64(std::clamp(weeks, 1, 12)) - 1)};
}

HandoutWindow wholeProjectWindow(const ProjectDocument &document)
{
    std::optional<Day> first;
    std::optional<Day> last;
    const auto include = [&](Day from, Day to) {
        first = first ? std::min(*first, from) : from;
        last = last ? std::max(*last, to) : to;
    };
    for (const Task &task : document.tasks)
        include(task.startDate, task.endDate);
    for (const Milestone &milestone : document.milestones)
        include(milestone.date, milestone.date);
    if (!first)
        include(document.project.startDate, document.project.endDate);
    // The last day is raised to the first, so a window is never inverted, for example when the
    // project's end date lies before its start.
    return {*first, std::max(*first, *last), true};
}

bool Handout::hasTasks() const
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const HandoutRow &row) { return row.kind == HandoutRow::Kind::Task; });
}

Handout handoutFor(const ProjectDocument &document, const Party &party, const HandoutWindow &window)
{
    Handout handout{party, window, {}};
    QHash<QString, qsizetype> taskIndex;
    // Walking from the end lets an earlier task with the same id overwrite a later one's position.
    for (qsizetype i = document.tasks.size() - 1; i >= 0; --i)
        taskIndex.insert(document.tasks.at(i).id, i); // the first of an id wins
    // The first link into a task names its predecessor, as everywhere else.
    QHash<QString, QString> predecessors;
    for (const Dependency &link : document.dependencies) {
        // Later links into the same task are ignored.
        if (!predecessors.contains(link.toTaskId))
            predecessors.insert(link.toTaskId, link.fromTaskId);
    }
    QHash<QString, QString> phaseNames;
    for (const Phase &phase : document.phases)
        phaseNames.insert(phase.id, phase.name);
    const auto partyName = [&document](const QString &partyId) {
        const Party *found = findParty(document, partyId);
        return found ? partyDisplayName(*found) : QString();
    };

    const QHash<QString, QList<Task>> byPhase = tasksInOrderByPhase(document);
    QSet<QString> shown; // preceding tasks already in the handout
    for (const Phase &phase : phasesInOrder(document)) {
        for (const Task &task : byPhase.value(phase.id)) {
            // A task is kept when it overlaps the window at all. With a window of the 3rd to the
            // 16th, a task from the 1st to the 4th is kept.
            if (task.partyId != party.id || task.startDate > window.last ||
                task.endDate < window.first)
                continue;
            const QString before = predecessors.value(task.id);
            const auto preceding = taskIndex.constFind(before);
            // No preceding row is added when there is no link or the linked id matches no task. A
            // predecessor of the same party is not added either, because it already appears as a
            // task row of its own. `shown` keeps a predecessor to one row even when it leads into
            // several of the party's tasks.
            if (preceding != taskIndex.cend() && !shown.contains(before)) {
                const Task &other = document.tasks.at(*preceding);
                if (other.partyId != party.id) {
                    shown.insert(before);
                    handout.rows.append({HandoutRow::Kind::Preceding, *preceding,
                                         phaseNames.value(other.phaseId),
                                         partyName(other.partyId)});
                }
            }
            handout.rows.append({HandoutRow::Kind::Task, taskIndex.value(task.id), phase.name,
                                 partyDisplayName(party)});
        }
    }

    QList<qsizetype> milestones;
    for (qsizetype i = 0; i < document.milestones.size(); ++i) {
        const Day day = document.milestones.at(i).date;
        if (day >= window.first && day <= window.last)
            milestones.append(i);
    }
    // The stable sort keeps milestones that share a date in their document order.
    std::stable_sort(milestones.begin(), milestones.end(), [&document](qsizetype a, qsizetype b) {
        return document.milestones.at(a).date < document.milestones.at(b).date;
    });
    for (const qsizetype i : milestones)
        handout.rows.append({HandoutRow::Kind::Milestone, i, {}, {}});
    return handout;
}

std::optional<Party> partyNamed(const ProjectDocument &document, const QString &idOrName)
{
    // The id is tried exactly as given; only the display-name match trims the input.
    if (const Party *byId = findParty(document, idOrName))
        return *byId;
    const QString wanted = idOrName.trimmed();
    for (const Party &party : document.parties) {
        if (partyDisplayName(party).compare(wanted, Qt::CaseInsensitive) == 0)
            return party;
    }
    return std::nullopt;
}

} // namespace wendra
