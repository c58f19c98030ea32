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

namespace wendra {

inline const QString chartToday = QStringLiteral("2026-10-14");

inline Task chartTask(const QString &id, const QString &phase, const QString &start,
                      const QString &end, int progress, double order)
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
    document.project.name = QStringLiteral("Kaart");
    document.project.startDate = QStringLiteral("2026-10-05");
    document.project.endDate = QStringLiteral("2026-10-30");
    document.phases = {{QStringLiteral("A"), QStringLiteral("Fase A"), 1, false},
                       {QStringLiteral("B"), QStringLiteral("Fase B"), 2, true}};
    document.tasks = {
        chartTask(QStringLiteral("a1"), QStringLiteral("A"), QStringLiteral("2026-10-05"),
                  QStringLiteral("2026-10-09"), 50, 1),
        chartTask(QStringLiteral("a2"), QStringLiteral("A"), QStringLiteral("2026-10-12"),
                  QStringLiteral("2026-10-16"), 0, 2),
        chartTask(QStringLiteral("b1"), QStringLiteral("B"), QStringLiteral("2026-10-20"),
                  QStringLiteral("2026-10-21"), 100, 1),
    };
    document.tasks[0].notes = QStringLiteral("Eerst uitzetten.");
    document.milestones = {{QStringLiteral("m1"), QStringLiteral("Mijlpaal"),
                            QStringLiteral("2026-10-23"), QStringLiteral("Oplevering ruwbouw")}};
    document.dependencies = {{QStringLiteral("d1"), QStringLiteral("a1"), QStringLiteral("a2")},
                             {QStringLiteral("d2"), QStringLiteral("a2"), QStringLiteral("b1")}};
    return document;
}

} // namespace wendra
