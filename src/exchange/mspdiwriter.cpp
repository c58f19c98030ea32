/*
 * Turns a normalised document into the XML exchange format in one pass of a Writer over a
 * QXmlStreamWriter that appends to the caller's byte array. write() emits the project fields, then
 * the status field, calendar, tasks, resources and assignments, in that order. The order matters:
 * writing the tasks fills the task-UID map and writing the resources fills the resource-UID map,
 * and writeAssignments reads both. Task UIDs are row positions, all computed by rows() before any
 * task is written. m_depth lets text() tell project-level fields from fields inside a record.
 */
#include "mspdiwriter.h"

#include "mspdicalendar.h"
#include "mspdiformat.h"

#include "document/operations.h"
#include "document/projectfile.h"
#include "document/workcalendar.h"

#include <QHash>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

using namespace mspdi;

// The only calendar written; both the project's CalendarUID and the calendar's own UID use it.
constexpr QLatin1StringView kCalendarUid{"1"};
// Constraint "start no earlier than": the scheduler keeps the task where Wendra put it.
constexpr int kStartNoEarlierThan = 4;

// Maps the four priorities onto the format's scale: Low 200, Normal 500, High 700, Critical 900.
// Critical leaves the switch and reaches the final return, as would any value outside the enum.
int priorityValue(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::Low:
        return 200;
    case TaskPriority::Normal:
        return 500;
    case TaskPriority::High:
        return 700;
    case TaskPriority::Critical:
        break;
    }
    return 900;
}

// Every start is written at 08:00 and every finish at 17:00, the bounds of the working day that
// writeCalendar declares.
QString startOf(Day day)
{
    return day.iso() + "T08:00:00"_L1;
}

QString finishOf(Day day)
{
    return day.iso() + "T17:00:00"_L1;
}

// Working days times kMinutesPerDay, divided by 60, as whole hours; a milestone passes 0 and gets
// PT0H0M0S.
QString hours(qint64 workingDays)
{
    return u"PT%1H0M0S"_s.arg(workingDays * kMinutesPerDay / 60);
}

class Writer
{
public:
    // The work calendar is derived once here and used for every duration; the writer holds a
    // reference to the document, which must outlive it.
    Writer(const ProjectDocument &document, QByteArray &bytes)
        : m_document(document), m_calendar(WorkCalendar::of(document)), m_xml(&bytes)
    {}

    void write()
    {
        const ProjectInfo &info = m_document.project;
        // A standalone declaration, then the default namespace, so that elements written with
        // kNamespace carry no prefix.
        m_xml.writeStartDocument(u"1.0"_s, true);
        m_xml.writeDefaultNamespace(kNamespace);
        m_xml.writeCharacters(u"\n"_s);
        m_xml.writeStartElement(kNamespace, u"Project"_s);
        // From here on text() puts each project field on its own line, and start() raises the
        // depth for records.
        m_depth = 1;
        text("SaveVersion"_L1, u"14"_s);
        text("Name"_L1, info.name + ".xml"_L1);
        text("Title"_L1, info.name);
        text("Company"_L1, info.company);
        text("ScheduleFromStart"_L1, u"1"_s);
        text("StartDate"_L1, startOf(info.startDate));
        text("FinishDate"_L1, finishOf(info.endDate));
        text("CalendarUID"_L1, kCalendarUid);
        text("DefaultStartTime"_L1, u"08:00:00"_s);
        text("DefaultFinishTime"_L1, u"17:00:00"_s);
        text("MinutesPerDay"_L1, QString::number(kMinutesPerDay));
        // For example, a calendar that works Monday to Friday gives 5 × kMinutesPerDay.
        text("MinutesPerWeek"_L1, QString::number(kMinutesPerDay * workdays().size()));
        text("DaysPerMonth"_L1, u"20"_s);
        // Declared before the tasks, because each task row carries a value under the same field
        // ID.
        writeStatusField();
        writeCalendar();
        // Tasks come before assignments because writeTasks fills m_taskUids; likewise
        // writeResources fills m_resourceUids; writeAssignments reads both.
        writeTasks();
        writeResources();
        writeAssignments();
        m_xml.writeCharacters(u"\n"_s);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        m_xml.writeCharacters(u"\n"_s);
    }

private:
    // One line per record (a task, a resource, a calendar day) rather than one per field: a
    // plan of 100 000 tasks then stays well within the size a reader accepts, and a reader
    // spends its time on fields instead of indentation.
    void text(QLatin1StringView name, const QString &value)
    {
        // Only project-level fields break the line. Inside a record (depth 2 or more), fields
        // follow the record's opening tag on the same line.
        if (m_depth == 1)
            m_xml.writeCharacters(u"\n"_s);
        m_xml.writeTextElement(kNamespace, name, value);
    }
    void start(QLatin1StringView name)
    {
        // Every record opens on a new line, whatever its depth.
        m_xml.writeCharacters(u"\n"_s);
        m_xml.writeStartElement(kNamespace, name);
        ++m_depth;
    }
    // Must pair with start(), so that m_depth keeps matching the open elements.
    void end()
    {
        m_xml.writeEndElement();
        --m_depth;
    }

