#include "projectfile.h"

#include "baselinefile.h"
#include "calendarfile.h"
#include "isodate.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "rounding.h"
#include "vocabulary.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

// A project without a readable end lasts this long from today.
constexpr qint64 kDefaultProjectDays = 90;

// ---- Coercions of JSON values -------------------------------------------------------------

// Wherever the file expects an object, an array stands in for an object without members
// (looking up a member of an array finds nothing).
bool isObjectLike(const JsonView &value)
{
    return value.isObject() || value.isArray();
}

QString textOf(const JsonView &object, QLatin1StringView key)
{
    return object.value(key).toString();
}

// Numbers too large for a double arrive as infinities; the repairs treat them as any other
// number that is not finite.
double numberOf(const JsonView &object, QLatin1StringView key, double fallback)
{
    return object.value(key).toDouble(fallback);
}

// Rounded to a whole number (halves upward) and clamped; fallback when not finite.
int wholeInRange(double value, int low, int high, int fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return int(std::clamp(roundHalfUp(value), double(low), double(high)));
}

// Optional sign, digits with an optional fraction (or a fraction alone), optional exponent.
bool isDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissaDigits = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

// The progress member as a number before rounding: numbers as they are, text holding a
// decimal number as its value, true as 1; blank text, false, null, a missing member and any
// other value count as 0.
double progressValue(const JsonView &value)
{
    switch (value.type()) {
    case JsonView::Type::Number:
        return value.toDouble();
    case JsonView::Type::Bool:
        return value.toBool() ? 1 : 0;
    case JsonView::Type::String: {
        const QString text = value.toString().trimmed();
        if (!isDecimalNumber(text))
            return 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? number : 0; // out of range for a double: not finite, so 0
    }
    default:
        return 0;
    }
}

// A date member: nothing when it is missing or not the text of a real day, and the reader
// then puts the member's fallback in its place.
std::optional<Day> dayOf(const JsonView &object, QLatin1StringView key)
{
    return Day::fromExactIso(object.value(key).stringView());
}

// ---- Texts shared between records ------------------------------------------------------

// While a file is read, equal ids, references and names become one shared string: a task's
// phase id is the phase's id, a link's task ids are the tasks' ids, and the few dozen names
// of a large plan are each kept once instead of once per task.
// Values stay plain QStrings; sharing only saves the copies.
class SharedTexts
{
public:
    QString operator()(const JsonView &value)
    {
        const QStringView text = value.stringView();
        return text.isEmpty() ? value.toString() : (*this)(text);
    }

    QString operator()(QStringView text)
    {
        if (text.isEmpty())
            return text.toString();
        if (2 * (m_used + 1) > m_slots.size())
            grow();
        QString &slot = m_slots[find(text)];
        if (slot.isNull()) {
            slot = text.toString();
            ++m_used;
        }
        return slot;
    }

private:
    // Open addressing over a power-of-two table that is never more than half full. The
    // process's random seed keeps a file made of colliding ids from slowing reading down.
    std::size_t find(QStringView text) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = qHash(text, QHashSeed::globalSeed()) & mask;
        while (!m_slots[i].isNull() && m_slots[i] != text)
            i = (i + 1) & mask;
        return i;
    }

    void grow()
    {
        std::vector<QString> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        for (QString &text : old) {
            if (!text.isNull())
                m_slots[find(text)] = std::move(text);
        }
    }

    std::vector<QString> m_slots;
    std::size_t m_used = 0;
};

// ---- Reading records from JSON ------------------------------------------------------------
// These take each member with its type coerced and a missing or unreadable date replaced
// by its fallback (a record without its date is dropped); the rules that need the whole
// document (trimming, skipping, references, dates in order) are applied afterwards by
// repairDocument, the same code that repairs an in-memory document before it is written.

ProjectInfo readProjectInfo(const JsonView &object, Day today)
{
    return {textOf(object, "name"_L1),
            textOf(object, "company"_L1),
            textOf(object, "projectNumber"_L1),
            textOf(object, "address"_L1),
            textOf(object, "description"_L1),
            dayOf(object, "startDate"_L1).value_or(today),
            dayOf(object, "endDate"_L1).value_or(today + kDefaultProjectDays),
            textOf(object, "logo"_L1)};
}

Phase readPhase(const JsonView &object, SharedTexts &shared)
{
    return {shared(object.value("id"_L1)), textOf(object, "name"_L1),
            numberOf(object, "order"_L1, 0), object.value("collapsed"_L1).toBool(false)};
}

Party readParty(const JsonView &object, SharedTexts &shared)
{
    return {shared(object.value("id"_L1)), textOf(object, "name"_L1),  textOf(object, "company"_L1),
            textOf(object, "contact"_L1),  textOf(object, "phone"_L1), textOf(object, "color"_L1)};
}

