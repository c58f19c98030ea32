/*
 * Reads the bytes of an exchange file into plain records with a pull reader, using one function
 * per element, and hands the records to documentFromMspdi. Each function loops over the children
 * of the current element with nextChild, reading the known ones and skipping the rest, so unknown
 * elements at any level are passed over. The status field id found under ExtendedAttributes is
 * handed on to readTask, so it only takes effect for a Tasks element that comes after it in the
 * file. Size, the root element and any failure of the reader can each refuse the file before a
 * document is made.
 */
#include "mspdireader.h"

#include "markupreader.h"
#include "mspdiformat.h"
#include "mspdiimport.h"
#include "mspdirecords.h"

#include "document/vocabulary.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

using namespace mspdi;

// A real plan nests seven deep (Project, Calendars, Calendar, WeekDays, WeekDay, WorkingTimes,
// WorkingTime); anything far deeper is made to exhaust a reader.
constexpr int kDepthLimit = 32;

LinkRecord readLink(MarkupReader &xml)
{
    LinkRecord link;
    while (xml.nextChild()) {
        if (xml.is("PredecessorUID"_L1))
            link.predecessorUid = xml.text().trimmed();
        else if (xml.is("Type"_L1))
            link.type = xml.number();
        else if (xml.is("LinkLag"_L1))
            link.lag = xml.decimal();
        else
            xml.skip();
    }
    return link;
}

// The value of an ExtendedAttribute when it is the field named by fieldId.
std::optional<QString> readExtendedValue(MarkupReader &xml, const QString &fieldId)
{
    QString field;
    QString value;
    while (xml.nextChild()) {
        if (xml.is("FieldID"_L1))
            field = xml.text().trimmed();
        else if (xml.is("Value"_L1))
            value = xml.text();
        else
            xml.skip();
    }
    // With no status field declared nothing matches, even an attribute whose FieldID is empty.
    if (fieldId.isEmpty() || field != fieldId)
        return std::nullopt;
    return value;
}

TaskRecord readTask(MarkupReader &xml, const QString &statusFieldId)
{
    TaskRecord task;
    while (xml.nextChild()) {
        // The child's name is fetched once and compared against each field in turn.
        const QLatin1StringView name = xml.name();
        if (name == "UID"_L1)
            task.uid = xml.text().trimmed();
        else if (name == "Name"_L1)
            task.name = xml.text();
        else if (name == "OutlineLevel"_L1)
            task.outlineLevel = xml.number();
        else if (name == "Summary"_L1)
            task.summary = xml.flag();
        else if (name == "Milestone"_L1)
            task.milestone = xml.flag();
        else if (name == "IsNull"_L1)
            task.isNull = xml.flag();
        else if (name == "Start"_L1)
            task.start = xml.text();
        else if (name == "Finish"_L1)
            task.finish = xml.text();
        else if (name == "PercentComplete"_L1)
            task.percentComplete = xml.decimal();
        else if (name == "Priority"_L1)
            task.priority = xml.number();
        else if (name == "Notes"_L1)
            task.notes = xml.text();
        else if (name == "CalendarUID"_L1)
            task.calendarUid = xml.text().trimmed();
        else if (name == "Cost"_L1 || name == "FixedCost"_L1)
            task.hasCost = task.hasCost || xml.decimal() != 0;
        else if (name == "Work"_L1)
            task.workMinutes = durationMinutes(xml.text()).value_or(0);
        else if (name == "PredecessorLink"_L1)
            task.links.append(readLink(xml));
        else if (name == "ExtendedAttribute"_L1) {
            // Only the attribute for the declared status field sets the text; a later match
            // overwrites an earlier one.
            if (const std::optional<QString> value = readExtendedValue(xml, statusFieldId))
                task.statusText = *value;
        } else
            xml.skip();
    }
    return task;
}

