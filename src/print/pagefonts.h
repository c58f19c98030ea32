#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>

class QPainter;

namespace wendra {

// A type style of the printed page: a size in points, regular or bold.
struct PageType
{
    double points = 8;
    bool bold = false;
};

enum class TextAlign { Left, Center, Right };

// Text of a printed page in the interface font at exact point sizes, on a painter that draws
// in millimetres. A font's size becomes whole pixels of the painter's units, so at one unit a
// millimetre 8 pt would print as 3 mm (8.5 pt); text is therefore set in units of a tenth of a
// point, in which every size of the page is whole. Texts are shaped once and their shortened
// forms found once: a plan of thousands of pages repeats its names, marks and footers on page
// after page. Not for sharing between threads: each drawing thread keeps its own.
class PageFonts
{
public:
    // Draws `text` (spaces collapsed, see printable) with its baseline at `y` mm, starting,
    // centred or ending at `x` mm.
    void draw(QPainter &painter, const QString &text, double x, double y, PageType type,
              QRgb colour, TextAlign align = TextAlign::Left);
    // Width in mm.
    double width(const QString &text, PageType type);
    // The text shortened with "..." to `maxWidth` mm (see fitText).
    QString fit(const QString &text, double maxWidth, PageType type);

private:
    // A text, made printable, shaped in one type: its glyphs with the baseline at 0, and its
    // advance.
    struct Shaped
    {
        QString text; // as printed
        QList<QGlyphRun> runs;
        double advance = 0; // in the type's units
    };
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, Shaped> shaped;  // by text as given
        QHash<QString, QString> fitted; // by text and room
    };
    Face &face(PageType type);
    const Shaped &shape(Face &face, const QString &text);

    QHash<int, Face> m_faces; // by tenths of a point, negative for bold
};

// The text with spaces collapsed and every character that no installed font can draw
// replaced by a visible placeholder, "□", so that a name never prints as "?" or as nothing.
QString printable(const QString &text);

} // namespace wendra
