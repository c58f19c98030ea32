/*
 * Connects a QPaintDevice to a PdfContentEngine that it owns. Starting sheets and finishing the
 * file pass straight to the engine, and the device reports its metrics from the engine's current
 * page size in points. A glyph run reaches the engine through a side channel: the run and its text
 * are announced before the painter draws it and withdrawn after.
 */
#include "pdfcanvas.h"

#include "pdfcontentengine.h"

namespace wendra {

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.835 points per millimetre.
constexpr double pointsPerMm = 72 / 25.4;

} // namespace

PdfCanvas::PdfCanvas() : m_engine(std::make_unique<PdfContentEngine>()) {}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::beginPage(double widthMm, double heightMm)
{
    m_engine->beginPage(widthMm, heightMm);
}

void PdfCanvas::drawGlyphRun(QPainter &painter, const QPointF &position, const QGlyphRun &run,
                             const QString &text)
{
    // The painter may be drawing on some other device; only a PdfCanvas gets the run announced,
    // and any other device just draws the glyphs.
    auto *canvas = dynamic_cast<PdfCanvas *>(painter.device());
    if (canvas)
        canvas->m_engine->expectRun(&run, position, &text);
    painter.drawGlyphRun(position, run);
    // Cleared even when the engine already used the run, so a run the painter never passed on is
    // not drawn in place of later text.
    if (canvas)
        canvas->m_engine->expectRun(nullptr, {}, nullptr);
}

QByteArray PdfCanvas::finish(const QString &title, const QString &subject, const QString &creator,
                             Day day)
{
    return m_engine->finish(title, subject, creator, day);
}

QPaintEngine *PdfCanvas::paintEngine() const
{
    return m_engine.get();
}

int PdfCanvas::metric(PaintDeviceMetric metric) const
{
    // The size is in points, so width and height in device units equal points at 72 dpi; a 210 mm
    // wide sheet reports about 595.
    const QSizeF size = m_engine->pageSize();
    switch (metric) {
    case PdmWidth:
        return int(std::lround(size.width()));
    case PdmHeight:
        return int(std::lround(size.height()));
    case PdmWidthMM:
        return int(std::lround(size.width() / pointsPerMm));
    case PdmHeightMM:
        return int(std::lround(size.height() / pointsPerMm));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace wendra
