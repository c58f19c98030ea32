/*
 * Reads metrics from a TrueType font, given as a lookup from tag to table bytes, and cuts the font
 * down to a set of glyphs. The big-endian readers give 0 past the end of a table, so a short table
 * yields zeros instead of reads out of range. subsetTrueType reads the "loca" offsets, widens the
 * kept set with the components of composite glyphs, copies only the kept outlines into a new
 * "glyf", and rewrites "loca" in its long form. fontFile then puts the tables together as a new
 * sfnt with a table directory and checksums.
 */
#include "truetypesubset.h"

#include <QtEndian>

#include <algorithm>

namespace wendra {

namespace {

quint8 byteAt(const QByteArray &data, qsizetype at)
{
    // A read past the end gives 0, so a value straddling the end keeps its real high byte and gets
    // a zero low byte.
    return at < data.size() ? quint8(data.at(at)) : 0;
}

quint16 u16(const QByteArray &data, qsizetype at)
{
    // Big-endian: the bytes 0x01 0x02 give 0x0102 = 258.
    return quint16(byteAt(data, at) << 8 | byteAt(data, at + 1));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    // The same 16 bits read as signed: 0xFFFF gives -1.
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

void put16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// Glyph offsets from "loca", in the short or long form that "head" names; glyphCount + 1 of
// them, or none when the table is too short.
std::vector<quint32> glyphOffsets(const QByteArray &loca, bool longForm, int glyphCount)
{
    // glyphCount + 1 entries: glyph g's outline runs from offsets[g] to offsets[g + 1], so one
    // extra entry closes the last glyph.
    std::vector<quint32> offsets(size_t(glyphCount) + 1);
    const qsizetype needed = qsizetype(offsets.size()) * (longForm ? 4 : 2);
    if (loca.size() < needed)
        return {};
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] =
            longForm ? u32(loca, qsizetype(i) * 4) : quint32(u16(loca, qsizetype(i) * 2)) * 2;
    return offsets;
}

// Adds the components of composite glyphs to `keep`, and their components in turn.
void addComponents(const QByteArray &glyf, const std::vector<quint32> &offsets,
                   std::vector<bool> &keep)
{
    constexpr quint16 argsAreWords = 0x0001, scale = 0x0008, moreComponents = 0x0020,
                      xyScale = 0x0040, twoByTwo = 0x0080;
    // Starts from every glyph already kept. A component is marked before it is pushed, so each is
    // queued at most once and the walk ends even when glyphs refer to each other in a cycle.
    std::vector<quint32> pending;
    for (size_t g = 0; g < keep.size(); ++g) {
        if (keep[g])
            pending.push_back(quint32(g));
    }
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        // With offsets built as subsetTrueType builds them (one more entry than keep), glyph + 1
        // is always in range.
        const qsizetype start = offsets[glyph];
        // A composite glyph stores a negative contour count in its first two bytes.
        if (offsets[glyph + 1] <= offsets[glyph] || s16(glyf, start) >= 0)
            continue; // empty or a simple outline
        // Component records begin after the 10-byte glyph header: the contour count and the
        // bounding box.
        qsizetype at = start + 10;
        // Seeded with moreComponents so that the loop reads at least the first record.
        quint16 flags = moreComponents;
        // The bound stops the walk at a truncated table instead of taking flags from beyond it.
        while ((flags & moreComponents) && at + 4 <= glyf.size()) {
            flags = u16(glyf, at);
            const quint16 component = u16(glyf, at + 2);
            if (component < keep.size() && !keep[component]) {
                keep[component] = true;
                pending.push_back(component);
            }
            // Skips the flags, the glyph index and the two arguments, which are bytes or words;
            // with argsAreWords that is 8 bytes.
            at += 4 + ((flags & argsAreWords) ? 4 : 2);
            // Then a single 2-byte scale, separate x and y scales (4 bytes), or a 2 × 2 matrix (8
            // bytes).
            at += (flags & scale) ? 2 : (flags & xyScale) ? 4 : (flags & twoByTwo) ? 8 : 0;
        }
    }
}

quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    QByteArray padded = table;
    // Pads to a multiple of four: a 6-byte table gets (4 - 6 % 4) % 4 = 2 zero bytes, an 8-byte
    // one none.
    padded.append((4 - padded.size() % 4) % 4, '\0');
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += u32(padded, at);
    return sum;
}

