#include "pagepainter.h"

#include "document/vocabulary.h"
#include "logo/logopicture.h"
#include "print/engine/printlegend.h"
#include "print/engine/timescalemarks.h"
#include "style/styletokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr double mmPerPoint = 25.4 / 72;
constexpr double lineHeight = 1.35; // of the type size, as on screen

// The look of a printed sheet. Colours shared with the window come from its tokens; the rest
// belong to paper only.
namespace paper {
constexpr QRgb rule = 0xffd5dae0;     // scale and legend borders
constexpr QRgb phaseBar = 0xff8ea0b0; // phase summary bars
constexpr double scaleBorder = 0.2;
constexpr double legendBorder = 0.2;
constexpr double rowRule = 0.15;
constexpr double monthLine = 0.15;
constexpr double todayLine = 0.35;
constexpr double cellPadding = 1.5;
constexpr double bandPadding = 0.6;
constexpr double headerGap = 3;
constexpr double logoHeight = 12;
constexpr double logoMaxWidth = 28;
constexpr double footerHeight = 5;
constexpr double barTop = 1.6;
constexpr double barHeight = 3;
constexpr double phaseBarHeight = 2.2;
constexpr double barRadius = 0.4;
constexpr double minBarWidth = 0.4;
constexpr double diamondSide = 2.6;
constexpr double swatchSide = 3.4;
constexpr double swatchTop = 1.3;
constexpr double legendTextLeft = 5;
constexpr double legendTitleTop = 0.6;
constexpr double legendMetaTop = 4.2;
constexpr double titlePoints = 12;
constexpr double textPoints = 8;
constexpr double bandPoints = 7;
constexpr double phaseLetterSpacing = 1.03;
// The largest logo box of a sheet, 28 × 12 mm, at 600 dots per inch: sharp on paper.
constexpr QSize logoPixels(662, 284);
} // namespace paper

// A font of `points` on the painter's device while the painter draws in millimetres: Qt turns
// a point size into logical units with the device's resolution, so the size is taken back
// through it. Unhinted, so that advances keep their proportions at every scale.
QFont pageFont(const QPainter &painter, double points, int weight = tokens::weightRegular,
               double letterSpacing = 1)
{
    QFont font(uiFontFamily());
    font.setPointSizeF(points * 25.4 / painter.device()->logicalDpiY());
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (letterSpacing != 1)
        font.setLetterSpacing(QFont::PercentageSpacing, letterSpacing * 100);
    return font;
}

double lineBox(double points)
{
    return points * mmPerPoint * lineHeight;
}

// One line of text in `box`, centred vertically, cut at the box's edges.
void drawLine(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
              QRgb colour, Qt::Alignment horizontal = Qt::AlignLeft)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    painter.setFont(font);
    painter.setPen(tokenColour(colour));
    painter.drawText(box, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

double textWidth(const QPainter &painter, const QFont &font, const QString &text)
{
    return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}

// The band below the header: the time scale's label cell on a plan page, the title of a
// legend sheet. Returns the band, whose frame is drawn last, over what it holds.
QRectF paintTitleBand(QPainter &painter, const PrintPage &page, const QString &title)
{
    const QRectF box(page.margin, page.margin + page.headerHeight,
                     page.labelWidth + page.chartWidth, page.scaleHeight);
    painter.fillRect(box, tokenColour(tokens::header));
    const QRectF label(box.left(), box.top(), page.labelWidth, box.height());
    drawLine(painter, label.adjusted(paper::cellPadding, 0, -paper::cellPadding, 0), title,
             pageFont(painter, paper::textPoints, tokens::weightStrong), tokens::text);
    return box;
}

void paintBandFrame(QPainter &painter, const QRectF &box)
{
    const double border = paper::scaleBorder;
    QPainterPath frame;
    frame.addRect(box);
    frame.addRect(box.adjusted(border, border, -border, -border));
    painter.fillPath(frame, tokenColour(paper::rule));
}

} // namespace

PagePainter::PagePainter(const ProjectDocument &document, IsoDate today)
    : m_document(document), m_today(std::move(today)),
      m_logo(LogoPicture::fromDataUrl(document.project.logo).fitted(paper::logoPixels))
{
    // The pointers lead into our own copy, which is never written to.
    for (const Phase &phase : std::as_const(m_document.phases))
        m_phases.insert(phase.id, &phase);
    QHash<QString, QList<Task>> tasksByPhase;
    for (const Task &task : std::as_const(m_document.tasks)) {
        m_tasks.insert(task.id, &task);
        tasksByPhase[task.phaseId].append(task);
    }
    for (const Milestone &milestone : std::as_const(m_document.milestones))
        m_milestones.insert(milestone.id, &milestone);
    for (auto it = tasksByPhase.cbegin(); it != tasksByPhase.cend(); ++it) {
        if (const std::optional<PhaseSummary> summary = phaseSummary(it.value()))
            m_phaseSpans.insert(it.key(), *summary);
    }
}