ResourceRecord readResource(MarkupReader &xml)
{
    ResourceRecord resource;
    while (xml.nextChild()) {
        if (xml.is("UID"_L1))
            resource.uid = xml.text().trimmed();
        else if (xml.is("Name"_L1))
            resource.name = xml.text().trimmed();
        else if (xml.is("Group"_L1))
            resource.group = xml.text().trimmed();
        else
            xml.skip();
    }
    return resource;
}

AssignmentRecord readAssignment(MarkupReader &xml)
{
    AssignmentRecord assignment;
    while (xml.nextChild()) {
        if (xml.is("TaskUID"_L1))
            assignment.taskUid = xml.text().trimmed();
        else if (xml.is("ResourceUID"_L1))
            assignment.resourceUid = xml.text().trimmed();
        else
            xml.skip();
    }
    return assignment;
}

// FromDate and ToDate of a TimePeriod as the days it covers.
std::optional<CalendarException> readPeriod(MarkupReader &xml)
{
    std::optional<DateTime> from;
    std::optional<DateTime> to;
    while (xml.nextChild()) {
        if (xml.is("FromDate"_L1))
            from = parseDateTime(xml.text());
        else if (xml.is("ToDate"_L1))
            to = parseDateTime(xml.text());
        else
            xml.skip();
    }
    if (!from || !to)
        return std::nullopt;
    // A ToDate at midnight ends the day before, and a ToDate before FromDate shrinks the period to
    // one day; a missing or unreadable date drops the period.
    return CalendarException{{}, from->day, std::max(from->day, lastDayOf(*to))};
}

// One WeekDay of the 2003 layout, or one Exception of the later one: a weekday's working or
// not, or a period with its name (only the later layout names them).
void readCalendarDay(MarkupReader &xml, CalendarRecord &calendar)
{
    // Stays -1 without a DayType, which sends the element down the period path below.
    int dayType = -1;
    bool working = false;
    bool recurring = false;
    QString name;
    std::optional<CalendarException> period;
    while (xml.nextChild()) {
        if (xml.is("DayType"_L1))
            dayType = xml.number();
        else if (xml.is("DayWorking"_L1))
            working = xml.flag();
        else if (xml.is("TimePeriod"_L1))
            period = readPeriod(xml);
        else if (xml.is("Name"_L1))
            name = xml.text().trimmed();
        else if (xml.is("Type"_L1))
            recurring = xml.number() > 1; // 1 is a plain run of days
        else
            xml.skip();
    }
    if (dayType >= 1 && dayType <= 7) {
        // Sunday is 1 in the file and 7 in ISO, so DayType 2 (Monday) sets bit 0 and DayType 1
        // sets bit 6; a DayType of 0 or out of range falls through to the period case.
        const int isoWeekday = dayType == 1 ? 7 : dayType - 1; // the format counts from Sunday
        if (working)
            calendar.workdays |= quint8(1u << (isoWeekday - 1));
        return;
    }
    // An element with neither a valid DayType nor a readable period adds nothing.
    if (!period)
        return;
    period->name = name.isEmpty() ? msg(MessageKey::importException) : name;
    // Working and recurring exceptions cannot become closures, so only their names are kept, for
    // the report.
    if (working || recurring)
        calendar.unkept.append(period->name);
    else
        calendar.exceptions.append(*period);
}

CalendarRecord readCalendar(MarkupReader &xml)
{
    CalendarRecord calendar;
    while (xml.nextChild()) {
        if (xml.is("UID"_L1)) {
            calendar.uid = xml.text().trimmed();
        } else if (xml.is("Name"_L1)) {
            calendar.name = xml.text().trimmed();
        } else if (xml.is("IsBaseCalendar"_L1)) {
            calendar.isBase = xml.flag();
        } else if (xml.is("WeekDays"_L1) || xml.is("Exceptions"_L1)) {
            // WeekDays and Exceptions hold the same kind of child in the two layouts and are read
            // by one function.
            while (xml.nextChild()) {
                if (xml.is("WeekDay"_L1) || xml.is("Exception"_L1))
                    readCalendarDay(xml, calendar);
                else
                    xml.skip();
            }
        } else {
            xml.skip();
        }
    }
    return calendar;
}

