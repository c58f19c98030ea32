#include "pdfwriter.h"

#include "print/engine/pdftext.h"

#include <hpdf.h>

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
// Bézier handle length of a quarter circle, as a fraction of its radius.
constexpr double arcHandle = 0.5522847498;

constexpr HPDF_UINT pagesPerNode = 64;

const char *const fontNames[] = {"Helvetica", "Helvetica-Bold"};

HPDF_REAL points(double mm)
{
    return HPDF_REAL(mm * pointsPerMm);
}

} // namespace

struct PdfWriter::State
{
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    int pageNumber = 0;
    double pageHeight = 0; // points

    std::array<HPDF_Font, 2> fonts{};
    // Advance of each Windows-1252 byte in thousandths of the type size, per font.
    std::array<std::array<double, 256>, 2> advances{};
    PdfFont font = PdfFont::Helvetica;
    double fontSize = 10;
    RgbColour fill;
    RgbColour stroke;
    RgbColour text;
    double lineWidth = 0.2;

    // What the current page has been told last; a new page starts from the PDF defaults, so
    // these are forgotten there.
    std::optional<std::pair<PdfFont, double>> pageFont;
    std::optional<RgbColour> pageFill;
    std::optional<RgbColour> pageStroke;
    std::optional<double> pageLineWidth;

    QList<HPDF_Image> images;
    std::optional<QByteArray> file;

    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
    QString failure;
    // While set, library errors are expected answers (an image that does not load), not
    // failures of the document.
    bool tolerant = false;
    bool toleratedError = false;

    // The library reports here instead of jumping out: the first error is kept and ends the
    // document; nothing is thrown and nothing aborts.
    static void HPDF_STDCALL onError(HPDF_STATUS error, HPDF_STATUS detail, void *data)
    {
        auto *state = static_cast<State *>(data);
        if (state->tolerant) {
            state->toleratedError = true;
            return;
        }
        if (state->failure.isEmpty()) {
            state->error = error;
            state->detail = detail;
            state->failure =
                u"De PDF kon niet worden gemaakt (fout 0x%1/%2 van de "
                "PDF-bibliotheek op pagina %3)."_s.arg(uint(error), 4, 16, QLatin1Char('0'))
                    .arg(uint(detail))
                    .arg(state->pageNumber);
        }
    }

    void fail(const QString &reason)
    {
        if (failure.isEmpty())
            failure = reason;
    }

    // Whether drawing may go on: no failure so far, a page to draw on, and every length given
    // a finite number (the library would write a broken content stream for anything else).
    bool usable(std::initializer_list<double> lengths)
    {
        if (!failure.isEmpty() || !page)
            return false;
        for (const double value : lengths) {
            if (!std::isfinite(value)) {
                fail(u"De PDF kon niet worden gemaakt: een maat op pagina %1 is "
                     "geen getal."_s.arg(pageNumber));
                return false;
            }
        }
        return true;
    }

    // The one place where the sheet's millimetres from the top-left corner become PDF points
    // from the bottom-left corner.
    HPDF_REAL x(double mm) const { return points(mm); }
    HPDF_REAL y(double mm) const { return HPDF_REAL(pageHeight - mm * pointsPerMm); }

    void moveTo(double mmX, double mmY) { HPDF_Page_MoveTo(page, x(mmX), y(mmY)); }
    void lineTo(double mmX, double mmY) { HPDF_Page_LineTo(page, x(mmX), y(mmY)); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        HPDF_Page_CurveTo(page, x(x1), y(y1), x(x2), y(y2), x(x3), y(y3));
    }

    static HPDF_REAL channel(int value) { return HPDF_REAL(std::clamp(value, 0, 255) / 255.0); }

    void applyFill(const RgbColour &colour)
    {
        if (pageFill != colour) {
            HPDF_Page_SetRGBFill(page, channel(colour.red), channel(colour.green),
                                 channel(colour.blue));
            pageFill = colour;
        }
    }

    void applyStroke()
    {
        if (pageStroke != stroke) {
            HPDF_Page_SetRGBStroke(page, channel(stroke.red), channel(stroke.green),
                                   channel(stroke.blue));
            pageStroke = stroke;
        }
        if (pageLineWidth != lineWidth) {
            HPDF_Page_SetLineWidth(page, points(lineWidth));
            pageLineWidth = lineWidth;
        }
    }

    void applyFont()
    {
        const std::pair<PdfFont, double> wanted{font, fontSize};
        if (pageFont != wanted) {
            HPDF_Page_SetFontAndSize(page, fonts[int(font)], HPDF_REAL(fontSize));
            pageFont = wanted;
        }
    }

    // Restoring the graphics state brings back what was in force before it was saved.
    void forgetApplied()
    {
        pageFont.reset();
        pageFill.reset();
        pageStroke.reset();
        pageLineWidth.reset();
    }

