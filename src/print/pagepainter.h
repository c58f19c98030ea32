#pragma once

#include "pagecontext.h"
#include "pagefonts.h"
#include "print/engine/printlayout.h"

#include <QImage>

class QPainter;

namespace wendra {

// Draws printed pages: the one drawing of a sheet, which the printer, the preview, the page
// pictures and the PDF only receive on their own painting surfaces, so that what is previewed
// is what is printed and what is sent. Not for sharing between threads: a thread that draws
// makes its own.
class PagePainter
{
public:
    // `today` decides which page carries the today line and the print date in the footer.
    PagePainter(const ProjectDocument &document, const PrintLayout &layout,
                Day today = Day::today());
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // Draws `page` (one of the layout's) with the sheet's top-left corner at the painter's
    // origin, one unit being one millimetre (see scaleToMillimetres).
    void paint(QPainter &painter, const PrintPage &page);

private:
    double paintHeader(QPainter &painter, const PrintPage &page);
    void paintTitleBand(QPainter &painter, const PrintPage &page, double top, const QString &title);
    void paintScale(QPainter &painter, const PrintPage &page, double top);
    void paintBackground(QPainter &painter, const PrintPage &page, double top, double bottom);
    // The holidays and closures of a document with a calendar, and the closures' names.
    void paintDaysOff(QPainter &painter, const PrintPage &page, double top, double bottom);
    QHash<QString, double> paintRows(QPainter &painter, const PrintPage &page, double top);
    void paintBaselineBar(QPainter &painter, const PrintPage &page, BaselineSpan span,
                          double barBottom);
    void paintPhaseRow(QPainter &painter, const PrintPage &page, const Phase &phase, double y,
                       double baseline);
    void paintTaskRow(QPainter &painter, const PrintPage &page, const Task &task, double y,
                      double baseline);
    void paintMilestoneRow(QPainter &painter, const PrintPage &page, const Milestone &milestone,
                           double y, double baseline);
    void paintDependencies(QPainter &painter, const PrintPage &page, double top, double bottom,
                           const QHash<QString, double> &centres);
    void paintLegend(QPainter &painter, const PrintPage &page);
    void paintFooter(QPainter &painter, const PrintPage &page);

    PageContext m_context;
    PageFonts m_fonts;
};

// Scales the painter so that one unit is one millimetre at `deviceUnitsPerMm`: the one place
// where printed lengths become device units.
void scaleToMillimetres(QPainter &painter, double deviceUnitsPerMm);

// A page as a white image at `dotsPerInch`.
QImage renderPageImage(PagePainter &pages, const PrintPage &page, double dotsPerInch);

} // namespace wendra