Task readTask(const JsonView &object, SharedTexts &shared, Day today)
{
    Task task;
    task.id = shared(object.value("id"_L1));
    task.phaseId = shared(object.value("phaseId"_L1));
    task.name = shared(object.value("name"_L1));
    task.startDate = dayOf(object, "startDate"_L1).value_or(today);
    task.endDate = dayOf(object, "endDate"_L1).value_or(task.startDate);
    task.progress = wholeInRange(progressValue(object.value("progress"_L1)), 0, 100, 0);
    task.status = taskStatusFromText(textOf(object, "status"_L1)).value_or(TaskStatus::NotStarted);
    task.priority =
        taskPriorityFromText(textOf(object, "priority"_L1)).value_or(TaskPriority::Normal);
    task.notes = textOf(object, "notes"_L1);
    task.order = numberOf(object, "order"_L1, 0);
    task.partyId = shared(object.value("partyId"_L1));
    return task;
}

std::optional<Milestone> readMilestone(const JsonView &object)
{
    const std::optional<Day> date = dayOf(object, "date"_L1);
    if (!date)
        return std::nullopt;
    return Milestone{textOf(object, "id"_L1), textOf(object, "name"_L1), *date,
                     textOf(object, "notes"_L1)};
}

Dependency readDependency(const JsonView &object, SharedTexts &shared)
{
    return {textOf(object, "id"_L1), shared(object.value("fromTaskId"_L1)),
            shared(object.value("toTaskId"_L1))};
}

template<typename Record> void appendRead(RecordList<Record> &records, Record &&record)
{
    records.append(std::move(record));
}

template<typename Record>
void appendRead(RecordList<Record> &records, std::optional<Record> &&record)
{
    if (record)
        records.append(std::move(*record));
}

// The object-like elements of the member's array, read by read (which may drop one);
// anything else in the array, and a value that is not an array at all, contributes nothing.
// A later member of the same name replaces the records of an earlier one.
template<typename Record, typename Read>
bool readList(JsonMemberReader &reader, RecordList<Record> &records, Read read)
{
    records = RecordList<Record>();
    return reader.readElements([&](const JsonView &element) {
        if (isObjectLike(element))
            appendRead(records, read(element));
    });
}

// ---- Repairs shared by reading and writing ------------------------------------------------

// Keeps, in order, the records for which repair returns true, after repair has fixed them.
template<typename List, typename Repair> void repairList(List &records, Repair repair)
{
    auto kept = records.begin();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (!repair(*it))
            continue;
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    records.erase(kept, records.end());
}

void ensureId(QString &id)
{
    if (id.isEmpty())
        id = newId();
}