    void paint(PaintMode mode)
    {
        if (mode == PaintMode::Fill)
            HPDF_Page_Fill(page);
        else
            HPDF_Page_Stroke(page);
    }

    double widthOf(const QByteArray &encoded) const
    {
        double units = 0;
        for (const char byte : encoded)
            units += advances[int(font)][uchar(byte)];
        return units * fontSize / 1000 / pointsPerMm;
    }
};

PdfWriter::PdfWriter(double width, double height) : d(std::make_unique<State>())
{
    d->doc = HPDF_New(&State::onError, d.get());
    if (!d->doc) {
        d->fail(u"De PDF kon niet worden gemaakt: te weinig geheugen."_s);
        return;
    }
    // Images are compressed; the page content stays readable as it is.
    HPDF_SetCompressionMode(d->doc, HPDF_COMP_IMAGE);
    // Pages hang in nodes of this many under the root: the library holds at most 32767 entries
    // in one list, fewer than a very long plan has pages.
    HPDF_SetPagesConfiguration(d->doc, pagesPerNode);
    for (int f = 0; f < 2; ++f) {
        d->fonts[f] = HPDF_GetFont(d->doc, fontNames[f], "WinAnsiEncoding");
        if (!d->fonts[f])
            return;
        for (int byte = 0; byte < 256; ++byte) {
            const HPDF_BYTE single = HPDF_BYTE(byte);
            d->advances[f][byte] = HPDF_Font_TextWidth(d->fonts[f], &single, 1).width;
        }
    }
    addPage(width, height);
}

PdfWriter::~PdfWriter()
{
    if (d->doc)
        HPDF_Free(d->doc);
}

void PdfWriter::setProperties(const QString &title, const QString &subject, const QString &creator)
{
    if (!d->failure.isEmpty())
        return;
    // The document information is written through the library's UTF-8 encoder, which stores
    // it as UTF-16, so any name reads back exactly.
    HPDF_UseUTFEncodings(d->doc);
    HPDF_SetCurrentEncoder(d->doc, "UTF-8");
    HPDF_SetInfoAttr(d->doc, HPDF_INFO_TITLE, title.toUtf8().constData());
    HPDF_SetInfoAttr(d->doc, HPDF_INFO_SUBJECT, subject.toUtf8().constData());
    HPDF_SetInfoAttr(d->doc, HPDF_INFO_CREATOR, creator.toUtf8().constData());
}

void PdfWriter::addPage(double width, double height)
{
    if (!d->failure.isEmpty())
        return;
    ++d->pageNumber;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        d->fail(u"De PDF kon niet worden gemaakt: het papierformaat van pagina %1 "
                "is geen getal."_s.arg(d->pageNumber));
        return;
    }
    d->page = HPDF_AddPage(d->doc);
    if (!d->page)
        return;
    HPDF_Page_SetWidth(d->page, points(width));
    HPDF_Page_SetHeight(d->page, points(height));
    d->pageHeight = HPDF_Page_GetHeight(d->page);
    d->forgetApplied();
}

std::optional<PdfImage> PdfWriter::loadImage(const QByteArray &bytes, PdfImageFormat format)
{
    if (!d->failure.isEmpty() || bytes.isEmpty())
        return std::nullopt;
    const auto *data = reinterpret_cast<const HPDF_BYTE *>(bytes.constData());
    const auto size = HPDF_UINT(bytes.size());
    d->tolerant = true;
    d->toleratedError = false;
    HPDF_Image image = format == PdfImageFormat::Png
                           ? HPDF_LoadPngImageFromMem(d->doc, data, size)
                           : HPDF_LoadJpegImageFromMem(d->doc, data, size);
    d->tolerant = false;
    if (!image || d->toleratedError) {
        // The document itself is fine; only the library's error flag has to go.
        HPDF_ResetError(d->doc);
        return std::nullopt;
    }
    d->images.append(image);
    return PdfImage{int(d->images.size() - 1), int(HPDF_Image_GetWidth(image)),
                    int(HPDF_Image_GetHeight(image))};
}

void PdfWriter::placeImage(const PdfImage &image, double x, double y, double width, double height)
{
    if (!d->usable({x, y, width, height}) || image.index < 0 || image.index >= d->images.size())
        return;
    HPDF_Page_DrawImage(d->page, d->images.at(image.index), d->x(x), d->y(y + height),
                        points(width), points(height));
}

void PdfWriter::setFont(PdfFont font)
{
    d->font = font;
}

void PdfWriter::setFontSize(double points)
{
    d->fontSize = points;
}

bool PdfWriter::drawText(const QString &text, double x, double y, TextAlign align)
{
    const std::optional<QByteArray> encoded = encodeWinAnsi(text);
    if (!encoded)
        return false;
    if (encoded->isEmpty() || !d->usable({x, y, d->fontSize}))
        return true;
    const double width = d->widthOf(*encoded);
    const double left = align == TextAlign::Left     ? x
                        : align == TextAlign::Center ? x - width / 2
                                                     : x - width;
    d->applyFont();
    d->applyFill(d->text);
    HPDF_Page_BeginText(d->page);
    HPDF_Page_TextOut(d->page, d->x(left), d->y(y), encoded->constData());
    HPDF_Page_EndText(d->page);
    return true;
}

