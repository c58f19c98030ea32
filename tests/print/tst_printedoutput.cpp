/*
 * Checks what the shared page drawing produces on each output surface. buildPdf turns a plan into
 * PDF bytes, the bytes are written to a temporary file, and the Poppler command-line tools read
 * the file back. One test rasterises the PDF and compares it block by block with renderPageImage
 * pictures of the same PrintLayout. Others read the text, the word boxes and the font list back
 * out of the file, and the last prints through a QPrinter to a PDF file with a page range.
 * initTestCase must run first, since it pins today's date and stops the run when the tools are
 * absent.
 */
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "pdfreader.h"
#include "print/engine/printlayout.h"
#include "print/pagepainter.h"
#include "print/pdfexport.h"
#include "print/printing.h"
#include "printfixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace wendra;
using namespace wendra::testing;
using namespace Qt::StringLiterals;

// Registers ProjectDocument with the meta-type system, so whole documents can be data columns and
// be read back with QFETCH in pdfAgreesWithPagePictures.
Q_DECLARE_METATYPE(wendra::ProjectDocument)

// What comes out of the one page drawing on each surface: the PDF read back by a reader, the
// page pictures, and the printer printing to a file.

namespace {

// The PDF raster and the page picture are both made at this resolution, so one pixel is one point
// and the two pictures line up pixel for pixel before averaging.
constexpr int comparedDpi = 72;
constexpr int block = 4; // pixels averaged into one before the pictures are compared

// A plan whose printed pages carry every kind of text of the page: company, number and
// address, a milestone, a party with a detail line, and names of the given texts.
ProjectDocument wordedPlan(const QStringList &taskNames = {})
{
    // Starts from a 60-day fixture and names the project, phase, first task, milestone and party,
    // so each kind of header, row and legend text has a known word to look for.
    ProjectDocument document = planFixture(60, {4}, 1, 1);
    document.project.name = u"Zwembad"_s;
    document.project.company = u"Bouwbedrijf"_s;
    document.project.projectNumber = u"ZW-9"_s;
    document.project.address = u"Dorpsstraat"_s;
    document.phases[0].name = u"Ruwbouw"_s;
    document.tasks[0].name = u"Metselwerk"_s;
    // Given names replace task names from the first task on; names beyond the number of tasks are
    // ignored.
    for (qsizetype i = 0; i < taskNames.size() && i < document.tasks.size(); ++i)
        document.tasks[i].name = taskNames.at(i);
    document.milestones[0].name = u"Oplevering"_s;
    document.parties[0].name = u"Partijnaam"_s;
    document.parties[0].company = u"Detailregel"_s;
    return document;
}

// The word boxes of a page as pdftotext reads them: text and height in points, top first.
struct Word
{
    QString text;
    double height = 0;
};

QList<Word> pageWords(const QString &path, int page)
{
    // The -bbox output is HTML with one word element per word; -f and -l with the same number
    // limit it to that page, and the trailing dash sends it to standard output.
    const QString html = runTool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, QString::number(page),
                                                  u"-l"_s, QString::number(page), path, u"-"_s})
                             .out;
    // Captures yMin, yMax and the word text; the x coordinates are matched but not kept, since
    // only the height is compared.
    static const QRegularExpression box(
        u"<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)"
        "</word>"_s);
    QList<Word> words;
    for (const QRegularExpressionMatch &match : box.globalMatch(html))
        words.append(
            {match.captured(3), match.captured(2).toDouble() - match.captured(1).toDouble()});
    return words;
}

