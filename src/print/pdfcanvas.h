#pragma once

#include "document/day.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <memory>

class QGlyphRun;
class QPainter;
class QPointF;

namespace wendra {

class PdfContentEngine;

// A paint device that is a PDF file: what a painter draws on it becomes compact PDF drawing
// operators, page after page, and its text becomes text of an embedded font subset, so that a
// reader finds and copies every name as written. Shares the page painter with the screen and
// paper; the painter draws in points (72 per inch) from the sheet's top left corner.
class PdfCanvas : public QPaintDevice
{
public:
    PdfCanvas();
    ~PdfCanvas() override;

    // Starts a sheet of the given size (mm), ending the one before. Call before the painter
    // begins for the first sheet; the painter may stay active across sheets.
    void beginPage(double widthMm, double heightMm);

    // Draws a glyph run at `position` as text, shaped from `text` (for searching and copying).
    static void drawGlyphRun(QPainter &painter, const QPointF &position, const QGlyphRun &run,
                             const QString &text);

    // Ends the last sheet and gives the file; `day` is its creation date.
    QByteArray finish(const QString &title, const QString &subject, const QString &creator,
                      Day day);

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfContentEngine> m_engine;
};

} // namespace wendra
