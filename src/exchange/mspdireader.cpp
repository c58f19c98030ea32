#include "mspdireader.h"

#include "mspdiformat.h"
#include "mspdiimport.h"
#include "mspdirecords.h"

#include "document/vocabulary.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

using namespace mspdi;

// A real plan nests seven deep (Project, Calendars, Calendar, WeekDays, WeekDay, WorkingTimes,
// WorkingTime); anything far deeper is made to exhaust a reader.
constexpr int kDepthLimit = 32;

// Walks the elements of the document one level at a time and stops for good at the first
// token that must not be read: a DTD (and with it every entity declaration), an entity
// reference, an element beyond the depth limit, or an error of the XML itself.
class Walker
{
public:
    explicit Walker(const QByteArray &bytes) : m_xml(bytes) {}

    // The next element inside the current one; false at the current one's end, or once
    // reading failed.
    bool nextChild()
    {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
    }

    QStringView name() const { return m_xml.name(); }
    QStringView namespaceUri() const { return m_xml.namespaceUri(); }
    bool is(QLatin1StringView element) const { return m_xml.name() == element; }

    // The text of the current element, whatever elements it holds skipped.
    QString text()
    {
        QString text;
        int level = 1;
        while (level > 0 && !m_failure) {
            switch (next()) {
            case QXmlStreamReader::Characters:
                if (level == 1)
                    text += m_xml.text();
                break;
            case QXmlStreamReader::StartElement:
                ++level;
                break;
            case QXmlStreamReader::EndElement:
                --level;
                break;
            case QXmlStreamReader::EndDocument:
                return text;
            default:
                break;
            }
        }
        return text;
    }

    int number() { return text().trimmed().toInt(); }
    double decimal() { return text().trimmed().toDouble(); }
    bool flag() { return number() != 0; }

    void skip()
    {
        int level = 1;
        while (level > 0 && !m_failure) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                ++level;
            else if (token == QXmlStreamReader::EndElement)
                --level;
            else if (token == QXmlStreamReader::EndDocument)
                return;
        }
    }

    // Reads past the root's end, so that a truncated file or text after it is noticed.
    void finish()
    {
        while (!m_failure && next() != QXmlStreamReader::EndDocument) {
        }
    }

    const std::optional<QString> &failure() const { return m_failure; }
    void fail(const QString &reason)
    {
        if (!m_failure)
            m_failure = reason;
    }

private:
    QXmlStreamReader::TokenType next()
    {
        if (m_failure)
            return QXmlStreamReader::Invalid;
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(msg(MessageKey::importUnsafe));
            return QXmlStreamReader::Invalid;
        case QXmlStreamReader::StartElement:
            if (++m_depth > kDepthLimit) {
                fail(msg(MessageKey::importTooDeep));
                return QXmlStreamReader::Invalid;
            }
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        case QXmlStreamReader::Invalid:
            fail(msg(MessageKey::importBroken).arg(m_xml.lineNumber()));
            break;
        default:
            break;
        }
        return token;
    }

    QXmlStreamReader m_xml;
    int m_depth = 0;
    std::optional<QString> m_failure;
};

LinkRecord readLink(Walker &xml)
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
std::optional<QString> readExtendedValue(Walker &xml, const QString &fieldId)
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
    if (fieldId.isEmpty() || field != fieldId)
        return std::nullopt;
    return value;
}

TaskRecord readTask(Walker &xml, const QString &statusFieldId)
{
    TaskRecord task;
    while (xml.nextChild()) {
        const QStringView name = xml.name();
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
            if (const std::optional<QString> value = readExtendedValue(xml, statusFieldId))
                task.statusText = *value;
        } else
            xml.skip();
    }
    return task;
}

ResourceRecord readResource(Walker &xml)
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

AssignmentRecord readAssignment(Walker &xml)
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
std::optional<CalendarException> readPeriod(Walker &xml)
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
    return CalendarException{{}, from->day, std::max(from->day, lastDayOf(*to))};
}

// One WeekDay of the 2003 layout, or one Exception of the later one: a weekday's working or
// not, or a period with its name (only the later layout names them).
void readCalendarDay(Walker &xml, CalendarRecord &calendar)
{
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
        const int isoWeekday = dayType == 1 ? 7 : dayType - 1; // the format counts from Sunday
        if (working)
            calendar.workdays |= quint8(1u << (isoWeekday - 1));
        return;
    }
    if (!period)
        return;
    period->name = name.isEmpty() ? msg(MessageKey::importException) : name;
    if (working || recurring)
        calendar.unkept.append(period->name);
    else
        calendar.exceptions.append(*period);
}

CalendarRecord readCalendar(Walker &xml)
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
void readExtendedAttributes(Walker &xml, QString &statusFieldId)
{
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

template<typename Record, typename ReadOne>
void readList(Walker &xml, QLatin1StringView element, QList<Record> &records, ReadOne readOne)
{
    while (xml.nextChild()) {
        if (xml.is(element))
            records.append(readOne());
        else
            xml.skip();
    }
}

void readProject(Walker &xml, ProjectRecord &project)
{
    QString statusFieldId;
    while (xml.nextChild()) {
        const QStringView name = xml.name();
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
    if (bytes.size() > kImportSizeLimit)
        return ImportResult::refused(msg(MessageKey::importTooLarge));
    // The reader works on the caller's bytes: a copy of a large plan would only cost time.
    Walker xml(QByteArray::fromRawData(bytes.data(), bytes.size()));
    ProjectRecord project;
    project.tasks.reserve(bytes.count("<Task>"));
    if (xml.nextChild()) {
        if (xml.name() != "Project"_L1 || xml.namespaceUri() != kNamespace)
            return ImportResult::refused(msg(MessageKey::importNotMspdi));
        readProject(xml, project);
        xml.finish();
    }
    if (xml.failure())
        return ImportResult::refused(*xml.failure());
    return documentFromMspdi(project);
}

} // namespace wendra