void PagePainter::paint(QPainter &painter, const PrintPage &page) const
{
    painter.save();
    const QRectF sheet(0, 0, page.paperWidth, page.paperHeight);
    painter.setClipRect(sheet, Qt::IntersectClip);
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    paintHeader(painter, page);
    if (page.kind == PageKind::Legend) {
        paintBandFrame(painter, paintTitleBand(painter, page, msg(MessageKey::parties)));
        paintFooter(painter, page);
        paintLegend(painter, page);
        painter.restore();
        return;
    }
    paintScale(painter, page);
    const double top = page.margin + page.headerHeight + page.scaleHeight;
    // A page without rows still has a body one row high.
    const double height = std::max(page.rowHeight, double(page.rows.size()) * page.rowHeight);
    paintChartBackground(painter, page, top, height);
    for (qsizetype i = 0; i < page.rows.size(); ++i)
        paintRow(painter, page, page.rows.at(i), top + double(i) * page.rowHeight);
    paintFooter(painter, page);
    paintLegend(painter, page);
    painter.restore();
}

void PagePainter::paintHeader(QPainter &painter, const PrintPage &page) const
{
    const ProjectInfo &project = m_document.project;
    const QRectF box(page.margin, page.margin, page.paperWidth - 2 * page.margin,
                     page.headerHeight);
    double left = box.left();

    if (page.showLogo && !m_logo.isNull()) {
        QSizeF size(paper::logoHeight * m_logo.width() / m_logo.height(), paper::logoHeight);
        if (size.width() > paper::logoMaxWidth)
            size =
                QSizeF(paper::logoMaxWidth, paper::logoMaxWidth * m_logo.height() / m_logo.width());
        painter.drawImage(QRectF(QPointF(left, box.center().y() - size.height() / 2), size),
                          m_logo);
        left += size.width() + paper::headerGap;
    }

    const QString period =
        page.showLogo
            ? formatDateLong(project.startDate) + u" – "_s + formatDateLong(project.endDate)
            : formatDateLong(page.sliceStart) + u" – "_s + formatDateLong(page.sliceEnd);
    const QFont periodFont = pageFont(painter, paper::textPoints);
    // The period never wraps nor shrinks; the text block gives way to it.
    const double periodWidth = textWidth(painter, periodFont, period);
    drawLine(painter, box, period, periodFont, tokens::muted, Qt::AlignRight);

    struct Line
    {
        QString text;
        double points;
        int weight;
        QRgb colour;
    };
    QList<Line> lines;
    if (page.showLogo && !project.company.isEmpty())
        lines.append({project.company, paper::textPoints, tokens::weightRegular, tokens::muted});
    lines.append({project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name,
                  paper::titlePoints, tokens::weightBold, tokens::text});
    if (page.showLogo) {
        QString meta = projectNumberLabel(project.projectNumber);
        if (!project.address.isEmpty())
            meta += u" · "_s + project.address;
        lines.append({meta, paper::textPoints, tokens::weightRegular, tokens::muted});
    }
    double blockHeight = 0;
    for (const Line &line : lines)
        blockHeight += lineBox(line.points);
    const double right = box.right() - periodWidth - paper::headerGap;
    double y = box.center().y() - blockHeight / 2;
    for (const Line &line : lines) {
        const double height = lineBox(line.points);
        drawLine(painter, QRectF(left, y, right - left, height), line.text,
                 pageFont(painter, line.points, line.weight), line.colour);
        y += height;
    }
}

void PagePainter::paintScale(QPainter &painter, const PrintPage &page) const
{
    const QRectF box = paintTitleBand(painter, page, msg(MessageKey::task));
    const double border = paper::scaleBorder;
    // The marks line up with the chart below; the frame is drawn over their edges.
    const double bandHeight = (box.height() - 2 * border) / 2;
    const QFont upper = pageFont(painter, paper::bandPoints, tokens::weightStrong);
    const QFont lower = pageFont(painter, paper::bandPoints);
    for (const HeaderMark &mark : headerMarks(page)) {
        if (mark.label.isEmpty())
            continue;
        const QRectF band(page.chartLeft + mark.x, box.top() + border + mark.level * bandHeight,
                          mark.width, bandHeight);
        drawLine(painter, band.adjusted(paper::bandPadding, 0, 0, 0), mark.label,
                 mark.level == 0 ? upper : lower,
                 mark.level == 0 ? tokens::strongText : tokens::muted);
    }

    painter.fillRect(QRectF(page.chartLeft - border, box.top(), border, box.height()),
                     tokenColour(paper::rule));
    paintBandFrame(painter, box);
}