void trim(QString &text)
{
    text = std::move(text).trimmed();
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

template<typename List> QSet<QString> idsOf(const List &records)
{
    QSet<QString> ids;
    ids.reserve(records.size());
    for (const auto &record : records)
        ids.insert(record.id);
    return ids;
}

Phase generalPhase()
{
    return {newId(), msg(MessageKey::generalPhase), 1, false};
}

void repairPrintSettings(PrintSettings &print)
{
    print.customScale = std::clamp(print.customScale, 25, 400);
    print.horizontalPages = std::clamp(print.horizontalPages, 1, 24);
}

// Brings a document whose members already have the right types into normal form. Days that
// no date text of the file can name take the fallbacks an unreadable date takes when read.
void repairDocument(ProjectDocument &document)
{
    const Day today = Day::today();
    document.version = 1;

    ProjectInfo &info = document.project;
    if (!info.startDate.isWritable())
        info.startDate = today;
    if (!info.endDate.isWritable())
        info.endDate = today + kDefaultProjectDays;
    if (info.endDate < info.startDate)
        info.endDate = info.startDate;

    repairList(document.phases, [](Phase &phase) {
        trim(phase.name);
        if (phase.name.isEmpty())
            return false;
        ensureId(phase.id);
        phase.order = finiteOrZero(phase.order);
        return true;
    });
    if (document.phases.isEmpty())
        document.phases.append(generalPhase());
    // Tasks without a valid phase go to the first phase in list order, not the lowest order.
    const QString fallbackPhaseId = document.phases.constFirst().id;
    const QSet<QString> phaseIds = idsOf(document.phases);

    QSet<QString> partyIds;
    const QStringList &colours = partyColours();
    repairList(document.parties, [&](Party &party) {
        trim(party.name);
        trim(party.company);
        if (party.name.isEmpty() && party.company.isEmpty())
            return false;
        ensureId(party.id);
        if (partyIds.contains(party.id))
            return false; // the first party with an id wins
        trim(party.contact);
        trim(party.phone);
        // Parties without a usable colour take the default colour of their position.
        party.color = normalizeColour(party.color, colours.at(partyIds.size() % colours.size()));
        partyIds.insert(party.id);
        return true;
    });

    QString lastValidPhaseId = fallbackPhaseId;
    repairList(document.tasks, [&](Task &task) {
        if (!task.startDate.isWritable())
            task.startDate = today;
        if (!task.endDate.isWritable() || task.endDate < task.startDate)
            task.endDate = task.startDate;
        ensureId(task.id);
        // Tasks come grouped by phase, so most match the phase of the task before them.
        if (task.phaseId != lastValidPhaseId) {
            if (!phaseIds.contains(task.phaseId))
                task.phaseId = fallbackPhaseId;
            lastValidPhaseId = task.phaseId;
        }
        task.progress = std::clamp(task.progress, 0, 100);
        task.order = finiteOrZero(task.order);
        if (!task.partyId.isEmpty() && !partyIds.contains(task.partyId))
            task.partyId.clear();
        return true;
    });

    // Every task id, and whether a link into that task has been accepted already.
    QHash<QString, bool> linkedTasks;
    linkedTasks.reserve(document.tasks.size());
    for (const Task &task : std::as_const(document.tasks))
        linkedTasks.insert(task.id, false);
    repairList(document.dependencies, [&](Dependency &link) {
        if (link.fromTaskId == link.toTaskId || !linkedTasks.contains(link.fromTaskId))
            return false;
        const auto target = linkedTasks.find(link.toTaskId);
        if (target == linkedTasks.end() || *target)
            return false; // the first link into a task wins
        *target = true;
        ensureId(link.id);
        return true;
    });

    repairList(document.milestones, [&](Milestone &milestone) {
        trim(milestone.name);
        if (milestone.name.isEmpty() || !milestone.date.isWritable())
            return false;
        ensureId(milestone.id);
        return true;
    });

    repairPrintSettings(document.print);
    if (document.calendar)
        repairCalendar(*document.calendar);
    repairBaseline(document.baseline, today);
}

// ---- Reading a file ---------------------------------------------------------------------

// The members are taken one by one, each list element by element, so that no tree of the
// whole file is ever built: while a large file is read, only its text and the records made
// so far are alive.
std::optional<ProjectDocument> readProject(JsonMemberReader &reader)
{
    ProjectDocument document;
    SharedTexts shared;
    const Day today = Day::today();
    const auto withShared = [&shared](auto read) {
        return [&shared, read](const JsonView &element) { return read(element, shared); };
    };
    JsonTree project;
    JsonTree print;
    JsonTree calendar;
    JsonTree baseline;
    bool ok = true;
    while (ok && reader.nextMember()) {
        const QStringView key = reader.key();
        if (key == "project"_L1)
            ok = reader.readValue(project);
        else if (key == "phases"_L1)
            ok = readList(reader, document.phases, withShared(readPhase));
        else if (key == "parties"_L1)
            ok = readList(reader, document.parties, withShared(readParty));
        else if (key == "tasks"_L1)
            ok = readList(reader, document.tasks, [&](const JsonView &element) {
                return readTask(element, shared, today);
            });
        else if (key == "milestones"_L1)
            ok = readList(reader, document.milestones, readMilestone);
        else if (key == "dependencies"_L1)
            ok = readList(reader, document.dependencies, withShared(readDependency));
        else if (key == "print"_L1)
            ok = reader.readValue(print);
        else if (key == "calendar"_L1)
            ok = reader.readValue(calendar);
        else if (key == "baseline"_L1)
            ok = reader.readValue(baseline);
        else
            ok = reader.skipValue();
    }
    if (!reader.succeeded() || !isObjectLike(project.root()))
        return std::nullopt;
    document.project = readProjectInfo(project.root(), today);
    document.print = normalizePrintSettings(print.root());
    document.calendar = readCalendar(calendar.root());
    document.baseline =
        readBaseline(baseline.root(), today, [&shared](QStringView id) { return shared(id); });
    repairDocument(document);
    return document;
}

} // namespace

std::optional<ProjectDocument> parseProject(const QString &text)
{
    JsonMemberReader reader(text);
    return readProject(reader);
}

std::optional<ProjectDocument> parseProjectUtf8(QByteArrayView utf8)
{
    JsonMemberReader reader(utf8);
    return readProject(reader);
}

ProjectDocument normalizeDocument(const ProjectDocument &document)
{
    ProjectDocument normal = document;
    repairDocument(normal);
    return normal;
}

PrintSettings normalizePrintSettings(const JsonView &object)
{
    PrintSettings print;
    if (!isObjectLike(object))
        return print;
    print.paperSize = paperSizeFromText(textOf(object, "paperSize"_L1)).value_or(print.paperSize);
    print.orientation =
        printOrientationFromText(textOf(object, "orientation"_L1)).value_or(print.orientation);
    print.fitMode = fitModeFromText(textOf(object, "fitMode"_L1)).value_or(print.fitMode);
    print.margins = marginSizeFromText(textOf(object, "margins"_L1)).value_or(print.margins);
    print.multiPage = multiPageFromText(textOf(object, "multiPage"_L1)).value_or(print.multiPage);
    print.customScale =
        wholeInRange(numberOf(object, "customScale"_L1, NAN), 25, 400, print.customScale);
    print.horizontalPages =
        wholeInRange(numberOf(object, "horizontalPages"_L1, NAN), 1, 24, print.horizontalPages);
    print.fullPage = object.value("fullPage"_L1).toBool(true);
    return print;
}

ProjectDocument newProject()
{
    const Day today = Day::today();
    ProjectDocument document;
    document.project.name = msg(MessageKey::newProjectName);
    document.project.startDate = today;
    document.project.endDate = today + kDefaultProjectDays;
    document.phases.append(generalPhase());
    // Files from before the calendar keep having none; a plan begun now counts its holidays.
    document.calendar = ProjectCalendar();
    return document;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace wendra
