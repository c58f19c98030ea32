#pragma once

// A small project for the chart's model and boxes, laid out at week zoom (20 px a day) from
// 2026-10-03, two days before the project starts:
//
//   row 0  phase A   (open)      summary 05-10 .. 16-10, 25 %
//   row 1  task a1   05-10 .. 09-10, 50 %   bar x 40, w 100     a1 -> a2
//   row 2  task a2   12-10 .. 16-10,  0 %   bar x 180, w 100    a2 -> b1 (b1 has no row)
//   row 3  phase B   (collapsed)  summary 20-10 .. 21-10, 100 %, from its folded task b1
//   row 4  the milestones section
//   row 5  milestone m1, 23-10               centre x 410

#include "document/project.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace wendra {

inline const Day chartToday = "2026-10-14"_day;

inline Task chartTask(const QString &id, const QString &phase, Day start, Day end, int progress,
                      double order)
{
    Task task;
    task.id = id;
    task.phaseId = phase;
    task.name = id;
    task.startDate = start;
    task.endDate = end;
    task.progress = progress;
    task.order = order;
    return task;
}

inline ProjectDocument chartDocument()
{
    ProjectDocument document;
    document.project.name = u"Kaart"_s;
    document.project.startDate = "2026-10-05"_day;
    document.project.endDate = "2026-10-30"_day;
    document.phases = {{u"A"_s, u"Fase A"_s, 1, false}, {u"B"_s, u"Fase B"_s, 2, true}};
    document.tasks = {
        chartTask(u"a1"_s, u"A"_s, "2026-10-05"_day, "2026-10-09"_day, 50, 1),
        chartTask(u"a2"_s, u"A"_s, "2026-10-12"_day, "2026-10-16"_day, 0, 2),
        chartTask(u"b1"_s, u"B"_s, "2026-10-20"_day, "2026-10-21"_day, 100, 1),
    };
    document.tasks[0].notes = u"Eerst uitzetten."_s;
    document.milestones = {{u"m1"_s, u"Mijlpaal"_s, "2026-10-23"_day, u"Oplevering ruwbouw"_s}};
    document.dependencies = {{u"d1"_s, u"a1"_s, u"a2"_s}, {u"d2"_s, u"a2"_s, u"b1"_s}};
    return document;
}

} // namespace wendra
