#include "pdfcanvas.h"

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

namespace {

constexpr double pointsPerMm = 72 / 25.4;

QTransform flipped(double pageHeight)
{
    return QTransform(1, 0, 0, -1, 0, pageHeight);
}

bool axisAligned(const QTransform &t)
{
    return t.type() <= QTransform::TxScale;
}

// The image's colours and, when it has any transparency, its alpha, each as rows of bytes.
struct ImagePlanes
{
    QByteArray colours;
    QByteArray alpha;
};

ImagePlanes planesOf(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    ImagePlanes planes;
    planes.colours.reserve(qsizetype(rgba.width()) * rgba.height() * 3);
    bool opaque = true;
    QByteArray alpha;
    alpha.reserve(qsizetype(rgba.width()) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            planes.colours.append(reinterpret_cast<const char *>(row + x * 4), 3);
            alpha.append(char(row[x * 4 + 3]));
            opaque = opaque && row[x * 4 + 3] == 255;
        }
    }
    if (!opaque)
        planes.alpha = alpha;
    return planes;
}

} // namespace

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
                      const IsoDate &day);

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

void PdfContentEngine::beginPage(double widthMm, double heightMm)
{
    if (m_onPage)
        endPage();
    m_onPage = true;
    m_pageWidth = widthMm * pointsPerMm;
    m_pageHeight = heightMm * pointsPerMm;
    m_flip = flipped(m_pageHeight);
    m_content.reserve(16384);
    m_content += "q\n";
    m_written = {};
    m_clipChanged = !m_clips.isEmpty();
}

void PdfContentEngine::endPage()
{
    m_content += "Q\n";
    const int contents = m_file.reserve();
    m_file.writeStreamSoon(contents, {}, std::exchange(m_content, {}));
    const int page = m_file.reserve();
    QByteArray box;
    pdf::appendNumber(box, m_pageWidth);
    box += ' ';
    pdf::appendNumber(box, m_pageHeight);
    m_file.write(page, "<</Type /Page /Parent " + pdf::reference(m_pagesNumber) +
                           " /MediaBox [0 0 " + box + "] /Resources " +
                           pdf::reference(m_resources) + " /Contents " + pdf::reference(contents) +
                           ">>");
    m_pages.append(page);
    m_onPage = false;
}

void PdfContentEngine::updateState(const QPaintEngineState &state)
{
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_toPage = state.transform() * m_flip;
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    const bool clipPath = flags & DirtyClipPath;
    const bool clipRegion = flags & DirtyClipRegion;
    if (clipPath || clipRegion) {
        QPainterPath clip;
        if (clipPath)
            clip = state.clipPath();
        else
            clip.addRegion(state.clipRegion());
        const QPainterPath onPage = (state.transform() * m_flip).map(clip);
        const bool evenOdd = clip.fillRule() == Qt::OddEvenFill;
        switch (state.clipOperation()) {
        case Qt::NoClip:
            m_clips.clear();
            break;
        case Qt::ReplaceClip:
            m_clips = {{onPage, evenOdd}};
            break;
        case Qt::IntersectClip:
            m_clips.append({onPage, evenOdd});
            break;
        }
        m_clipChanged = true;
    } else if (flags & DirtyClipEnabled) {
        if (!state.isClipEnabled())
            m_clips.clear();
        m_clipChanged = true;
    }
}

void PdfContentEngine::point(QPointF p)
{
    number(p.x());
    m_content += ' ';
    number(p.y());
    m_content += ' ';
}

void PdfContentEngine::operatorLine(const char *op)
{
    m_content += op;
    m_content += '\n';
}

// A clip can only narrow within a saved state: a changed clip goes back to the page's state and
// sets the clip again, after which every other state has to be written anew.
void PdfContentEngine::prepare()
{
    if (!m_clipChanged)
        return;
    m_clipChanged = false;
    m_content += "Q q\n";
    m_written = {};
    for (const auto &[clip, evenOdd] : std::as_const(m_clips)) {
        appendPath(clip, {});
        operatorLine(evenOdd ? "W* n" : "W n");
    }
}

