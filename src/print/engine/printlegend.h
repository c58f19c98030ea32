#pragma once

#include "document/project.h"

#include <QList>
#include <QString>

namespace wendra {

// The parties' legend at the foot of every printed page: cells of a colour swatch with the
// party's name and detail line, filled left to right and wrapped to new lines. Lengths in mm,
// measured from the legend block's top-left corner.

struct LegendCell
{
    QString title;
    QString meta; // may be empty
    QString color;
    double x = 0;
    double y = 0;
    double width = 0;
    int line = 0; // 0-based line of the legend the cell wrapped to
    friend bool operator==(const LegendCell &, const LegendCell &) = default;
};

struct LegendLayout
{
    double height = 0; // 0 without parties
    QList<LegendCell> cells;
    int lineCount() const { return cells.isEmpty() ? 0 : cells.last().line + 1; }
    friend bool operator==(const LegendLayout &, const LegendLayout &) = default;
};

struct LegendConstants
{
    static constexpr double linePitch = 8.4;
    static constexpr double topOffset = 1.8;
    static constexpr double gap = 4.5;
    static constexpr double swatchRoom = 5;
    static constexpr double bottomPadding = 1.2;
    static constexpr double minWidth = 24;
    static constexpr double titlePoints = 8;
    static constexpr double metaPoints = 7;
    static constexpr double textClearance = 1.5; // kept free before the next cell's swatch
};

// A text's width in mm without font metrics: half an em per character, at least 8 mm.
double estimateTextWidth(const QString &text, double points);

LegendLayout legendLayout(const ProjectDocument &document, double width);

// The width the texts of cell `index` may take on paper, right of the swatch: up to the next
// cell of its line (the legend's right edge, `width`, for the last one) less a clearance,
// which is always more than the cell itself gives. Cells are as wide as the estimate above, half an
// em per character, and real type runs a few percent wider on names of wide letters; measured
// against the cell alone, such a name lost its last letters to "..." while the gap beside it
// stood empty.
double legendTextRoom(const LegendLayout &legend, qsizetype index, double width);

} // namespace wendra
