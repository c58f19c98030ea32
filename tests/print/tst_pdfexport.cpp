/*
 * Exercises the PDF export end to end. Each test builds a project from fixtures, renders it with
 * buildPdf or writePdf, writes the bytes to a numbered file in a temporary folder, and reads them
 * back through the pdfreader helpers, which call external tools. Page counts and sheet sizes are
 * checked against computePrintLayout run with the same settings, so the layout engine is the
 * reference for what the writer must produce. Text is checked through extracted page text, and
 * colours through the raw content streams. initTestCase must run first: it fixes the print date
 * and stops the run if qpdf or pdfinfo is missing.
 */
#include "document/projectfile.h"
#include "pdfreader.h"
#include "print/engine/printlayout.h"
#include "print/pdfexport.h"
#include "printfixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace wendra;
using namespace wendra::testing;
using namespace Qt::StringLiterals;

// Lets a ProjectDocument travel through QTest data columns and come back out through QFETCH.
Q_DECLARE_METATYPE(wendra::ProjectDocument)

namespace {

QString dataUrl(const QByteArray &mime, const QByteArray &bytes)
{
    // Builds a data URL of the form data:<mime>;base64,<payload>, the inline form in which these
    // tests hand logos to the project.
    return "data:"_L1 + QLatin1StringView(mime) + ";base64,"_L1 +
           QString::fromLatin1(bytes.toBase64());
}

QString pngLogo(int width, int height)
{
    // A solid-coloured picture; only its pixel width and height matter to the logo rows, which
    // size the logo by its aspect ratio.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x4e, 0x79));
    QByteArray png;
    QBuffer buffer(&png);
    // QBuffer writes into the QByteArray, so the PNG is encoded in memory and never touches the
    // disk.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return dataUrl("image/png", png);
}

QString svgLogo(const QByteArray &attributes, const QByteArray &content = {})
{
    // Wraps a 10 x 10 rect in an svg element whose root attributes and extra content come from the
    // caller, so rows can set the declared size or add an element such as an external image
    // reference, which is why the xlink namespace is declared.
    return dataUrl("image/svg+xml", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                                        attributes + "><rect width=\"10\" height=\"10\"/>" +
                                        content + "</svg>");
}

// 400 days over two phases with milestones and parties: several pages across and down.
ProjectDocument planOnSeveralPages()
{
    ProjectDocument document = planFixture(400, {14, 30}, 3, 2);
    document.project.name = u"Brede School Oosterpark"_s;
    document.project.company = u"Bouwbedrijf \n Hoekstra"_s; // printed on one line
    document.project.projectNumber = u"HB-2026-07"_s;
    document.project.address = u"Stationsweg 12, Leeuwarden"_s;
    // These names use letters outside plain ASCII, and the third is too long for the label column;
    // namesAsTheyPrint reads them back from page 1.
    document.tasks[0].name = u"Oplevering beëindigen à € 1200"_s;
    document.tasks[1].name = u"Bestrating Łódź"_s;
    document.tasks[2].name =
        u"Zeer lange taaknaam die in geen enkele naamkolom past omdat hij te lang is"_s;
    // One extra dependency, from the first task to the fourth.
    document.dependencies.append({u"d1"_s, document.tasks[0].id, document.tasks[3].id});
    return document;
}

} // namespace

// Each slot is a QtTest case. A slot ending in _data fills the rows, and the slot of the same name
// then runs once per row.
class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readersAcceptTheFile_data();
    void readersAcceptTheFile();
    void pageTexts();
    void namesAsTheyPrint();
    void legendSheetsAfterThePlan();
    void legendNamesInTheirRoom();
    void paperSizes_data();
    void paperSizes();
    void documentProperties_data();
    void documentProperties();
    void logoPlacement_data();
    void logoPlacement();
    void marksOnlyWhereThePageHasThem();
    void writerFailureGivesNoFile_data();
    void writerFailureGivesNoFile();

private:
    // Writes the PDF to a file of its own and returns the path.
    QString written(const PdfResult &pdf);

    // Holds every PDF that written() saves; the folder and its files go when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // The counter behind the file names, so each call to written() gets a new path and no test
    // overwrites another test's file.
    int m_files = 0;
};

