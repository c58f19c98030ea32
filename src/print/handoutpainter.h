#pragma once

#include "document/workcalendar.h"
#include "pagefonts.h"
#include "print/engine/handout.h"

#include <QImage>
#include <QList>
#include <QSizeF>

class QPainter;

namespace wendra {

// A party's handout on paper: the company header with the party's name, contact details and
// the weeks it covers, then its rows as a table beside a compact chart of just those rows over
// those weeks; the task of another party before one of its own in grey with that party's name,
// the milestones at the end. Sheets of the plan's paper size, lying, in the plan's type.
class HandoutPainter
{
public:
    HandoutPainter(const ProjectDocument &document, const Handout &handout,
                   Day today = Day::today());

    QSizeF paperSize() const { return m_paper; } // mm
    int pageCount() const { return int(m_pageStarts.size()); }
    // Draws sheet `page` (0-based) with its top-left corner at the painter's origin, one unit
    // being one millimetre.
    void paint(QPainter &painter, int page);

private:
    double paintHeader(QPainter &painter);
    void paintTableHead(QPainter &painter, double top);
    void paintRow(QPainter &painter, const HandoutRow &row, double y);
    void paintFooter(QPainter &painter, int page);
    double dayX(Day day) const;

    const ProjectDocument &m_document;
    Handout m_handout;
    Day m_today;
    WorkCalendar m_calendar; // how durations are counted
    QImage m_logo;
    PageFonts m_fonts;
    QSizeF m_paper;
    double m_chartLeft = 0;
    double m_chartWidth = 0;
    double m_dayWidth = 0;
    double m_bodyTop = 0;
    QList<qsizetype> m_pageStarts; // the first row of each sheet
};

// The handouts as one PDF, each party starting on a sheet of its own.
QByteArray handoutPdf(const ProjectDocument &document, const QList<Handout> &handouts);

} // namespace wendra
