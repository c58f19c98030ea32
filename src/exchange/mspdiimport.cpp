/*
 * Builds a document from the records of an exchange file, adding a report line for each thing the
 * document cannot hold. Importer::run fixes the order of the passes. Calendars come first, then
 * parties with their assignments, then tasks. Links come later because they resolve task UIDs
 * through m_tasks, and the header comes last because its fallback span is taken from the tasks and
 * milestones already made. Summaries create phases as rows are read. Phases that end up only
 * grouping other summaries are removed, and the rest renumbered, before links are read.
 */
#include "mspdiimport.h"

#include "importrules.h"
#include "mspdiformat.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace wendra::mspdi {

namespace {

// Maps the file's priority onto four bands by upper bound: up to 300 is low, 301..600 normal,
// 601..800 high, and anything above, out-of-range values included, critical.
TaskPriority priorityOf(int value)
{
    if (value <= kPriorityLow)
        return TaskPriority::Low;
    if (value <= kPriorityNormal)
        return TaskPriority::Normal;
    if (value <= kPriorityHigh)
        return TaskPriority::High;
    return TaskPriority::Critical;
}

// Gives the shown name of a link type; finish-to-start, which readLinks never asks for, and
// numbers outside the enum give an empty string.
QString linkTypeName(int type)
{
    switch (LinkType(type)) {
    case LinkType::FinishFinish:
        return msg(MessageKey::linkFinishFinish);
    case LinkType::StartFinish:
        return msg(MessageKey::linkStartFinish);
    case LinkType::StartStart:
        return msg(MessageKey::linkStartStart);
    case LinkType::FinishStart:
        break;
    }
    return {};
}

QString hoursText(double minutes)
{
    // Hours are written in Dutch number format with up to six significant digits, so 90 minutes
    // reads as 1,5.
    return msg(MessageKey::importHours).arg(QLocale(QLocale::Dutch).toString(minutes / 60, 'g', 6));
}

// "2 d" for whole days of the file's working day, "4 uur" otherwise.
QString spanText(double minutes, double minutesPerDay)
{
    const double days = minutes / minutesPerDay;
    // Only a nonzero whole number of days is shown in days: with a 480-minute day, 960 minutes
    // gives 2 days, while 720 (1.5 days) and 0 go to hours.
    if (days == std::round(days) && days != 0)
        return formatDuration(qint64(days));
    return hoursText(minutes);
}

QString shownName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? msg(MessageKey::unnamedTask) : trimmed;
}

// What became of each task of the file, by UID, for the links and assignments.
struct Mapped
{
    QString id; // empty for a summary
    QString name;
    // True only for ordinary tasks; summaries and milestones keep false, which makes readLinks
    // drop links that touch them.
    bool isTask = false;
};

class Importer
{
public:
    explicit Importer(const ProjectRecord &project) : m_project(project) {}

    ImportResult run()
    {
        m_tasks.reserve(m_project.tasks.size());
        readCalendars();
        readParties();
        readTasks();
        dropGroupingPhases();
        // A file of only summaries is refused here too, since summaries add phases but no task or
        // milestone.
        if (m_document.tasks.isEmpty() && m_document.milestones.isEmpty())
            return ImportResult::refused(msg(MessageKey::importNothing));
        readLinks();
        readHeader();
        // Every document gets at least one phase, even when it holds only milestones and no task
        // asked for the general phase.
        if (m_document.phases.isEmpty())
            m_document.phases.append({newId(), msg(MessageKey::generalPhase), 1, false});
        ImportResult result;
        result.document = std::move(m_document);
        result.report = std::move(m_report);
        return result;
    }

private:
    void readCalendars()
    {
        // The calendar that the project names by CalendarUID wins, the last one if the UID
        // repeats; failing that, the first base calendar in file order.
        const CalendarRecord *standard = nullptr;
        for (const CalendarRecord &calendar : m_project.calendars) {
            if (calendar.uid == m_project.calendarUid)
                standard = &calendar;
        }
        for (const CalendarRecord &calendar : m_project.calendars) {
            if (!standard && calendar.isBase)
                standard = &calendar;
            // Names by UID, so reportUnkept can name a task's own calendar.
            m_calendarNames.insert(calendar.uid, calendar.name);
        }
        for (const CalendarRecord &calendar : m_project.calendars) {
            // A resource's own calendar is the scheduler's bookkeeping, not the plan's.
            if (&calendar != standard && calendar.isBase)
                m_report << msg(MessageKey::importCalendar).arg(calendar.name);
        }
        if (!standard)
            return;
        // Kept so that tasks on the standard calendar are not reported as having a calendar of
        // their own.
        m_standardUid = standard->uid;
        for (const QString &unkept : standard->unkept)
            m_report << msg(MessageKey::importCalendarDay).arg(standard->name, unkept);
        // Stays empty when the standard calendar is a plain Monday-to-Friday week with nothing
        // else, as calendarOf returns nothing then.
        m_document.calendar = calendarOf(standard->workdays, standard->exceptions);
    }

