#pragma once

#include "document/operations.h"
#include "document/project.h"
#include "document/workcalendar.h"
#include "print/engine/printlayout.h"
#include "print/engine/timescalemarks.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// What every page of one printout shares: the document with its records found by id, the
// print date, the logo and the time-scale marks. Built once per document and layout, so that
// drawing a page costs only what the page shows. Holds its own copy of the document (record
// lists are shared, so this is cheap), which lets a worker thread draw while the window edits.
class PageContext
{
public:
    PageContext(const ProjectDocument &document, const PrintLayout &layout, Day today);

    const ProjectDocument &document() const { return m_document; }
    Day today() const { return m_today; }
    // The logo as drawn on paper; null when there is none or it does not decode safely.
    const QImage &logo() const { return m_logo; }
    // The project calendar's working days; only a document with a calendar shades its days off.
    const WorkCalendar &workCalendar() const { return m_calendar; }

    // The record behind row `index` of the page (-1 when it no longer exists). Records that
    // share an id each keep their own row, in document order, as on screen.
    qsizetype recordOf(const PrintPage &page, qsizetype index) const;
    // The first task with that id, or null.
    const Task *task(const QString &id) const;
    const std::optional<PhaseSummary> &phaseSummaryOf(const QString &phaseId) const;
    // While the baseline is shown: the span of the baselines of the phase's tasks.
    std::optional<BaselineSpan> phaseBaselineOf(const QString &phaseId) const;
    // Indices of the dependencies, in stored order, whose two tasks both lie among taskIds.
    QList<qsizetype> dependenciesAmong(const QHash<QString, double> &taskIds) const;
    // The time-scale marks of the page; pages of one column share them.
    const QList<HeaderMark> &marks(const PrintPage &page) const;

private:
    ProjectDocument m_document;
    Day m_today;
    QImage m_logo;
    WorkCalendar m_calendar;
    QList<qsizetype> m_bandStarts;  // index of each band's first row among all rows
    QList<qsizetype> m_recordOfRow; // per row of the whole plan
    QHash<QString, qsizetype> m_taskById;
    QHash<QString, std::optional<PhaseSummary>> m_phaseSummaries;
    QHash<QString, BaselineSpan> m_phaseBaselines;
    QHash<QString, QList<qsizetype>> m_dependenciesFrom; // by predecessor id
    mutable QHash<int, QList<HeaderMark>> m_marks;       // by column
};

} // namespace wendra
