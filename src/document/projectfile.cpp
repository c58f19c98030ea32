#include "projectfile.h"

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

// ---- Reading records from JSON ------------------------------------------------------------
// These take each member with its type coerced; the rules that need the whole document
// (trimming, skipping, fallbacks, references) are applied afterwards by repairDocument, the
// same code that repairs an in-memory document before it is written.

ProjectInfo readProjectInfo(const JsonView &object)
{
    return {textOf(object, "name"_L1),          textOf(object, "company"_L1),
            textOf(object, "projectNumber"_L1), textOf(object, "address"_L1),
            textOf(object, "description"_L1),   textOf(object, "startDate"_L1),
            textOf(object, "endDate"_L1),       textOf(object, "logo"_L1)};
}

Phase readPhase(const JsonView &object)
{
    return {textOf(object, "id"_L1), textOf(object, "name"_L1), numberOf(object, "order"_L1, 0),
            object.value("collapsed"_L1).toBool(false)};
}

Party readParty(const JsonView &object)
{
    return {textOf(object, "id"_L1),      textOf(object, "name"_L1),  textOf(object, "company"_L1),
            textOf(object, "contact"_L1), textOf(object, "phone"_L1), textOf(object, "color"_L1)};
}

Task readTask(const JsonView &object)
{
    Task task;
    task.id = textOf(object, "id"_L1);
    task.phaseId = textOf(object, "phaseId"_L1);
    task.name = textOf(object, "name"_L1);
    task.startDate = textOf(object, "startDate"_L1);
    task.endDate = textOf(object, "endDate"_L1);
    task.progress = wholeInRange(progressValue(object.value("progress"_L1)), 0, 100, 0);
    task.status = taskStatusFromText(textOf(object, "status"_L1)).value_or(TaskStatus::NotStarted);
    task.priority =
        taskPriorityFromText(textOf(object, "priority"_L1)).value_or(TaskPriority::Normal);
    task.notes = textOf(object, "notes"_L1);
    task.order = numberOf(object, "order"_L1, 0);
    task.partyId = textOf(object, "partyId"_L1);
    return task;
}

Milestone readMilestone(const JsonView &object)
{
    return {textOf(object, "id"_L1), textOf(object, "name"_L1), textOf(object, "date"_L1),
            textOf(object, "notes"_L1)};
}

Dependency readDependency(const JsonView &object)
{
    return {textOf(object, "id"_L1), textOf(object, "fromTaskId"_L1),
            textOf(object, "toTaskId"_L1)};
}

// The object-like elements of the member, read by read; anything else in the list, and a
// member that is not a list at all, contributes nothing.
template<typename Record>
QList<Record> readList(const JsonView &root, QLatin1StringView key,
                       Record (*read)(const JsonView &))
{
    const JsonView array = root.value(key);
    QList<Record> records;
    if (!array.isArray())
        return records;
    records.reserve(qsizetype(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        const JsonView element = array.at(i);
        if (isObjectLike(element))
            records.append(read(element));
    }
    return records;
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

// Brings a document whose members already have the right types into normal form. Dates that
// are not valid IsoDate text take their fallbacks, so raw member texts may be passed in.
void repairDocument(ProjectDocument &document)
{
    const IsoDate today = todayIso();
    document.version = 1;

    ProjectInfo &info = document.project;
    if (!isValidIsoDate(info.startDate))
        info.startDate = today;
    if (!isValidIsoDate(info.endDate))
        info.endDate = addDays(today, 90);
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
        if (!isValidIsoDate(task.startDate))
            task.startDate = today;
        if (!isValidIsoDate(task.endDate) || task.endDate < task.startDate)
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
        if (milestone.name.isEmpty() || !isValidIsoDate(milestone.date))
            return false;
        ensureId(milestone.id);
        return true;
    });

    repairPrintSettings(document.print);
}

// ---- Writing ------------------------------------------------------------------------------

// A member holding one object per record; writeMembers writes the members of one record.
template<typename List, typename WriteMembers>
void writeList(JsonWriter &writer, QLatin1StringView key, const List &records,
               WriteMembers writeMembers)
{
    writer.beginArray(key);
    for (const auto &record : records) {
        writer.beginObject();
        writeMembers(record);
        writer.end();
    }
    writer.end();
}