    void readParties()
    {
        for (const ResourceRecord &resource : m_project.resources) {
            // A resource with neither name nor group is skipped, so assignments to it give no
            // party.
            if (resource.name.isEmpty() && resource.group.isEmpty())
                continue;
            const Party party{newId(),
                              resource.name,
                              resource.group,
                              {},
                              {},
                              importedPartyColour(m_document.parties.size())};
            m_parties.insert(resource.uid,
                             {party.id, party.name.isEmpty() ? party.company : party.name});
            m_document.parties.append(party);
        }
        // Assignments are grouped by task UID in file order; readTasks gives a task the first of
        // them and reports the rest.
        for (const AssignmentRecord &assignment : m_project.assignments) {
            if (m_parties.contains(assignment.resourceUid))
                m_assigned[assignment.taskUid].append(m_parties.value(assignment.resourceUid));
        }
    }

    // One open summary on the path to the current row: its outline level, its full slash-joined
    // name and the phase it made.
    struct Outline
    {
        int level;
        QString name;
        QString phaseId;
    };

    // Phases are made in the order of their summaries; one left without tasks of its own
    // because it only groups other summaries goes again at the end (see dropGroupingPhases).
    QString addPhase(const QString &name)
    {
        const QString id = newId();
        m_document.phases.append({id, name, 0, false});
        // Starting the phase's task count at zero lets dropGroupingPhases spot a phase that never
        // received a task.
        m_taskOrder.insert(id, 0);
        return id;
    }

    // A task goes to the innermost open summary's phase; tasks outside every summary share one
    // general phase, made on first need.
    QString phaseFor(const QList<Outline> &outline)
    {
        if (!outline.isEmpty())
            return outline.constLast().phaseId;
        if (m_generalPhaseId.isEmpty())
            m_generalPhaseId = addPhase(msg(MessageKey::generalPhase));
        return m_generalPhaseId;
    }

    // Removes phases that group other summaries and got no task of their own, then renumbers the
    // remaining phases 1, 2, 3 in creation order; a phase holding both subsummaries and tasks
    // stays.
    void dropGroupingPhases()
    {
        m_document.phases.removeIf([this](const Phase &phase) {
            return m_groupingPhases.contains(phase.id) && m_taskOrder.value(phase.id) == 0;
        });
        for (qsizetype i = 0; i < m_document.phases.size(); ++i)
            m_document.phases[i].order = double(i + 1);
    }

    // Empty text gives nothing quietly, and unreadable text gives nothing with a report line; a
    // finish at midnight counts as the day before.
    std::optional<Day> dayOf(const QString &text, const QString &taskName, bool finish)
    {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<DateTime> date = parseDateTime(text);
        if (!date) {
            m_report << msg(MessageKey::importBadDate).arg(taskName, text.trimmed());
            return std::nullopt;
        }
        return finish ? lastDayOf(*date) : date->day;
    }

