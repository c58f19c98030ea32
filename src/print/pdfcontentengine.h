#pragma once

#include "document/day.h"
#include "pdfembeddedfonts.h"
#include "pdffile.h"

#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <optional>
#include <set>

namespace wendra {

// Turns painter calls into PDF operators. Coordinates are mapped to the page here, so the
// content holds no transformation matrices; state the content has already set (colours, line
// width, transparency) is not set again, which keeps a page of thousands of marks small.
class PdfContentEngine : public QPaintEngine
{
public:
    PdfContentEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &item) override;

    void beginPage(double widthMm, double heightMm);
    void expectRun(const QGlyphRun *run, QPointF position, const QString *text)
    {
        m_run = run;
        m_runPosition = position;
        m_runText = text;
    }
    QByteArray finish(const QString &title, const QString &subject, const QString &creator,
                      Day day);

    QSizeF pageSize() const { return {m_pageWidth, m_pageHeight}; }

private:
    // Operators that set state: written only when the content's state differs.
    struct Written
    {
        std::optional<QRgb> fill;
        std::optional<QRgb> stroke;
        int fillAlpha = 255;
        int strokeAlpha = 255;
        double lineWidth = 1;
        int cap = 0;
        int join = 0;
        QByteArray dash = "[] 0";
    };

    void endPage();
    void number(double value, int decimals = 2) { pdf::appendNumber(m_content, value, decimals); }
    void point(QPointF p);
    void operatorLine(const char *op);
    void prepare();
    void setColour(const QColor &colour, bool stroking);
    void setFill(const QColor &colour);
    void setStroke(const QPen &pen);
    void setAlpha(int alpha, bool stroking);
    void appendPath(const QPainterPath &path, const QTransform &to);
    // The operator that paints the path just given: fills with the brush, strokes with the pen.
    const char *paintOperator(bool evenOdd, bool closeOutline) const;
    bool fills() const { return m_brush.style() != Qt::NoBrush; }
    bool strokes() const { return m_pen.style() != Qt::NoPen; }
    void drawRun(const QGlyphRun &run, QPointF position, const QString &text);
    void drawOutlines(const QRawFont &font, const QList<quint32> &glyphs,
                      const QList<QPointF> &positions);
    // Fills the path in the pen's colour, as text is drawn.
    void fillInPenColour(const QPainterPath &path);
    int imageNumber(const QImage &image);

    PdfFile m_file;
    PdfEmbeddedFonts m_fonts;
    const int m_catalog = m_file.reserve();
    const int m_pagesNumber = m_file.reserve();
    const int m_resources = m_file.reserve();
    QList<int> m_pages;
    QHash<qint64, int> m_images; // by image cache key -> resource index
    QList<int> m_imageNumbers;
    std::set<int> m_alphas; // transparency states used, by alpha and a stroking flag (ordered:
                            // the same plan gives the same bytes)

    bool m_onPage = false;
    QByteArray m_content;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    QTransform m_toPage; // from the painter's coordinates to the page's
    QTransform m_flip;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
    QList<QPair<QPainterPath, bool>> m_clips; // on the page, each with its even-odd rule
    bool m_clipChanged = false;
    Written m_written;

    const QGlyphRun *m_run = nullptr;
    QPointF m_runPosition;
    const QString *m_runText = nullptr;
};

} // namespace wendra