QImage averaged(const QImage &picture)
{
    // Converting to RGB32 lets the loop read every pixel as plain RGB, whatever format the PNG
    // loaded as.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Integer division drops the pixels that do not fill a whole block: a picture 842 pixels high
    // gives 210 rows of blocks, and its last two pixel rows are left out.
    QImage result(image.width() / block, image.height() / block, QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    const QRgb p = image.pixel(x * block + dx, y * block + dy);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            // Each block sums 4 × 4 = 16 pixels, and integer division truncates each channel's
            // average.
            const int n = block * block;
            result.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return result;
}

struct Difference
{
    double mean = 0;  // of all channels, 0..255
    int largest = 0;  // of any channel of any block
    double share = 0; // of blocks that differ by more than 48 in a channel
};

Difference difference(const QImage &a, const QImage &b)
{
    // Averaging both pictures first blends away most one-pixel shifts of anti-aliased edges.
    const QImage x = averaged(a);
    const QImage y = averaged(b);
    // Only the overlapping area is compared, because the caller allows the two pictures to differ
    // by one pixel in each direction.
    const int width = std::min(x.width(), y.width());
    const int height = std::min(x.height(), y.height());
    Difference d;
    qint64 total = 0;
    int off = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // The largest of the three channel differences decides whether a block counts as off;
            // the sum of all three goes into the mean.
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
            d.largest = std::max(d.largest, most);
            off += most > 48 ? 1 : 0;
        }
    }
    // Mean per channel over all compared blocks: 100 blocks with a summed difference of 300 give
    // 300 / (3 × 100) = 1.
    d.mean = double(total) / (3.0 * width * height);
    // Share of blocks that differ by more than 48 in some channel: 2 such blocks out of 10,000
    // give 0.0002.
    d.share = double(off) / (double(width) * height);
    return d;
}

} // namespace

class TestPrintedOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pdfAgreesWithPagePictures_data();
    void pdfAgreesWithPagePictures();
    void namesPrintAsWritten();
    void fontEmbeddedAsSubset();
    void pointSizes_data();
    void pointSizes();
    void printerHonoursPageRange();

private:
    QString writtenPdf(const ProjectDocument &document, const PrintSettings &settings);

    // Holds every PDF and PNG the tests write; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Counts the PDFs written so each gets its own name; pdfAgreesWithPagePictures reads it right
    // after writtenPdf to name the matching picture prefix.
    int m_files = 0;
};

void TestPrintedOutput::initTestCase()
{
    // Pins today's date for the whole run, so the printed periods and dates that pointSizes looks
    // for do not depend on when the test runs.
    qputenv("WENDRA_TODAY", "2026-09-15");
    QVERIFY(m_dir.isValid());
    // Without pdftoppm the run stops here with a hint, instead of failing test by test later.
    QVERIFY2(runTool(u"pdftoppm"_s, {u"-v"_s}).status == 0,
             "poppler-utils is missing: run scripts/install-deps.sh");
}

QString TestPrintedOutput::writtenPdf(const ProjectDocument &document,
                                      const PrintSettings &settings)
{
    // A failed build ends the whole run with the failure text, since no later check can work
    // without a file.
    const PdfResult pdf = buildPdf(document, settings);
    if (!pdf.ok())
        qFatal("no PDF: %s", qPrintable(pdf.failure));
    // The counter is raised before use, so the first file is plan-1.pdf and m_files then equals
    // the number in the newest file name.
    const QString path = m_dir.filePath(u"plan-%1.pdf"_s.arg(++m_files));
    QFile file(path);
    // A short write is treated like a failed open, so a truncated PDF never reaches the readers.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPrintedOutput::pdfAgreesWithPagePictures_data()
{
    QTest::addColumn<ProjectDocument>("document");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("pages");

    // A page count of 0 skips the check of the layout's page count and only compares what is
    // drawn.
    QTest::newRow("sample project") << sampleProject() << "" << 0;
    ProjectDocument parties = planFixture(120, {8, 10}, 2, 40);
    for (qsizetype i = 0; i < parties.parties.size(); ++i) {
        // The modulo cycles through the party palette, so 40 parties reuse its colours when it has
        // fewer entries.
        parties.parties[i].color = partyColours().at(i % partyColours().size());
        parties.parties[i].company = u"Aannemer %1"_s.arg(i + 1);
    }
    QTest::newRow("40 parties") << parties << "" << 0;
    ProjectDocument tiled = planFixture(90, {25, 15}, 2, 3);
    tiled.project.company = u"Bouwbedrijf Hoekstra"_s;
    tiled.dependencies.append({u"d1"_s, u"t1-1"_s, u"t1-5"_s});
    tiled.tasks[3].priority = TaskPriority::Critical;
    tiled.tasks[4].progress = 60;
    // Three manual slices across and two row bands down give six pages, which the test checks
    // before comparing them.
    QTest::newRow("tiled 3 x 2") << tiled << "split=manual pages=3" << 6;
}

void TestPrintedOutput::pdfAgreesWithPagePictures()
{
    QFETCH(ProjectDocument, document);
    QFETCH(QString, settings);
    QFETCH(int, pages);
    const PrintSettings print = settingsFrom(settings, document.print);
    const PrintLayout layout = computePrintLayout(document, print);
    if (pages > 0)
        QCOMPARE(layout.pages.size(), pages);
    const QString path = writtenPdf(document, print);

    // Uses the number of the PDF just written, so each data row reads its pages into its own
    // read-N pictures.
    const QString prefix = m_dir.filePath(u"read-%1"_s.arg(m_files));
    QCOMPARE(
        runTool(u"pdftoppm"_s, {u"-r"_s, QString::number(comparedDpi), u"-png"_s, path, prefix})
            .status,
        0);
    // pdftoppm writes one PNG per page after the prefix. Sorting by name is relied on to line the
    // pictures up with the layout pages, and their count must equal the layout's page count.
    QStringList read =
        QDir(m_dir.path())
            .entryList({QFileInfo(prefix).fileName() + u"-*.png"_s}, QDir::Files, QDir::Name);
    QCOMPARE(read.size(), layout.pages.size());

    PagePainter painter(document, layout);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        const QImage fromPdf(m_dir.filePath(read.at(i)));
        // Draws the same page of the same layout at the same resolution, so any difference comes
        // from the PDF path.
        const QImage picture = renderPageImage(painter, layout.pages.at(i), comparedDpi);
        // Each path rounds the page size in pixels on its own, so one pixel either way is allowed.
        QVERIFY(std::abs(fromPdf.width() - picture.width()) <= 1);
        QVERIFY(std::abs(fromPdf.height() - picture.height()) <= 1);
        const Difference d = difference(fromPdf, picture);
        // Text is rasterised by two different engines, so single blocks differ a little; a
        // missing or moved mark differs a lot over many blocks.
        QVERIFY2(d.mean < 2 && d.share < 0.002,
                 qPrintable(u"page %1: mean %2, largest %3, share %4"_s.arg(i + 1)
                                .arg(d.mean)
                                .arg(d.largest)
                                .arg(d.share)));
    }
}