    void readTasks()
    {
        const Day today = Day::today();
        // Tasks without a readable start fall back to the project start, or to today when that is
        // missing or unreadable too.
        const Day projectStart =
            parseDateTime(m_project.start).value_or(DateTime{today, false}).day;
        QList<Outline> outline;
        for (const TaskRecord &record : m_project.tasks) {
            if (record.isNull)
                continue;
            const QString name = shownName(record.name);
            if (record.outlineLevel <= 0) { // the project's own summary row
                m_description = record.notes;
                continue;
            }
            // Closes summaries at this level or deeper, so the outline ends at this row's parent;
            // a level that jumps by more than one simply nests under the last open summary.
            while (!outline.isEmpty() && outline.constLast().level >= record.outlineLevel)
                outline.removeLast();
            if (record.summary) {
                const QString own = record.name.trimmed().isEmpty() ? msg(MessageKey::phase)
                                                                    : record.name.trimmed();
                // The parent now groups a summary; it survives dropGroupingPhases only if a task
                // lands in it as well.
                if (!outline.isEmpty())
                    m_groupingPhases.insert(outline.constLast().phaseId);
                // A summary "Ruwbouw" under "Bouw" gives the phase "Bouw / Ruwbouw".
                const QString full =
                    outline.isEmpty() ? own : outline.constLast().name + " / "_L1 + own;
                outline.append({record.outlineLevel, full, addPhase(full)});
                // Summaries are mapped with no id, so readLinks can still name them in report
                // lines.
                m_tasks.insert(record.uid, {{}, name, false});
                continue;
            }
            const Day start = dayOf(record.start, name, false).value_or(projectStart);
            // The end never precedes the start; a missing or unreadable finish makes a one-day
            // item on its start day.
            const Day end = std::max(start, dayOf(record.finish, name, true).value_or(start));
            const QString id = newId();
            if (record.milestone) {
                m_document.milestones.append({id, name, end, record.notes});
                m_tasks.insert(record.uid, {id, name, false});
                continue;
            }
            Task task;
            task.id = id;
            task.phaseId = phaseFor(outline);
            task.name = record.name.trimmed();
            task.startDate = start;
            task.endDate = end;
            // Rounded to the nearest whole percent and clamped, so 99.6 becomes 100 and -5 becomes
            // 0.
            task.progress = qBound(0, int(std::lround(record.percentComplete)), 100);
            // A status stored in the declared status field wins; otherwise it is derived from
            // progress and the dates, measured against today.
            task.status = taskStatusFromText(record.statusText)
                              .value_or(statusFromProgress(task.progress, start, end, today));
            task.priority = priorityOf(record.priority);
            task.notes = record.notes;
            // Orders within each phase run 1, 2, 3 in file order, counting up from the zero set by
            // addPhase.
            task.order = ++m_taskOrder[task.phaseId];
            const QList<PartyRef> assigned = m_assigned.value(record.uid);
            if (!assigned.isEmpty())
                task.partyId = assigned.constFirst().id;
            for (qsizetype i = 1; i < assigned.size(); ++i)
                m_report << msg(MessageKey::importExtraParty).arg(name, assigned.at(i).name);
            reportUnkept(record, name);
            m_document.tasks.append(task);
            m_tasks.insert(record.uid, {id, name, true});
        }
    }

    void reportUnkept(const TaskRecord &record, const QString &name)
    {
        // Empty, -1 and the standard UID pass silently; any other UID is reported by its
        // calendar's name when known, else by the UID itself.
        if (!record.calendarUid.isEmpty() && record.calendarUid != "-1"_L1 &&
            record.calendarUid != m_standardUid)
            m_report << msg(MessageKey::importTaskCalendar)
                            .arg(name,
                                 m_calendarNames.value(record.calendarUid, record.calendarUid));
        if (record.hasCost)
            m_report << msg(MessageKey::importCost).arg(name);
        if (record.workMinutes > 0)
            m_report << msg(MessageKey::importWork).arg(name, hoursText(record.workMinutes));
    }