// The field that holds Wendra's task status, when the file declares it.
void readExtendedAttributes(MarkupReader &xml, QString &statusFieldId)
{
    // Each child is one attribute definition; the last one carrying the status alias decides the
    // field id.
    while (xml.nextChild()) {
        QString field;
        QString alias;
        while (xml.nextChild()) {
            if (xml.is("FieldID"_L1))
                field = xml.text().trimmed();
            else if (xml.is("Alias"_L1))
                alias = xml.text().trimmed();
            else
                xml.skip();
        }
        if (alias == kStatusAlias)
            statusFieldId = field;
    }
}

// Appends one record per matching child; readOne must consume that child, as each reader's own
// nextChild loop does.
template<typename Record, typename ReadOne>
void readList(MarkupReader &xml, QLatin1StringView element, QList<Record> &records, ReadOne readOne)
{
    while (xml.nextChild()) {
        if (xml.is(element))
            records.append(readOne());
        else
            xml.skip();
    }
}

void readProject(MarkupReader &xml, ProjectRecord &project)
{
    // Filled by readExtendedAttributes and read by the Tasks lambda through its reference capture.
    QString statusFieldId;
    while (xml.nextChild()) {
        const QLatin1StringView name = xml.name();
        if (name == "Name"_L1)
            project.name = xml.text().trimmed();
        else if (name == "Title"_L1)
            project.title = xml.text().trimmed();
        else if (name == "Company"_L1)
            project.company = xml.text().trimmed();
        else if (name == "StartDate"_L1)
            project.start = xml.text();
        else if (name == "FinishDate"_L1)
            project.finish = xml.text();
        else if (name == "CalendarUID"_L1)
            project.calendarUid = xml.text().trimmed();
        else if (name == "MinutesPerDay"_L1)
            project.minutesPerDay = xml.decimal();
        else if (name == "ExtendedAttributes"_L1)
            readExtendedAttributes(xml, statusFieldId);
        else if (name == "Calendars"_L1)
            readList(xml, "Calendar"_L1, project.calendars, [&xml] { return readCalendar(xml); });
        else if (name == "Tasks"_L1)
            readList(xml, "Task"_L1, project.tasks,
                     [&xml, &statusFieldId] { return readTask(xml, statusFieldId); });
        else if (name == "Resources"_L1)
            readList(xml, "Resource"_L1, project.resources, [&xml] { return readResource(xml); });
        else if (name == "Assignments"_L1)
            readList(xml, "Assignment"_L1, project.assignments,
                     [&xml] { return readAssignment(xml); });
        else
            xml.skip();
    }
}

} // namespace

ImportResult readMspdi(QByteArrayView bytes)
{
    // Refused before any parsing starts.
    if (bytes.size() > kImportSizeLimit)
        return ImportResult::refused(msg(MessageKey::importTooLarge));
    MarkupReader xml(bytes, kDepthLimit);
    ProjectRecord project;
    // Counting the literal "<Task>" only sizes the reservation; the real list comes from parsing.
    project.tasks.reserve(bytes.count("<Task>"));
    // Input with no root element reads no project; unless the reader reports a failure,
    // documentFromMspdi then refuses it for having no tasks.
    if (xml.nextChild()) {
        // Both the root's name and its namespace must match, so a Project element in another
        // namespace is refused.
        if (xml.name() != "Project"_L1 || xml.namespaceUri() != kNamespace)
            return ImportResult::refused(msg(MessageKey::importNotMspdi));
        readProject(xml, project);
        xml.finish();
    }
    // A failure recorded by the reader refuses the file, even when records were read before it
    // occurred.
    if (xml.failure())
        return ImportResult::refused(*xml.failure());
    return documentFromMspdi(project);
}

} // namespace wendra
