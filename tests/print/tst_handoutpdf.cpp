/*
 * Renders per-party handouts to PDF with handoutPdf and reads the files back through the pdfreader
 * helpers: a qpdf check, the page count and the page text. Expected page counts come from
 * HandoutPainter on the same document and handout, which ties the painter's pagination to the
 * written file. The sample gives p1 full contact details and p2 a name with a non-ASCII letter,
 * and alternates the tasks between them.
 */
#include "document/operations.h"
#include "document/projectfile.h"
#include "print/handoutpainter.h"

#include "pdfreader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace wendra;
using namespace wendra::testing;

namespace {

ProjectDocument sampleWithParties()
{
    ProjectDocument document = sampleProject();
    // p1 fills the three contact fields, which the sheet header joins with middle dots.
    document.parties.append({u"p1"_s, u"Jansen Grondwerk"_s, u"Jansen BV"_s, u"Piet Jansen"_s,
                             u"06-12345678"_s, u"#1f4e79"_s});
    // The Ł checks that a letter outside ASCII reaches the PDF text intact.
    document.parties.append({u"p2"_s, u"Łukasz Bouw"_s, {}, {}, {}, u"#2f7d57"_s});
    for (qsizetype i = 0; i < document.tasks.size(); ++i)
        document.tasks[i].partyId = i % 2 == 0 ? u"p1"_s : u"p2"_s;
    return document;
}

} // namespace

class TestHandoutPdf : public QObject
{
    Q_OBJECT
private slots:
    // One PDF with a section per party: each party's sheets name it and hold its rows, the
    // tasks of others before them with those parties' names.
    void sectionPerParty()
    {
        QTemporaryDir dir;
        const ProjectDocument document = sampleWithParties();
        QList<Handout> handouts;
        for (const Party &party : document.parties)
            handouts.append(handoutFor(document, party, wholeProjectWindow(document)));
        const QString path = dir.filePath(u"handouts.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handoutPdf(document, handouts));
        file.close();
        QString report;
        QVERIFY2(passesQpdfCheck(path, &report), qPrintable(report));
        // Sections follow the order of the handout list, so the second party's first page is page
        // firstPages + 1.
        const int firstPages = HandoutPainter(document, handouts[0]).pageCount();
        const int secondPages = HandoutPainter(document, handouts[1]).pageCount();
        QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), firstPages + secondPages);
        const QString first = pdfText(path, 1);
        QVERIFY2(first.contains(u"Jansen Grondwerk"_s), qPrintable(first));
        QVERIFY2(first.contains(u"Jansen BV · Piet Jansen · 06-12345678"_s), qPrintable(first));
        QVERIFY2(first.contains(u"Planning per betrokkene - Pagina 1 van %1"_s.arg(firstPages)),
                 qPrintable(first));
        const QString second = pdfText(path, firstPages + 1);
        QVERIFY2(second.contains(u"Łukasz Bouw"_s), qPrintable(second));
        // The context rows in p2's handout belong to p1, whose name must appear in parentheses on
        // the second section's first page.
        for (const HandoutRow &row : handouts[1].rows) {
            if (row.kind == HandoutRow::Kind::Preceding)
                QVERIFY2(second.contains(u"(Jansen Grondwerk)"_s), qPrintable(second));
        }
    }

    void emptyWindowSaysSo()
    {
        QTemporaryDir dir;
        const ProjectDocument document = sampleWithParties();
        // Three weeks from Monday 2031-03-03 run to Sunday 2031-03-23. The sheet prints that range
        // in day-month-year order.
        const Handout empty =
            handoutFor(document, document.parties.at(0), weeksFrom("2031-03-03"_day, 3));
        const QString path = dir.filePath(u"empty.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handoutPdf(document, {empty}));
        file.close();
        // An empty handout still produces one page, and that page says there are no tasks.
        QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), 1);
        QVERIFY(pdfText(path).contains(u"Geen taken in deze periode"_s));
        QVERIFY(pdfText(path).contains(u"03-03-2031 - 23-03-2031"_s));
    }

    // A party with more rows than a sheet holds continues on the next sheets.
    void longHandoutContinues()
    {
        QTemporaryDir dir;
        ProjectDocument document = sampleWithParties();
        const Task model = document.tasks.at(0);
        // Each copy of the first task keeps its dates and phase but gets its own id, name and
        // order value, and belongs to p1.
        for (int i = 0; i < 60; ++i) {
            Task task = model;
            task.id = u"extra-%1"_s.arg(i);
            task.name = u"Extra taak %1"_s.arg(i + 1);
            task.order = 1000 + i;
            task.partyId = u"p1"_s;
            document.tasks.append(task);
        }
        const Handout handout =
            handoutFor(document, document.parties.at(0), wholeProjectWindow(document));
        HandoutPainter sheets(document, handout);
        QVERIFY(sheets.pageCount() > 1);
        const QString path = dir.filePath(u"long.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handoutPdf(document, {handout}));
        file.close();
        QCOMPARE(pdfInfo(path, u"Pages"_s).toInt(), sheets.pageCount());
        QString all = pdfText(path);
        for (int i = 0; i < 60; ++i)
            QVERIFY2(all.contains(u"Extra taak %1 "_s.arg(i + 1)), qPrintable(QString::number(i)));
    }
};

// QTEST_MAIN, unlike the guiless main of the other tests, creates a GUI application object for the
// painter.
QTEST_MAIN(TestHandoutPdf)
#include "tst_handoutpdf.moc"
