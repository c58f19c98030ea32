/*
 * Collects the TrueType faces a PDF's text is drawn in and writes each one as a Type0 font over a
 * CIDFontType2 subset. fontFor maps a QRawFont to a face number and reuses one face for every size
 * of the same family and style. use records which glyphs a shaped run needs and which characters
 * each glyph came from. advance gives the widths that text is placed by. write, called once the
 * pages are drawn, emits each face's program, descriptor, widths and ToUnicode map; because glyph
 * indexes serve directly as character codes, pages can be written before the subset exists.
 */
#include "pdfembeddedfonts.h"

#include "pdffile.h"

#include <QCryptographicHash>

#include <cmath>

namespace wendra {

namespace {

// Four uppercase hex digits for a value below 0x10000: setting bit 16 forces a leading digit that
// mid(1) then drops, so 0x41 gives "10041" and then "0041".
QByteArray hex16(uint value)
{
    return QByteArray::number(value | 0x10000, 16).mid(1).toUpper();
}

// Keeps only the ASCII letters, digits and hyphens of "family-style", with "Regular" for an empty
// style, so "Noto Sans" and "Bold" give "NotoSans-Bold".
QByteArray postScriptName(const QString &family, const QString &style)
{
    QByteArray name;
    const QString full = family + u'-' + (style.isEmpty() ? QStringLiteral("Regular") : style);
    for (const QChar c : full) {
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-'))
            name += char(c.unicode());
    }
    return name;
}

// Six capitals that name this subset of the font, the same for the same glyphs.
QByteArray subsetTag(const std::vector<bool> &used)
{
    // One '0' or '1' per glyph is hashed, so the tag depends only on which glyphs are used and on
    // the face's glyph count.
    QByteArray bits(qsizetype(used.size()), '0');
    for (size_t g = 0; g < used.size(); ++g)
        bits[qsizetype(g)] = used[g] ? '1' : '0';
    const QByteArray digest = QCryptographicHash::hash(bits, QCryptographicHash::Md5);
    QByteArray tag;
    // Each of the first six digest bytes, taken modulo 26, becomes a letter from A to Z.
    for (int i = 0; i < 6; ++i)
        tag += char('A' + uchar(digest.at(i)) % 26);
    return tag;
}

// Rounded as the file writes it, so that text placed from these widths lands where the reader
// puts it.
double widthOf(const TrueTypeMetrics &metrics, size_t glyph)
{
    // A glyph beyond the advance table has no width.
    if (glyph >= metrics.advances.size())
        return 0;
    // Font units become thousandths of the em, kept to two decimals: an advance of 1229 in a
    // 2048-unit em gives round(60009.77) / 100 = 600.1.
    return std::round(metrics.advances[glyph] * 100000.0 / metrics.unitsPerEm) / 100;
}

// Builds the ToUnicode CMap, in which each used glyph with known characters maps its index, as a
// two-byte code, to those characters as UTF-16 units.
QByteArray toUnicodeMap(const std::vector<bool> &used, const std::vector<QString> &unicode)
{
    QList<QByteArray> entries;
    for (size_t g = 0; g < used.size(); ++g) {
        // Unused glyphs and glyphs never tied to any text are left out, so copying them yields
        // nothing.
        if (!used[g] || unicode[g].isEmpty())
            continue;
        QByteArray utf16;
        // Iterating a QString gives UTF-16 units, so a character outside the BMP is written as its
        // surrogate pair.
        for (const QChar c : unicode[g])
            utf16 += hex16(c.unicode());
        entries.append('<' + hex16(uint(g)) + "> <" + utf16 + ">\n");
    }
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block holds at most 100 entries, so 250 entries go out as blocks of 100, 100 and
    // 50; with no entries, no block is written.
    for (qsizetype at = 0; at < entries.size(); at += 100) {
        const qsizetype count = std::min<qsizetype>(100, entries.size() - at);
        map += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype i = at; i < at + count; ++i)
            map += entries.at(i);
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

int PdfEmbeddedFonts::fontFor(const QRawFont &raw)
{
    // An exact raw font seen before, size included, gives its earlier answer, -1 included, so a
    // face without usable tables is read only once.
    for (const Known &known : std::as_const(m_known)) {
        if (known.raw == raw)
            return known.font;
    }
    const QString family = raw.familyName();
    const QString style = raw.styleName();
    int font = -1;
    // Other sizes of the same family and style share one embedded face; when several entries
    // match, the last one found is used.
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts.at(i).family == family && m_fonts.at(i).style == style)
            font = int(i);
    }
    if (font < 0) {
        // The tables are read from a font of the same face, which outlives the raw font given.
        const QRawFont tablesOf = raw;
        Font added{family, style, [tablesOf](const char *tag) { return tablesOf.fontTable(tag); },
                   {},     {},    {}};
        added.metrics = readTrueTypeMetrics(added.tables);
        // A face whose metrics cannot be read is not added, and fontFor then returns -1 for it.
        if (added.metrics.valid()) {
            // used and unicode are sized to the glyph count, because use and writeFont index them
            // by glyph.
            added.used.assign(size_t(added.metrics.glyphCount), false);
            added.unicode.resize(size_t(added.metrics.glyphCount));
            m_fonts.append(std::move(added));
            font = int(m_fonts.size() - 1);
        }
    }
    m_known.append({raw, font});
    return font;
}

void PdfEmbeddedFonts::use(int font, const QRawFont &raw, const QList<quint32> &glyphs,
                           const QString &text)
{
    // font must be a number fontFor returned other than -1, since m_fonts is indexed with it
    // directly.
    Font &used = m_fonts[font];
    bool unnamed = false;
    for (const quint32 glyph : glyphs) {
        // Glyph indexes past the face's glyph count are ignored.
        if (glyph < used.used.size()) {
            used.used[glyph] = true;
            unnamed = unnamed || used.unicode[glyph].isEmpty();
        }
    }
    // When every glyph of the run already has its characters, nothing more is worked out; the
    // first text a glyph is found in stays its text.
    if (!unnamed)
        return;
    // Glyphs and characters side by side: a glyph that is a character's own stands for it; one
    // that is not (a ligature) stands for the characters up to the next glyph's own; characters
    // this font has no glyph for were drawn in another font.
    const QList<uint> characters = text.toUcs4();
    // own[j] is the glyph that character j gets on its own in this raw font, or 0 when it does not
    // take exactly one glyph.
    std::vector<quint32> own(size_t(characters.size()));
    for (qsizetype j = 0; j < characters.size(); ++j) {
        const QList<quint32> found = raw.glyphIndexesForString(
            QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[j]), 1));
        own[size_t(j)] = found.size() == 1 ? found[0] : 0;
    }
    const auto character = [&characters](qsizetype from, qsizetype to) {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData() + from),
                                 to - from);
    };
    qsizetype j = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Characters this face has no glyph for are skipped, so they are never pinned to a glyph
        // of this run.
        while (j < characters.size() && own[size_t(j)] == 0)
            ++j;
        // Glyphs left over once the characters run out get no text.
        if (j >= characters.size())
            break;
        const quint32 glyph = glyphs[i];
        qsizetype end = j + 1;
        // A ligature example: "fit" shaped as [fi, t] gives own = [f, i, t]. The fi glyph differs
        // from own[0], so end moves on until own[end] equals the next glyph t, which is at index
        // 2, and fi gets "fi". For the run's last glyph next is 0, so it takes every remaining
        // character.
        if (own[size_t(j)] != glyph) {
            const quint32 next = i + 1 < glyphs.size() ? glyphs[i + 1] : 0;
            while (end < characters.size() && (next == 0 || own[size_t(end)] != next))
                ++end;
        }
        if (glyph < used.unicode.size() && used.unicode[glyph].isEmpty())
            used.unicode[glyph] = character(j, end);
        // Characters consumed here are not looked at again by later glyphs.
        j = end;
    }
}

