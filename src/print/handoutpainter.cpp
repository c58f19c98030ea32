/*
 * Paints a party's handout as landscape sheets and collects the sheets into a PDF. The constructor
 * fixes the whole geometry once: paper size, the chart's left edge and width, the width of one
 * day, and where each sheet's rows begin. paint draws one sheet from that state in a fixed order:
 * header, table head, empty notice, weekend shading and today line, rows, footer. handoutPdf
 * builds one painter object per handout and streams every sheet into a single PdfCanvas through
 * one QPainter.
 */
#include "handoutpainter.h"

#include "document/operations.h"
#include "document/vocabulary.h"
#include "pagedrawing.h"
#include "pagepainter.h"
#include "pdfcanvas.h"
#include "print/engine/printlayout.h"
#include "style/styletokens.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

namespace colours = colourTable;

// Type sizes in points, with the second value marking the bold styles.
constexpr PageType companyType{8};
constexpr PageType titleType{13, true};
constexpr PageType detailType{8};
constexpr PageType headType{7.5, true};
constexpr PageType scaleType{6.5};
constexpr PageType nameType{8};
constexpr PageType noteType{6.5};
constexpr PageType cellType{7.5};
constexpr PageType emptyType{10};
constexpr PageType footerType{8};

// All lengths in this file are in millimetres on the sheet.
constexpr double margin = 12; // mm
constexpr double headerHeight = 20;
constexpr double headHeight = 9; // the table's head with the chart's scale
constexpr double rowHeight = 8.5;
constexpr double footerHeight = 8;
constexpr double cellPad = 1.5;
constexpr double rule = 0.15;
constexpr double rowRule = 0.1;
constexpr double barHeight = 3.2;
constexpr double barRadius = 0.3;
constexpr double diamondReach = 1.4;
constexpr double todayLine = 0.35;
constexpr double dependencyGap = 3;

// The table's columns, from the left, in mm; the chart takes what the sheet leaves.
struct Column
{
    MessageKey title;
    double width;
    bool right = false;
};
// The columns add up to 64 + 30 + 17 + 17 + 12 + 21 + 15 = 176 mm, so the chart starts 188 mm from
// the sheet's left edge.
const Column columns[] = {
    {MessageKey::task, 64},           {MessageKey::phase, 30},
    {MessageKey::start, 17},          {MessageKey::end, 17},
    {MessageKey::duration, 12, true}, {MessageKey::status, 21},
    {MessageKey::progress, 15, true},
};

// The left edge of column `index`, from the table's left edge; the table's width past the last.
double columnLeft(size_t index)
{
    // For example, columnLeft(2) is 64 + 30 = 94. Indexes past the end stop at the table's full
    // width.
    double left = 0;
    for (size_t i = 0; i < index && i < std::size(columns); ++i)
        left += columns[i].width;
    return left;
}

double tableWidth()
{
    return columnLeft(std::size(columns));
}

QString period(Day first, Day last)
{
    return formatDateLong(first) + u" - "_s + formatDateLong(last);
}

} // namespace

HandoutPainter::HandoutPainter(const ProjectDocument &document, const Handout &handout, Day today)
    : m_document(document), m_handout(handout), m_today(today),
      m_calendar(WorkCalendar::of(document)), m_logo(printedLogo(document.project.logo))
{
    const PaperDimensions paper =
        paperDimensions(document.print.paperSize, PrintOrientation::Landscape);
    m_paper = QSizeF(paper.width, paper.height);
    m_chartLeft = margin + tableWidth();
    // For example, a sheet 297 mm wide leaves 297 − 12 − 188 = 97 mm for the chart.
    m_chartWidth = m_paper.width() - margin - m_chartLeft;
    const qint64 days = inclusiveDays(handout.window.first, handout.window.last);
    // At least one day is counted so that an empty or inverted window never divides by zero.
    m_dayWidth = m_chartWidth / double(std::max<qint64>(1, days));
    m_bodyTop = margin + headerHeight + headHeight;
    const double bodyBottom = m_paper.height() - margin - footerHeight;
    // For example, a sheet 210 mm high has a body from 41 to 190 mm, and 149 / 8.5 = 17.5, which
    // gives 17 rows per sheet. There is always at least one row per sheet.
    const auto perPage = qsizetype(std::max(1.0, std::floor((bodyBottom - m_bodyTop) / rowHeight)));
    // The start == 0 test makes one sheet even without rows. With 40 rows and 17 per sheet, the
    // sheets start at rows 0, 17 and 34.
    for (qsizetype start = 0; start == 0 || start < handout.rows.size(); start += perPage)
        m_pageStarts.append(start);
}