void writeDocument(JsonWriter &writer, const ProjectDocument &document)
{
    writer.beginObject();
    writer.writeNumber("version"_L1, 1);

    const ProjectInfo &info = document.project;
    writer.beginObject("project"_L1);
    writer.writeText("name"_L1, info.name);
    writer.writeText("company"_L1, info.company);
    writer.writeText("projectNumber"_L1, info.projectNumber);
    writer.writeText("address"_L1, info.address);
    writer.writeText("description"_L1, info.description);
    writer.writeText("startDate"_L1, info.startDate);
    writer.writeText("endDate"_L1, info.endDate);
    writer.writeText("logo"_L1, info.logo);
    writer.end();

    writeList(writer, "phases"_L1, document.phases, [&writer](const Phase &phase) {
        writer.writeText("id"_L1, phase.id);
        writer.writeText("name"_L1, phase.name);
        writer.writeNumber("order"_L1, phase.order);
        writer.writeBool("collapsed"_L1, phase.collapsed);
    });

    writeList(writer, "parties"_L1, document.parties, [&writer](const Party &party) {
        writer.writeText("id"_L1, party.id);
        writer.writeText("name"_L1, party.name);
        writer.writeText("company"_L1, party.company);
        writer.writeText("contact"_L1, party.contact);
        writer.writeText("phone"_L1, party.phone);
        writer.writeText("color"_L1, party.color);
    });

    writeList(writer, "tasks"_L1, document.tasks, [&writer](const Task &task) {
        writer.writeText("id"_L1, task.id);
        writer.writeText("phaseId"_L1, task.phaseId);
        writer.writeText("name"_L1, task.name);
        writer.writeText("startDate"_L1, task.startDate);
        writer.writeText("endDate"_L1, task.endDate);
        writer.writeNumber("progress"_L1, task.progress);
        writer.writeText("status"_L1, toText(task.status));
        writer.writeText("priority"_L1, toText(task.priority));
        writer.writeText("notes"_L1, task.notes);
        writer.writeNumber("order"_L1, task.order);
        writer.writeText("partyId"_L1, task.partyId);
    });

    writeList(writer, "milestones"_L1, document.milestones, [&writer](const Milestone &milestone) {
        writer.writeText("id"_L1, milestone.id);
        writer.writeText("name"_L1, milestone.name);
        writer.writeText("date"_L1, milestone.date);
        writer.writeText("notes"_L1, milestone.notes);
    });

    writeList(writer, "dependencies"_L1, document.dependencies, [&writer](const Dependency &link) {
        writer.writeText("id"_L1, link.id);
        writer.writeText("fromTaskId"_L1, link.fromTaskId);
        writer.writeText("toTaskId"_L1, link.toTaskId);
    });

    writePrintSettings(writer, "print"_L1, document.print);

    writer.end();
}

// A generous guess of the written size, so that the text is allocated once.
qsizetype expectedTextSize(const ProjectDocument &document)
{
    return 1024 + document.project.logo.size() + document.phases.size() * 120 +
           document.parties.size() * 220 + document.tasks.size() * 420 +
           document.milestones.size() * 160 + document.dependencies.size() * 180;
}

} // namespace

std::optional<ProjectDocument> parseProject(const QString &text)
{
    const std::optional<JsonTree> json = JsonTree::parse(text);
    if (!json)
        return std::nullopt;
    return normalizeProject(json->root());
}

std::optional<ProjectDocument> normalizeProject(const JsonView &root)
{
    if (!root.isObject())
        return std::nullopt;
    const JsonView project = root.value("project"_L1);
    if (!isObjectLike(project))
        return std::nullopt;

    ProjectDocument document;
    document.project = readProjectInfo(project);
    document.phases = readList(root, "phases"_L1, readPhase);
    document.parties = readList(root, "parties"_L1, readParty);
    document.tasks = readList(root, "tasks"_L1, readTask);
    document.milestones = readList(root, "milestones"_L1, readMilestone);
    document.dependencies = readList(root, "dependencies"_L1, readDependency);
    document.print = normalizePrintSettings(root.value("print"_L1));
    repairDocument(document);
    return document;
}

ProjectDocument normalizeDocument(const ProjectDocument &document)
{
    ProjectDocument normal = document;
    repairDocument(normal);
    return normal;
}

void writePrintSettings(JsonWriter &writer, QLatin1StringView key, const PrintSettings &print)
{
    writer.beginObject(key);
    writer.writeText("paperSize"_L1, toText(print.paperSize));
    writer.writeText("orientation"_L1, toText(print.orientation));
    writer.writeText("fitMode"_L1, toText(print.fitMode));
    writer.writeText("margins"_L1, toText(print.margins));
    writer.writeText("multiPage"_L1, toText(print.multiPage));
    writer.writeNumber("customScale"_L1, print.customScale);
    writer.writeBool("fullPage"_L1, print.fullPage);
    writer.writeNumber("horizontalPages"_L1, print.horizontalPages);
    writer.end();
}

QString serializeProject(const ProjectDocument &document)
{
    const ProjectDocument normal = normalizeDocument(document);
    JsonWriter writer(expectedTextSize(normal));
    writeDocument(writer, normal);
    return writer.finish();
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
    const IsoDate today = todayIso();
    ProjectDocument document;
    document.project.name = msg(MessageKey::newProjectName);
    document.project.startDate = today;
    document.project.endDate = addDays(today, 90);
    document.phases.append(generalPhase());
    return document;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace wendra
