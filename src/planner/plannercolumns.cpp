/*
 * Lays out the label column's boxes from left to right. The kept columns take their token widths,
 * each followed by a gap, and the name takes whatever the padding, gaps and fixed columns leave.
 */
#include "plannercolumns.h"

#include "style/styletokens.h"

#include <algorithm>
#include <span>

namespace wendra {

QList<ColumnBox> labelColumns(const LayoutMode &layout)
{
    using enum LabelColumn;
    static constexpr LabelColumn fullKeys[] = {Status, Start, End, Duration, Progress};
    static constexpr LabelColumn compactKeys[] = {Start, End, Duration};
    std::span<const LabelColumn> keys;
    std::span<const int> widths;
    // In narrow mode both spans stay empty, and the slip column is off too, so only the name box
    // is returned, with nearly all the width.
    if (!layout.narrow) {
        keys = layout.compact ? std::span<const LabelColumn>(compactKeys)
                              : std::span<const LabelColumn>(fullKeys);
        widths = layout.compact ? std::span<const int>(tokens::compactColumns)
                                : std::span<const int>(tokens::fullColumns);
    }
    double fixed = 0;
    for (int width : widths)
        fixed += width + tokens::colsGap;
    const bool slip = layout.slip && !layout.narrow;
    if (slip)
        fixed += tokens::slipColumn + tokens::colsGap;
    // Example: label width 600, padding 12 and 8, fixed 400 leaves a 180 px name; a negative
    // result clamps to 0.
    const double nameWidth = std::max(0.0, layout.labelWidth - tokens::colsPaddingLeft -
                                               tokens::colsPaddingRight - fixed);

    QList<ColumnBox> boxes{{Name, double(tokens::colsPaddingLeft), nameWidth}};
    double left = tokens::colsPaddingLeft + nameWidth + tokens::colsGap;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        boxes.append({keys[i], left, double(widths[i])});
        left += widths[i] + tokens::colsGap;
    }
    if (slip)
        boxes.append({Slip, left, double(tokens::slipColumn)});
    return boxes;
}

} // namespace wendra
