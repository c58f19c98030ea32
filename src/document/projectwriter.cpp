/*
 * serializeProject first repairs the document with normalizeDocument, then sizes a JsonWriter from
 * expectedTextSize and has writeDocument emit the root object. The root object holds the version,
 * the project object, the five record arrays (each through writeList), the print settings, the
 * optional calendar and the baseline. JsonWriter is driven by beginObject/beginArray calls, each
 * closed by a matching end in nesting order. writePrintSettings is the one writer outside the
 * anonymous namespace, so other output can reuse the same print layout.
 */
#include "projectfile.h"

#include "baselinefile.h"
#include "calendarfile.h"
#include "jsonwriter.h"
#include "project.h"

// Writing the .wdproj project file: the normalised document, member by member, in the file's
// layout.

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// A member holding one object per record; writeMembers writes the members of one record.
template<typename List, typename WriteMembers>
void writeList(JsonWriter &writer, QLatin1StringView key, const List &records,
               WriteMembers writeMembers)
{
    // The framing of each record lives here rather than in the callbacks, so a callback only
    // writes members and cannot leave an object unclosed.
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
    // The format version is a fixed 1 and is the first member of the root object.
    writer.writeNumber("version"_L1, 1);

    const ProjectInfo &info = document.project;
    writer.beginObject("project"_L1);
    writer.writeText("name"_L1, info.name);
    writer.writeText("company"_L1, info.company);
    writer.writeText("projectNumber"_L1, info.projectNumber);
    writer.writeText("address"_L1, info.address);
    writer.writeText("description"_L1, info.description);
    // Dates go out as ISO text from Day::iso, the same form the sample builds with Day::fromIso.
    writer.writeText("startDate"_L1, info.startDate.iso());
    writer.writeText("endDate"_L1, info.endDate.iso());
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
        writer.writeText("startDate"_L1, task.startDate.iso());
        writer.writeText("endDate"_L1, task.endDate.iso());
        writer.writeNumber("progress"_L1, task.progress);
        // Status and priority are written as their text names through toText, not as enum numbers.
        writer.writeText("status"_L1, toText(task.status));
        writer.writeText("priority"_L1, toText(task.priority));
        writer.writeText("notes"_L1, task.notes);
        writer.writeNumber("order"_L1, task.order);
        writer.writeText("partyId"_L1, task.partyId);
    });

    writeList(writer, "milestones"_L1, document.milestones, [&writer](const Milestone &milestone) {
        writer.writeText("id"_L1, milestone.id);
        writer.writeText("name"_L1, milestone.name);
        writer.writeText("date"_L1, milestone.date.iso());
        writer.writeText("notes"_L1, milestone.notes);
    });

    writeList(writer, "dependencies"_L1, document.dependencies, [&writer](const Dependency &link) {
        writer.writeText("id"_L1, link.id);
        writer.writeText("fromTaskId"_L1, link.fromTaskId);
        writer.writeText("toTaskId"_L1, link.toTaskId);
    });

    writePrintSettings(writer, "print"_L1, document.print);
    // Only the calendar is optional at this level: a document without one gets no calendar output
    // at all, while print settings are always written.
    if (document.calendar)
        writeCalendar(writer, *document.calendar);
    // The baseline is passed as it is, present or not; writeBaseline decides what an absent one
    // looks like.
    writeBaseline(writer, document.baseline);

    // Closes the root object opened at the top.
    writer.end();
}

// A generous guess of the written size, so that the text is allocated once.
qsizetype expectedTextSize(const ProjectDocument &document)
{
    // Fixed per-record byte estimates plus the full logo length, since the logo can be a whole
    // data URL. For example, 100 tasks with an empty logo and nothing else give 1024 + 100 × 420 =
    // 43024.
    return 1024 + document.project.logo.size() + document.phases.size() * 120 +
           document.parties.size() * 220 + document.tasks.size() * 420 +
           document.milestones.size() * 160 + document.dependencies.size() * 180 +
           (document.baseline ? document.baseline->tasks.size() * 110 : 0);
}

} // namespace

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
    // The estimate and the text both use the repaired copy, so the caller's document is left
    // untouched.
    const ProjectDocument normal = normalizeDocument(document);
    JsonWriter writer(expectedTextSize(normal));
    writeDocument(writer, normal);
    return writer.finish();
}

} // namespace wendra
