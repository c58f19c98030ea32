#include "csvexport.h"

#include "document/baselineedits.h"
#include "document/operations.h"
#include "document/vocabulary.h"
#include "document/workcalendar.h"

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

// A byte order mark, so that spreadsheet programs read the table as UTF-8, and the header row.
// Only a plan counted in working days gains their column, so every other table keeps its
// columns byte for byte.
// The baseline's columns come last, and only with a baseline, so that the table of a plan
// without one keeps its columns where spreadsheets built on it expect them.
void appendHeader(QString &out, const WorkCalendar &calendar, const Baseline *baseline)
{
    out += QChar(0xFEFF);
    QStringList head = {msg(MessageKey::task),     msg(MessageKey::phase),
                        msg(MessageKey::party),    msg(MessageKey::start),
                        msg(MessageKey::end),      msg(MessageKey::duration),
                        msg(MessageKey::status),   msg(MessageKey::priority),
                        msg(MessageKey::progress), msg(MessageKey::notes)};
    if (calendar.countsWorkdays())
        head.insert(6, msg(MessageKey::workdays));
    if (baseline)
        head << msg(MessageKey::baselineStart) << msg(MessageKey::baselineEnd)
             << msg(MessageKey::slipDays);
    appendRow(out, head);
}

void appendTaskRow(QString &out, const Task &task, const QString &phaseName,
                   const QString &partyName, const WorkCalendar &calendar, const Baseline *baseline)
{
    QStringList row = {csvUserText(task.name),
                       csvUserText(phaseName),
                       csvUserText(partyName),
                       task.startDate.iso(),
                       task.endDate.iso(),
                       QString::number(inclusiveDays(task.startDate, task.endDate)),
                       statusLabel(task.status),
                       priorityLabel(task.priority),
                       QString::number(task.progress),
                       csvUserText(task.notes)};
    if (calendar.countsWorkdays())
        row.insert(6, QString::number(calendar.workingDaysBetween(task.startDate, task.endDate)));
    if (baseline) {
        // Plain numbers (with an ASCII minus) that spreadsheets read as numbers; empty for a
        // task added after the baseline.
        if (const std::optional<BaselineSpan> span = baselineSpan(*baseline, task.id))
            row << span->start.iso() << span->end.iso()
                << QString::number(*endSlip(*baseline, task, calendar));
        else
            row << QString() << QString() << QString();
    }
    appendRow(out, row);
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
    const WorkCalendar calendar = WorkCalendar::of(document);
    const Baseline *baseline = document.baseline ? &*document.baseline : nullptr;
    appendHeader(out, calendar, baseline);
    for (const qsizetype p : byOrder(document.phases, phaseIndices)) {
        const Phase &phase = document.phases.at(p);
        for (const qsizetype t : byOrder(document.tasks, tasksOfPhase.value(phase.id))) {
            const Task &task = document.tasks.at(t);
            appendTaskRow(out, task, phase.name,
                          task.partyId.isEmpty() ? QString() : partyNames.value(task.partyId),
                          calendar, baseline);
        }
    }
    return out;
}

QString handoutCsvText(const ProjectDocument &document, const Handout &handout)
{
    QString out;
    const WorkCalendar calendar = WorkCalendar::of(document);
    // A handout shows the plan as it stands; the slip against the agreed plan is the
    // planner's own business.
    appendHeader(out, calendar, nullptr);
    for (const HandoutRow &row : handout.rows) {
        if (row.kind != HandoutRow::Kind::Milestone)
            appendTaskRow(out, document.tasks.at(row.index), row.phase, row.party, calendar,
                          nullptr);
    }
    return out;
}

} // namespace wendra