void TestPrintedOutput::namesPrintAsWritten()
{
    const QStringList names{u"Łukasz Wójcik"_s, u"Şişli İnşaat Çağrı"_s, u"Dvořák Růžena"_s,
                            u"Ελληνικά Έργα"_s};
    // The four names go on the first four tasks and mix Polish, Turkish, Czech and Greek letters.
    ProjectDocument document = wordedPlan(names);
    document.parties[0].name = u"Dak 👷 klaar"_s;
    const QString text = pdfText(writtenPdf(document, document.print));
    for (const QString &name : names)
        QVERIFY2(text.contains(name), qPrintable(name + u" not in:\n"_s + text));
    // An emoji prints in a font that has it, or as the visible placeholder; never as "?".
    QVERIFY2(text.contains(u"Dak 👷 klaar"_s) || text.contains(u"Dak □ klaar"_s), qPrintable(text));
    // None of the written names contains a question mark, so any "?" in the text means a character
    // was lost.
    QVERIFY(!text.contains(u'?'));
}

void TestPrintedOutput::fontEmbeddedAsSubset()
{
    const QString path = writtenPdf(sampleProject(), sampleProject().print);
    QString report;
    // Checks the file structure with qpdf before reading its fonts, and shows qpdf's report on
    // failure.
    QVERIFY2(passesQpdfCheck(path, &report), qPrintable(report));
    const QStringList lines = runTool(u"pdffonts"_s, {path}).out.split(u'\n');
    // name, type, encoding, emb, sub, uni: "ABCDEF+Carlito ... yes yes yes".
    const QRegularExpression embedded(u"^[A-Z]{6}\\+Carlito\\S*\\s.*\\byes\\s+yes\\s+yes\\b"_s);
    // Passes if any line of the font list matches; otherwise the whole list is shown.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [&](const QString &line) { return embedded.match(line).hasMatch(); }),
             qPrintable(lines.join(u'\n')));
}