double HandoutPainter::dayX(Day day) const
{
    // The left edge of the day's column. Days before the window give positions left of the chart.
    return m_chartLeft + double(day - m_handout.window.first) * m_dayWidth;
}

void HandoutPainter::paint(QPainter &painter, int page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double top = paintHeader(painter);
    paintTableHead(painter, top);
    // An out-of-range page number gives 0 here, so such a call draws from the first row.
    const qsizetype first = m_pageStarts.value(page);
    const qsizetype end =
        page + 1 < m_pageStarts.size() ? m_pageStarts.at(page + 1) : m_handout.rows.size();
    // The empty notice is drawn on every sheet when there are no rows or no tasks. Milestone rows
    // still follow it.
    if (m_handout.rows.isEmpty() || !m_handout.hasTasks()) {
        m_fonts.draw(painter, msg(MessageKey::handoutEmpty), m_paper.width() / 2,
                     m_bodyTop + 2 * rowHeight, emptyType, colours::muted, TextAlign::Center);
    }
    // The shading and the today line stop at this sheet's last row, not at the foot of the body.
    const double bottom = m_bodyTop + double(end - first) * rowHeight;
    // Weekends and the today line behind the bars.
    QList<QRectF> weekends;
    // Weekends are collected for the whole window and then filled in a single call.
    for (Day day = m_handout.window.first; day <= m_handout.window.last; ++day) {
        if (day.isWeekend())
            weekends.append(QRectF(dayX(day), m_bodyTop, m_dayWidth, bottom - m_bodyTop));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours::printWeekend));
    painter.drawRects(weekends);
    // A sheet without rows gets no today line.
    if (m_today >= m_handout.window.first && m_today <= m_handout.window.last &&
        bottom > m_bodyTop) {
        usePen(painter, colours::today, todayLine);
        strokeLine(painter, dayX(m_today), m_bodyTop, dayX(m_today), bottom);
    }
    for (qsizetype i = first; i < end; ++i)
        paintRow(painter, m_handout.rows.at(i), m_bodyTop + double(i - first) * rowHeight);
    paintFooter(painter, page);
    painter.restore();
}

double HandoutPainter::paintHeader(QPainter &painter)
{
    const ProjectInfo &project = m_document.project;
    const double right = m_paper.width() - margin;
    double textX = margin;
    if (!m_logo.isNull()) {
        const QSizeF size = logoSize(m_logo);
        // The logo is centred vertically within logoHeight below the top margin, and the texts
        // move right past it with a 3 mm gap.
        painter.drawImage(QRectF(QPointF(margin, margin + (logoHeight - size.height()) / 2), size),
                          m_logo);
        textX = margin + size.width() + 3;
    }
    // 70 mm is kept free at the right for the right-aligned title and period. The title itself is
    // fitted to 68 mm.
    const double room = right - textX - 70;
    if (isSet(project.company))
        m_fonts.draw(painter, m_fonts.fit(project.company, room, companyType), textX, margin + 3.5,
                     companyType, colours::muted);
    m_fonts.draw(painter, m_fonts.fit(partyDisplayName(m_handout.party), room, titleType), textX,
                 margin + 8.5, titleType, colours::text);
    m_fonts.draw(painter, m_fonts.fit(partyMeta(m_handout.party), room, detailType), textX,
                 margin + 12.5, detailType, colours::muted);
    const QString projectName = project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name;
    m_fonts.draw(
        painter,
        m_fonts.fit(msg(MessageKey::handoutTitle) + u" · "_s + projectName, 68, detailType), right,
        margin + 3.5, detailType, colours::muted, TextAlign::Right);
    m_fonts.draw(painter, period(m_handout.window.first, m_handout.window.last), right,
                 margin + 8.5, headType, colours::text, TextAlign::Right);
    // The table head starts just below the header band.
    return margin + headerHeight;
}