double PdfEmbeddedFonts::advance(int font, quint32 glyph) const
{
    // Uses the same rounding as the /W array that writeFont emits, so placement matches what
    // readers compute.
    return widthOf(m_fonts.at(font).metrics, glyph);
}

QByteArray PdfEmbeddedFonts::write(PdfFile &file) const
{
    QByteArray entries;
    // Each face gets a reserved object number and is written at once; its entry names it /F1, /F2
    // and so on by its position in m_fonts.
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const int number = file.reserve();
        writeFont(file, m_fonts.at(i), number);
        entries += '/' + resourceName(int(i)) + ' ' + pdf::reference(number) + ' ';
    }
    return entries;
}

void PdfEmbeddedFonts::writeFont(PdfFile &file, const Font &font, int number) const
{
    const TrueTypeMetrics &m = font.metrics;
    // Font units become whole thousandths of the em: a yMax of 1900 in a 2048-unit em gives 927.7,
    // written as 928.
    const auto scaled = [&m](int units) { return pdf::number(units * 1000.0 / m.unitsPerEm, 0); };
    // The six-letter tag and '+' mark the font as a subset, and the same glyph set always gives
    // the same name.
    const QByteArray name = subsetTag(font.used) + '+' + postScriptName(font.family, font.style);

    const int program = file.reserve();
    // /Length1 is the uncompressed program length; writeStream adds the compressed /Length and the
    // filter.
    const QByteArray subset = subsetTrueType(font.tables, font.used);
    file.writeStream(program, "/Length1 " + QByteArray::number(subset.size()), subset);

    const int descriptor = file.reserve();
    file.write(descriptor, "<</Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" +
                               scaled(m.xMin) + ' ' + scaled(m.yMin) + ' ' + scaled(m.xMax) + ' ' +
                               scaled(m.yMax) + "] /ItalicAngle 0 /Ascent " + scaled(m.ascender) +
                               " /Descent " + scaled(m.descender) + " /CapHeight " +
                               scaled(m.ascender) + " /StemV 80 /FontFile2 " +
                               pdf::reference(program) + ">>");

    QByteArray widths;
    // Each used glyph gets its own "g [w]" entry; glyphs left out are unused and are never shown.
    for (size_t g = 0; g < font.used.size(); ++g) {
        if (font.used[g])
            widths += QByteArray::number(g) + " [" + pdf::number(widthOf(m, g)) + "] ";
    }
    // With an Identity CIDToGIDMap, each code is taken as the glyph index itself, which matches
    // the glyph numbers that use recorded.
    const int descendant = file.reserve();
    file.write(descendant, "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) "
                               "/Supplement 0>> /FontDescriptor " +
                               pdf::reference(descriptor) + " /W [" + widths +
                               "] /CIDToGIDMap /Identity>>");

    const int toUnicode = file.reserve();
    file.writeStream(toUnicode, {}, toUnicodeMap(font.used, font.unicode));

    // The top-level font is written last, at the number that write reserved and named in the
    // resources; Identity-H reads each shown code as two bytes.
    file.write(number, "<</Type /Font /Subtype /Type0 /BaseFont /" + name +
                           " /Encoding /Identity-H /DescendantFonts [" +
                           pdf::reference(descendant) + "] /ToUnicode " +
                           pdf::reference(toUnicode) + ">>");
}

} // namespace wendra
