/*
 * Turns a project's print layout into PDF bytes. It first checks every page's measures, then
 * paints each page through a QPainter on a PdfCanvas, scaled so the page painter works in
 * millimetres. It finishes with the project's name, number and the application name as document
 * information. The progress callback may stop it after any page, and the result is then marked
 * cancelled and carries no bytes.
 */
#include "pdfexport.h"

#include "document/vocabulary.h"
#include "pagepainter.h"
#include "pdfcanvas.h"

#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// 72 points to the inch over 25.4 mm to the inch, about 2.835 points per millimetre.
constexpr double pointsPerMm = 72 / 25.4;
constexpr double smallestSheet = 10; // mm each way

QString failed(const QString &reason)
{
    return u"De PDF kon niet worden gemaakt: %1."_s.arg(reason);
}

// Why a page cannot be drawn, or nothing: a length that is not a number would end up in the
// file as text no reader takes, and a sheet too small to hold anything is a fault upstream.
QString pageProblem(const PrintPage &page)
{
    // NaN and infinities fail isfinite, and any one of them on any page stops the whole export.
    for (const double length :
         {page.paperWidth, page.paperHeight, page.margin, page.labelWidth, page.chartLeft,
          page.chartWidth, page.dayWidth, page.rowHeight, page.legendHeight}) {
        if (!std::isfinite(length))
            return u"een maat op pagina %1 is geen getal"_s.arg(page.number);
    }
    if (page.paperWidth < smallestSheet || page.paperHeight < smallestSheet)
        return u"pagina %1 is te klein"_s.arg(page.number);
    return {};
}

} // namespace

PdfResult buildPdf(const ProjectDocument &document)
{
    return buildPdf(document, document.print);
}

PdfResult buildPdf(const ProjectDocument &document, const PrintSettings &settings)
{
    return writePdf(document, computePrintLayout(document, settings));
}

PdfResult writePdf(const ProjectDocument &document, const PrintLayout &layout,
                   const PdfProgress &progress)
{
    // Every page is checked before drawing starts, so a bad page never leaves half a file.
    for (const PrintPage &page : layout.pages) {
        if (const QString problem = pageProblem(page); !problem.isEmpty())
            return {{}, failed(problem)};
    }
    PdfCanvas canvas;
    // The first sheet is begun before the painter attaches and later sheets inside the loop, hence
    // the i > 0 test; an empty layout begins no page.
    if (!layout.pages.isEmpty())
        canvas.beginPage(layout.pages.first().paperWidth, layout.pages.first().paperHeight);
    QPainter painter;
    if (!painter.begin(&canvas))
        return {{}, failed(u"het schrijven kon niet beginnen"_s)};
    PagePainter pages(document, layout);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        const PrintPage &page = layout.pages.at(i);
        if (i > 0)
            canvas.beginPage(page.paperWidth, page.paperHeight);
        // save and restore keep one page's millimetre scaling from stacking onto the next.
        painter.save();
        scaleToMillimetres(painter, pointsPerMm);
        pages.paint(painter, page);
        painter.restore();
        if (progress && !progress(int(i + 1))) {
            // Cancelling ends the painter and returns empty bytes with no failure text and
            // cancelled set, which ok() reports as false.
            painter.end();
            return {{}, {}, true};
        }
    }
    painter.end();
    const ProjectInfo &project = document.project;
    // An unnamed project is titled with the unnamed message, and today's date is passed as the
    // print date.
    return {canvas.finish(project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name,
                          project.projectNumber, msg(MessageKey::appName), Day::today()),
            {}};
}

} // namespace wendra