void TestPdfExport::initTestCase()
{
    // Fixes the date that pages print in their footer, so the expected footer texts do not depend
    // on the day of the run.
    qputenv("WENDRA_TODAY", "2026-10-15");
    QVERIFY(m_dir.isValid());
    // Later checks shell out to qpdf and pdfinfo. A failed version call stops the run here, with
    // an install hint, instead of failing every test.
    const ToolRun qpdf = runTool(u"qpdf"_s, {u"--version"_s});
    QVERIFY2(qpdf.status == 0, "qpdf is missing: run scripts/install-deps.sh");
    const ToolRun poppler = runTool(u"pdfinfo"_s, {u"-v"_s});
    QVERIFY2(poppler.status == 0, "poppler-utils is missing: run scripts/install-deps.sh");
}

QString TestPdfExport::written(const PdfResult &pdf)
{
    // The prefix increment gives plan-1.pdf, plan-2.pdf and so on.
    const QString path = m_dir.filePath(u"plan-%1.pdf"_s.arg(++m_files));
    QFile file(path);
    // A partly written file would make the readers blame the export, so any open or write failure
    // aborts the whole process at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPdfExport::readersAcceptTheFile_data()
{
    QTest::addColumn<ProjectDocument>("document");
    QTest::addColumn<QString>("settings");

    // The settings text is applied over the document's stored print settings; an empty string
    // keeps them as stored.
    QTest::newRow("sample project with its SVG logo") << sampleProject() << "";
    QTest::newRow("several pages across and down") << planOnSeveralPages() << "";
    QTest::newRow("no rows at all") << planFixture(60, {}) << "";
    ProjectDocument tiny = planFixture(40, {30});
    // Custom scale 25, with full page and splitting off, shrinks the rows below the height named
    // in the row, which reaches the upward bar drawing.
    QTest::newRow("rows below 2 mm: bars drawn upward")
        << tiny << "fit=custom scale=25 full=off split=off";
    ProjectDocument logo = planFixture(60, {3});
    logo.project.logo = pngLogo(400, 100);
    QTest::newRow("PNG logo, A1 portrait") << logo << "paper=A1 orientation=portrait";
    // 400 parties, enough to push the legend onto sheets after the plan.
    QTest::newRow("a legend on sheets of its own") << planFixture(120, {8, 10}, 2, 400) << "";
}

void TestPdfExport::readersAcceptTheFile()
{
    QFETCH(ProjectDocument, document);
    QFETCH(QString, settings);
    const PdfResult pdf = buildPdf(document, settingsFrom(settings, document.print));
    // pdf.failure holds the reason when ok() is false and is shown as the failure message.
    QVERIFY2(pdf.ok(), qPrintable(pdf.failure));
    // Every PDF file starts with this header.
    QVERIFY(pdf.bytes.startsWith("%PDF-"));
    const QString path = written(pdf);
    QString report;
    // qpdf's structural check; its report becomes the failure message.
    QVERIFY2(passesQpdfCheck(path, &report), qPrintable(report));
    // The layout computed with the same settings decides how many pages the file must have.
    QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(),
             computePrintLayout(document, settingsFrom(settings, document.print)).pages.size());
}

void TestPdfExport::pageTexts()
{
    const ProjectDocument document = planOnSeveralPages();
    const PrintLayout layout = computePrintLayout(document);
    // The plan must spread over more than one column of pages, or page 2 would not test a later
    // slice of days.
    QVERIFY(layout.columns > 1);
    const int count = int(layout.pages.size());
    const QString path = written(buildPdf(document));

    const QString first = pdfText(path, 1);
    // First page: the company (with its line break collapsed), the project name, the project line,
    // the project period, the page's own slice of days, the label column head, the footer, the
    // print date, the page count and the first phase heading.
    for (const QString &expected : QStringList{
             u"Bouwbedrijf Hoekstra"_s, u"Brede School Oosterpark"_s,
             u"Project: HB-2026-07 Stationsweg 12, Leeuwarden"_s, u"01-09-2026 - 28-09-2027"_s,
             u"30-08-2026 - "_s + formatDateLong(layout.pages[0].sliceEnd), u"Taak"_s,
             u"Bouwbedrijf Hoekstra / Wendra"_s, u"15-10-2026"_s,
             u"Planning - Pagina 1 van %1"_s.arg(count), u"FASE 1"_s}) {
        QVERIFY2(first.contains(expected), qPrintable(expected + u" not in:\n"_s + first));
    }

    // A later page: the name and its own slice, no company line, number or project period.
    const PrintPage &second = layout.pages[1];
    const QString text = pdfText(path, 2);
    for (const QString &expected :
         QStringList{u"Brede School Oosterpark"_s,
                     formatDateLong(second.sliceStart) + u" - "_s + formatDateLong(second.sliceEnd),
                     u"Planning - Pagina 2 van %1"_s.arg(count)}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + u" not in:\n"_s + text));
    }
    QVERIFY(!text.contains(u"HB-2026-07"_s));
    QVERIFY(!text.contains(u"01-09-2026 - 28-09-2027"_s));
    // Without a page number the whole file's text is searched, since the milestones heading may
    // fall on any page.
    QVERIFY(pdfText(path).contains(u"MIJLPALEN"_s));
}

