#pragma once

#include "document/operations.h"
#include "document/project.h"
#include "pdfwriter.h"
#include "print/engine/printlayout.h"
#include "print/engine/timescalemarks.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace wendra {

// What every page of one PDF shares: the document with its records found by id, the print
// date, the logo and the legend's texts. Built once per document, so that drawing a page
// costs only what the page shows.
class PdfPageContext
{
public:
    PdfPageContext(const ProjectDocument &document, const PrintLayout &layout, const IsoDate &today,
                   std::optional<PdfImage> logo);

    const ProjectDocument &document() const { return m_document; }
    const IsoDate &today() const { return m_today; }
    const std::optional<PdfImage> &logo() const { return m_logo; }

    // The record behind row `index` of the page (-1 when it no longer exists). Records that
    // share an id each keep their own row, in document order, as on screen.
    qsizetype recordOf(const PrintPage &page, qsizetype index) const;
    // The first task with that id, or null.
    const Task *task(const QString &id) const;
    const std::optional<PhaseSummary> &phaseSummaryOf(const QString &phaseId) const;
    // Indices of the dependencies, in stored order, whose two tasks both lie among taskIds.
    QList<qsizetype> dependenciesAmong(const QHash<QString, double> &taskIds) const;
    // The time-scale marks of the page; pages of one column share them.
    const QList<HeaderMark> &marks(const PrintPage &page) const;

    // The legend's cells for a block of that width, with their texts already shortened.
    struct LegendEntry
    {
        LegendCell cell;
        QString title;
        QString meta;
    };
    const QList<LegendEntry> &legend(PdfWriter &pdf, double width) const;

private:
    const ProjectDocument &m_document;
    IsoDate m_today;
    std::optional<PdfImage> m_logo;
    QList<qsizetype> m_bandStarts;  // index of each band's first row among all rows
    QList<qsizetype> m_recordOfRow; // per row of the whole plan
    QHash<QString, qsizetype> m_taskById;
    QHash<QString, std::optional<PhaseSummary>> m_phaseSummaries;
    QHash<QString, QList<qsizetype>> m_dependenciesFrom; // by predecessor id
    mutable QHash<int, QList<HeaderMark>> m_marks;       // by column
    mutable std::optional<std::pair<double, QList<LegendEntry>>> m_legend;
};

// Draws one sheet of the plan on the writer's current page: header, time scale, the weekend,
// month and today marks, the rows, the dependency lines, the legend and the footer.
void drawPdfPage(PdfWriter &pdf, const PdfPageContext &context, const PrintPage &page);

// Draws a text with collapsed spaces; a text the font cannot encode is drawn with "?" for
// every character outside printable ASCII.
void drawText(PdfWriter &pdf, const QString &text, double x, double y,
              TextAlign align = TextAlign::Left);

} // namespace wendra
