/*
 * Builds the planner's fonts once per layout and provides two drawing helpers for the paint code.
 * `fontsFor` hands out one of two static `PlannerFonts` sets. `drawElided` writes one shortened
 * line of text, and `fillRoundedPath` fills a rounded rectangle.
 */
#include "plannerpaintkit.h"

#include "style/styletokens.h"

#include "document/showntext.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wendra {

using namespace tokens;

namespace {

// Letter spacing is set in pixels, as `em` times the font's pixel size; for example, 0.04 at 12 px
// gives 0.48 px. This relies on the font having been given a pixel size.
QFont spaced(QFont font, double em)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, em * font.pixelSize());
    return font;
}

} // namespace

// Only `name` and `button` follow `basePx`. Every other font has the same fixed size in both
// layouts.
PlannerFonts::PlannerFonts(int basePx)
    : name(uiFont(basePx)), cell(uiFont(cellFontPx)),
      cellHead(spaced(uiFont(cellHeadFontPx, weightSemiBold), 0.02)),
      phaseName(spaced(uiFont(phaseNameFontPx, weightStrong), 0.04)),
      sectionName(spaced(uiFont(sectionNameFontPx, weightBold), 0.06)), sub(uiFont(subFontPx)),
      band(uiFont(bandFontPx)), bandToday(uiFont(bandFontPx, weightBold)),
      bandTop(uiFont(bandTopFontPx, weightStrong)), mark(uiFont(milestoneMarkFontPx)),
      button(uiFont(basePx))
{
    phaseName.setCapitalization(QFont::AllUppercase);
    sectionName.setCapitalization(QFont::AllUppercase);
}

const PlannerFonts &fontsFor(ShellMode mode)
{
    // Both sets are function-local statics, built on the first call. The references handed out
    // stay valid for the rest of the program.
    static const PlannerFonts desktop(baseFontPx);
    static const PlannerFonts phone(phoneFontPx);
    return mode == ShellMode::Phone ? phone : desktop;
}

void drawElided(QPainter &painter, const QRectF &box, const QString &text, int flags)
{
    // A box of zero or negative width, or empty text, draws nothing.
    if (box.width() <= 0 || text.isEmpty())
        return;
    // Eliding measures the whole text it is given; a name of megabytes would hold up every
    // paint for minutes.
    const QString shown = painter.fontMetrics().elidedText(shownText(text), Qt::ElideRight,
                                                           int(std::floor(box.width())));
    // `TextSingleLine` is added to the caller's flags, so line breaks in the text do not start new
    // lines.
    painter.drawText(box, flags | Qt::TextSingleLine, shown);
}

void fillRoundedPath(QPainter &painter, const QRectF &box, double radius, const QColor &colour)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, colour);
}

} // namespace wendra
