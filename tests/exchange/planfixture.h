/*
 * Helpers that read test input and flatten a ProjectDocument into lists of strings, with ids
 * replaced by the names they point to, so a test can compare a plan with a literal table through
 * QCOMPARE. Each list follows the order of the document's own list.
 */
#pragma once

// What the import tests share: records described by names instead of generated ids, so that
// tables can state what a plan must hold.

#include "document/project.h"
#include "document/vocabulary.h"

#include <QFile>
#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace wendra::planfixture {

// Reads a file from the directory given by WENDRA_TEST_DATA and stops the run with qFatal when it
// cannot be opened, so a missing file never reads as empty data.
inline QByteArray dataFile(const QString &name)
{
    QFile file(QStringLiteral(WENDRA_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

// Linear search by id; an id with no record yields an empty string, so a dangling reference shows
// as an empty field.
template<typename Record> QString nameOf(const RecordList<Record> &records, const QString &id)
{
    for (const Record &record : records) {
        if (record.id == id)
            return record.name;
    }
    return {};
}

// A party as the chart names it: its name, or its company when it has no name.
inline QString partyShown(const ProjectDocument &document, const QString &id)
{
    for (const Party &party : document.parties) {
        if (party.id == id)
            return party.name.isEmpty() ? party.company : party.name;
    }
    return {};
}

// "phase|name|start|end|progress|status|priority|party|notes"
inline QStringList taskLines(const ProjectDocument &document)
{
    QStringList lines;
    // A task without a party gives an empty field, as in
    // "Shell|Roof|2026-09-21|2026-09-21|0|planned|normal||", whose last two fields are party and
    // notes.
    for (const Task &task : document.tasks)
        lines << QStringList{nameOf(document.phases, task.phaseId),
                             task.name,
                             task.startDate.iso(),
                             task.endDate.iso(),
                             QString::number(task.progress),
                             toText(task.status),
                             toText(task.priority),
                             partyShown(document, task.partyId),
                             task.notes}
                     .join(u'|');
    return lines;
}

inline QStringList phaseNames(const ProjectDocument &document)
{
    QStringList names;
    for (const Phase &phase : document.phases)
        names << phase.name + u'@' + QString::number(phase.order);
    return names;
}

// "predecessor>successor"
inline QStringList linkLines(const ProjectDocument &document)
{
    QStringList lines;
    for (const Dependency &link : document.dependencies)
        lines << nameOf(document.tasks, link.fromTaskId) + u'>' +
                     nameOf(document.tasks, link.toTaskId);
    return lines;
}

inline QStringList milestoneLines(const ProjectDocument &document)
{
    QStringList lines;
    for (const Milestone &milestone : document.milestones)
        lines << QStringList{milestone.name, milestone.date.iso(), milestone.notes}.join(u'|');
    return lines;
}

// "name|company" of each party
inline QStringList partyLines(const ProjectDocument &document)
{
    QStringList lines;
    for (const Party &party : document.parties)
        lines << party.name + u'|' + party.company;
    return lines;
}

} // namespace wendra::planfixture
