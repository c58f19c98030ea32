/*
 * Writes each page's content stream as PDF operators, with every coordinate already mapped through
 * the painter's transform and a vertical flip, since PDF's origin is at the bottom left.
 * updateState only records the pen, brush, opacity, transform and clip. Each draw call then runs
 * prepare to rewrite a changed clip, and the setters compare with m_written so that a colour,
 * width, cap, join, dash or alpha is written only when it differs. endPage turns the collected
 * content into a stream object and a page object, which refers to the shared pages and resources
 * objects.
 */
#include "pdfcontentengine.h"

namespace wendra {

namespace {

constexpr double pointsPerMm = 72 / 25.4;

// Turns y measured down from the top into PDF's y measured up from the bottom, y' = pageHeight -
// y; on a 297 mm sheet (about 841.89 pt) y 0 lands at 841.89.
QTransform flipped(double pageHeight)
{
    return QTransform(1, 0, 0, -1, 0, pageHeight);
}

// Translation and scale only, so a rectangle maps to a rectangle and the re operator fits; the
// flip is a scale by -1 and keeps this true.
bool axisAligned(const QTransform &t)
{
    return t.type() <= QTransform::TxScale;
}

} // namespace

void PdfContentEngine::beginPage(double widthMm, double heightMm)
{
    // Starting a page while one is open closes that one first.
    if (m_onPage)
        endPage();
    m_onPage = true;
    m_pageWidth = widthMm * pointsPerMm;
    m_pageHeight = heightMm * pointsPerMm;
    m_flip = flipped(m_pageHeight);
    m_content.reserve(16384);
    // Saves the page's base graphics state, which prepare returns to on a clip change and endPage
    // closes.
    m_content += "q\n";
    // A new stream starts in PDF's default state, so nothing written on the last page counts any
    // more.
    m_written = {};
    // Clips carried over from the previous page have to be set again in this stream before its
    // first mark.
    m_clipChanged = !m_clips.isEmpty();
}

void PdfContentEngine::endPage()
{
    m_content += "Q\n";
    // The contents number is reserved before the page object so the page can refer to it; the
    // exchange hands the content over and leaves m_content empty for the next page.
    const int contents = m_file.reserve();
    m_file.writeStreamSoon(contents, {}, std::exchange(m_content, {}));
    const int page = m_file.reserve();
    QByteArray box;
    pdf::appendNumber(box, m_pageWidth);
    box += ' ';
    pdf::appendNumber(box, m_pageHeight);
    // Refers to the pages and resources objects by the numbers reserved at construction; finish
    // writes those objects at the end. The media box is in points.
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
    // The painter's transform followed by the flip, so every later point maps straight to page
    // coordinates.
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
        // Mapped with the transform current in this state, so a later transform change does not
        // move the clip.
        const QPainterPath onPage = (state.transform() * m_flip).map(clip);
        const bool evenOdd = clip.fillRule() == Qt::OddEvenFill;
        switch (state.clipOperation()) {
        case Qt::NoClip:
            m_clips.clear();
            break;
        case Qt::ReplaceClip:
            // A replacing clip drops all earlier ones; an intersecting clip is appended, and
            // prepare sets every clip in turn, each narrowing the one before.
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
    // Q drops back to the state saved by beginPage and q saves it again, so the next clip change
    // can return to it too.
    m_content += "Q q\n";
    m_written = {};
    // Each clip is its path followed by W or W* and n, which clips without painting; the paths are
    // already on the page, so no transform is applied.
    for (const auto &[clip, evenOdd] : std::as_const(m_clips)) {
        appendPath(clip, {});
        operatorLine(evenOdd ? "W* n" : "W n");
    }
}

void PdfContentEngine::setAlpha(int alpha, bool stroking)
{
    // Stroking and filling keep separate alphas, as PDF's CA and ca do.
    int &written = stroking ? m_written.strokeAlpha : m_written.fillAlpha;
    if (written == alpha)
        return;
    written = alpha;
    // One key per alpha and side, even for filling and odd for stroking: alpha 128 when stroking
    // gives 257, written as /A257 gs, and finish defines every key used.
    const int key = alpha * 2 + (stroking ? 1 : 0);
    m_alphas.insert(key);
    m_content += "/A" + QByteArray::number(key) + " gs\n";
}

void PdfContentEngine::setColour(const QColor &colour, bool stroking)
{
    // The colour's alpha times the painter's opacity: alpha 200 at opacity 0.5 gives 100.
    setAlpha(int(std::lround(colour.alpha() * m_opacity)), stroking);
    // Forced opaque so the comparison with the written colour ignores alpha, which goes through
    // the graphics state instead.
    const QRgb rgb = colour.rgb() | 0xff000000;
    std::optional<QRgb> &written = stroking ? m_written.stroke : m_written.fill;
    if (written == rgb)
        return;
    written = rgb;
    // Each channel from 0 to 255 becomes 0 to 1 with four decimals: red 51 gives 0.2.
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
    // Widths closer than 1e-4 pt count as equal, so rounding noise writes no new w.
    if (std::abs(m_written.lineWidth - width) > 1e-4) {
        m_written.lineWidth = width;
        number(width, 3);
        operatorLine(" w");
    }
    // Qt's flat cap becomes PDF's butt cap 0, round 1 and square 2; joins other than round and
    // bevel become miter 0.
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
    // Qt holds a cubic curve as a CurveTo element with the first control point and two CurveToData
    // elements after it; the three make one c operator and the loop steps past them.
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
    // Callers return early when there is neither a brush nor a pen, so the last case means
    // stroking only; the lowercase b and s also close the outline.
    if (fills() && strokes())
        return evenOdd ? (closeOutline ? "b*" : "B*") : (closeOutline ? "b" : "B");
    if (fills())
        return evenOdd ? "f*" : "f";
    return closeOutline ? "s" : "S";
}

void PdfContentEngine::drawRects(const QRectF *rects, int count)
{
    // Under rotation or shear a rectangle is no longer a rectangle on the page, so each one goes
    // through drawPath as a path.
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
    // The clip goes first, because its Q q would discard state the setters write before it.
    prepare();
    if (fills())
        setFill(m_brush.color());
    if (strokes())
        setStroke(m_pen);
    for (int i = 0; i < count; ++i) {
        // mapRect gives the bounding rectangle of the flipped one, so its topLeft has the smallest
        // page y, the lower-left corner re expects, and its width and height are positive.
        const QRectF r = m_toPage.mapRect(rects[i]);
        point(r.topLeft());
        number(r.width());
        m_content += ' ';
        number(r.height());
        operatorLine(" re");
    }
    // All the rectangles form one path, painted by a single operator with the non-zero rule.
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
    // Lines are only stroked; the brush plays no part.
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
    // Fewer than two points draws nothing, even with a brush.
    if (count < 2)
        return;
    const bool outlineOnly = mode == PolylineMode;
    // A polyline needs only a pen; a polygon needs a brush or a pen.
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

} // namespace wendra