    // Without a project calendar the loop keeps all seven days, but the result is then replaced by
    // Monday to Friday. With a calendar, the result is the ISO weekdays it works on, 1 being
    // Monday.
    QList<int> workdays() const
    {
        QList<int> days;
        for (int isoWeekday = 1; isoWeekday <= 7; ++isoWeekday) {
            if (!m_document.calendar || m_document.calendar->worksOn(isoWeekday))
                days << isoWeekday;
        }
        return m_document.calendar ? days : QList<int>{1, 2, 3, 4, 5};
    }

    // Declares a custom text field under kStatusFieldId with the alias kStatusAlias; writeRow
    // fills it for each task with that task's status text.
    void writeStatusField()
    {
        start("ExtendedAttributes"_L1);
        start("ExtendedAttribute"_L1);
        text("FieldID"_L1, kStatusFieldId);
        text("FieldName"_L1, u"Text1"_s);
        text("Alias"_L1, kStatusAlias);
        end();
        end();
    }

    void writeCalendar()
    {
        start("Calendars"_L1);
        start("Calendar"_L1);
        text("UID"_L1, kCalendarUid);
        text("Name"_L1, u"Standaard"_s);
        text("IsBaseCalendar"_L1, u"1"_s);
        text("BaseCalendarUID"_L1, u"-1"_s);
        start("WeekDays"_L1);
        const QList<int> working = workdays();
        for (int dayType = 1; dayType <= 7; ++dayType) { // Sunday first, as the format counts
            // Day type 1 (Sunday) is ISO day 7, and any other type n is ISO day n - 1, so type 2
            // is Monday and type 7 is Saturday.
            const int isoWeekday = dayType == 1 ? 7 : dayType - 1;
            start("WeekDay"_L1);
            text("DayType"_L1, QString::number(dayType));
            text("DayWorking"_L1, working.contains(isoWeekday) ? u"1"_s : u"0"_s);
            if (working.contains(isoWeekday)) {
                start("WorkingTimes"_L1);
                // Each working day gets the same two periods, 08:00 to 12:00 and 13:00 to 17:00.
                for (const auto &[from, to] :
                     {std::pair{"08:00:00", "12:00:00"}, std::pair{"13:00:00", "17:00:00"}}) {
                    start("WorkingTime"_L1);
                    text("FromTime"_L1, QLatin1StringView(from));
                    text("ToTime"_L1, QLatin1StringView(to));
                    end();
                }
                end();
            }
            end();
        }
        end();
        // Exceptions exist only with a project calendar; the default Monday-to-Friday week has
        // none.
        if (m_document.calendar)
            writeExceptions(*m_document.calendar);
        end();
        end();
    }

    void writeExceptions(const ProjectCalendar &calendar)
    {
        // Only the years the project spans are expanded, clamped to 1583 to 9999 before
        // exceptionsOf is asked for them.
        const int firstYear = m_document.project.startDate.calendar().year;
        const int lastYear = m_document.project.endDate.calendar().year;
        const QList<CalendarException> exceptions =
            exceptionsOf(calendar, std::max(firstYear, 1583), std::min(lastYear, 9999));
        // No exceptions means no Exceptions element at all.
        if (exceptions.isEmpty())
            return;
        start("Exceptions"_L1);
        for (const CalendarException &exception : exceptions) {
            start("Exception"_L1);
            text("EnteredByOccurrences"_L1, u"0"_s);
            start("TimePeriod"_L1);
            // Each exception covers whole days, from midnight of its first day to 23:59 of its
            // last, and is written as non-working time.
            text("FromDate"_L1, exception.first.iso() + "T00:00:00"_L1);
            text("ToDate"_L1, exception.last.iso() + "T23:59:00"_L1);
            end();
            text("Occurrences"_L1, u"1"_s);
            text("Name"_L1, exception.name);
            text("Type"_L1, u"1"_s);
            text("DayWorking"_L1, u"0"_s);
            end();
        }
        end();
    }