void PagePainter::paintChartBackground(QPainter &painter, const PrintPage &page, double top,
                                       double height) const
{
    const QColor monthLine = tokenColour(tokens::strongRule);
    const QColor weekend = tokenColour(tokens::weekend);
    const qint64 first = dayNumber(page.sliceStart);
    for (int n = 0; n < page.dayCount; ++n) {
        const IsoDate date = isoDateFromDayNumber(first + n);
        const double x = page.chartLeft + n * page.dayWidth;
        // The chart's left edge is no month boundary, even when the slice opens a month.
        if (n > 0 && parseIsoDate(date).day == 1)
            painter.fillRect(QRectF(x, top, paper::monthLine, height), monthLine);
        if (isWeekend(date))
            painter.fillRect(QRectF(x, top, page.dayWidth, height), weekend);
    }
    const qint64 today = daysBetween(page.sliceStart, m_today);
    if (isValidIsoDate(m_today) && today >= 0 && today < page.dayCount)
        painter.fillRect(
            QRectF(page.chartLeft + double(today) * page.dayWidth, top, paper::todayLine, height),
            tokenColour(tokens::today));
}

void PagePainter::paintRow(QPainter &painter, const PrintPage &page, const PlannerRow &row,
                           double top) const
{
    QString name;
    QRgb background = tokens::surface;
    int weight = tokens::weightRegular;
    double spacing = 1;
    std::optional<TimeMark> span;
    const Task *task = nullptr;
    std::optional<double> diamondAt;
    switch (row.kind) {
    case RowKind::Section:
        name = msg(MessageKey::milestones);
        background = tokens::section;
        break;
    case RowKind::Phase:
        background = tokens::phase;
        weight = tokens::weightStrong;
        spacing = paper::phaseLetterSpacing;
        if (const Phase *phase = m_phases.value(row.id)) {
            name = phase->name.toUpper();
            // A collapsed phase keeps its bar: it spans the tasks whether they show or not.
            const auto summary = m_phaseSpans.constFind(row.id);
            if (summary != m_phaseSpans.cend())
                span = pageSpan(page, summary->start, summary->end);
        }
        break;
    case RowKind::Task:
        task = m_tasks.value(row.id);
        if (task) {
            name = task->name;
            span = pageSpan(page, task->startDate, task->endDate);
        }
        break;
    case RowKind::Milestone:
        if (const Milestone *milestone = m_milestones.value(row.id)) {
            name = milestone->name;
            if (clipToSlice(page.rangeStart, page.dayStart, page.dayCount, milestone->date,
                            milestone->date))
                diamondAt = double(daysBetween(page.sliceStart, milestone->date)) * page.dayWidth +
                            page.dayWidth / 2;
        }
        break;
    }

    const double height = page.rowHeight - paper::rowRule;
    const QRectF nameCell(page.margin, top, page.labelWidth, height);
    painter.fillRect(nameCell, tokenColour(background));
    drawLine(painter, nameCell.adjusted(paper::cellPadding, 0, -paper::cellPadding, 0), name,
             pageFont(painter, paper::textPoints, weight, spacing), tokens::text);
    painter.fillRect(
        QRectF(page.margin, top + height, page.labelWidth + page.chartWidth, paper::rowRule),
        tokenColour(tokens::lineSoft));

    if (span) {
        const bool phaseRow = row.kind == RowKind::Phase;
        const QRectF bar(page.chartLeft + span->x, top + paper::barTop, span->width,
                         phaseRow ? paper::phaseBarHeight : paper::barHeight);
        QPainterPath shape;
        shape.addRoundedRect(bar, paper::barRadius, paper::barRadius);
        if (phaseRow) {
            painter.fillPath(shape, tokenColour(paper::phaseBar));
        } else if (task) {
            const BarColours colours = barColours(m_document, *task);
            painter.fillPath(shape, QColor(colours.wash));
            const double done = std::clamp(task->progress, 0, 100) / 100.0;
            if (done > 0) {
                painter.save();
                painter.setClipPath(shape, Qt::IntersectClip);
                painter.fillRect(QRectF(bar.topLeft(), QSizeF(bar.width() * done, bar.height())),
                                 QColor(colours.solid));
                painter.restore();
            }
        }
    }
    if (diamondAt) {
        const QPointF centre(page.chartLeft + *diamondAt, top + page.rowHeight / 2);
        const double reach = paper::diamondSide / std::sqrt(2.0);
        const QPolygonF diamond({centre + QPointF(0, -reach), centre + QPointF(reach, 0),
                                 centre + QPointF(0, reach), centre + QPointF(-reach, 0)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokenColour(tokens::accent));
        painter.drawPolygon(diamond);
    }
}

std::optional<PagePainter::TimeMark>
PagePainter::pageSpan(const PrintPage &page, const IsoDate &start, const IsoDate &end) const
{
    const std::optional<DateSpan> clipped =
        clipToSlice(page.rangeStart, page.dayStart, page.dayCount, start, end);
    if (!clipped)
        return std::nullopt;
    const double x = double(daysBetween(page.sliceStart, clipped->start)) * page.dayWidth;
    // At least visible, never past the chart's right edge.
    const double width =
        std::min(page.chartWidth - x,
                 std::max(paper::minBarWidth,
                          double(inclusiveDays(clipped->start, clipped->end)) * page.dayWidth));
    if (width <= 0)
        return std::nullopt;
    return TimeMark{x, width};
}

void PagePainter::paintLegend(QPainter &painter, const PrintPage &page) const
{
    if (page.legendHeight <= 0)
        return;
    const double width = page.labelWidth + page.chartWidth;
    const QRectF box(page.margin, legendTop(page), width, page.legendHeight);
    painter.fillRect(QRectF(box.topLeft(), QSizeF(width, paper::legendBorder)),
                     tokenColour(paper::rule));
    const QFont title = pageFont(painter, LegendConstants::titlePoints, tokens::weightStrong);
    const QFont meta = pageFont(painter, LegendConstants::metaPoints);
    painter.setPen(Qt::NoPen);
    const double shift = legendLineOffset(page);
    const LegendLayout legend = legendLayout(m_document, width);
    for (qsizetype i = 0; i < legend.cells.size(); ++i) {
        const LegendCell &cell = legend.cells.at(i);
        if (!showsLegendLine(page, cell.line))
            continue;
        const QRectF item(box.left() + cell.x, box.top() + cell.y - shift,
                          paper::legendTextLeft + legendTextRoom(legend, i, width),
                          LegendConstants::linePitch);
        painter.save();
        painter.setClipRect(item, Qt::IntersectClip);
        painter.setBrush(QColor(cell.color));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(item.left(), item.top() + paper::swatchTop,
                                       paper::swatchSide, paper::swatchSide),
                                paper::barRadius, paper::barRadius);
        const double textLeft = item.left() + paper::legendTextLeft;
        const double textWidth = item.right() - textLeft;
        drawLine(painter,
                 QRectF(textLeft, item.top() + paper::legendTitleTop, textWidth,
                        lineBox(LegendConstants::titlePoints)),
                 cell.title, title, tokens::text);
        drawLine(painter,
                 QRectF(textLeft, item.top() + paper::legendMetaTop, textWidth,
                        lineBox(LegendConstants::metaPoints)),
                 cell.meta, meta, tokens::muted);
        painter.restore();
    }
}

