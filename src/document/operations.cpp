#include "operations.h"

#include "projectfile.h"
#include "vocabulary.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace wendra {

namespace {

template<typename Record> double nextOrderOf(const RecordList<Record> &records)
{
    double largest = 0;
    for (const Record &record : records)
        largest = std::max(largest, record.order);
    return largest + 1;
}

void removeLinksTouching(ProjectDocument &document, const QSet<QString> &taskIds)
{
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
    for (const Dependency &link : document.dependencies)
        predecessors.insert(link.toTaskId, link.fromTaskId);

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
    if (tasks.isEmpty())
        return std::nullopt;
    PhaseSummary summary{tasks.first().startDate, tasks.first().endDate};
    // Whole numbers throughout, so that a half rounds upward exactly.
    qint64 weightedProgress = 0;
    qint64 totalWeight = 0;
    for (const Task &task : tasks) {
        summary.start = std::min(summary.start, task.startDate);
        summary.end = std::max(summary.end, task.endDate);
        const qint64 weight = std::max<qint64>(1, inclusiveDays(task.startDate, task.endDate));
        weightedProgress += task.progress * weight;
        totalWeight += weight;
    }
    summary.progress = int((2 * weightedProgress + totalWeight) / (2 * totalWeight));
    return summary;
}

const Party *findParty(const ProjectDocument &document, const QString &partyId)
{
    if (partyId.isEmpty())
        return nullptr;
    const auto found = std::find_if(document.parties.cbegin(), document.parties.cend(),
                                    [&partyId](const Party &party) { return party.id == partyId; });
    return found == document.parties.cend() ? nullptr : &*found;
}

QString partyDisplayName(const Party &party)
{
    const QString name = party.name.trimmed();
    if (!name.isEmpty())
        return name;
    const QString company = party.company.trimmed();
    if (!company.isEmpty())
        return company;
    return msg("unnamedParty");
}

QString partyMeta(const Party &party)
{
    const QString displayName = partyDisplayName(party);
    QStringList details;
    for (const QString *field : {&party.company, &party.contact, &party.phone}) {
        const QString detail = field->trimmed();
        if (!detail.isEmpty() && detail != displayName)
            details.append(detail);
    }
    return details.join(QStringLiteral(" \u00b7 "));
}

IsoDate defaultRecordDate(const ProjectDocument &document)
{
    const IsoDate today = todayIso();
    const ProjectInfo &project = document.project;
    if (project.startDate <= today && project.endDate >= today)
        return today;
    return project.startDate;
}

} // namespace wendra