    // One Task element to be written, whether it stems from the project, a phase, a task or a
    // milestone.
    struct Row
    {
        QString name;
        QString outlineNumber;
        int outlineLevel = 1;
        Day start;
        Day end;
        bool summary = false;
        bool milestone = false;
        qsizetype task = -1; // its place among the written tasks; -1 for a summary or milestone
        QString notes;
    };

    // task is the document task for a task row and null otherwise; only a task row gets priority,
    // progress, predecessor links and status.
    void writeRow(int uid, const Row &row, const Task *task)
    {
        start("Task"_L1);
        // UID and ID are both the row's position, so the project's summary row is 0.
        text("UID"_L1, QString::number(uid));
        text("ID"_L1, QString::number(uid));
        text("Name"_L1, row.name);
        text("OutlineNumber"_L1, row.outlineNumber);
        text("OutlineLevel"_L1, QString::number(row.outlineLevel));
        // Rows without a task take 500, the same value priorityValue gives Normal.
        text("Priority"_L1, QString::number(task ? priorityValue(task->priority) : 500));
        text("Start"_L1, startOf(row.start));
        // A milestone's finish is its start time, 08:00, so it takes no time.
        text("Finish"_L1, row.milestone ? startOf(row.end) : finishOf(row.end));
        text("Duration"_L1,
             hours(row.milestone ? 0 : m_calendar.workingDaysBetween(row.start, row.end)));
        // Flags and figures at the format's defaults (not a milestone, no progress) are left
        // out: a plan of 100 000 tasks must stay well within what a reader accepts.
        if (row.milestone)
            text("Milestone"_L1, u"1"_s);
        if (row.summary)
            text("Summary"_L1, u"1"_s);
        if (task && task->progress > 0)
            text("PercentComplete"_L1, QString::number(task->progress));
        // Tasks and milestones are pinned by a start-no-earlier-than constraint on their start
        // day; summaries get no constraint.
        if (!row.summary) {
            text("ConstraintType"_L1, QString::number(kStartNoEarlierThan));
            text("ConstraintDate"_L1, startOf(row.start));
        }
        if (!row.notes.isEmpty())
            text("Notes"_L1, row.notes);
        if (task) {
            // Every document link is written as finish-to-start with zero lag, with the
            // predecessor's UID looked up in m_taskUids.
            for (const QString &predecessor : m_predecessors.value(task->id)) {
                start("PredecessorLink"_L1);
                text("PredecessorUID"_L1, QString::number(m_taskUids.value(predecessor)));
                text("Type"_L1, QString::number(int(LinkType::FinishStart)));
                text("LinkLag"_L1, u"0"_s);
                end();
            }
            // The task's status, under the field that writeStatusField declared.
            start("ExtendedAttribute"_L1);
            text("FieldID"_L1, kStatusFieldId);
            text("Value"_L1, toText(task->status));
            end();
        }
        end();
    }

