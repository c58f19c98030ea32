/*
 * Lists the plan templates bundled as resources, reads their text, and turns a template into a new
 * plan. The resource is registered once, on the first call of shippedTemplates(). planFromTemplate
 * takes the template's earliest date as its origin and picks a start from templateStart(). It then
 * moves the project's, every task's and every milestone's dates by their count of working days
 * from that origin under the template's own calendar. Any baseline is dropped.
 */
#include "templates.h"

#include "document/workcalendar.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

// The templates live in this static library, whose resource the linker would otherwise drop:
// nothing refers to it by name.
static void loadTemplateResources()
{
    Q_INIT_RESOURCE(templates);
}

namespace wendra {

const QList<ShippedTemplate> &shippedTemplates()
{
    // A function-local static is built only once, so the resource is registered and the list made
    // on the first call alone.
    static const QList<ShippedTemplate> shipped = [] {
        loadTemplateResources();
        return QList<ShippedTemplate>{
            {MessageKey::templateHouse, u":/templates/vrijstaande-woning.wdproj"_s},
            {MessageKey::templateExtension, u":/templates/aanbouw-uitbouw.wdproj"_s},
            {MessageKey::templateBathroom, u":/templates/renovatie-badkamer.wdproj"_s}};
    }();
    return shipped;
}

QByteArray shippedTemplateText(const ShippedTemplate &shipped)
{
    QFile file(shipped.resource);
    // When the file cannot be opened the result is an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Day firstPlannedDay(const ProjectDocument &document)
{
    Day first = document.project.startDate;
    for (const Task &task : document.tasks)
        first = std::min(first, task.startDate);
    for (const Milestone &milestone : document.milestones)
        first = std::min(first, milestone.date);
    return first;
}

Day templateStart(const ProjectDocument &document, Day today)
{
    // With isoWeekday 1 for Monday to 7 for Sunday, a Monday today adds 7 and a Sunday adds 1, so
    // the start is always after today.
    const Day monday = today + (8 - today.isoWeekday());
    const WorkCalendar calendar = WorkCalendar::of(document);
    return calendar.isWorkingDay(monday) ? monday : calendar.nextWorkingDay(monday);
}

ProjectDocument planFromTemplate(ProjectDocument document, Day today)
{
    const WorkCalendar calendar = WorkCalendar::of(document);
    const Day origin = firstPlannedDay(document);
    const Day start = templateStart(document, today);
    // The working days from the plan's first day up to `day` decide where it lands: the same
    // count of working days from the new start.
    const auto moved = [&](Day day) {
        // The working-day branch subtracts 1, which treats the count as including `day` itself;
        // e.g. a working Wednesday in a Monday-origin week counts 3 and lands two working days
        // after start.
        const qint64 worked = calendar.workingDaysBetween(origin, day);
        if (calendar.isWorkingDay(day))
            return calendar.addWorkingDays(start, worked - 1);
        // A day off counts only the worked days before it, so it lands one working day past the
        // last of them, or on start when none precede it.
        return worked == 0 ? start : calendar.addWorkingDays(start, worked);
    };
    document.project.startDate = moved(document.project.startDate);
    document.project.endDate = moved(document.project.endDate);
    for (Task &task : document.tasks) {
        task.startDate = moved(task.startDate);
        task.endDate = moved(task.endDate);
    }
    for (Milestone &milestone : document.milestones)
        milestone.date = moved(milestone.date);
    document.baseline.reset();
    return document;
}

} // namespace wendra