void TestPdfExport::namesAsTheyPrint()
{
    const QString path = written(buildPdf(planOnSeveralPages()));
    const QString text = pdfText(path, 1);
    // Every name prints as written, whatever its letters.
    QVERIFY2(text.contains(u"Oplevering beëindigen à € 1200"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Bestrating Łódź"_s), qPrintable(text));
    // A long name is cut to the label column by its measured width.
    const QRegularExpression shortened(u"Zeer lange taaknaam[^\\n]*\\.\\.\\."_s);
    QVERIFY2(shortened.match(text).hasMatch(), qPrintable(text));
    QVERIFY(!text.contains(u"te lang is"_s));
}

void TestPdfExport::legendSheetsAfterThePlan()
{
    ProjectDocument document = planFixture(120, {8, 10}, 2, 400);
    // The last party gets a letter beyond ASCII; it should appear on the final legend sheet.
    document.parties[399].name = u"Loodgietersbedrijf Ëlzinga"_s;
    document.parties[399].contact = u"Sjoerd Visser"_s;
    const PrintLayout layout = computePrintLayout(document);
    // More than one sheet, so the first and last sheets can be told apart below.
    QVERIFY(layout.legendSheets > 1);
    const int count = int(layout.pages.size());
    const QString path = written(buildPdf(document));
    QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), count);

    // The plan's pages keep their body for the rows; no party is printed on them.
    const int planPages = count - layout.legendSheets;
    for (int number = 1; number <= planPages; ++number)
        QVERIFY(!pdfText(path, number).contains(u"Partij"_s));

    // The sheets carry the legend in order, with the header, a title and the page count.
    const QString first = pdfText(path, planPages + 1);
    for (const QString &expected :
         QStringList{u"Proef"_s, u"Betrokkenen"_s, u"Partij 1 "_s, u"Partij 2 "_s,
                     u"Planning - Pagina %1 van %2"_s.arg(planPages + 1).arg(count)}) {
        QVERIFY2(first.contains(expected), qPrintable(expected + u" not in:\n"_s + first));
    }
    const QString last = pdfText(path, count);
    for (const QString &expected : QStringList{u"Loodgietersbedrijf Ëlzinga"_s, u"Sjoerd Visser"_s,
                                               u"Planning - Pagina %1 van %1"_s.arg(count)}) {
        QVERIFY2(last.contains(expected), qPrintable(expected + u" not in:\n"_s + last));
    }
    // The last sheet holds only the end of the legend, so the first party is not repeated there.
    QVERIFY(!last.contains(u"Partij 1 "_s));
}

void TestPdfExport::legendNamesInTheirRoom()
{
    // The legend's cells are sized by an estimate of half an em per character; these names
    // run a little wider in Helvetica and used to lose their last letters.
    ProjectDocument document = planFixture(60, {3}, 0, 3);
    document.parties[0].name = u"Pieter Hoekstra"_s;
    document.parties[0].company = u"Dakwerken Bakker 2"_s;
    document.parties[1].name = u"Wim Mulder"_s;
    // Wider than the whole legend: still shortened at its right edge.
    document.parties[2].name = QString(u"Waterbouw Werkmaatschappij "_s).repeated(10);
    // Portrait orientation, with every other setting as stored in the document.
    const QString text = pdfText(written(buildPdf(document, settingsFrom("orientation=portrait"))));
    for (const QString &expected : {u"Pieter Hoekstra"_s, u"Dakwerken Bakker 2"_s, u"Wim Mulder"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected + u" not in:\n"_s + text));
    // The over-long name keeps its start and ends in an ellipsis.
    QVERIFY2(
        QRegularExpression(u"Waterbouw Werkmaatschappij [^\n]*\\.\\.\\."_s).match(text).hasMatch(),
        qPrintable(text));
}

void TestPdfExport::paperSizes_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<double>("width"); // mm, as printed
    QTest::addColumn<double>("height");

    // Each paper size gives two rows. Landscape swaps width and height, so A4 landscape expects
    // 297 x 210 mm.
    for (const auto &[paper, w, h] : {std::tuple{"A4", 210, 297}, std::tuple{"A3", 297, 420},
                                      std::tuple{"A2", 420, 594}, std::tuple{"A1", 594, 841}}) {
        QTest::addRow("%s portrait", paper)
            << u"paper=%1 orientation=portrait"_s.arg(QLatin1StringView(paper)) << double(w)
            << double(h);
        QTest::addRow("%s landscape", paper)
            << u"paper=%1 orientation=landscape"_s.arg(QLatin1StringView(paper)) << double(h)
            << double(w);
    }
}