void HandoutPainter::paintTableHead(QPainter &painter, double top)
{
    // The head's band spans both the table and the chart.
    const QRectF band(margin, top, m_paper.width() - 2 * margin, headHeight);
    fill(painter, band, QColor::fromRgba(colours::header));
    usePen(painter, colours::printRule, rule);
    painter.drawRect(band);
    double x = margin;
    for (const Column &column : columns) {
        const double textX = column.right ? x + column.width - cellPad : x + cellPad;
        m_fonts.draw(painter, m_fonts.fit(msg(column.title), column.width - 2 * cellPad, headType),
                     textX, top + headHeight / 2 + 1.3, headType, colours::text,
                     column.right ? TextAlign::Right : TextAlign::Left);
        x += column.width;
    }
    usePen(painter, colours::printRule, rule);
    strokeLine(painter, m_chartLeft, top, m_chartLeft, top + headHeight);
    // Week numbers where a week starts, day numbers when the days have room for them.
    const bool dayNumbers = m_dayWidth >= 3.2;
    for (Day day = m_handout.window.first; day <= m_handout.window.last; ++day) {
        const CalendarDate date = day.calendar();
        // Weeks are labelled on Mondays and also on the window's first day, so a week that begins
        // before the window still gets a label.
        if (day.isoWeekday() == 1 || day == m_handout.window.first) {
            const IsoWeek week = isoWeek(day);
            m_fonts.draw(painter, u"W%1"_s.arg(week.week), dayX(day) + 0.6, top + 3.6, scaleType,
                         colours::text);
        }
        if (dayNumbers)
            m_fonts.draw(painter, QString::number(date.day), dayX(day) + m_dayWidth / 2, top + 7.6,
                         scaleType, colours::muted, TextAlign::Center);
    }
}

void HandoutPainter::paintRow(QPainter &painter, const HandoutRow &row, double y)
{
    usePen(painter, colours::lineSoft, rowRule);
    strokeLine(painter, margin, y + rowHeight, m_paper.width() - margin, y + rowHeight);
    // Milestones have no note line, so their single line of text sits lower in the row.
    const double baseline = y + (row.kind == HandoutRow::Kind::Milestone ? 5.5 : 4.2);
    const double noteLine = y + 7.4;
    if (row.kind == HandoutRow::Kind::Milestone) {
        // row.index indexes the document's milestones for this kind of row, and the document's
        // tasks otherwise.
        const Milestone &milestone = m_document.milestones.at(row.index);
        const Day day = milestone.date;
        m_fonts.draw(painter, m_fonts.fit(milestone.name, columns[0].width - 2 * cellPad, nameType),
                     margin + cellPad, baseline, nameType, colours::text);
        // The milestone's date goes into the start column, 94 mm into the table.
        m_fonts.draw(painter, formatDateLong(milestone.date), margin + columnLeft(2) + cellPad,
                     baseline, cellType, colours::text);
        // The diamond is centred in the milestone's day column and reaches 1.4 mm each way.
        const double cx = dayX(day) + m_dayWidth / 2;
        const double cy = y + rowHeight / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(colours::accent));
        painter.drawPolygon(
            QPolygonF({QPointF(cx, cy - diamondReach), QPointF(cx + diamondReach, cy),
                       QPointF(cx, cy + diamondReach), QPointF(cx - diamondReach, cy)}));
        return;
    }

    const Task &task = m_document.tasks.at(row.index);
    // A preceding task of another party is drawn grey and named with that party. It has no note
    // and no progress, and it gets a dependency stub after its bar.
    const bool context = row.kind == HandoutRow::Kind::Preceding;
    const QRgb ink = context ? colours::muted : colours::text;
    const QString name =
        context && !row.party.isEmpty() ? task.name + u" ("_s + row.party + u')' : task.name;
    const QString note = context ? QString() : task.notes.simplified();
    const Day first = task.startDate;
    // An end before the start is treated as the start, so both the duration and the bar cover one
    // day.
    const Day last = std::max(first, task.endDate);
    // The cells are in the same order as the columns.
    const QString cells[] = {name,
                             row.phase,
                             formatDateLong(task.startDate),
                             formatDateLong(task.endDate),
                             m_calendar.durationText(first, last),
                             statusLabel(task.status),
                             QString::number(task.progress) + u'%'};
    double x = margin;
    for (size_t i = 0; i < std::size(columns); ++i) {
        const Column &column = columns[i];
        const PageType type = i == 0 ? nameType : cellType;
        const double textX = column.right ? x + column.width - cellPad : x + cellPad;
        m_fonts.draw(painter, m_fonts.fit(cells[i], column.width - 2 * cellPad, type), textX,
                     baseline, type, ink, column.right ? TextAlign::Right : TextAlign::Left);
        x += column.width;
    }
    if (!note.isEmpty())
        m_fonts.draw(painter, m_fonts.fit(note, tableWidth() - 2 * cellPad, noteType),
                     margin + cellPad, noteLine, noteType, colours::muted);

    // The bar over the days it has in the window.
    const Day shownFirst = std::max(first, m_handout.window.first);
    const Day shownLast = std::min(last, m_handout.window.last);
    if (shownFirst > shownLast)
        return;
    const QRectF bar(dayX(shownFirst), y + (rowHeight - barHeight) / 2,
                     double(inclusiveDays(shownFirst, shownLast)) * m_dayWidth, barHeight);
    const QColor colour =
        context ? QColor::fromRgba(colours::phaseBar) : QColor::fromRgba(statusColour(task.status));
    fillRounded(painter, bar, barRadius, colour);
    // The progress strip is drawn only when the bar is not cut at the window's left edge, and it
    // measures the shown bar. For example, 40 % of a 20 mm bar is an 8 mm strip, 0.8 mm high.
    if (!context && task.progress > 0 && shownFirst == first)
        fill(painter,
             QRectF(bar.left(), bar.bottom() - 0.8, bar.width() * task.progress / 100.0, 0.8),
             QColor::fromRgba(colours::text));
    if (context) {
        // Where the work of the other party ends, the party's own may begin.
        usePen(painter, colours::dependency, rule);
        // A 3 mm line from the bar's right end, at mid-height.
        strokeLine(painter, bar.right(), bar.center().y(), bar.right() + dependencyGap,
                   bar.center().y());
    }
}

