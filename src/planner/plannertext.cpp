#include "plannertext.h"

#include "document/operations.h"
#include "document/vocabulary.h"

namespace wendra {

namespace {

const QString dot = QStringLiteral(" \u00b7 ");
const QString dash = QStringLiteral(" \u2013 ");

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

} // namespace

QString taskTooltip(const ProjectDocument &document, const Task &task)
{
    QString text = task.name + dot;
    if (const Party *party = findParty(document, task.partyId))
        text += partyDisplayName(*party) + dot;
    return text + formatDateLong(task.startDate) + dash + formatDateLong(task.endDate) + dot
           + formatDuration(inclusiveDays(task.startDate, task.endDate)) + dot
           + percent(task.progress);
}

QString milestoneTooltip(const Milestone &milestone)
{
    return milestone.name + dot + formatDateLong(milestone.date);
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

} // namespace wendra