void PagePainter::paintFooter(QPainter &painter, const PrintPage &page) const
{
    const QRectF box(page.margin, page.paperHeight - page.margin - paper::footerHeight,
                     page.paperWidth - 2 * page.margin, paper::footerHeight);
    const QFont font = pageFont(painter, paper::textPoints);
    const QString maker = m_document.project.company.isEmpty()
                              ? msg(MessageKey::appName)
                              : m_document.project.company + u" / "_s + msg(MessageKey::appName);
    const QString printed = formatDateLong(m_today);
    const QString pages = pageFooterLabel(page.number, page.pageCount);
    drawLine(painter, box, maker, font, tokens::muted, Qt::AlignLeft);
    drawLine(painter, box, pages, font, tokens::muted, Qt::AlignRight);
    // Spread across the width: the date sits midway between the other two texts.
    const double makerEnd = box.left() + textWidth(painter, font, maker);
    const double pagesStart = box.right() - textWidth(painter, font, pages);
    const double dateWidth = textWidth(painter, font, printed);
    const double dateLeft = makerEnd + (pagesStart - makerEnd - dateWidth) / 2;
    drawLine(painter, QRectF(dateLeft, box.top(), dateWidth + 1, box.height()), printed, font,
             tokens::muted);
}

void scaleToMillimetres(QPainter &painter, double deviceUnitsPerMm)
{
    painter.scale(deviceUnitsPerMm, deviceUnitsPerMm);
}

QImage renderPageImage(const PagePainter &pages, const PrintPage &page, double dotsPerInch)
{
    const double unitsPerMm = dotsPerInch / 25.4;
    const QSize size(std::max(1, int(std::lround(page.paperWidth * unitsPerMm))),
                     std::max(1, int(std::lround(page.paperHeight * unitsPerMm))));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    scaleToMillimetres(painter, unitsPerMm);
    pages.paint(painter, page);
    return image;
}

} // namespace wendra
