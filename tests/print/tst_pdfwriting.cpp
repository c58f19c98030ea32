/*
 * Tests the low-level PDF writing pieces below the page painter: number and name formatting, the
 * TrueType subsetter, and PdfCanvas used as a QPainter device. The interface font is loaded
 * through QRawFont, and its raw tables reach the subsetter through a FontTables callback that
 * returns a table by its tag. The canvas test draws the same three sheets twice and requires
 * identical bytes, then reads the file back with the shared pdfreader helpers.
 */
#include "print/pdfcanvas.h"
#include "print/pdffile.h"
#include "print/truetypesubset.h"
#include "style/styletokens.h"

#include "pdfreader.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace wendra;
using namespace wendra::testing;

namespace {

QRawFont interfaceFont()
{
    QFont font(uiFontFamily());
    // Pixel size 80; the reloaded subset in the test below uses the same size.
    font.setPixelSize(80);
    return QRawFont::fromFont(font);
}

QString writtenFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // Every call writes the same file name, replacing the file from a previous call.
    const QString path = dir.filePath(u"written.pdf"_s);
    QFile file(path);
    // If the open fails, nothing is written and the qpdf check on the returned path then fails.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TestPdfWriting : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 12.0 << 2 << QByteArray("12");
        QTest::newRow("trailing zeros dropped") << 12.5 << 2 << QByteArray("12.5");
        QTest::newRow("leading zeros of the fraction kept") << 3.05 << 2 << QByteArray("3.05");
        // 0.0049 rounds to 0.00, and once the trailing zeros go only "0" is left.
        QTest::newRow("rounded") << 0.0049 << 2 << QByteArray("0");
        // 9.996 rounds to 10.00, which carries into the whole part and prints as "10".
        QTest::newRow("rounded up into the whole") << 9.996 << 2 << QByteArray("10");
        QTest::newRow("negative") << -3.25 << 2 << QByteArray("-3.25");
        // -0.001 rounds to zero and is written without a minus sign.
        QTest::newRow("negative, rounds to zero: no sign") << -0.001 << 2 << QByteArray("0");
        QTest::newRow("colour fraction") << 238 / 255.0 << 4 << QByteArray("0.9333");
        QTest::newRow("small fraction") << 0.0007 << 4 << QByteArray("0.0007");
        // With no decimals, 1234.5 rounds up to 1235.
        QTest::newRow("no decimals") << 1234.5 << 0 << QByteArray("1235");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QByteArray, text);
        QCOMPARE(pdf::number(value, decimals), text);
    }

    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << u"Carlito-Bold"_s << QByteArray("/Carlito-Bold");
        // Space, '/', '(', ')' and '#' are written as '#' and two hex digits, as the PDF name
        // syntax requires.
        QTest::newRow("space and delimiters") << u"A B/(x)#"_s << QByteArray("/A#20B#2F#28x#29#23");
        // A character beyond ASCII is converted to UTF-8 first, and each of its bytes is escaped.
        QTest::newRow("beyond ASCII, as UTF-8") << u"Ł"_s << QByteArray("/#C5#81");
    }
    void names()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, name);
        QCOMPARE(pdf::name(text), name);
    }

    // The subset keeps every glyph at its index: the glyphs asked for (and glyph 0) keep their
    // outlines, all others are empty, and the program still loads as a font.
    void subsetKeepsOnlyTheGlyphsUsed()
    {
        const QRawFont font = interfaceFont();
        QVERIFY(font.isValid());
        // FontTables returns a table by its four-letter tag; here it reads from the loaded
        // interface font.
        const FontTables tables = [&font](const char *tag) { return font.fontTable(tag); };
        const TrueTypeMetrics metrics = readTrueTypeMetrics(tables);
        QVERIFY(metrics.valid());
        // One glyph to keep and one to drop; each string maps to a single glyph in this font.
        const QList<quint32> kept = font.glyphIndexesForString(u"Ł"_s);
        const QList<quint32> dropped = font.glyphIndexesForString(u"W"_s);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(dropped.size(), 1);
        // One flag per glyph index, sized by the font's glyph count, so any index from
        // glyphIndexesForString fits.
        std::vector<bool> used(size_t(metrics.glyphCount), false);
        used[kept[0]] = true;

        const QByteArray subset = subsetTrueType(tables, used);
        QVERIFY(!subset.isEmpty());
        // The whole subset must be smaller than the original font's glyph outline table alone.
        QVERIFY(subset.size() < font.fontTable("glyf").size());
        const QRawFont loaded(subset, 80);
        QVERIFY(loaded.isValid());
        QVERIFY(!loaded.pathForGlyph(kept[0]).isEmpty());
        QVERIFY(loaded.pathForGlyph(dropped[0]).isEmpty());
        // The kept glyph's advance width reads back unchanged from the subset.
        QCOMPARE(readTrueTypeMetrics([&loaded](const char *tag) {
                     return loaded.fontTable(tag);
                 }).advances[kept[0]],
                 metrics.advances[kept[0]]);
    }

    void notAFontGivesNothing()
    {
        // A source that returns an empty table for every tag.
        const FontTables none = [](const char *) { return QByteArray(); };
        QVERIFY(!readTrueTypeMetrics(none).valid());
        QVERIFY(subsetTrueType(none, {true}).isEmpty());
        // A head table of only 20 bytes, and 64 filler bytes for every other table. Both calls
        // must give nothing rather than read past the data.
        const FontTables truncated = [](const char *tag) {
            return QByteArray(tag) == "head" ? QByteArray(20, '\0') : QByteArray(64, '\1');
        };
        QVERIFY(!readTrueTypeMetrics(truncated).valid());
        QVERIFY(subsetTrueType(truncated, {true}).isEmpty());
    }

    // A canvas of its own, without the page painter: sheets of their own sizes, text that a
    // reader finds as written, a picture stored once however often it is drawn, and the same
    // bytes for the same drawing.
    void canvasWritesWhatIsDrawn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The drawing sits in a lambda so it can run twice and the two outputs can be compared.
        const auto draw = [] {
            PdfCanvas canvas;
            canvas.beginPage(210, 297);
            QPainter painter(&canvas);
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(qRgba(200, 30, 30, 128));
            QFont font(uiFontFamily());
            font.setPixelSize(12);
            QTextLayout layout(u"Bestrating Łódź à € 1200"_s, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            // Three sheets: the first from the beginPage above, then 420 x 297 mm and 210 x 297
            // mm, each with the same text, rectangle and picture.
            for (int sheet = 0; sheet < 3; ++sheet) {
                if (sheet > 0)
                    canvas.beginPage(sheet == 1 ? 420 : 210, 297);
                painter.setPen(Qt::black);
                for (const QGlyphRun &run : layout.glyphRuns())
                    PdfCanvas::drawGlyphRun(painter, QPointF(40, 40), run,
                                            u"Bestrating Łódź à € 1200"_s);
                painter.fillRect(QRectF(10, 100, 50, 20), QColor(20, 90, 160));
                painter.drawImage(QRectF(10, 200, 30, 30), picture);
            }
            // The painter is ended before finish, so every drawing call has reached the canvas.
            painter.end();
            // finish returns the whole file as bytes; the title given here is read back below.
            return canvas.finish(u"Plan 👷 Łódź"_s, u"N-1"_s, u"Wendra"_s, "2026-12-17"_day);
        };
        const QByteArray bytes = draw();
        // The same drawing must give byte-identical output.
        QCOMPARE(draw(), bytes);
        const QString path = writtenFile(dir, bytes);
        QString report;
        QVERIFY2(passesQpdfCheck(path, &report), qPrintable(report));
        QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), 3);
        QCOMPARE(pdfInfo(path, u"Title"_s), u"Plan 👷 Łódź"_s);
        // The picture is drawn three times, yet its image dictionary appears once in the file.
        QCOMPARE(bytes.count("/Subtype /Image /ColorSpace /DeviceRGB"), 1);
        for (int page = 1; page <= 3; ++page)
            QVERIFY2(pdfText(path, page).contains(u"Bestrating Łódź à € 1200"_s),
                     qPrintable(pdfText(path, page)));
        const QList<QSizeF> sizes = pdfPageSizes(path);
        QCOMPARE(sizes.size(), 3);
        // Each sheet keeps the size given to its own beginPage.
        QVERIFY(std::abs(sizes[1].width() - 420 * pointsPerMm) < 0.5);
        QVERIFY(std::abs(sizes[2].width() - 210 * pointsPerMm) < 0.5);
    }
};

QTEST_MAIN(TestPdfWriting)
#include "tst_pdfwriting.moc"
