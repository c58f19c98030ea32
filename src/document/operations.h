#pragma once

#include "project.h"
#include "validation.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// Operations on a document that several views share. The mutating ones change the document in
// place and are meant to run inside a commit; they never notify, log or ask anything.

// The largest order in the list, but at least 0, plus 1: the order of a record appended last.
double nextOrder(const RecordList<Phase> &phases);
double nextOrder(const RecordList<Task> &tasks);

// Phases by ascending order, equal orders in document order.
QList<Phase> phasesInOrder(const ProjectDocument &document);
// Each phase id's tasks by ascending order, equal orders in document order; gathered in one
// pass, so listing every phase's tasks costs what the tasks cost.
QHash<QString, QList<Task>> tasksInOrderByPhase(const ProjectDocument &document);

// Stores a validated task form: updates the tasks with that id, or appends a new one last in
// its phase. The form's predecessor replaces the task's incoming links, the progress is rounded
// half up, name and notes are trimmed, and a collapsed phase that receives the task opens.
void storeTask(ProjectDocument &document, const QString &id, bool isNew, const TaskForm &form);

// The task linked into taskId by the first dependency that ends there, or empty text.
QString predecessorOf(const ProjectDocument &document, const QString &taskId);

// Replaces every incoming link of taskId by one from predecessorId (none when it is empty).
// The link always gets a new id. Callers test wouldCreateCycle first.
void setPredecessor(ProjectDocument &document, const QString &taskId, const QString &predecessorId);

// Whether making predecessorId the predecessor of taskId would close a loop. Walks the chain of
// predecessors upward from predecessorId; a loop already in the file that does not pass
// through taskId ends the walk.
bool wouldCreateCycle(const ProjectDocument &document, const QString &taskId,
                      const QString &predecessorId);

// Cascading removals. Every record carrying the id goes, duplicates included.
void removeTask(ProjectDocument &document, const QString &taskId); // and its links
void removeMilestone(ProjectDocument &document, const QString &milestoneId);
void removeParty(ProjectDocument &document, const QString &partyId); // tasks stay, unassigned
void removePhase(ProjectDocument &document, const QString &phaseId); // its tasks and links too

struct PhaseSummary
{
    Day start;        // earliest start of the phase's tasks
    Day end;          // latest end
    int progress = 0; // progress weighted by each task's length in days
    friend bool operator==(const PhaseSummary &, const PhaseSummary &) = default;
};

// Nothing for an empty list (the phase then shows no dates and no bar).
std::optional<PhaseSummary> phaseSummary(const QList<Task> &tasks);

// The same summary gathered one task at a time, for callers that walk the tasks anyway.
class PhaseSummaryBuilder
{
public:
    void add(const Task &task);
    std::optional<PhaseSummary> summary() const;

private:
    std::optional<PhaseSummary> m_summary;
    qint64 m_weightedProgress = 0;
    qint64 m_totalWeight = 0;
};

// The first party with that id; nothing for an empty id or one that matches no party. The
// pointer stays valid until the document's party list changes.
const Party *findParty(const ProjectDocument &document, const QString &partyId);

// Trimmed name, else trimmed company, else "Naamloze betrokkene".
QString partyDisplayName(const Party &party);

// Company, contact and phone (trimmed, non-empty, not repeating the display name) joined
// with " · ".
QString partyMeta(const Party &party);

// The default date of a new task or milestone: today when it lies inside the project period,
// else the project's start.
Day defaultRecordDate(const ProjectDocument &document);

} // namespace wendra
