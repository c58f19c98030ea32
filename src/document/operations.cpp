/*
 * Edits and queries on a ProjectDocument, working directly on its record lists. Phases and tasks
 * are ordered by their order field, and a task is stored from a form together with its single
 * predecessor link. Removals also drop what would dangle: links touching removed tasks, and party
 * references in tasks. A predecessor chain can be checked for a loop before a link is made. Beyond
 * that, it builds day-weighted phase summaries and the display text for parties.
 */
#include "operations.h"

#include "projectfile.h"
#include "rounding.h"
#include "vocabulary.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

template<typename Record> double nextOrderOf(const RecordList<Record> &records)
{
    // Starts at 0, so an empty list gives 1, and orders at or below zero also give 1.
    double largest = 0;
    for (const Record &record : records)
        largest = std::max(largest, record.order);
    return largest + 1;
}

template<typename Record> QList<Record> byOrder(QList<Record> records)
{
    // A stable sort, so records with equal order keep their list order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record &a, const Record &b) { return a.order < b.order; });
    return records;
}

void removeLinksTouching(ProjectDocument &document, const QSet<QString> &taskIds)
{
    // A link goes when either end names a task in the set.
    document.dependencies.removeIf([&taskIds](const Dependency &link) {
        return taskIds.contains(link.fromTaskId) || taskIds.contains(link.toTaskId);
    });
}

} // namespace

double nextOrder(const RecordList<Phase> &phases)
{
    return nextOrderOf(phases);
}

double nextOrder(const RecordList<Task> &tasks)
{
    return nextOrderOf(tasks);
}

QList<Phase> phasesInOrder(const ProjectDocument &document)
{
    return byOrder(document.phases.toList());
}

QHash<QString, QList<Task>> tasksInOrderByPhase(const ProjectDocument &document)
{
    QHash<QString, QList<Task>> byPhase;
    // Tasks are grouped by phaseId as it stands; tasks with an empty or unknown phase id form
    // groups of their own.
    for (const Task &task : document.tasks)
        byPhase[task.phaseId].append(task);
    for (QList<Task> &tasks : byPhase)
        tasks = byOrder(std::move(tasks));
    return byPhase;
}

void storeTask(ProjectDocument &document, const QString &id, bool isNew, const TaskForm &form)
{
    // Halves upward: 99.5 becomes 100, 0.49 stays 0.
    const int progress = int(roundHalfUp(readProgress(form.progress).value_or(0)));
    const auto fill = [&](Task &task) {
        task.name = form.name.trimmed();
        task.phaseId = form.phaseId;
        task.partyId = form.partyId;
        // A form that passed validation has both; a task keeps its days otherwise.
        task.startDate = form.startDate.value_or(task.startDate);
        task.endDate = form.endDate.value_or(task.endDate);
        task.status = form.status;
        task.priority = form.priority;
        task.progress = progress;
        task.notes = form.notes.trimmed();
    };
    if (isNew) {
        // A new task is ordered after the tasks already in its phase; other phases do not matter.
        QList<Task> siblings;
        for (const Task &task : std::as_const(document.tasks)) {
            if (task.phaseId == form.phaseId)
                siblings.append(task);
        }
        Task task;
        task.id = id;
        fill(task);
        task.order = nextOrder(siblings);
        document.tasks.append(task);
    } else {
        // Every task with that id is filled. An unknown id changes no task, but the predecessor
        // link is still set.
        for (Task &task : document.tasks) {
            if (task.id == id)
                fill(task);
        }
    }
    // All links into the task are replaced by at most one, so it ends with a single predecessor
    // or, for an empty id, none.
    setPredecessor(document, id, form.predecessorId);
    // The task's phase is expanded so the stored task is visible.
    for (Phase &phase : document.phases) {
        if (phase.id == form.phaseId && phase.collapsed)
            phase.collapsed = false;
    }
}

QString predecessorOf(const ProjectDocument &document, const QString &taskId)
{
    for (const Dependency &link : document.dependencies) {
        if (link.toTaskId == taskId)
            return link.fromTaskId;
    }
    return {};
}

void setPredecessor(ProjectDocument &document, const QString &taskId, const QString &predecessorId)
{
    // A new link always gets a fresh id from newId.
    document.dependencies.removeIf(
        [&taskId](const Dependency &link) { return link.toTaskId == taskId; });
    if (!predecessorId.isEmpty())
        document.dependencies.append(Dependency{newId(), predecessorId, taskId});
}

