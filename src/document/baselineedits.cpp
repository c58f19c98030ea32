/*
 * Builds, replaces, removes and toggles the document's single optional baseline, and compares a
 * task's current end with the end recorded there. Taking a baseline copies the dates of the
 * document's task and milestone lists into maps keyed by id. endSlip looks a task up by id and
 * lets the work calendar measure the distance, and slipText turns that count into column text.
 */
#include "baselineedits.h"

#include "project.h"
#include "workcalendar.h"

using namespace Qt::StringLiterals;

namespace wendra {

Baseline baselineOf(const ProjectDocument &document, Day takenOn)
{
    Baseline baseline;
    baseline.takenOn = takenOn;
    for (const Task &task : document.tasks) {
        // The contains check keeps the first record of a duplicated id; a plain insert would let
        // the last one win instead.
        if (!baseline.tasks.contains(task.id))
            baseline.tasks.insert(task.id, {task.startDate, task.endDate});
    }
    for (const Milestone &milestone : document.milestones) {
        if (!baseline.milestones.contains(milestone.id))
            baseline.milestones.insert(milestone.id, milestone.date);
    }
    return baseline;
}

void takeBaseline(ProjectDocument &document, Day takenOn)
{
    document.baseline = baselineOf(document, takenOn);
}

void removeBaseline(ProjectDocument &document)
{
    document.baseline.reset();
}

void setBaselineShown(ProjectDocument &document, bool shown)
{
    if (document.baseline)
        document.baseline->shown = shown;
}

bool baselineShown(const ProjectDocument &document)
{
    return document.baseline && document.baseline->shown;
}

std::optional<BaselineSpan> baselineSpan(const Baseline &baseline, const QString &taskId)
{
    const auto found = baseline.tasks.constFind(taskId);
    if (found == baseline.tasks.cend())
        return std::nullopt;
    return *found;
}

std::optional<qint64> endSlip(const Baseline &baseline, const Task &task,
                              const WorkCalendar &calendar)
{
    const std::optional<BaselineSpan> span = baselineSpan(baseline, task.id);
    if (!span)
        return std::nullopt;
    return calendar.distance(span->end, task.endDate);
}

QString slipText(qint64 days, const WorkCalendar &calendar)
{
    if (days == 0)
        return {};
    // For -2 the sign is U+2212 and qAbs drops the minus from the number, giving "−2 d"; zero has
    // already returned empty text.
    return (days > 0 ? u"+"_s : u"\u2212"_s) + QString::number(qAbs(days)) +
           (calendar.countsWorkdays() ? u" wd"_s : u" d"_s);
}

} // namespace wendra