void TestPdfExport::paperSizes()
{
    QFETCH(QString, settings);
    QFETCH(double, width);
    QFETCH(double, height);
    const ProjectDocument document = planOnSeveralPages();
    const PrintSettings print = settingsFrom(settings, document.print);
    // The page count from the layout engine, for the same document and settings.
    const qsizetype pages = computePrintLayout(document, print).pages.size();
    const QString path = written(buildPdf(document, print));
    const QList<QSizeF> sizes = pdfPageSizes(path);
    QCOMPARE(sizes.size(), pages);
    for (const QSizeF &size : sizes) {
        // The writer gives a sheet whole points.
        QVERIFY2(std::abs(size.width() - width * pointsPerMm) < 1 &&
                     std::abs(size.height() - height * pointsPerMm) < 1,
                 qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
    }
}

void TestPdfExport::documentProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");

    // The title is the project name and the subject is the project number, each copied as written.
    QTest::newRow("plain") << "Brede School"
                           << "HB-7"
                           << "Brede School";
    QTest::newRow("any character, as it is")
        << u"Café ë € – Łódź"_s << u"Nr. ±3"_s << u"Café ë € – Łódź"_s;
    // Characters beyond the Basic Multilingual Plane are surrogate pairs in QString and must reach
    // the metadata whole.
    QTest::newRow("beyond the Basic Multilingual Plane")
        << u"Bouw 👷 Łódź"_s << u"Şişli 🏗"_s << u"Bouw 👷 Łódź"_s;
    // An empty name falls back to a fixed title, while an empty number leaves the subject empty.
    QTest::newRow("no name") << ""
                             << ""
                             << "Naamloos project";
}

void TestPdfExport::documentProperties()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, title);
    ProjectDocument document = planFixture(60, {3});
    document.project.name = name;
    document.project.projectNumber = number;
    const QString path = written(buildPdf(document));
    // pdfInfo returns one field of pdfinfo's report, such as Title or Pages.
    QCOMPARE(pdfInfo(path, u"Title"_s), title);
    QCOMPARE(pdfInfo(path, u"Subject"_s), number);
    QCOMPARE(pdfInfo(path, u"Creator"_s), u"Wendra"_s);
}

void TestPdfExport::logoPlacement_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<double>("textLeft"); // mm from the sheet's left edge

    // Margin 12, then the logo 12 mm high and at most 28 mm wide, then 3 mm.
    QTest::newRow("none") << QString() << 12.0;
    // 64 x 64 at 12 mm high is 12 mm wide, so the text starts at 12 + 12 + 3 = 27 mm.
    QTest::newRow("square PNG") << pngLogo(64, 64) << 12.0 + 12 + 3;
    // 400 x 100 at 12 mm high would be 48 mm wide, which is over the 28 mm limit. The logo is
    // therefore 28 mm wide and the text starts at 43 mm.
    QTest::newRow("wide PNG: 28 mm wide, in proportion") << pngLogo(400, 100) << 12.0 + 28 + 3;
    // 50 x 100 at 12 mm high is 6 mm wide, so the text starts at 21 mm.
    QTest::newRow("tall PNG") << pngLogo(50, 100) << 12.0 + 6 + 3;
    // The SVG's declared 200 x 100 gives 24 mm at 12 mm high, so the text starts at 39 mm.
    QTest::newRow("SVG of 200 x 100") << svgLogo("width=\"200\" height=\"100\"") << 12.0 + 24 + 3;
    // Bytes that do not decode as an image leave the logo out, so the text sits at the margin.
    QTest::newRow("broken PNG: no logo") << dataUrl("image/png", "not a picture") << 12.0;
    // An SVG that refers to a file on disk is not drawn at all: there is no logo and no room kept
    // for one.
    QTest::newRow("SVG naming a file: no logo")
        << svgLogo("width=\"10\" height=\"10\"", "<image xlink:href=\"file:///etc/hostname\" "
                                                 "width=\"10\" height=\"10\"/>")
        << 12.0;
}

