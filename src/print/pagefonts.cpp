/*
 * Turns text into what the interface font can print, then measures and draws it in millimetres
 * through glyph units of a tenth of a point. Each size and weight gets a face on first use, and
 * the face caches shaped glyph runs by the original text and shortened texts by text and room.
 * width and draw share shape, so a text that was measured is drawn from the same runs, while fit
 * measures with the face's metrics. The per-character check behind printable is shared by all
 * threads under one lock.
 */
#include "pagefonts.h"

#include "pdfcanvas.h"
#include "print/engine/pagetext.h"
#include "style/styletokens.h"

#include <QGlyphRun>
#include <QMutex>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace wendra {

namespace {

constexpr double mmPerPoint = 25.4 / 72;
constexpr double unitsPerPoint = 10;
// One unit is a tenth of a point, about 0.0353 mm: an 8 pt glyph set at 80 units prints 2.82 mm,
// which is exactly 8 pt.
constexpr double mmPerUnit = mmPerPoint / unitsPerPoint;
constexpr char32_t placeholder = U'\u25a1';

// Whether the interface font, or a font the system falls back to, has a glyph for `c`.
// Looked up once per character, from any thread.
bool drawable(char32_t c)
{
    static QMutex lock;
    static QHash<char32_t, bool> known;
    const QMutexLocker locked(&lock);
    const auto found = known.constFind(c);
    if (found != known.cend())
        return *found;
    const QFont font(uiFontFamily());
    bool has = QFontMetricsF(font).inFontUcs4(c);
    // When the font itself lacks the character, a one-line layout shows whether fallback fonts
    // supply it. No glyph runs, or any glyph index 0 (the missing-glyph slot), counts as not
    // drawable.
    if (!has) {
        QTextLayout layout(QString::fromUcs4(&c, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        has = !runs.isEmpty();
        for (const QGlyphRun &run : runs) {
            for (const quint32 glyph : run.glyphIndexes())
                has = has && glyph != 0;
        }
    }
    known.insert(c, has);
    return has;
}

} // namespace

QString printable(const QString &text)
{
    const QString collapsed = collapseSpaces(text);
    // Latin-1 is in every text font; only the rest is looked at.
    const bool plain = std::all_of(collapsed.cbegin(), collapsed.cend(),
                                   [](QChar c) { return c.unicode() < 0x100; });
    if (plain)
        return collapsed;
    // Composed, so that a letter typed as a base and an accent prints as one.
    const QString composed = collapsed.normalized(QString::NormalizationForm_C);
    QString result;
    result.reserve(composed.size());
    // toUcs4 joins surrogate pairs, so a character outside the Basic Multilingual Plane is tested
    // and replaced as one.
    for (const char32_t c : composed.toUcs4()) {
        const char32_t shown = drawable(c) ? c : placeholder;
        result.append(QString::fromUcs4(&shown, 1));
    }
    return result;
}

PageFonts::Face &PageFonts::face(PageType type)
{
    const int units = int(std::lround(type.points * unitsPerPoint));
    // Bold keys are negated: 8 pt regular is 80, 8 pt bold is -80, and 7.5 pt is 75.
    const int key = type.bold ? -units : units;
    auto found = m_faces.find(key);
    if (found == m_faces.end()) {
        QFont font(uiFontFamily());
        font.setPixelSize(units);
        font.setWeight(type.bold ? QFont::Bold : QFont::Normal);
        // Unhinted, so that advances keep their proportions at every scale; one glyph per
        // character, no ligatures, so that a reader gives back every letter as it is.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::PreferNoShaping);
        found = m_faces.insert(key, Face{font, QFontMetricsF(font), {}, {}});
    }
    return *found;
}

const PageFonts::Shaped &PageFonts::shape(Face &face, const QString &text)
{
    // Keyed by the text as given, so a repeated raw name skips both printable and layout.
    auto found = face.shaped.find(text);
    if (found == face.shaped.end()) {
        Shaped shaped;
        shaped.text = printable(text);
        QTextLayout layout(shaped.text, face.font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        // A text that yields no valid line gets advance 0 and no runs, which draw treats as
        // nothing to print.
        shaped.advance = line.isValid() ? line.horizontalAdvance() : 0;
        // Glyph positions are measured from the line's top; subtracting the ascent puts the
        // baseline at 0, so draw can place it at y.
        const double ascent = line.isValid() ? line.ascent() : 0;
        for (QGlyphRun run : layout.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF &position : positions)
                position.ry() -= ascent;
            run.setPositions(positions);
            shaped.runs.append(run);
        }
        found = face.shaped.insert(text, shaped);
    }
    return *found;
}

double PageFonts::width(const QString &text, PageType type)
{
    Face &used = face(type);
    return shape(used, text).advance * mmPerUnit;
}

QString PageFonts::fit(const QString &text, double maxWidth, PageType type)
{
    Face &used = face(type);
    // The room is part of the key, written with nine significant digits, so one text fitted to two
    // widths is cached twice.
    const QString key = text + QChar(0x1f) + QString::number(maxWidth, 'g', 9);
    auto found = used.fitted.find(key);
    if (found == used.fitted.end()) {
        const QFontMetricsF &metrics = used.metrics;
        found = used.fitted.insert(
            key, fitText(printable(text), maxWidth, [&metrics](const QString &part) {
                return metrics.horizontalAdvance(part) * mmPerUnit;
            }));
    }
    return *found;
}

void PageFonts::draw(QPainter &painter, const QString &text, double x, double y, PageType type,
                     QRgb colour, TextAlign align)
{
    Face &used = face(type);
    const Shaped &shaped = shape(used, text);
    if (shaped.runs.isEmpty())
        return;
    double left = 0;
    // Offsets are in units: Right moves the start left by the full advance, and Center by half of
    // it.
    if (align != TextAlign::Left)
        left = align == TextAlign::Right ? -shaped.advance : -shaped.advance / 2;
    const QTransform base = painter.worldTransform();
    // Glyph units are scaled to mm first and then moved to x, y in the painter's own coordinates.
    // The old transform is put back afterwards, but the pen stays set to the text colour.
    painter.setWorldTransform(QTransform::fromScale(mmPerUnit, mmPerUnit) *
                              QTransform::fromTranslate(x, y) * base);
    painter.setPen(QColor::fromRgba(colour));
    for (const QGlyphRun &run : shaped.runs)
        PdfCanvas::drawGlyphRun(painter, QPointF(left, 0), run, shaped.text);
    painter.setWorldTransform(base);
}

} // namespace wendra
