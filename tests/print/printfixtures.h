#pragma once

#include "document/isodate.h"
#include "document/project.h"

#include <QList>
#include <QString>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra::testing {

// Layout figures in millimetres, compared to the four or five significant digits the examples
// give.
inline bool near(double actual, double expected)
{
    return std::abs(actual - expected) < 1e-4;
}

// A plan whose visible range holds `days` days (today far away), with one phase per entry of
// tasksPerPhase holding that many tasks, and the given number of milestones.
inline ProjectDocument planFixture(int days, const QList<int> &tasksPerPhase, int milestones = 0,
                                   int parties = 0)
{
    ProjectDocument document;
    document.project.name = u"Proef"_s;
    document.project.startDate = "2026-09-01"_day;
    // The visible range runs from two days before the start to five days after the end.
    document.project.endDate = document.project.startDate + (days - 8);
    for (int p = 0; p < tasksPerPhase.size(); ++p) {
        Phase phase;
        phase.id = u"f%1"_s.arg(p + 1);
        phase.name = u"Fase %1"_s.arg(p + 1);
        phase.order = p + 1;
        document.phases.append(phase);
        for (int t = 0; t < tasksPerPhase.at(p); ++t) {
            Task task;
            task.id = u"t%1-%2"_s.arg(p + 1).arg(t + 1);
            task.phaseId = phase.id;
            task.name = u"Taak %1"_s.arg(t + 1);
            task.startDate = document.project.startDate;
            task.endDate = task.startDate + t;
            task.order = t + 1;
            document.tasks.append(task);
        }
    }
    for (int m = 0; m < milestones; ++m) {
        Milestone milestone;
        milestone.id = u"m%1"_s.arg(m + 1);
        milestone.name = u"Mijlpaal %1"_s.arg(m + 1);
        milestone.date = document.project.startDate + 10 * m;
        document.milestones.append(milestone);
    }
    for (int i = 0; i < parties; ++i) {
        Party party;
        party.id = u"p%1"_s.arg(i + 1);
        party.name = u"Partij %1"_s.arg(i + 1);
        party.color = u"#1f4e79"_s;
        document.parties.append(party);
    }
    return document;
}

// "fit=actual split=manual pages=3 full=off orientation=landscape margins=small scale=150
// paper=A3" on top of the given settings.
inline PrintSettings settingsFrom(const QString &text, PrintSettings settings = {})
{
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == "fit"_L1)
            settings.fitMode = fitModeFromText(value).value();
        else if (key == "split"_L1)
            settings.multiPage = multiPageFromText(value).value();
        else if (key == "pages"_L1)
            settings.horizontalPages = value.toInt();
        else if (key == "scale"_L1)
            settings.customScale = value.toInt();
        else if (key == "full"_L1)
            settings.fullPage = value == "on"_L1;
        else if (key == "orientation"_L1)
            settings.orientation = printOrientationFromText(value).value();
        else if (key == "margins"_L1)
            settings.margins = marginSizeFromText(value).value();
        else if (key == "paper"_L1)
            settings.paperSize = paperSizeFromText(value).value();
        else
            qFatal("unknown setting %s", qPrintable(key));
    }
    return settings;
}

} // namespace wendra::testing