void PdfContentEngine::setAlpha(int alpha, bool stroking)
{
    int &written = stroking ? m_written.strokeAlpha : m_written.fillAlpha;
    if (written == alpha)
        return;
    written = alpha;
    const int key = alpha * 2 + (stroking ? 1 : 0);
    m_alphas.insert(key);
    m_content += "/A" + QByteArray::number(key) + " gs\n";
}

void PdfContentEngine::setColour(const QColor &colour, bool stroking)
{
    setAlpha(int(std::lround(colour.alpha() * m_opacity)), stroking);
    const QRgb rgb = colour.rgb() | 0xff000000;
    std::optional<QRgb> &written = stroking ? m_written.stroke : m_written.fill;
    if (written == rgb)
        return;
    written = rgb;
    number(qRed(rgb) / 255.0, 4);
    m_content += ' ';
    number(qGreen(rgb) / 255.0, 4);
    m_content += ' ';
    number(qBlue(rgb) / 255.0, 4);
    operatorLine(stroking ? " RG" : " rg");
}

void PdfContentEngine::setFill(const QColor &colour)
{
    setColour(colour, false);
}

void PdfContentEngine::setStroke(const QPen &pen)
{
    setColour(pen.color(), true);
    // A pen's width is in the painter's units; a cosmetic pen is the thinnest line a device
    // can draw.
    const double scale = std::sqrt(std::abs(m_toPage.determinant()));
    const double width = pen.isCosmetic() ? 0 : pen.widthF() * scale;
    if (std::abs(m_written.lineWidth - width) > 1e-4) {
        m_written.lineWidth = width;
        number(width, 3);
        operatorLine(" w");
    }
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    if (m_written.cap != cap) {
        m_written.cap = cap;
        m_content += QByteArray::number(cap) + " J\n";
    }
    const int join = pen.joinStyle() == Qt::RoundJoin   ? 1
                     : pen.joinStyle() == Qt::BevelJoin ? 2
                                                        : 0;
    if (m_written.join != join) {
        m_written.join = join;
        m_content += QByteArray::number(join) + " j\n";
    }
    QByteArray dash = "[] 0";
    if (pen.style() != Qt::SolidLine) {
        // Dashes are counted in pen widths.
        const double unit = std::max(width, 0.1);
        dash = "[";
        for (const qreal length : pen.dashPattern()) {
            pdf::appendNumber(dash, length * unit);
            dash += ' ';
        }
        dash += "] ";
        pdf::appendNumber(dash, pen.dashOffset() * unit);
    }
    if (m_written.dash != dash) {
        m_written.dash = dash;
        m_content += dash + " d\n";
    }
}

void PdfContentEngine::appendPath(const QPainterPath &path, const QTransform &to)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            point(to.map(QPointF(e)));
            operatorLine("m");
            break;
        case QPainterPath::LineToElement:
            point(to.map(QPointF(e)));
            operatorLine("l");
            break;
        case QPainterPath::CurveToElement:
            point(to.map(QPointF(e)));
            point(to.map(QPointF(path.elementAt(i + 1))));
            point(to.map(QPointF(path.elementAt(i + 2))));
            operatorLine("c");
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

const char *PdfContentEngine::paintOperator(bool evenOdd, bool closeOutline) const
{
    if (fills() && strokes())
        return evenOdd ? (closeOutline ? "b*" : "B*") : (closeOutline ? "b" : "B");
    if (fills())
        return evenOdd ? "f*" : "f";
    return closeOutline ? "s" : "S";
}

void PdfContentEngine::drawRects(const QRectF *rects, int count)
{
    if (!axisAligned(m_toPage)) {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
        return;
    }
    if (!fills() && !strokes())
        return;
    prepare();
    if (fills())
        setFill(m_brush.color());
    if (strokes())
        setStroke(m_pen);
    for (int i = 0; i < count; ++i) {
        const QRectF r = m_toPage.mapRect(rects[i]);
        point(r.topLeft());
        number(r.width());
        m_content += ' ';
        number(r.height());
        operatorLine(" re");
    }
    operatorLine(paintOperator(false, false));
}

void PdfContentEngine::drawLines(const QLineF *lines, int count)
{
    if (!strokes())
        return;
    prepare();
    setStroke(m_pen);
    for (int i = 0; i < count; ++i) {
        point(m_toPage.map(lines[i].p1()));
        operatorLine("m");
        point(m_toPage.map(lines[i].p2()));
        operatorLine("l");
    }
    operatorLine("S");
}

