/*
 * Paints the planner's fixed header in two halves. On the right is the time head: top-band labels,
 * bottom-band day cells with weekends and day-off runs, and the today line with its flag. On the
 * left is the label head: one title per column box plus the fold button. The time head is
 * translated by the horizontal scroll, so cell and run x values from the model are used as they
 * are, while the label head stays put. Each half is clipped to its own area intersected with the
 * exposed rect, and save/restore keeps the two halves' clips and transforms apart.
 */
#include "plannerview.h"

#include "plannerpaintkit.h"
#include "style/styletokens.h"

#include "document/vocabulary.h"

#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace wendra {

using namespace tokens;

void PlannerView::paintHeader(QPainter &painter, const QRect &exposed,
                              const QList<ColumnBox> &columns) const
{
    const PlannerGeometry &g = m_model.geometry();
    const PlannerFonts &fonts = fontsFor(g.layout.mode);
    const int labelWidth = g.layout.labelWidth;
    const double scrollX = horizontalScrollBar()->value();
    const double timeWidth = g.timeWidth();
    // left and right bound the visible time range in timeline coordinates. For example, with
    // scroll 300, viewport 1000 and label width 400, only cells between 300 and 900 are drawn.
    const double left = scrollX;
    const double right = scrollX + viewport()->width() - labelWidth;

    // The time head with its two bands.
    painter.save();
    painter.setClipRect(QRect(labelWidth, 0, viewport()->width() - labelWidth, headHeight) &
                        exposed);
    // Surface fills the whole head before the translate; the header colour then covers only the
    // timeline, so the area past its end shows surface.
    painter.fillRect(QRect(labelWidth, 0, viewport()->width() - labelWidth, headHeight),
                     tokenColour(surface));
    painter.translate(labelWidth - scrollX, 0);
    painter.fillRect(QRectF(0, 0, timeWidth, headHeight), tokenColour(header));
    const auto cellRule = [&](const HeaderCell &cell, double y) {
        painter.fillRect(QRectF(cell.x, y, 1, bandHeight),
                         tokenColour(cell.weekStart ? strongRule : lineSoft));
    };
    for (const HeaderCell &cell : m_model.bands().top) {
        if (cell.x + cell.width < left || cell.x > right)
            continue;
        cellRule(cell, 0);
        // The label sticks to the left edge of the visible time area while its cell is
        // partly scrolled out, and is pushed along by the cell's right end.
        painter.setFont(fonts.bandTop);
        painter.setPen(tokenColour(strongText));
        const double contentLeft = cell.x + bandPadding;
        const double contentRight = cell.x + cell.width - bandPadding;
        // The label box is the text's advance plus its right padding, capped at the cell's content
        // width.
        const double boxWidth = std::min(
            contentRight - contentLeft,
            double(painter.fontMetrics().horizontalAdvance(cell.label) + bandLabelRightPadding));
        // Example: a cell at x 100 with width 200 and padding 4 gives content 104 to 296. With a
        // 60 px box and left at 150, the label starts at 150; with left at 280, it stops at 236 so
        // it ends with the cell.
        const double labelLeft = std::max(contentLeft, std::min(left, contentRight - boxWidth));
        drawElided(
            painter,
            QRectF(labelLeft, 0, std::max(0.0, boxWidth - bandLabelRightPadding) + 1, bandHeight),
            cell.label, Qt::AlignLeft | Qt::AlignVCenter);
    }
    painter.fillRect(QRectF(0, bandHeight, timeWidth, 1), tokenColour(lineSoft));
    for (const BarSpan &run : m_model.dayOffRuns()) {
        // Day-off runs start one pixel under the band rule and fill only the bottom band.
        if (run.x + run.w >= left && run.x <= right)
            painter.fillRect(QRectF(run.x, bandHeight + 1, run.w, bandHeight - 1),
                             tokenColour(dayOff));
    }
    for (const HeaderCell &cell : m_model.bands().bottom) {
        if (cell.x + cell.width < left || cell.x > right)
            continue;
        if (cell.weekend)
            painter.fillRect(QRectF(cell.x, bandHeight, cell.width, bandHeight),
                             tokenColour(weekend));
        cellRule(cell, bandHeight);
        painter.setFont(cell.today ? fonts.bandToday : fonts.band);
        painter.setPen(tokenColour(cell.today ? today : muted));
        painter.save();
        const QRectF box(cell.x + bandPadding, bandHeight + 1, cell.width - 2 * bandPadding,
                         bandHeight - 1);
        // The cell's clip is intersected with the head's clip, so a label drawn with TextDontClip
        // still cannot spill into the next cell.
        painter.setClipRect(QRectF(cell.x, bandHeight, cell.width, bandHeight), Qt::IntersectClip);
        painter.drawText(box,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         cell.label);
        painter.restore();
    }
    if (const std::optional<int> todayIndex = m_model.todayIndex()) {
        // Example: today at index 12 with px 20 puts the line at x 240. The flag is a downward
        // triangle whose left corner sits todayFlagOffset left of the line.
        const double x = *todayIndex * g.px;
        QColor lineColour = tokenColour(today);
        lineColour.setAlphaF(float(todayLineOpacity));
        painter.fillRect(QRectF(x, 0, todayLineWidth, headHeight), lineColour);
        const double flagLeft = x - todayFlagOffset;
        const QPointF flag[] = {{flagLeft, 0},
                                {flagLeft + todayFlagWidth, 0},
                                {flagLeft + todayFlagWidth / 2.0, double(todayFlagHeight)}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokenColour(today));
        painter.drawPolygon(flag, 3);
    }
    painter.restore();
    // The rule under the time head stops at the timeline's end: with timeWidth 2000 and scroll
    // 1500, it is at most 500 px long.
    painter.fillRect(QRectF(labelWidth, headHeight - 1,
                            std::min<double>(viewport()->width() - labelWidth, timeWidth - scrollX),
                            1),
                     tokenColour(line));

    // The label head: the column titles and the fold button.
    painter.save();
    painter.setClipRect(QRect(0, 0, labelWidth, headHeight) & exposed);
    painter.fillRect(QRect(0, 0, labelWidth, headHeight), tokenColour(header));
    painter.setFont(fonts.cellHead);
    painter.setPen(tokenColour(muted));
    for (const ColumnBox &column : columns) {
        QString title;
        switch (column.column) {
        case LabelColumn::Name:
            title = msg(MessageKey::task);
            break;
        case LabelColumn::Status:
            title = msg(MessageKey::status);
            break;
        case LabelColumn::Start:
            title = msg(MessageKey::start);
            break;
        case LabelColumn::End:
            title = msg(MessageKey::end);
            break;
        case LabelColumn::Duration:
            title = msg(MessageKey::duration);
            break;
        case LabelColumn::Progress:
            title = u"%"_s;
            break;
        case LabelColumn::Slip:
            title = msg(MessageKey::slip);
            break;
        }
        // The name title gives up the fold button's width plus 4 px, so it elides before running
        // under the button.
        const double reserve = column.column == LabelColumn::Name ? foldButton + 4 : 0;
        drawElided(painter, QRectF(column.left, 0, column.width - reserve, headHeight), title,
                   Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QRectF fold = foldButtonBox(g.layout);
    if (m_hover.part == PlannerPart::FoldButton) {
        fillRoundedPath(painter, fold, 4, tokenColour(activeFill));
        painter.setPen(tokenColour(accent));
    } else {
        painter.setPen(tokenColour(muted));
    }
    painter.setFont(fonts.button);
    // The glyph follows the view's collapsed state.
    painter.drawText(fold, Qt::AlignCenter,
                     m_state.view().columnsCollapsed() ? u"\u25b8"_s : u"\u25c2"_s);
    painter.fillRect(QRectF(labelWidth - 1, 0, 1, headHeight), tokenColour(line));
    painter.fillRect(QRectF(0, headHeight - 1, labelWidth, 1), tokenColour(line));
    painter.restore();
}

} // namespace wendra
