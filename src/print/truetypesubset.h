#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace wendra {

// The tables of a TrueType font, as a font engine hands them out by tag ("head", "glyf", ...).
using FontTables = std::function<QByteArray(const char *tag)>;

// What a TrueType font program tells a PDF about itself, in its own units.
struct TrueTypeMetrics
{
    int unitsPerEm = 1000;
    int glyphCount = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int ascender = 0;
    int descender = 0;
    std::vector<int> advances; // by glyph index

    bool valid() const { return glyphCount > 0 && unitsPerEm > 0; }
};

// Reads what a PDF needs from the font; nothing valid when the font has no TrueType outlines
// (a CFF or bitmap font).
TrueTypeMetrics readTrueTypeMetrics(const FontTables &tables);

// The font program cut down to the glyphs in `used` (indexed by glyph), and the glyphs they are
// composed of: every glyph keeps its index, the outlines of the others are left out. Holds only
// the tables a PDF reader draws from. Empty when the font cannot be read.
QByteArray subsetTrueType(const FontTables &tables, const std::vector<bool> &used);

} // namespace wendra