// An sfnt file of the given tables, sorted by tag as the format requires.
QByteArray fontFile(std::vector<std::pair<QByteArray, QByteArray>> tables)
{
    // Pairs compare by tag first, giving the directory order the format requires.
    std::sort(tables.begin(), tables.end());
    const auto count = quint16(tables.size());
    // Finds the largest power of two not above count: for 9 tables that is power 8 and log 3, so
    // the header gets 128, 3 and 144 - 128 = 16.
    quint16 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, quint16(power * 16));
    put16(out, log);
    put16(out, quint16(count * 16 - power * 16));
    // Table data starts after the 12-byte header and one 16-byte record per table; each offset
    // then advances by the padded size of the previous table.
    quint32 offset = 12 + 16 * quint32(count);
    for (const auto &[tag, data] : tables) {
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, quint32(data.size()));
        offset += quint32(data.size() + (4 - data.size() % 4) % 4);
    }
    for (const auto &[tag, data] : tables) {
        out += data;
        out.append((4 - data.size() % 4) % 4, '\0');
    }
    return out;
}

} // namespace

TrueTypeMetrics readTrueTypeMetrics(const FontTables &tables)
{
    TrueTypeMetrics metrics;
    const QByteArray head = tables("head");
    const QByteArray hhea = tables("hhea");
    const QByteArray maxp = tables("maxp");
    const QByteArray hmtx = tables("hmtx");
    // Any of these tables too short, or no "glyf", gives default metrics, which valid() rejects
    // because glyphCount is 0.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || tables("glyf").isEmpty())
        return metrics;
    metrics.unitsPerEm = u16(head, 18);
    metrics.xMin = s16(head, 36);
    metrics.yMin = s16(head, 38);
    metrics.xMax = s16(head, 40);
    metrics.yMax = s16(head, 42);
    metrics.ascender = s16(hhea, 4);
    metrics.descender = s16(hhea, 6);
    const int longMetrics = u16(hhea, 34);
    metrics.glyphCount = u16(maxp, 4);
    // No long metrics, or an "hmtx" shorter than they need, also gives default, invalid metrics.
    if (longMetrics == 0 || hmtx.size() < longMetrics * 4)
        return {};
    metrics.advances.resize(size_t(metrics.glyphCount));
    for (int g = 0; g < metrics.glyphCount; ++g)
        metrics.advances[size_t(g)] = u16(hmtx, qsizetype(std::min(g, longMetrics - 1)) * 4);
    return metrics;
}

QByteArray subsetTrueType(const FontTables &tables, const std::vector<bool> &used)
{
    QByteArray head = tables("head");
    const QByteArray maxp = tables("maxp");
    const QByteArray glyf = tables("glyf");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty())
        return {};
    const int glyphCount = u16(maxp, 4);
    const std::vector<quint32> offsets =
        glyphOffsets(tables("loca"), s16(head, 50) == 1, glyphCount);
    // A "loca" that points past the end of "glyf" leaves the font unreadable here.
    if (offsets.empty() || offsets.back() > quint32(glyf.size()))
        return {};

    std::vector<bool> keep(size_t(glyphCount), false);
    // used may be shorter or longer than the glyph count; extra entries are ignored and missing
    // ones stay false.
    for (size_t g = 0; g < keep.size() && g < used.size(); ++g)
        keep[g] = used[g];
    keep[0] = true; // the glyph a reader shows for anything missing
    addComponents(glyf, offsets, keep);

    QByteArray glyphs;
    QByteArray loca;
    // Every glyph gets a "loca" entry; a dropped glyph's range is empty, starting where the next
    // one starts, so glyph indices stay as they were.
    for (int g = 0; g < glyphCount; ++g) {
        put32(loca, quint32(glyphs.size()));
        if (keep[size_t(g)] && offsets[size_t(g) + 1] > offsets[size_t(g)]) {
            glyphs += glyf.mid(offsets[size_t(g)], offsets[size_t(g) + 1] - offsets[size_t(g)]);
            // Appends one zero byte when the size is odd.
            glyphs.append(glyphs.size() % 2, '\0'); // glyphs start on even offsets
        }
    }
    // The closing entry, which ends the last glyph's range.
    put32(loca, quint32(glyphs.size()));

    // The long form of "loca", and no checksum adjustment that no longer holds.
    std::fill_n(head.data() + 8, 4, '\0');
    // The format value is set to 1, matching the 4-byte entries that put32 wrote into the new
    // "loca".
    head[50] = 0;
    head[51] = 1;

    std::vector<std::pair<QByteArray, QByteArray>> out = {{"head", head}, {"hhea", tables("hhea")},
                                                          {"maxp", maxp}, {"hmtx", tables("hmtx")},
                                                          {"loca", loca}, {"glyf", glyphs}};
    // Hinting tables are carried over only when the font has them.
    for (const char *hinting : {"cvt ", "fpgm", "prep"}) {
        const QByteArray table = tables(hinting);
        if (!table.isEmpty())
            out.emplace_back(hinting, table);
    }
    return fontFile(std::move(out));
}

} // namespace wendra