    // The rows in the file's order: the project's own summary, each phase with its tasks, the
    // milestones by date. A row's UID is its place, so links may point forward.
    QList<Row> rows(QList<Task> &tasks) const
    {
        const ProjectInfo &info = m_document.project;
        // Row 0 is the project itself: outline number 0, level 0, spanning the project dates, with
        // the description as its notes. Two phases of two tasks and one task give the numbers 0,
        // 1, 1.1, 1.2, 2, 2.1 at UIDs 0 to 5, and the milestones continue from 3.
        QList<Row> rows{{info.name, u"0"_s, 0, info.startDate, info.endDate, true, false, -1,
                         info.description}};
        const QList<Phase> phases = phasesInOrder(m_document);
        const QHash<QString, QList<Task>> byPhase = tasksInOrderByPhase(m_document);
        int topNumber = 0;
        for (const Phase &phase : phases) {
            const QList<Task> &own = byPhase.value(phase.id);
            // When phaseSummary gives no span, the phase takes the project's dates.
            const std::optional<PhaseSummary> summary = phaseSummary(own);
            const QString number = QString::number(++topNumber);
            rows.append({phase.name,
                         number,
                         1,
                         summary ? summary->start : info.startDate,
                         summary ? summary->end : info.endDate,
                         true,
                         false,
                         -1,
                         {}});
            int taskNumber = 0;
            for (const Task &task : own) {
                // The row's task field is the index the task is about to get in tasks, so that the
                // caller can find it again.
                rows.append({task.name, number + u'.' + QString::number(++taskNumber), 2,
                             task.startDate, task.endDate, false, false, int(tasks.size()),
                             task.notes});
                tasks.append(task);
            }
        }
        QList<Milestone> milestones(m_document.milestones.begin(), m_document.milestones.end());
        // A stable sort, so milestones on the same date keep their document order; they continue
        // the top-level numbering after the last phase.
        std::stable_sort(milestones.begin(), milestones.end(),
                         [](const Milestone &a, const Milestone &b) { return a.date < b.date; });
        for (const Milestone &milestone : std::as_const(milestones))
            rows.append({milestone.name, QString::number(++topNumber), 1, milestone.date,
                         milestone.date, false, true, -1, milestone.notes});
        return rows;
    }

    void writeTasks()
    {
        // Maps each task to the IDs of the tasks it depends on; a task with several incoming links
        // gets one PredecessorLink for each.
        for (const Dependency &link : std::as_const(m_document.dependencies))
            m_predecessors[link.toTaskId].append(link.fromTaskId);
        QList<Task> tasks;
        const QList<Row> all = rows(tasks);
        // All UIDs are known before the first Task element is written, so writeRow can resolve a
        // predecessor that is written after its successor.
        for (qsizetype uid = 0; uid < all.size(); ++uid) {
            if (all.at(uid).task >= 0)
                m_taskUids.insert(tasks.at(all.at(uid).task).id, int(uid));
        }
        start("Tasks"_L1);
        for (qsizetype uid = 0; uid < all.size(); ++uid)
            writeRow(int(uid), all.at(uid),
                     all.at(uid).task >= 0 ? &tasks.at(all.at(uid).task) : nullptr);
        end();
    }

    void writeResources()
    {
        start("Resources"_L1);
        int uid = 0;
        for (const Party &party : std::as_const(m_document.parties)) {
            // Resource UIDs start at 1 and follow the order of the parties; they are kept for
            // writeAssignments.
            m_resourceUids.insert(party.id, ++uid);
            start("Resource"_L1);
            text("UID"_L1, QString::number(uid));
            text("ID"_L1, QString::number(uid));
            // A party without a name is listed under its company.
            text("Name"_L1, party.name.isEmpty() ? party.company : party.name);
            text("Type"_L1, u"1"_s);
            if (!party.company.isEmpty())
                text("Group"_L1, party.company);
            end();
        }
        end();
    }

    void writeAssignments()
    {
        start("Assignments"_L1);
        int uid = 0;
        // Walks the document's tasks, not the rows. A task gets an assignment only when its party
        // was written as a resource, and assignment UIDs count only the assignments written,
        // starting at 1.
        for (const Task &task : std::as_const(m_document.tasks)) {
            const auto resource = m_resourceUids.constFind(task.partyId);
            if (task.partyId.isEmpty() || resource == m_resourceUids.cend())
                continue;
            start("Assignment"_L1);
            text("UID"_L1, QString::number(++uid));
            text("TaskUID"_L1, QString::number(m_taskUids.value(task.id)));
            text("ResourceUID"_L1, QString::number(*resource));
            end();
        }
        end();
    }

    const ProjectDocument &m_document;
    const WorkCalendar m_calendar;
    QXmlStreamWriter m_xml;
    int m_depth = 0;
    // Task ID to UID, where the UID is the task's row position.
    QHash<QString, int> m_taskUids;
    QHash<QString, int> m_resourceUids;
    // Successor task ID to its predecessors' IDs, in the order of the document's dependencies.
    QHash<QString, QStringList> m_predecessors;
};

} // namespace

QByteArray writeMspdi(const ProjectDocument &document)
{
    QByteArray bytes;
    // The writer works on a normalised copy. The copy lives until write() returns, which the
    // Writer's reference requires.
    const ProjectDocument normalised = normalizeDocument(document);
    Writer(normalised, bytes).write();
    return bytes;
}

} // namespace wendra
