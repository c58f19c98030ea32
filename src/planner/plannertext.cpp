#include "plannertext.h"

#include "document/baselineedits.h"
#include "document/operations.h"
#include "document/showntext.h"
#include "document/vocabulary.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString dot = u" \u00b7 "_s;
const QString dash = u" \u2013 "_s;

QString shortSpan(Day start, Day end)
{
    return formatDateShort(start) + dash + formatDateShort(end);
}

QString percent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

QString durationText(Day start, Day end, const WorkCalendar &calendar)
{
    return calendar.durationText(start, end);
}

// "Koningsdag", a closure's name, or for a weekend day its date: "za 01-05-2027".
QString dayOffText(Day date, const WorkCalendar &calendar)
{
    const QString name = calendar.dayOffName(date);
    return name.isEmpty() ? weekdayAbbrev(date) + QLatin1Char(' ') + formatDateLong(date) : name;
}

RowCells spanCells(Day start, Day end, int progress, const WorkCalendar &calendar)
{
    RowCells cells;
    cells.start = formatDateShort(start);
    cells.end = formatDateShort(end);
    cells.duration = durationText(start, end, calendar);
    cells.progress = percent(progress);
    cells.dateLine = shortSpan(start, end);
    return cells;
}

// " · Basis: 01-09 – 11-09 (+3 d)" while the baseline is shown and holds the record; the
// slip in brackets only when there is one.
QString baselineTip(const QString &span, qint64 slip, const WorkCalendar &calendar)
{
    const QString slipPart = slip == 0 ? QString() : u" ("_s + slipText(slip, calendar) + u')';
    return dot + msg(MessageKey::baselineTip).arg(span) + slipPart;
}

QString taskBaselineTip(const ProjectDocument &document, const Task &task,
                        const WorkCalendar &calendar)
{
    if (!baselineShown(document))
        return {};
    const std::optional<BaselineSpan> span = baselineSpan(*document.baseline, task.id);
    if (!span)
        return {};
    return baselineTip(shortSpan(span->start, span->end),
                       calendar.distance(span->end, task.endDate), calendar);
}

QString milestoneBaselineTip(const ProjectDocument &document, const Milestone &milestone,
                             const WorkCalendar &calendar)
{
    if (!baselineShown(document))
        return {};
    const auto day = document.baseline->milestones.constFind(milestone.id);
    if (day == document.baseline->milestones.cend())
        return {};
    return baselineTip(formatDateShort(*day), calendar.distance(*day, milestone.date), calendar);
}

} // namespace

QString taskTooltip(const ProjectDocument &document, const Task &task, const WorkCalendar &calendar)
{
    QString text = shownText(task.name) + dot;
    if (const Party *party = findParty(document, task.partyId))
        text += shownText(partyDisplayName(*party)) + dot;
    text += formatDateLong(task.startDate) + dash + formatDateLong(task.endDate) + dot +
            durationText(task.startDate, task.endDate, calendar) + dot + percent(task.progress) +
            taskBaselineTip(document, task, calendar);
    if (!document.calendar)
        return text;
    if (!calendar.isWorkingDay(task.startDate))
        text += QLatin1Char('\n') + msg(MessageKey::startsOnDayOff)
                                        .replace(u"{dag}"_s, dayOffText(task.startDate, calendar));
    if (!calendar.isWorkingDay(task.endDate))
        text +=
            QLatin1Char('\n') +
            msg(MessageKey::endsOnDayOff).replace(u"{dag}"_s, dayOffText(task.endDate, calendar));
    return text;
}

QString milestoneTooltip(const Milestone &milestone)
{
    return shownText(milestone.name) + dot + formatDateLong(milestone.date);
}

QString dragTipText(Day start, Day end, const WorkCalendar &calendar)
{
    if (start == end && !calendar.countsWorkdays())
        return formatDateLong(start);
    return shortSpan(start, end) + dot + durationText(start, end, calendar);
}

RowCells taskCells(const Task &task, const WorkCalendar &calendar)
{
    RowCells cells = spanCells(task.startDate, task.endDate, task.progress, calendar);
    cells.status = statusLabel(task.status);
    return cells;
}

RowCells milestoneCells(const Milestone &milestone)
{
    RowCells cells;
    cells.status = msg(MessageKey::milestone);
    cells.start = formatDateShort(milestone.date);
    cells.dateLine = cells.start;
    return cells;
}

RowCells phaseCells(const std::optional<PhaseSummary> &summary, const WorkCalendar &calendar)
{
    if (!summary)
        return {};
    return spanCells(summary->start, summary->end, summary->progress, calendar);
}

QString taskDisplayName(const Task &task)
{
    return task.name.isEmpty() ? msg(MessageKey::unnamedTask) : task.name;
}

QString tooltipText(const ProjectDocument &document, const TipTarget &target, bool columnsCollapsed,
                    const WorkCalendar &calendar)
{
    const qsizetype record = target.record;
    switch (target.subject) {
    case TipSubject::None:
        break;
    case TipSubject::FoldButton:
        return msg(columnsCollapsed ? MessageKey::showColumns : MessageKey::hideColumns);
    case TipSubject::ProgressHead:
        return msg(MessageKey::progress);
    case TipSubject::TodayFlag:
        return msg(MessageKey::today);
    case TipSubject::Chevron:
        return msg(document.phases[record].collapsed ? MessageKey::expand : MessageKey::collapse);
    case TipSubject::TaskBar:
        return taskTooltip(document, document.tasks[record], calendar);
    case TipSubject::Milestone:
        return milestoneTooltip(document.milestones[record]) +
               milestoneBaselineTip(document, document.milestones[record], calendar);
    case TipSubject::PriorityDot:
        return priorityLabel(document.tasks[record].priority);
    case TipSubject::PartyMark:
        if (const Party *party = findParty(document, document.tasks[record].partyId))
            return shownText(partyDisplayName(*party));
        break;
    case TipSubject::TaskLabel: {
        const Task &task = document.tasks[record];
        const QString tip = taskTooltip(document, task, calendar);
        return task.notes.isEmpty() ? tip : tip + QLatin1Char('\n') + shownText(task.notes);
    }
    case TipSubject::ConflictMark:
        return msg(MessageKey::linkConflictTip)
            .replace(u"{naam}"_s, shownText(taskDisplayName(document.tasks[record])));
    case TipSubject::MilestoneLabel:
        return shownText(document.milestones[record].notes);
    case TipSubject::DayOff:
        return shownText(calendar.dayOffName(Day(record)));
    }
    return {};
}

} // namespace wendra
