/*
 * Runs the check command: reads the project, builds a LinkGraph, collects the link conflicts from
 * the tasks' day spans and the link cycles, and writes them as tab-separated lines or as one line
 * of compact JSON. The exit status is kInputError for an unreadable file, the write status when
 * writing fails, 0 when there are no findings and kFindings when there are.
 */
#include "clicheck.h"

#include "app/cliio.h"
#include "document/links.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wendra::cli {

namespace {

// Every finding is one line of fields separated by tabs, so a field must hold neither.
QString field(const QString &text)
{
    // Tabs, line feeds and carriage returns all become spaces, so an id or a name can neither
    // split a field nor end a finding early.
    QString cleaned = text;
    for (QChar &c : cleaned) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return cleaned;
}

QStringList taskFields(const Task &task)
{
    return {field(task.id), field(task.name), task.startDate.iso(), task.endDate.iso()};
}

QJsonObject taskObject(const Task &task)
{
    return {{u"id"_s, task.id},
            {u"name"_s, task.name},
            {u"startDate"_s, task.startDate.iso()},
            {u"endDate"_s, task.endDate.iso()}};
}

struct Findings
{
    // Indices into graph.links(); asText and asJson turn each into its two tasks, and asJson also
    // into the link's dependency id.
    QList<qsizetype> conflicts; // indices into the graph's links
    // Each cycle holds task indices into document.tasks, written in the order linkCycles gives
    // them.
    QList<QList<qsizetype>> cycles;
};

QByteArray asText(const ProjectDocument &document, const LinkGraph &graph, const Findings &findings)
{
    QString text;
    for (const qsizetype link : findings.conflicts) {
        const LinkGraph::Link &l = graph.links().at(link);
        // Nine fields: "conflict", then id, name, start and end of the predecessor, then the same
        // four of the successor.
        text += (QStringList{u"conflict"_s} + taskFields(document.tasks[l.from]) +
                 taskFields(document.tasks[l.to]))
                    .join(u'\t') +
                u'\n';
    }
    for (const QList<qsizetype> &cycle : findings.cycles) {
        QStringList fields{u"kring"_s};
        for (const qsizetype task : cycle)
            fields << field(document.tasks[task].id) << field(document.tasks[task].name);
        text += fields.join(u'\t') + u'\n';
    }
    return text.toUtf8();
}

QByteArray asJson(const ProjectDocument &document, const LinkGraph &graph, const Findings &findings)
{
    QJsonArray conflicts;
    for (const qsizetype link : findings.conflicts) {
        const LinkGraph::Link &l = graph.links().at(link);
        conflicts.append(QJsonObject{{u"link"_s, document.dependencies[l.dependency].id},
                                     {u"predecessor"_s, taskObject(document.tasks[l.from])},
                                     {u"successor"_s, taskObject(document.tasks[l.to])}});
    }
    QJsonArray cycles;
    for (const QList<qsizetype> &cycle : findings.cycles) {
        QJsonArray tasks;
        for (const qsizetype task : cycle)
            tasks.append(QJsonObject{{u"id"_s, document.tasks[task].id},
                                     {u"name"_s, document.tasks[task].name}});
        cycles.append(tasks);
    }
    const QJsonObject root{{u"conflicts"_s, conflicts}, {u"cycles"_s, cycles}};
    // Compact keeps the whole report on one line, ended by a newline like each line of the text
    // form.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int checkLinks(const CliArgs &args)
{
    const std::optional<ProjectDocument> document = readProjectFile(args.files.constFirst());
    if (!document)
        return kInputError;
    const LinkGraph graph(*document);
    const Findings findings{linkConflicts(graph, taskDaySpans(*document)), linkCycles(graph)};
    const QByteArray output = args.isSet(u"json"_s) ? asJson(*document, graph, findings)
                                                    : asText(*document, graph, findings);
    // A failed write wins over the findings status.
    if (const int status = writeStandardOutput(output); status != 0)
        return status;
    // Output with no findings at all is empty in text form, and exits 0.
    return findings.conflicts.isEmpty() && findings.cycles.isEmpty() ? 0 : kFindings;
}

} // namespace wendra::cli