void HandoutPainter::paintFooter(QPainter &painter, int page)
{
    const double baseline = m_paper.height() - margin - 2;
    const QString &company = m_document.project.company;
    const QString maker =
        isSet(company) ? company + u" / "_s + msg(MessageKey::appName) : msg(MessageKey::appName);
    // For example, a sheet 297 mm wide gives 148.5 − 20 − 12 = 116.5 mm each for the left and
    // right footer texts, which keeps them clear of the centred date.
    const double room = m_paper.width() / 2 - 20 - margin;
    m_fonts.draw(painter, m_fonts.fit(maker, room, footerType), margin, baseline, footerType,
                 colours::muted);
    m_fonts.draw(painter, formatDateLong(m_today), m_paper.width() / 2, baseline, footerType,
                 colours::muted, TextAlign::Center);
    // Sheets are numbered from one in the footer.
    m_fonts.draw(painter, m_fonts.fit(handoutFooterLabel(page + 1, pageCount()), room, footerType),
                 m_paper.width() - margin, baseline, footerType, colours::muted, TextAlign::Right);
}

QByteArray handoutPdf(const ProjectDocument &document, const QList<Handout> &handouts)
{
    // About 2.835 points per millimetre.
    constexpr double pointsPerMm = 72 / 25.4;
    PdfCanvas canvas;
    QPainter painter;
    bool started = false;
    for (const Handout &handout : handouts) {
        // Today defaults to the current day, so every sheet of the run shows the same footer date.
        HandoutPainter sheets(document, handout);
        for (int page = 0; page < sheets.pageCount(); ++page) {
            canvas.beginPage(sheets.paperSize().width(), sheets.paperSize().height());
            // The painter is begun only once, and only after the canvas has its first page. With
            // no handouts there are no pages, and the painter is never begun or ended.
            if (!started)
                started = painter.begin(&canvas);
            // Saving and restoring around each sheet keeps the millimetre scale from piling up
            // from one sheet to the next.
            painter.save();
            scaleToMillimetres(painter, pointsPerMm);
            sheets.paint(painter, page);
            painter.restore();
        }
    }
    if (started)
        painter.end();
    const QString title =
        msg(MessageKey::handoutTitle) + u" · "_s +
        (document.project.name.isEmpty() ? msg(MessageKey::unnamed) : document.project.name);
    return canvas.finish(title, document.project.projectNumber, msg(MessageKey::appName),
                         Day::today());
}

} // namespace wendra
