/*
 * Lays out the party legend for printed pages. legendLayout places one cell per party, left to
 * right, and sizes each cell with estimateTextWidth because no font metrics are used.
 * legendTextRoom then reads a finished layout to find how much paper a cell's text may take, which
 * can reach into the gap before the next cell.
 */
#include "printlegend.h"

#include "document/operations.h"

#include <algorithm>

namespace wendra {

namespace {

constexpr double mmPerPoint = 0.3528;
constexpr double minTextWidth = 8;

} // namespace

double estimateTextWidth(const QString &text, double points)
{
    // For example, ten characters at 8 pt give 10 × 8 × 0.5 × 0.3528 = 14.11 mm. Three characters
    // would give 4.23 mm, which is raised to 8 mm.
    return std::max(minTextWidth, double(text.size()) * points * 0.5 * mmPerPoint);
}

LegendLayout legendLayout(const ProjectDocument &document, double width)
{
    LegendLayout legend;
    // With no parties, or with less than 24 mm of width, the result has no cells and a height of
    // 0.
    if (document.parties.isEmpty() || width < LegendConstants::minWidth)
        return legend;

    double x = 0;
    double y = LegendConstants::topOffset;
    int line = 0;
    legend.cells.reserve(document.parties.size());
    for (const Party &party : document.parties) {
        LegendCell cell;
        cell.title = partyDisplayName(party);
        cell.meta = partyMeta(party);
        cell.color = party.color;
        const double textWidth = std::max(
            estimateTextWidth(cell.title, LegendConstants::titlePoints),
            cell.meta.isEmpty() ? 0.0 : estimateTextWidth(cell.meta, LegendConstants::metaPoints));
        // Capping the cell at the legend's width keeps a very long name from running past the
        // legend's right edge.
        cell.width = std::min(width, LegendConstants::swatchRoom + textWidth);
        // A cell only wraps when it does not start the line. A cell as wide as the legend
        // therefore sits alone on its line, and no empty line is made in front of it.
        if (x > 0 && x + cell.width > width) {
            x = 0;
            y += LegendConstants::linePitch;
            ++line;
        }
        cell.x = x;
        cell.y = y;
        cell.line = line;
        // The gap is added after every cell, including the last one on a line, which is why the
        // wrap test compares the cell's own right edge against the width.
        x += cell.width + LegendConstants::gap;
        legend.cells.append(cell);
    }
    // For example, with two lines the last y is 1.8 + 8.4 = 10.2, so the height is 10.2 + 8.4 +
    // 1.2 = 19.8 mm.
    legend.height = y + LegendConstants::linePitch + LegendConstants::bottomPadding;
    return legend;
}

double legendTextRoom(const LegendLayout &legend, qsizetype index, double width)
{
    // The index must be a valid cell index.
    const LegendCell &cell = legend.cells.at(index);
    const bool lastOfLine =
        index + 1 >= legend.cells.size() || legend.cells.at(index + 1).line != cell.line;
    // For example, a cell at x 0 followed on the same line by a cell at x 30 gets 30 − 0 − 5 − 1.5
    // = 23.5 mm for its text.
    const double end = lastOfLine ? width : legend.cells.at(index + 1).x;
    return end - cell.x - LegendConstants::swatchRoom - LegendConstants::textClearance;
}

} // namespace wendra