bool wouldCreateCycle(const ProjectDocument &document, const QString &taskId,
                      const QString &predecessorId)
{
    if (predecessorId.isEmpty())
        return false;
    if (predecessorId == taskId)
        return true;

    // Each task has at most one predecessor that counts: the last link into it.
    QHash<QString, QString> predecessors;
    predecessors.reserve(document.dependencies.size());
    // insert overwrites, so the last link into a task wins.
    for (const Dependency &link : document.dependencies)
        predecessors.insert(link.toTaskId, link.fromTaskId);

    // Walks up from the proposed predecessor. Take links a→b and b→c, and ask whether c may
    // precede a. The walk goes c, then b, then reaches a, which is taskId, so the answer is true.
    // visited stops a walk that circles without reaching taskId.
    QSet<QString> visited;
    QString current = predecessorId;
    while (!current.isEmpty()) {
        if (current == taskId)
            return true;
        if (visited.contains(current))
            return false; // a loop that does not pass through taskId
        visited.insert(current);
        current = predecessors.value(current);
    }
    return false;
}

void removeTask(ProjectDocument &document, const QString &taskId)
{
    document.tasks.removeIf([&taskId](const Task &task) { return task.id == taskId; });
    removeLinksTouching(document, {taskId});
}

void removeMilestone(ProjectDocument &document, const QString &milestoneId)
{
    document.milestones.removeIf(
        [&milestoneId](const Milestone &milestone) { return milestone.id == milestoneId; });
}

void removeParty(ProjectDocument &document, const QString &partyId)
{
    document.parties.removeIf([&partyId](const Party &party) { return party.id == partyId; });
    for (Task &task : document.tasks) {
        if (task.partyId == partyId)
            task.partyId.clear();
    }
}

void removePhase(ProjectDocument &document, const QString &phaseId)
{
    // The phase's task ids are collected before the tasks are removed, since the links are matched
    // against them afterwards.
    QSet<QString> taskIds;
    for (const Task &task : std::as_const(document.tasks)) {
        if (task.phaseId == phaseId)
            taskIds.insert(task.id);
    }
    document.phases.removeIf([&phaseId](const Phase &phase) { return phase.id == phaseId; });
    document.tasks.removeIf([&phaseId](const Task &task) { return task.phaseId == phaseId; });
    removeLinksTouching(document, taskIds);
}

std::optional<PhaseSummary> phaseSummary(const QList<Task> &tasks)
{
    PhaseSummaryBuilder builder;
    for (const Task &task : tasks)
        builder.add(task);
    return builder.summary();
}

void PhaseSummaryBuilder::add(const Task &task)
{
    if (!m_summary) {
        m_summary = PhaseSummary{task.startDate, task.endDate};
    } else {
        m_summary->start = std::min(m_summary->start, task.startDate);
        m_summary->end = std::max(m_summary->end, task.endDate);
    }
    // Whole numbers throughout, so that a half rounds upward exactly.
    const qint64 weight = std::max<qint64>(1, inclusiveDays(task.startDate, task.endDate));
    m_weightedProgress += task.progress * weight;
    m_totalWeight += weight;
}

std::optional<PhaseSummary> PhaseSummaryBuilder::summary() const
{
    if (!m_summary)
        return std::nullopt;
    PhaseSummary summary = *m_summary;
    // Integer rounding half up: (2p + w) / (2w). Take progress 50 over 3 days and 100 over 1 day.
    // That gives p = 250 and w = 4, so 62.5 becomes 504 / 8 = 63.
    summary.progress = int((2 * m_weightedProgress + m_totalWeight) / (2 * m_totalWeight));
    return summary;
}

const Party *findParty(const ProjectDocument &document, const QString &partyId)
{
    if (partyId.isEmpty())
        return nullptr;
    const auto found = std::find_if(document.parties.cbegin(), document.parties.cend(),
                                    [&partyId](const Party &party) { return party.id == partyId; });
    // Null for an empty id or no match; otherwise the pointer points into document.parties.
    return found == document.parties.cend() ? nullptr : &*found;
}

QString partyDisplayName(const Party &party)
{
    // Trimmed name first, then trimmed company, then the unnamed-party message.
    const QString name = party.name.trimmed();
    if (!name.isEmpty())
        return name;
    const QString company = party.company.trimmed();
    if (!company.isEmpty())
        return company;
    return msg(MessageKey::unnamedParty);
}

QString partyMeta(const Party &party)
{
    const QString displayName = partyDisplayName(party);
    QStringList details;
    for (const QString *field : {&party.company, &party.contact, &party.phone}) {
        const QString detail = field->trimmed();
        // Empty fields are left out, and so is a field equal to the display name. For a party with
        // no name, company "X" and phone "1", only "1" is listed.
        if (!detail.isEmpty() && detail != displayName)
            details.append(detail);
    }
    return details.join(u" \u00b7 "_s);
}

Day defaultRecordDate(const ProjectDocument &document)
{
    const Day today = Day::today();
    const ProjectInfo &project = document.project;
    // Today when it lies within the project's days, both ends included; the project start
    // otherwise.
    if (project.startDate <= today && project.endDate >= today)
        return today;
    return project.startDate;
}

} // namespace wendra
