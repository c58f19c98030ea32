/*
 * Pictures become image objects, written once per cache key and shown through a matrix that lays
 * the unit square over the target rectangle. A glyph run announced by the canvas becomes PDF text
 * in a font from PdfEmbeddedFonts; other text, or a run whose font gets a negative index from
 * fontFor, becomes filled outlines. finish closes the last page and then fills the resources, page
 * tree and catalog objects reserved when the engine was built, adding an information object.
 */
#include "pdfcontentengine.h"

// The parts of a PDF page that become objects of the file: pictures, text in embedded fonts,
// and the document's own objects when it is finished.

namespace wendra {

namespace {

// An image as 8-bit RGB samples plus, only when some pixel is not fully opaque, an 8-bit alpha
// plane of the same size.
struct ImagePlanes
{
    QByteArray colours;
    QByteArray alpha;
};

ImagePlanes planesOf(const QImage &image)
{
    // Byte-ordered RGBA, so every pixel is four bytes R, G, B, A in that order.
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
    // A fully opaque image leaves alpha empty, which imageNumber reads as no soft mask.
    if (!opaque)
        planes.alpha = alpha;
    return planes;
}

} // namespace

void PdfContentEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
}

int PdfContentEngine::imageNumber(const QImage &image)
{
    // Keyed by the image's cache key, so drawing the same image again reuses its object; a copy
    // cut for a sub-rectangle is a new image with its own key.
    const auto found = m_images.constFind(image.cacheKey());
    if (found != m_images.cend())
        return *found;
    const ImagePlanes planes = planesOf(image);
    const QByteArray size = " /Width " + QByteArray::number(image.width()) + " /Height " +
                            QByteArray::number(image.height()) + " /BitsPerComponent 8";
    QByteArray mask;
    if (!planes.alpha.isEmpty()) {
        // The alpha plane becomes a grey image that the colour image uses as its soft mask.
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
    // Indexes start at 1 and follow m_imageNumbers, matching the /I names that finish writes.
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
    // The source rounded out to whole pixels and kept inside the image; only a strict
    // sub-rectangle is copied.
    const QRect part = source.toAlignedRect().intersected(whole);
    const int index = imageNumber(part == whole ? image : image.copy(part));
    prepare();
    // An image's fill alpha is the painter's opacity alone.
    setAlpha(int(std::lround(255 * m_opacity)), false);
    // The image fills the unit square, its first row at the top.
    const QTransform placed =
        QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * m_toPage;
    // The q and Q keep the cm placement from reaching later marks, whose coordinates are already
    // on the page.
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
    // The canvas announces a run just before the painter draws it; the first text item after that
    // is taken as the run, drawn once, and the announcement is dropped.
    if (m_run) {
        drawRun(*m_run, m_runPosition, *m_runText);
        m_run = nullptr;
        return;
    }
    // Text that did not come as a shaped run: its outlines, filled in the pen's colour.
    QPainterPath outline;
    outline.addText(p, item.font(), item.text());
    fillInPenColour(outline);
}

void PdfContentEngine::fillInPenColour(const QPainterPath &path)
{
    const QBrush brush = m_brush;
    const QPen pen = m_pen;
    // The pen's colour becomes the brush and the pen is removed, so drawPath fills without
    // outlining; both are put back afterwards.
    m_brush = pen.color();
    m_pen = Qt::NoPen;
    drawPath(path);
    m_brush = brush;
    m_pen = pen;
}

void PdfContentEngine::drawOutlines(const QRawFont &font, const QList<quint32> &glyphs,
                                    const QList<QPointF> &positions)
{
    QPainterPath outline;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    fillInPenColour(outline);
}

void PdfContentEngine::drawRun(const QGlyphRun &run, QPointF position, const QString &text)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    // A run with no glyphs, or whose glyph and position counts differ, draws nothing.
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
    // Records the glyphs and their text with the font, so its subset and the copied text contain
    // them.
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
        // Text space runs one font size per unit with y up, so the matrix scales by the pixel
        // size, flips y at the first glyph and goes on to the page; Tf therefore uses size 1.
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
        // Glyphs stay in this text object while their y matches the origin's within 1e-6; one on
        // another baseline starts a new BT.
        for (; i < glyphs.size() && std::abs(positions[i].y() - origin.y()) < 1e-6; ++i) {
            const double actual = (positions[i].x() - origin.x()) / size;
            // TJ numbers are thousandths of the font size and are subtracted from the position: a
            // glyph 0.05 sizes right of where the advances put it gives shift 50, and -50 moves it
            // right.
            const double shift = (actual - expected) * 1000;
            // Gaps under a thousandth of the font size are left to the advances, so a plainly
            // spaced run carries no numbers.
            if (std::abs(shift) >= 1) {
                m_content += "> ";
                number(-shift, 1);
                m_content += " <";
                expected = actual;
            }
            static const char digits[] = "0123456789ABCDEF";
            const quint32 g = glyphs[i];
            // Each glyph index becomes four hex digits, a two-byte code, keeping only its low 16
            // bits.
            const char hex[4] = {digits[(g >> 12) & 15], digits[(g >> 8) & 15],
                                 digits[(g >> 4) & 15], digits[g & 15]};
            m_content.append(hex, 4);
            // The font's advance, divided by 1000 into font sizes.
            expected += m_fonts.advance(font, g) / 1000;
        }
        m_content += ">] TJ ET\n";
    }
}

QByteArray PdfContentEngine::finish(const QString &title, const QString &subject,
                                    const QString &creator, Day day)
{
    if (m_onPage)
        endPage();
    // Fonts are written only here, after every page has recorded the glyphs it uses.
    QByteArray resources = "<</ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" +
                           m_fonts.write(m_file) + ">> /XObject <<";
    for (qsizetype i = 0; i < m_imageNumbers.size(); ++i)
        resources +=
            "/I" + QByteArray::number(i + 1) + ' ' + pdf::reference(m_imageNumbers[i]) + ' ';
    resources += ">> /ExtGState <<";
    // A std::set keeps the keys ascending, so the same drawing gives the same bytes; key 257
    // becomes a stroking CA of 128/255.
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
    // The ISO day without its dashes, then six zeros for midnight.
    const QByteArray date = day.iso().remove(u'-').toLatin1();
    m_file.write(info, "<</Title " + pdf::textString(title) + " /Subject " +
                           pdf::textString(subject) + " /Creator " + pdf::textString(creator) +
                           " /Producer " + pdf::textString(creator) + " /CreationDate (D:" + date +
                           "000000)>>");
    // PdfFile gets the catalog and information objects, which a PDF file names as its root and its
    // info.
    return m_file.finish(m_catalog, info);
}

} // namespace wendra
