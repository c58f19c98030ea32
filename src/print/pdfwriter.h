#pragma once

#include "print/engine/pdfgeometry.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace wendra {

enum class PdfFont { Helvetica, HelveticaBold };
enum class TextAlign { Left, Center, Right };
enum class PdfImageFormat { Png, Jpeg };
enum class PaintMode { Fill, Stroke };

// An image loaded into the document, ready to be placed on any of its pages.
struct PdfImage
{
    int index = -1;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// A PDF document drawn in millimetres from the top-left corner of the sheet, y growing
// downward; a text's y is its baseline. Type sizes are in points. Texts use the standard
// Helvetica fonts in their Windows-1252 encoding with the fonts' own metrics; page content is
// left uncompressed.
//
// The first failure of any call (the library's own, or a length that is not a finite number)
// is kept, every later call does nothing, and bytes() then gives nothing: a document that went
// wrong is never handed out half-drawn. Rejected texts and images that do not load are not
// failures: their calls say so and the document goes on.
class PdfWriter
{
public:
    // A document whose first page measures width × height mm.
    PdfWriter(double width, double height);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void setProperties(const QString &title, const QString &subject, const QString &creator);
    // A new page of width × height mm becomes the page drawn on; landscape when wider than high.
    void addPage(double width, double height);

    // Nothing when the bytes do not hold an image of that format the library can read.
    std::optional<PdfImage> loadImage(const QByteArray &bytes, PdfImageFormat format);
    void placeImage(const PdfImage &image, double x, double y, double width, double height);

    void setFont(PdfFont font);
    void setFontSize(double points);
    // False when the current font cannot encode the text; nothing is drawn then.
    bool drawText(const QString &text, double x, double y, TextAlign align = TextAlign::Left);
    // Width in mm in the current font and size; a character the font cannot encode counts as "?".
    double textWidth(const QString &text) const;

    void setFillColour(const RgbColour &colour);
    void setStrokeColour(const RgbColour &colour);
    void setTextColour(const RgbColour &colour);
    void setLineWidth(double width);

    void rect(double x, double y, double width, double height, PaintMode mode);
    // Filled; each radius is limited to half the width and half the height.
    void roundedRect(double x, double y, double width, double height, double radius);
    void line(double x1, double y1, double x2, double y2);
    void triangle(double x1, double y1, double x2, double y2, double x3, double y3); // filled

    // Until endClip, drawing shows only inside the rectangle.
    void beginClip(double x, double y, double width, double height);
    void endClip();

    // The whole file, or nothing after a failure.
    std::optional<QByteArray> bytes();

    bool failed() const;
    // What went wrong, in Dutch, for the user; empty while nothing did.
    QString failure() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace wendra
