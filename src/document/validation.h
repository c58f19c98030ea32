#pragma once

#include "project.h"

#include <QString>

#include <optional>

namespace wendra {

// The task editor's values as the user left them, before anything is stored.
struct TaskForm
{
    std::optional<QString> id; // the task being edited; nothing for a new task
    QString name;              // as typed, untrimmed
    QString phaseId;
    QString partyId;              // empty: no party
    std::optional<Day> startDate; // nothing while the input is not a real day
    std::optional<Day> endDate;
    TaskStatus status = TaskStatus::NotStarted;
    TaskPriority priority = TaskPriority::Normal;
    QString progress; // as typed in the number field
    QString notes;
    QString predecessorId; // empty: no predecessor
};

// The validators give the Dutch message of the first failing check, or nothing when the
// values may be stored. They never change anything.
std::optional<QString> validateProject(const QString &name, std::optional<Day> start,
                                       std::optional<Day> end);
std::optional<QString> validateProject(const ProjectInfo &project);
std::optional<QString> validateTask(const ProjectDocument &document, const TaskForm &form);
std::optional<QString> validateMilestone(const QString &name, std::optional<Day> date);

// A progress text as a number: blanks around it ignored, a decimal point or comma accepted.
// Nothing for text that is not a finite number. Range checks are left to the caller.
std::optional<double> readProgress(const QString &text);

} // namespace wendra
