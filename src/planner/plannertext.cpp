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

QString shortSpan(const IsoDate &start, const IsoDate &end)
{
    return formatDateShort(start) + dash + formatDateShort(end);
}

QString percent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

RowCells spanCells(const IsoDate &start, const IsoDate &end, int progress)
{
    RowCells cells;
    cells.start = formatDateShort(start);
    cells.end = formatDateShort(end);
    cells.duration = formatDuration(inclusiveDays(start, end));
    cells.progress = percent(progress);
    cells.dateLine = shortSpan(start, end);
    return cells;
}

// " · Basis: 01-09 – 11-09 (+3 d)" while the baseline is shown and holds the record; the
// slip in brackets only when there is one.
QString baselineTip(const QString &span, qint64 slip)
{
    const QString slipPart = slip == 0 ? QString() : u" ("_s + slipText(slip) + u')';
    return dot + msg(MessageKey::baselineTip).arg(span) + slipPart;
}

QString taskBaselineTip(const ProjectDocument &document, const Task &task)
{
    if (!baselineShown(document))
        return {};
    const std::optional<BaselineSpan> span = baselineSpan(*document.baseline, task.id);
    if (!span)
        return {};
    return baselineTip(shortSpan(span->start.iso(), span->end.iso()),
                       Day::fromIso(task.endDate) - span->end);
}

QString milestoneBaselineTip(const ProjectDocument &document, const Milestone &milestone)
{
    if (!baselineShown(document))
        return {};
    const auto day = document.baseline->milestones.constFind(milestone.id);
    if (day == document.baseline->milestones.cend())
        return {};
    return baselineTip(formatDateShort(day->iso()), Day::fromIso(milestone.date) - *day);
}

} // namespace

QString taskTooltip(const ProjectDocument &document, const Task &task)
{
    QString text = shownText(task.name) + dot;
    if (const Party *party = findParty(document, task.partyId))
        text += shownText(partyDisplayName(*party)) + dot;
    return text + formatDateLong(task.startDate) + dash + formatDateLong(task.endDate) + dot +
           formatDuration(inclusiveDays(task.startDate, task.endDate)) + dot +
           percent(task.progress) + taskBaselineTip(document, task);
}

QString milestoneTooltip(const Milestone &milestone)
{
    return shownText(milestone.name) + dot + formatDateLong(milestone.date);
}

QString dragTipText(const IsoDate &start, const IsoDate &end)
{
    if (start == end)
        return formatDateLong(start);
    return shortSpan(start, end) + dot + formatDuration(inclusiveDays(start, end));
}

RowCells taskCells(const Task &task)
{
    RowCells cells = spanCells(task.startDate, task.endDate, task.progress);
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

RowCells phaseCells(const std::optional<PhaseSummary> &summary)
{
    if (!summary)
        return {};
    return spanCells(summary->start, summary->end, summary->progress);
}

QString taskDisplayName(const Task &task)
{
    return task.name.isEmpty() ? msg(MessageKey::unnamedTask) : task.name;
}

QString tooltipText(const ProjectDocument &document, const TipTarget &target, bool columnsCollapsed)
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
        return taskTooltip(document, document.tasks[record]);
    case TipSubject::Milestone:
        return milestoneTooltip(document.milestones[record]) +
               milestoneBaselineTip(document, document.milestones[record]);
    case TipSubject::PriorityDot:
        return priorityLabel(document.tasks[record].priority);
    case TipSubject::PartyMark:
        if (const Party *party = findParty(document, document.tasks[record].partyId))
            return shownText(partyDisplayName(*party));
        break;
    case TipSubject::TaskLabel: {
        const Task &task = document.tasks[record];
        const QString tip = taskTooltip(document, task);
        return task.notes.isEmpty() ? tip : tip + QLatin1Char('\n') + shownText(task.notes);
    }
    case TipSubject::MilestoneLabel:
        return shownText(document.milestones[record].notes);
    }
    return {};
}

} // namespace wendra
