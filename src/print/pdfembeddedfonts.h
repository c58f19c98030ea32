#pragma once

#include "truetypesubset.h"

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

#include <vector>

namespace wendra {

class PdfFile;

// The fonts a PDF draws its text in, each embedded once as a subset of the glyphs used, with
// the characters each glyph stands for, so that a reader can search and copy every name as
// written. Glyphs keep their index in the font, so the text of a page can be written before the
// file knows which glyphs it will hold.
class PdfEmbeddedFonts
{
public:
    // The font's number for `font` (any size), or -1 when it has no TrueType outlines to embed.
    int fontFor(const QRawFont &font);

    // Notes the glyphs of a run of `font`, shaped from `text`.
    void use(int font, const QRawFont &raw, const QList<quint32> &glyphs, const QString &text);
    // A glyph's advance in thousandths of the font size, as the file tells readers.
    double advance(int font, quint32 glyph) const;
    QByteArray resourceName(int font) const { return "F" + QByteArray::number(font + 1); }

    // Writes every font and gives the resource entries naming them ("/F1 12 0 R ...").
    QByteArray write(PdfFile &file) const;

private:
    struct Font
    {
        QString family;
        QString style;
        FontTables tables;
        TrueTypeMetrics metrics;
        std::vector<bool> used;       // by glyph
        std::vector<QString> unicode; // by glyph: the characters it was shaped from
    };
    struct Known
    {
        QRawFont raw;
        int font = -1;
    };
    void writeFont(PdfFile &file, const Font &font, int number) const;

    QList<Font> m_fonts;
    QList<Known> m_known; // raw fonts seen, by size
};

} // namespace wendra
