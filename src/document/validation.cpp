/*
 * Checks editor values for projects, tasks and milestones in a fixed order and stops at the first
 * problem, so that order decides which catalogue message the user sees. The date-period check is
 * shared by projects and tasks. Task checks also read the document to confirm the chosen phase
 * exists and to ask wouldCreateCycle about the predecessor. Progress is read by readProgress,
 * which the task check reuses before applying the 0 to 100 range.
 */
#include "validation.h"

#include "operations.h"
#include "vocabulary.h"

#include <algorithm>
#include <cmath>

namespace wendra {

namespace {

// Both dates valid and in order, else the message that says what is wrong.
std::optional<QString> checkPeriod(std::optional<Day> start, std::optional<Day> end)
{
    // A missing day and one that fails isWritable both give dateInvalid, before the order is
    // compared.
    if (!start || !end || !start->isWritable() || !end->isWritable())
        return msg(MessageKey::dateInvalid);
    // Equal start and end pass, so a one-day period is allowed.
    if (*end < *start)
        return msg(MessageKey::endBeforeStart);
    return std::nullopt;
}

} // namespace

std::optional<double> readProgress(const QString &text)
{
    QString number = text.trimmed();
    // Dutch users write a decimal comma; a thousands separator makes no sense for 0..100.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString> validateProject(const QString &name, std::optional<Day> start,
                                       std::optional<Day> end)
{
    if (name.trimmed().isEmpty())
        return msg(MessageKey::projectNameRequired);
    return checkPeriod(start, end);
}

std::optional<QString> validateProject(const ProjectInfo &project)
{
    return validateProject(project.name, project.startDate, project.endDate);
}

std::optional<QString> validateTask(const ProjectDocument &document, const TaskForm &form)
{
    if (form.name.trimmed().isEmpty())
        return msg(MessageKey::nameRequired);
    const bool phaseExists =
        std::any_of(document.phases.cbegin(), document.phases.cend(),
                    [&form](const Phase &phase) { return phase.id == form.phaseId; });
    if (form.phaseId.isEmpty() || !phaseExists)
        return msg(MessageKey::phaseRequired);
    if (auto problem = checkPeriod(form.startDate, form.endDate))
        return problem;
    const std::optional<double> progress = readProgress(form.progress);
    if (!progress || *progress < 0 || *progress > 100)
        return msg(MessageKey::progressRange);
    // Only an edited task, one with an id, is checked for a predecessor cycle.
    if (form.id && wouldCreateCycle(document, *form.id, form.predecessorId))
        return msg(MessageKey::cycle);
    return std::nullopt;
}

std::optional<QString> validateMilestone(const QString &name, std::optional<Day> date)
{
    if (name.trimmed().isEmpty())
        return msg(MessageKey::nameRequired);
    if (!date || !date->isWritable())
        return msg(MessageKey::dateInvalid);
    return std::nullopt;
}

} // namespace wendra