void PdfContentEngine::drawPath(const QPainterPath &path)
{
    if ((!fills() && !strokes()) || path.isEmpty())
        return;
    prepare();
    if (fills())
        setFill(m_brush.color());
    if (strokes())
        setStroke(m_pen);
    appendPath(path, m_toPage);
    operatorLine(paintOperator(path.fillRule() == Qt::OddEvenFill, false));
}

void PdfContentEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    const bool outlineOnly = mode == PolylineMode;
    if (outlineOnly ? !strokes() : !fills() && !strokes())
        return;
    prepare();
    if (!outlineOnly && fills())
        setFill(m_brush.color());
    if (strokes())
        setStroke(m_pen);
    point(m_toPage.map(points[0]));
    operatorLine("m");
    for (int i = 1; i < count; ++i) {
        point(m_toPage.map(points[i]));
        operatorLine("l");
    }
    if (outlineOnly)
        operatorLine("S");
    else
        operatorLine(paintOperator(mode == OddEvenMode, true));
}

void PdfContentEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
}

int PdfContentEngine::imageNumber(const QImage &image)
{
    const auto found = m_images.constFind(image.cacheKey());
    if (found != m_images.cend())
        return *found;
    const ImagePlanes planes = planesOf(image);
    const QByteArray size = " /Width " + QByteArray::number(image.width()) + " /Height " +
                            QByteArray::number(image.height()) + " /BitsPerComponent 8";
    QByteArray mask;
    if (!planes.alpha.isEmpty()) {
        const int alpha = m_file.reserve();
        m_file.writeStream(alpha, "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size,
                           planes.alpha);
        mask = " /SMask " + pdf::reference(alpha);
    }
    const int number = m_file.reserve();
    m_file.writeStream(number,
                       "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size + mask,
                       planes.colours);
    m_imageNumbers.append(number);
    const int index = int(m_imageNumbers.size());
    m_images.insert(image.cacheKey(), index);
    return index;
}

void PdfContentEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                                 Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty())
        return;
    const QRect whole = image.rect();
    const QRect part = source.toAlignedRect().intersected(whole);
    const int index = imageNumber(part == whole ? image : image.copy(part));
    prepare();
    setAlpha(int(std::lround(255 * m_opacity)), false);
    // The image fills the unit square, its first row at the top.
    const QTransform placed =
        QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * m_toPage;
    m_content += "q ";
    for (const double v :
         {placed.m11(), placed.m12(), placed.m21(), placed.m22(), placed.dx(), placed.dy()}) {
        number(v, 3);
        m_content += ' ';
    }
    m_content += "cm /I" + QByteArray::number(index) + " Do Q\n";
}

void PdfContentEngine::drawTextItem(const QPointF &p, const QTextItem &item)
{
    if (m_run) {
        drawRun(*m_run, m_runPosition, *m_runText);
        m_run = nullptr;
        return;
    }
    // Text that did not come as a shaped run: its outlines, filled in the pen's colour.
    QPainterPath outline;
    outline.addText(p, item.font(), item.text());
    const QBrush brush = m_brush;
    const QPen pen = m_pen;
    m_brush = pen.color();
    m_pen = Qt::NoPen;
    drawPath(outline);
    m_brush = brush;
    m_pen = pen;
}

void PdfContentEngine::drawOutlines(const QRawFont &font, const QList<quint32> &glyphs,
                                    const QList<QPointF> &positions)
{
    QPainterPath outline;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    const QBrush brush = m_brush;
    const QPen pen = m_pen;
    m_brush = pen.color();
    m_pen = Qt::NoPen;
    drawPath(outline);
    m_brush = brush;
    m_pen = pen;
}

