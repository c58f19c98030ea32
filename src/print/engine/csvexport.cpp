#include "csvexport.h"

#include "document/baselineedits.h"
#include "document/operations.h"
#include "document/vocabulary.h"

#include <QHash>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QLatin1Char separator(';');
const QLatin1String rowEnd("\r\n");

// Indices of the records sorted by order; equal orders keep their document order.
template<typename Record>
QList<qsizetype> byOrder(const RecordList<Record> &records, const QList<qsizetype> &indices)
{
    QList<qsizetype> sorted = indices;
    std::stable_sort(sorted.begin(), sorted.end(), [&records](qsizetype a, qsizetype b) {
        return records.at(a).order < records.at(b).order;
    });
    return sorted;
}

void appendRow(QString &out, const QStringList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        out += csvField(values.at(i));
    }
    out += rowEnd;
}

} // namespace

QString csvUserText(const QString &value)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    if (value.isEmpty() || !formulaStarts.contains(value.front()))
        return value;
    return QLatin1Char('\'') + value;
}

QString csvField(const QString &value)
{
    // Most fields need no change at all; they are handed back without a copy.
    const bool special = std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == separator || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
               c == QLatin1Char('\n');
    });
    if (!special)
        return value;
    QString text = value;
    text.replace("\r\n"_L1, " "_L1);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A lone CR is kept, but quoted: spreadsheet programs and strict readers end a row at an
    // unquoted CR, which would shift every later column.
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    text.replace("\""_L1, "\"\""_L1);
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString csvText(const ProjectDocument &document)
{
    QHash<QString, QList<qsizetype>> tasksOfPhase;
    for (qsizetype i = 0; i < document.tasks.size(); ++i)
        tasksOfPhase[document.tasks.at(i).phaseId].append(i);
    // The first party with an id wins, as everywhere else a party is looked up.
    QHash<QString, QString> partyNames;
    for (const Party &party : document.parties) {
        if (!partyNames.contains(party.id))
            partyNames.insert(party.id, partyDisplayName(party));
    }

    QList<qsizetype> phaseIndices(document.phases.size());
    std::iota(phaseIndices.begin(), phaseIndices.end(), qsizetype(0));

    QString out;
    out.reserve(128 + document.tasks.size() * 96);
    out += QChar(0xFEFF);
    QStringList header{msg(MessageKey::task),     msg(MessageKey::phase),
                       msg(MessageKey::party),    msg(MessageKey::start),
                       msg(MessageKey::end),      msg(MessageKey::duration),
                       msg(MessageKey::status),   msg(MessageKey::priority),
                       msg(MessageKey::progress), msg(MessageKey::notes)};
    // The baseline's columns come last, and only with a baseline, so that the table of a plan
    // without one keeps its columns where spreadsheets built on it expect them.
    const Baseline *baseline = document.baseline ? &*document.baseline : nullptr;
    if (baseline)
        header << msg(MessageKey::baselineStart) << msg(MessageKey::baselineEnd)
               << msg(MessageKey::slipDays);
    appendRow(out, header);
    for (const qsizetype p : byOrder(document.phases, phaseIndices)) {
        const Phase &phase = document.phases.at(p);
        for (const qsizetype t : byOrder(document.tasks, tasksOfPhase.value(phase.id))) {
            const Task &task = document.tasks.at(t);
            QStringList row{csvUserText(task.name),
                            csvUserText(phase.name),
                            task.partyId.isEmpty() ? QString()
                                                   : csvUserText(partyNames.value(task.partyId)),
                            task.startDate,
                            task.endDate,
                            QString::number(inclusiveDays(task.startDate, task.endDate)),
                            statusLabel(task.status),
                            priorityLabel(task.priority),
                            QString::number(task.progress),
                            csvUserText(task.notes)};
            if (baseline) {
                // Plain numbers (with an ASCII minus) that spreadsheets read as numbers; empty
                // for a task added after the baseline.
                if (const std::optional<BaselineSpan> span = baselineSpan(*baseline, task.id))
                    row << span->start.iso() << span->end.iso()
                        << QString::number(Day::fromIso(task.endDate) - span->end);
                else
                    row << QString() << QString() << QString();
            }
            appendRow(out, row);
        }
    }
    return out;
}

} // namespace wendra