    void readLinks()
    {
        // Successors that already have a link; each task keeps only the first link into it, in
        // file order.
        QSet<QString> linked;
        for (const TaskRecord &record : m_project.tasks) {
            const auto successor = m_tasks.constFind(record.uid);
            // Rows that readTasks did not map, such as the project's own summary row, and null
            // rows are passed over.
            if (successor == m_tasks.cend() || record.isNull)
                continue;
            for (const LinkRecord &link : record.links) {
                const auto predecessor = m_tasks.constFind(link.predecessorUid);
                // An unknown predecessor UID, or a link whose two ends have the same id, is
                // reported as missing.
                if (predecessor == m_tasks.cend() || predecessor->id == successor->id) {
                    m_report << msg(MessageKey::importMissingLink)
                                    .arg(successor->name, link.predecessorUid);
                } else if (!successor->isTask || !predecessor->isTask) {
                    m_report << msg(MessageKey::importLinkDropped)
                                    .arg(successor->name, predecessor->name);
                } else if (linked.contains(successor->id)) {
                    m_report << msg(MessageKey::importExtraPredecessor)
                                    .arg(successor->name, predecessor->name);
                } else {
                    linked.insert(successor->id);
                    m_document.dependencies.append({newId(), predecessor->id, successor->id});
                    // The dependency is stored without its type; a type other than finish-to-start
                    // only gives a report line.
                    if (link.type != int(LinkType::FinishStart))
                        m_report << msg(MessageKey::importLinkType)
                                        .arg(successor->name, linkTypeName(link.type),
                                             predecessor->name);
                    if (link.lag != 0)
                        m_report << msg(MessageKey::importLag)
                                        .arg(successor->name,
                                             spanText(link.lag / 10, minutesPerDay()),
                                             predecessor->name);
                }
            }
        }
    }

    void readHeader()
    {
        ProjectInfo &info = m_document.project;
        // Title is preferred over Name, and a trailing .xml or .mpp is cut, so "Plan.mpp" becomes
        // "Plan".
        info.name = m_project.title.isEmpty() ? m_project.name : m_project.title;
        if (info.name.endsWith(".xml"_L1, Qt::CaseInsensitive) ||
            info.name.endsWith(".mpp"_L1, Qt::CaseInsensitive))
            info.name.chop(4);
        info.company = m_project.company;
        info.description = m_description;
        // Without dates of its own the project spans its tasks and milestones.
        Day first(std::numeric_limits<qint64>::max());
        Day last(std::numeric_limits<qint64>::min());
        const auto span = [&first, &last](Day from, Day to) {
            first = std::min(first, from);
            last = std::max(last, to);
        };
        for (const Task &task : std::as_const(m_document.tasks))
            span(task.startDate, task.endDate);
        for (const Milestone &milestone : std::as_const(m_document.milestones))
            span(milestone.date, milestone.date);
        const std::optional<DateTime> fileStart = parseDateTime(m_project.start);
        const std::optional<DateTime> fileFinish = parseDateTime(m_project.finish);
        // The file's own dates win over the span of the items, and the end is clamped so it never
        // precedes the start.
        const Day start = fileStart ? fileStart->day : first;
        const Day end = fileFinish ? lastDayOf(*fileFinish) : last;
        info.startDate = start;
        info.endDate = std::max(start, end);
    }

    double minutesPerDay() const
    {
        // A zero or negative MinutesPerDay falls back to the writer's 480-minute day.
        return m_project.minutesPerDay > 0 ? m_project.minutesPerDay : kMinutesPerDay;
    }

    struct PartyRef
    {
        QString id;
        QString name;
    };

    // Held by reference, so the records must outlive run.
    const ProjectRecord &m_project;
    ProjectDocument m_document;
    QStringList m_report;
    QString m_standardUid;
    QString m_description;
    QString m_generalPhaseId;
    QHash<QString, QString> m_calendarNames;
    QHash<QString, PartyRef> m_parties;
    QHash<QString, QList<PartyRef>> m_assigned;
    // Every mapped row by UID: summaries, milestones and tasks.
    QHash<QString, Mapped> m_tasks;
    // Tasks counted so far per phase id, which is also the last order handed out in that phase.
    QHash<QString, double> m_taskOrder;
    // Phases whose summary has another summary directly under it.
    QSet<QString> m_groupingPhases;
};

} // namespace

ImportResult documentFromMspdi(const ProjectRecord &project)
{
    return Importer(project).run();
}

} // namespace wendra::mspdi