void TestPrintedOutput::pointSizes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("word");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("settings");

    // Each row names a page, a word as it appears in the PDF text, and the type size in points
    // that word must print at.
    QTest::newRow("company") << 1 << "Bouwbedrijf" << 8.0 << "split=manual pages=2";
    QTest::newRow("project name, page 1") << 1 << "Zwembad" << 13.0 << "split=manual pages=2";
    QTest::newRow("project number and address") << 1 << "ZW-9" << 8.0 << "split=manual pages=2";
    QTest::newRow("project period") << 1 << "01-09-2026" << 8.0 << "split=manual pages=2";
    QTest::newRow("page's period, page 1") << 1 << "30-08-2026" << 7.0 << "split=manual pages=2";
    QTest::newRow("scale title") << 1 << "Taak" << 8.0 << "split=manual pages=2";
    QTest::newRow("upper time scale") << 1 << "September" << 7.5 << "split=manual pages=2";
    // The weeks scale appears only with one page across, so this row alone uses the default
    // settings.
    QTest::newRow("lower time scale") << 1 << "W37" << 6.5 << "";
    QTest::newRow("phase") << 1 << "RUWBOUW" << 7.5 << "split=manual pages=2";
    QTest::newRow("task") << 1 << "Metselwerk" << 8.0 << "split=manual pages=2";
    QTest::newRow("milestone section") << 1 << "MIJLPALEN" << 7.0 << "split=manual pages=2";
    QTest::newRow("milestone") << 1 << "Oplevering" << 8.0 << "split=manual pages=2";
    QTest::newRow("milestone date") << 1 << "01-09" << 6.5 << "split=manual pages=2";
    QTest::newRow("legend title") << 1 << "Partijnaam" << 8.0 << "split=manual pages=2";
    QTest::newRow("legend detail") << 1 << "Detailregel" << 7.0 << "split=manual pages=2";
    QTest::newRow("footer") << 1 << "Planning" << 8.0 << "split=manual pages=2";
    // On later pages the project name prints smaller: 11 points instead of 13.
    QTest::newRow("project name, later page") << 2 << "Zwembad" << 11.0 << "split=manual pages=2";
    QTest::newRow("page's period, later page")
        << 2 << "28-10-2026" << 8.0 << "split=manual pages=2";
}

void TestPrintedOutput::pointSizes()
{
    QFETCH(int, page);
    QFETCH(QString, word);
    QFETCH(double, points);
    QFETCH(QString, settings);
    // Two pages across give a later page with its own header; one page across shows weeks.
    ProjectDocument document = wordedPlan();
    const QString path = writtenPdf(document, settingsFrom(settings, document.print));
    const QList<Word> words = pageWords(path, page);
    // Takes the first word box whose text equals the word exactly; a word joined to punctuation
    // would not match.
    const auto found =
        std::find_if(words.cbegin(), words.cend(), [&](const Word &w) { return w.text == word; });
    // A tolerance of 0.01 point absorbs the rounding in the coordinates that pdftotext prints.
    QVERIFY2(found != words.cend(), qPrintable(word));
    // The reader makes a word as high as its type size.
    QVERIFY2(std::abs(found->height - points) < 0.01,
             qPrintable(u"%1 pt: %2 high"_s.arg(points).arg(found->height)));
}

void TestPrintedOutput::printerHonoursPageRange()
{
    // A 90-day plan with phases of 25 and 15 tasks; three manual landscape pages give three slices
    // and two row bands.
    const ProjectDocument document = planFixture(90, {25, 15});
    const PrintLayout layout = computePrintLayout(
        document, settingsFrom("split=manual pages=3 orientation=landscape", document.print));
    QCOMPARE(layout.pages.size(), 6);
    const QString path = m_dir.filePath(u"printed.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    // preparePrinter configures the printer from the document and layout; the document name it
    // sets is checked before the output goes to a file.
    preparePrinter(printer, document, layout);
    QCOMPARE(printer.docName(), u"Proef"_s);
    // Output format and file name are set after preparePrinter, so the page goes to a PDF file and
    // not to a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // As the print dialog leaves it for "Pagina's vanaf 2 tot 2".
    printer.setPrintRange(QPrinter::PageRange);
    // Only page 2 of 6 is requested, so printPages must skip the other five.
    printer.setFromTo(2, 2);
    QVERIFY(printPages(printer, document, layout));
    // The printed file holds exactly one page.
    QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), 1);
    // The footer still counts all six layout pages, so the range selects pages without renumbering
    // them.
    QVERIFY(pdfText(path).contains(u"Planning - Pagina 2 van 6"_s));
}

QTEST_MAIN(TestPrintedOutput)
#include "tst_printedoutput.moc"