void PdfContentEngine::drawRun(const QGlyphRun &run, QPointF position, const QString &text)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size())
        return;
    for (QPointF &at : positions)
        at += position;
    const QRawFont raw = run.rawFont();
    const int font = m_fonts.fontFor(raw);
    if (font < 0) {
        drawOutlines(raw, glyphs, positions);
        return;
    }
    m_fonts.use(font, raw, glyphs, text);
    prepare();
    setFill(m_pen.color());
    const double size = raw.pixelSize();
    const QByteArray fontName = " /" + m_fonts.resourceName(font) + " 1 Tf ";
    qsizetype i = 0;
    while (i < glyphs.size()) {
        // One text object per baseline: the glyphs along it placed by their advances, with a
        // correction where the layout put a glyph elsewhere.
        const QPointF origin = positions[i];
        const QTransform matrix = QTransform(size, 0, 0, -size, origin.x(), origin.y()) * m_toPage;
        m_content += "BT" + fontName;
        for (const double v : {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22()}) {
            number(v, 4);
            m_content += ' ';
        }
        number(matrix.dx());
        m_content += ' ';
        number(matrix.dy());
        m_content += " Tm [<";
        double expected = 0; // where the reader puts the next glyph, in font sizes
        for (; i < glyphs.size() && std::abs(positions[i].y() - origin.y()) < 1e-6; ++i) {
            const double actual = (positions[i].x() - origin.x()) / size;
            const double shift = (actual - expected) * 1000;
            if (std::abs(shift) >= 1) {
                m_content += "> ";
                number(-shift, 1);
                m_content += " <";
                expected = actual;
            }
            static const char digits[] = "0123456789ABCDEF";
            const quint32 g = glyphs[i];
            const char hex[4] = {digits[(g >> 12) & 15], digits[(g >> 8) & 15],
                                 digits[(g >> 4) & 15], digits[g & 15]};
            m_content.append(hex, 4);
            expected += m_fonts.advance(font, g) / 1000;
        }
        m_content += ">] TJ ET\n";
    }
}

QByteArray PdfContentEngine::finish(const QString &title, const QString &subject,
                                    const QString &creator, const IsoDate &day)
{
    if (m_onPage)
        endPage();
    QByteArray resources = "<</ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" +
                           m_fonts.write(m_file) + ">> /XObject <<";
    for (qsizetype i = 0; i < m_imageNumbers.size(); ++i)
        resources +=
            "/I" + QByteArray::number(i + 1) + ' ' + pdf::reference(m_imageNumbers[i]) + ' ';
    resources += ">> /ExtGState <<";
    for (const int key : m_alphas) {
        QByteArray alpha;
        pdf::appendNumber(alpha, (key / 2) / 255.0, 4);
        resources +=
            "/A" + QByteArray::number(key) + " <<" + ((key % 2) ? "/CA " : "/ca ") + alpha + ">> ";
    }
    m_file.write(m_resources, resources + ">>>>");

    QByteArray kids;
    for (const int page : std::as_const(m_pages))
        kids += pdf::reference(page) + ' ';
    m_file.write(m_pagesNumber, "<</Type /Pages /Kids [" + kids + "] /Count " +
                                    QByteArray::number(m_pages.size()) + ">>");
    m_file.write(m_catalog, "<</Type /Catalog /Pages " + pdf::reference(m_pagesNumber) + ">>");
    const int info = m_file.reserve();
    const QByteArray date = QString(day).remove(u'-').toLatin1();
    m_file.write(info, "<</Title " + pdf::textString(title) + " /Subject " +
                           pdf::textString(subject) + " /Creator " + pdf::textString(creator) +
                           " /Producer " + pdf::textString(creator) + " /CreationDate (D:" + date +
                           "000000)>>");
    return m_file.finish(m_catalog, info);
}

PdfCanvas::PdfCanvas() : m_engine(std::make_unique<PdfContentEngine>()) {}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::beginPage(double widthMm, double heightMm)
{
    m_engine->beginPage(widthMm, heightMm);
}

void PdfCanvas::drawGlyphRun(QPainter &painter, const QPointF &position, const QGlyphRun &run,
                             const QString &text)
{
    auto *canvas = dynamic_cast<PdfCanvas *>(painter.device());
    if (canvas)
        canvas->m_engine->expectRun(&run, position, &text);
    painter.drawGlyphRun(position, run);
    if (canvas)
        canvas->m_engine->expectRun(nullptr, {}, nullptr);
}

QByteArray PdfCanvas::finish(const QString &title, const QString &subject, const QString &creator,
                             const IsoDate &day)
{
    return m_engine->finish(title, subject, creator, day);
}

QPaintEngine *PdfCanvas::paintEngine() const
{
    return m_engine.get();
}

int PdfCanvas::metric(PaintDeviceMetric metric) const
{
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