double PdfWriter::textWidth(const QString &text) const
{
    const std::optional<QByteArray> encoded = encodeWinAnsi(text);
    return d->widthOf(encoded ? *encoded
                              : encodeWinAnsi(asciiFallback(text)).value_or(QByteArray()));
}

void PdfWriter::setFillColour(const RgbColour &colour)
{
    d->fill = colour;
}

void PdfWriter::setStrokeColour(const RgbColour &colour)
{
    d->stroke = colour;
}

void PdfWriter::setTextColour(const RgbColour &colour)
{
    d->text = colour;
}

void PdfWriter::setLineWidth(double width)
{
    d->lineWidth = width;
}

void PdfWriter::rect(double x, double y, double width, double height, PaintMode mode)
{
    if (!d->usable({x, y, width, height, d->lineWidth}))
        return;
    if (mode == PaintMode::Fill)
        d->applyFill(d->fill);
    else
        d->applyStroke();
    // PDF rectangles run upward from their lower-left corner; a negative height is kept as
    // given and so extends above y.
    HPDF_Page_Rectangle(d->page, d->x(x), d->y(y + height), points(width), points(height));
    d->paint(mode);
}

void PdfWriter::roundedRect(double x, double y, double width, double height, double radius)
{
    if (!d->usable({x, y, width, height, radius}))
        return;
    // A negative extent draws the rectangle on the other side of its edge, as rect() does.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    const double r = std::max(0.0, std::min({radius, width / 2, height / 2}));
    const double k = r * arcHandle;
    const double right = x + width;
    const double bottom = y + height;
    d->applyFill(d->fill);
    d->moveTo(x + r, y);
    d->lineTo(right - r, y);
    d->curveTo(right - r + k, y, right, y + r - k, right, y + r);
    d->lineTo(right, bottom - r);
    d->curveTo(right, bottom - r + k, right - r + k, bottom, right - r, bottom);
    d->lineTo(x + r, bottom);
    d->curveTo(x + r - k, bottom, x, bottom - r + k, x, bottom - r);
    d->lineTo(x, y + r);
    d->curveTo(x, y + r - k, x + r - k, y, x + r, y);
    HPDF_Page_ClosePath(d->page);
    HPDF_Page_Fill(d->page);
}

void PdfWriter::line(double x1, double y1, double x2, double y2)
{
    if (!d->usable({x1, y1, x2, y2, d->lineWidth}))
        return;
    d->applyStroke();
    d->moveTo(x1, y1);
    d->lineTo(x2, y2);
    HPDF_Page_Stroke(d->page);
}

void PdfWriter::triangle(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!d->usable({x1, y1, x2, y2, x3, y3}))
        return;
    d->applyFill(d->fill);
    d->moveTo(x1, y1);
    d->lineTo(x2, y2);
    d->lineTo(x3, y3);
    HPDF_Page_ClosePath(d->page);
    HPDF_Page_Fill(d->page);
}

void PdfWriter::beginClip(double x, double y, double width, double height)
{
    if (!d->usable({x, y, width, height}))
        return;
    HPDF_Page_GSave(d->page);
    HPDF_Page_Rectangle(d->page, d->x(x), d->y(y + height), points(width), points(height));
    HPDF_Page_Clip(d->page);
    HPDF_Page_EndPath(d->page);
}

void PdfWriter::endClip()
{
    if (!d->usable({}))
        return;
    HPDF_Page_GRestore(d->page);
    d->forgetApplied();
}

std::optional<QByteArray> PdfWriter::bytes()
{
    if (!d->failure.isEmpty())
        return std::nullopt;
    if (d->file)
        return d->file;
    if (HPDF_SaveToStream(d->doc) != HPDF_OK || !d->failure.isEmpty())
        return std::nullopt;
    QByteArray file(qsizetype(HPDF_GetStreamSize(d->doc)), Qt::Uninitialized);
    HPDF_UINT32 read = HPDF_UINT32(file.size());
    d->tolerant = true; // reading up to the very end reports the end of the stream
    HPDF_ReadFromStream(d->doc, reinterpret_cast<HPDF_BYTE *>(file.data()), &read);
    d->tolerant = false;
    HPDF_ResetError(d->doc);
    if (qsizetype(read) != file.size()) {
        d->fail(u"De PDF kon niet worden gemaakt: het bestand kon niet worden "
                "uitgelezen."_s);
        return std::nullopt;
    }
    d->file = std::move(file);
    return d->file;
}

bool PdfWriter::failed() const
{
    return !d->failure.isEmpty();
}

QString PdfWriter::failure() const
{
    return d->failure;
}

} // namespace wendra
