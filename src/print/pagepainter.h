#pragma once

#include "document/operations.h"
#include "print/engine/printlayout.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;

namespace wendra {

// Draws printed pages. One painter serves the printer, the preview and page pictures, so what
// is previewed is what comes out of the printer. It looks records up by id once per document,
// so painting many pages of a large plan stays linear.
class PagePainter
{
public:
    // `today` decides which page carries the today line and the print date in the footer.
    explicit PagePainter(const ProjectDocument &document, IsoDate today = todayIso());
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // Draws `page` with the sheet's top-left corner at the painter's origin, one unit being
    // one millimetre (see scaleToMillimetres).
    void paint(QPainter &painter, const PrintPage &page) const;

private:
    struct TimeMark
    {
        double x = 0;
        double width = 0;
    };

    void paintHeader(QPainter &painter, const PrintPage &page) const;
    void paintScale(QPainter &painter, const PrintPage &page) const;
    void paintChartBackground(QPainter &painter, const PrintPage &page, double top,
                              double height) const;
    void paintRow(QPainter &painter, const PrintPage &page, const PlannerRow &row,
                  double top) const;
    void paintLegend(QPainter &painter, const PrintPage &page) const;
    void paintFooter(QPainter &painter, const PrintPage &page) const;
    std::optional<TimeMark> pageSpan(const PrintPage &page, const IsoDate &start,
                                     const IsoDate &end) const;

    ProjectDocument m_document; // its own copy: record lists are shared, so this is cheap
    IsoDate m_today;
    QImage m_logo;
    QHash<QString, const Phase *> m_phases;
    QHash<QString, const Task *> m_tasks;
    QHash<QString, const Milestone *> m_milestones;
    QHash<QString, PhaseSummary> m_phaseSpans; // phases with tasks only
};

// Scales the painter so that one unit is one millimetre at `deviceUnitsPerMm`: the one place
// where printed lengths become device units.
void scaleToMillimetres(QPainter &painter, double deviceUnitsPerMm);

// A page as a white image at `dotsPerInch`.
QImage renderPageImage(const PagePainter &pages, const PrintPage &page, double dotsPerInch);

} // namespace wendra