void TestPdfExport::logoPlacement()
{
    QFETCH(QString, logo);
    QFETCH(double, textLeft);
    ProjectDocument document = planFixture(60, {3});
    document.project.company = u"Hoekstra"_s;
    document.project.logo = logo;
    const QString path = written(buildPdf(document));
    // Every logo row, including the refused ones, must still produce a well-formed file.
    QVERIFY(passesQpdfCheck(path));
    // wordLeft gives the left edge of the word on the sheet, in points; the company name is the
    // word measured.
    const std::optional<double> left = wordLeft(path, u"Hoekstra"_s);
    QVERIFY(left);
    // The edge is converted back to mm and must fall within 0.05 mm of the expected start.
    QVERIFY2(std::abs(*left / pointsPerMm - textLeft) < 0.05,
             qPrintable(QString::number(*left / pointsPerMm)));
}

void TestPdfExport::marksOnlyWhereThePageHasThem()
{
    // Colours as the content stream sets them: weekend fill, today line, dependency lines.
    const QRegularExpression weekend(u"0\\.9333 0\\.9529 0\\.9725 rg"_s);
    const QRegularExpression today(u"0\\.7686 0\\.3333 0\\.3059 RG"_s);
    const QRegularExpression dependency(u"0\\.3765 0\\.4392 0\\.4941 RG"_s);

    // No rows: header, scale and footer, but no background marks, although the days shown
    // include today and weekends.
    const QStringList empty = pdfPageContents(written(buildPdf(planFixture(60, {}))));
    // An empty plan still gives exactly one page.
    QCOMPARE(empty.size(), 1);
    QVERIFY(!empty[0].contains(weekend));
    QVERIFY(!empty[0].contains(today));

    // Two row bands: the link from task 1 to task 2 is drawn where both rows are; the link
    // from task 2 to task 1 of the next phase only where both rows are, which is nowhere.
    ProjectDocument document = planFixture(60, {2, 40});
    document.dependencies.append({u"d1"_s, u"t1-1"_s, u"t1-2"_s});
    document.dependencies.append({u"d2"_s, u"t1-2"_s, u"t2-40"_s});
    PrintSettings settings = document.print;
    // Fitting to width keeps a single column of days, so the pages differ only in their rows. The
    // test relies on two row bands and one column, which are checked next.
    settings.fitMode = FitMode::Width;
    const PrintLayout layout = computePrintLayout(document, settings);
    QCOMPARE(layout.rowBands, 2);
    QCOMPARE(layout.columns, 1);
    const QStringList pages = pdfPageContents(written(buildPdf(document, settings)));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(weekend));
    int links = 0;
    // globalMatch yields every occurrence, so the count shows the link colour is set exactly once
    // on the first page, for the single link whose rows are both there.
    for (const QRegularExpressionMatch &match : dependency.globalMatch(pages[0]))
        links += match.hasMatch() ? 1 : 0;
    QCOMPARE(links, 1);
    // The second band gets no link stroke at all, because neither link has both of its rows there.
    QVERIFY(!pages[1].contains(dependency));
    // With rows present, the today line does appear on the first page.
    QVERIFY(pages[0].contains(today));
}

void TestPdfExport::writerFailureGivesNoFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    // Each row names a fault and a word that the Dutch failure message must contain.
    QTest::newRow("a length that is not a number") << "nan"
                                                   << "is geen getal";
    QTest::newRow("a sheet too small to hold anything") << "tiny"
                                                        << "te klein";
}

void TestPdfExport::writerFailureGivesNoFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const ProjectDocument document = planOnSeveralPages();
    // The layout is computed normally and then damaged by hand, passing buildPdf by, so writePdf
    // receives values the layout engine would not produce.
    PrintLayout layout = computePrintLayout(document);
    QVERIFY(layout.pages.size() > 2);
    // The fault is either a NaN day width on the second page (index 1) or a half-millimetre paper
    // width on the third page (index 2).
    if (fault == "nan"_L1)
        layout.pages[1].dayWidth = std::numeric_limits<double>::quiet_NaN();
    else
        layout.pages[2].paperWidth = 0.5;
    const PdfResult pdf = writePdf(document, layout);
    QVERIFY(!pdf.ok());
    // A failed write returns no bytes, so there is nothing a caller could save as a partial file.
    QVERIFY(pdf.bytes.isEmpty());
    QVERIFY2(pdf.failure.startsWith(u"De PDF kon niet worden gemaakt"_s), qPrintable(pdf.failure));
    QVERIFY2(pdf.failure.contains(message), qPrintable(pdf.failure));
    // The page is named by its 1-based number: 2 for the NaN row and 3 for the tiny sheet.
    QVERIFY2(pdf.failure.contains(u"pagina %1"_s.arg(fault == "nan"_L1 ? 2 : 3)),
             qPrintable(pdf.failure));
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
