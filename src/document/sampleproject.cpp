/*
 * Builds a fixed demonstration document in code. It has project details with an embedded SVG logo,
 * six phases, eighteen tasks, four milestones and sixteen finish-to-start style links between
 * tasks, and no parties. All identifiers are fixed strings rather than newId values, so every call
 * returns the same document. The records are appended as constructed; any repair happens later,
 * when the document is normalised or written.
 */
#include "projectfile.h"

#include <QByteArray>

#include <array>
#include <utility>

namespace wendra {

using namespace Qt::StringLiterals;

namespace {

// White letters "SB" on a blue rounded square.
QString sampleLogo()
{
    // The SVG is plain ASCII, so it can be base64-encoded as raw bytes.
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
        "viewBox=\"0 0 96 96\"><rect width=\"96\" height=\"96\" rx=\"12\" fill=\"#1f4e79\"/>"
        "<text x=\"48\" y=\"62\" text-anchor=\"middle\" font-family=\"Arial, sans-serif\" "
        "font-size=\"36\" font-weight=\"700\" fill=\"#ffffff\">SB</text></svg>";
    // Base64 output is ASCII only, so viewing it as Latin-1 loses nothing.
    return "data:image/svg+xml;base64,"_L1 + QLatin1StringView(svg.toBase64());
}

// One row of the task table kept as C strings so the table below stays one line per task; an empty
// notes string becomes an empty QString.
struct SampleTask
{
    const char *id;
    const char *phaseId;
    const char *name;
    const char *start;
    const char *end;
    TaskStatus status;
    TaskPriority priority;
    int progress;
    double order;
    const char *notes;
};

} // namespace

ProjectDocument sampleProject()
{
    ProjectDocument document;
    // Positional initialisation relies on ProjectInfo's member order (name, company, number,
    // address, description, start, end, logo); reordering those members would silently put these
    // values in the wrong fields.
    document.project = {u"Voorbeeld bouwproject"_s,
                        u"Snelbouwen"_s,
                        u"SB-2026-014"_s,
                        u"Leeuwarden"_s,
                        u"Fictief voorbeeld van een vrijstaande woning, zodat de planning direct "
                        "leesbaar is."_s,
                        "2026-09-01"_day,
                        "2026-12-22"_day,
                        sampleLogo()};

    const std::pair<const char *, const char *> phases[] = {
        {"phase-prep", "Voorbereiding"},  {"phase-foundation", "Fundering"},
        {"phase-build", "Bouw"},          {"phase-roof", "Dak"},
        {"phase-install", "Installatie"}, {"phase-finish", "Afwerking"},
    };
    // The pre-increment gives the phases orders 1 through 6 in table order; every phase starts
    // expanded.
    double phaseOrder = 0;
    for (const auto &[id, name] : phases)
        document.phases.append(
            {QString::fromUtf8(id), QString::fromUtf8(name), ++phaseOrder, false});

    using S = TaskStatus;
    using P = TaskPriority;
    // clang-format off
    const SampleTask tasks[] = {
        {"task-planning", "phase-prep", "Planning", "2026-09-01", "2026-09-11", S::Completed, P::Normal, 100, 1, ""},
        {"task-permits", "phase-prep", "Vergunningen", "2026-09-07", "2026-09-25", S::Completed, P::High, 100, 2, ""},
        {"task-materials", "phase-prep", "Materialen bestellen", "2026-09-14", "2026-10-02", S::Completed, P::Normal, 100, 3, ""},
        {"task-survey", "phase-prep", "Terrein uitzetten", "2026-09-18", "2026-10-06", S::Delayed, P::High, 80, 4,
         "Uitzetwerk loopt achter op de oorspronkelijke datum."},
        {"task-ground", "phase-foundation", "Grondwerk", "2026-09-21", "2026-10-07", S::InProgress, P::High, 75, 1,
         "Inclusief afvoer van grond."},
        {"task-rebar", "phase-foundation", "Wapening", "2026-10-05", "2026-10-14", S::InProgress, P::High, 20, 2, ""},
        {"task-concrete", "phase-foundation", "Beton storten", "2026-10-12", "2026-10-20", S::Planned, P::Critical, 0, 3,
         "Stort inplannen; leverancier bevestigen."},
        {"task-walls", "phase-build", "Muren", "2026-10-19", "2026-11-06", S::NotStarted, P::High, 0, 1, ""},
        {"task-floors", "phase-build", "Vloeren", "2026-11-02", "2026-11-13", S::NotStarted, P::Normal, 0, 2, ""},
        {"task-frames", "phase-build", "Kozijnen", "2026-11-09", "2026-11-20", S::NotStarted, P::Normal, 0, 3, ""},
        {"task-roof-frame", "phase-roof", "Dakconstructie", "2026-11-16", "2026-11-27", S::NotStarted, P::High, 0, 1, ""},
        {"task-roofing", "phase-roof", "Dakbedekking", "2026-11-24", "2026-12-04", S::NotStarted, P::High, 0, 2, ""},
        {"task-electric", "phase-install", "Elektra", "2026-11-23", "2026-12-11", S::NotStarted, P::High, 0, 1, ""},
        {"task-plumb", "phase-install", "Loodgieterswerk", "2026-11-30", "2026-12-14", S::NotStarted, P::Normal, 0, 2, ""},
        {"task-vent", "phase-install", "Ventilatie", "2026-12-07", "2026-12-16", S::NotStarted, P::Normal, 0, 3, ""},
        {"task-plaster", "phase-finish", "Stucwerk", "2026-12-07", "2026-12-16", S::NotStarted, P::Normal, 0, 1, ""},
        {"task-paint", "phase-finish", "Schilderwerk", "2026-12-14", "2026-12-22", S::NotStarted, P::Low, 0, 2, ""},
        {"task-clean", "phase-finish", "Eindschoonmaak", "2026-12-18", "2026-12-22", S::NotStarted, P::Low, 0, 3, ""},
    };
    // clang-format on
    for (const SampleTask &t : tasks) {
        // Task takes progress before status and priority, unlike SampleTask's order, so the fields
        // are passed in Task's order. The ISO dates are ASCII, hence fromLatin1. The empty last
        // field leaves every sample task without a party.
        document.tasks.append(
            {QString::fromUtf8(t.id), QString::fromUtf8(t.phaseId), QString::fromUtf8(t.name),
             Day::fromIso(QString::fromLatin1(t.start)), Day::fromIso(QString::fromLatin1(t.end)),
             t.progress, t.status, t.priority, QString::fromUtf8(t.notes), t.order, QString()});
    }

    // Each milestone row is four C strings (id, name, date, notes), unpacked by the structured
    // binding below.
    const std::array<const char *, 4> milestones[] = {
        {"ms-start", "Start fundering", "2026-09-21", ""},
        {"ms-foundation", "Fundering gereed", "2026-10-20", ""},
        {"ms-tight", "Wind- en waterdicht", "2026-12-04", ""},
        {"ms-done", "Oplevering", "2026-12-22", "Oplevering aan de opdrachtgever."},
    };
    for (const auto &[id, name, date, notes] : milestones) {
        document.milestones.append({QString::fromUtf8(id), QString::fromUtf8(name),
                                    Day::fromIso(QString::fromLatin1(date)),
                                    QString::fromUtf8(notes)});
    }

    // Each pair names the earlier task first and the task that follows it second; task-walls and
    // task-frames each lead to two tasks.
    const std::pair<const char *, const char *> links[] = {
        {"task-planning", "task-permits"}, {"task-permits", "task-materials"},
        {"task-materials", "task-ground"}, {"task-ground", "task-rebar"},
        {"task-rebar", "task-concrete"},   {"task-concrete", "task-walls"},
        {"task-walls", "task-floors"},     {"task-floors", "task-frames"},
        {"task-walls", "task-roof-frame"}, {"task-roof-frame", "task-roofing"},
        {"task-frames", "task-electric"},  {"task-frames", "task-plumb"},
        {"task-electric", "task-vent"},    {"task-roofing", "task-plaster"},
        {"task-plaster", "task-paint"},    {"task-paint", "task-clean"},
    };
    for (const auto &[from, to] : links) {
        const QString fromId = QString::fromUtf8(from);
        const QString toId = QString::fromUtf8(to);
        // The id joins both task ids, for example dep-task-planning-task-permits, which stays
        // unique because no pair repeats.
        document.dependencies.append({"dep-"_L1 + fromId + u'-' + toId, fromId, toId});
    }

    return document;
}

} // namespace wendra
