#include "print/engine/printlayout.h"
#include "printfixtures.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace wendra;
using wendra::testing::near;
using wendra::testing::planFixture;
using wendra::testing::settingsFrom;

// The parties' legend on paper: its cells, the room their texts take, and where a legend too
// tall for the plan's pages goes.
class TestPrintLegend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legend_data();
    void legend();
    void legendTextRoom_data();
    void legendTextRoom();
    void legendPlacement_data();
    void legendPlacement();
    void legendLinesPerSheet_data();
    void legendLinesPerSheet();
    void tallLegendOnSheetsOfItsOwn_data();
    void tallLegendOnSheetsOfItsOwn();
};

void TestPrintLegend::initTestCase()
{
    // Today far from every fixture, so that it never widens the visible range.
    qputenv("WENDRA_TODAY", "2000-01-01");
}

void TestPrintLegend::legend_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<QList<double>>("widths");

    // "Partij" (6 characters at 8 pt) is 8.4672 mm, so its cell is 13.4672 mm wide.
    const double cell = 5 + 6 * 8 * 0.5 * 0.3528;
    QTest::newRow("no parties") << QStringList{} << 273.0 << 0.0 << QList<double>{}
                                << QList<double>{} << QList<double>{};
    QTest::newRow("narrower than 24 mm") << QStringList{"Partij"} << 23.9 << 0.0 << QList<double>{}
                                         << QList<double>{} << QList<double>{};
    QTest::newRow("one line") << QStringList{"Partij", "Partij"} << 273.0 << 11.4
                              << QList<double>{0, cell + 4.5} << QList<double>{1.8, 1.8}
                              << QList<double>{cell, cell};
    QTest::newRow("second cell wraps")
        << QStringList{"Partij", "Partij"} << 30.0 << 19.8 << QList<double>{0, 0}
        << QList<double>{1.8, 10.2} << QList<double>{cell, cell};
    QTest::newRow("short names take 8 mm, cells clipped to the width")
        << QStringList{"A", "Een heel lange naam van een aannemer"} << 40.0 << 19.8
        << QList<double>{0, 0} << QList<double>{1.8, 10.2} << QList<double>{13.0, 40.0};
}

void TestPrintLegend::legend()
{
    QFETCH(QStringList, names);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(QList<double>, widths);

    ProjectDocument document;
    for (const QString &name : names) {
        Party party;
        party.id = name;
        party.name = name;
        party.color = u"#2f7d57"_s;
        document.parties.append(party);
    }
    const LegendLayout legend = legendLayout(document, width);
    QVERIFY(near(legend.height, height));
    QCOMPARE(legend.cells.size(), xs.size());
    for (qsizetype i = 0; i < legend.cells.size(); ++i) {
        const LegendCell &cell = legend.cells.at(i);
        QCOMPARE(cell.title, names.at(i));
        QCOMPARE(cell.color, u"#2f7d57"_s);
        QVERIFY(near(cell.x, xs.at(i)));
        QVERIFY(near(cell.y, ys.at(i)));
        QVERIFY2(near(cell.width, widths.at(i)), qPrintable(QString::number(cell.width)));
    }
}

void TestPrintLegend::legendTextRoom_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<double>>("rooms");

    // "Partij" gives a cell of 13.4672 mm; the next one starts 4.5 mm after it. The texts keep
    // 1.5 mm clear of the next swatch and start 5 mm into their cell.
    const double next = 5 + 6 * 8 * 0.5 * 0.3528 + 4.5;
    QTest::newRow("up to the next cell, the last to the edge")
        << QStringList{"Partij", "Partij"} << 273.0 << QList<double>{next - 6.5, 273 - next - 6.5};
    QTest::newRow("each cell alone on its line")
        << QStringList{"Partij", "Partij"} << 30.0 << QList<double>{23.5, 23.5};
}

void TestPrintLegend::legendTextRoom()
{
    QFETCH(QStringList, names);
    QFETCH(double, width);
    QFETCH(QList<double>, rooms);

    ProjectDocument document;
    for (const QString &name : names) {
        Party party;
        party.name = name;
        document.parties.append(party);
    }
    const LegendLayout legend = legendLayout(document, width);
    QCOMPARE(legend.cells.size(), rooms.size());
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const double room = wendra::legendTextRoom(legend, i, width);
        QVERIFY2(near(room, rooms.at(i)), qPrintable(QString::number(room)));
        QVERIFY(room > legend.cells.at(i).width - 5);
    }
}

void TestPrintLegend::legendPlacement_data()
{
    QTest::addColumn<double>("legendHeight");
    QTest::addColumn<double>("bodyHeight");
    QTest::addColumn<int>("bandsWithLegend");
    QTest::addColumn<bool>("ownPages");

    // A4 landscape with normal margins leaves a body of 154 mm.
    QTest::newRow("no legend") << 0.0 << 154.0 << 3 << false;
    QTest::newRow("a third of the body stays, however many pages")
        << 154.0 / 3 << 154.0 << 40 << false;
    // 62 mm: some twenty parties with ordinary names, which still leave 13 rows a page.
    QTest::newRow("62 mm, below half, stays on every page") << 62.0 << 154.0 << 40 << false;
    QTest::newRow("half of the body stays") << 77.0 << 154.0 << 40 << false;
    QTest::newRow("over half, the plan runs over several page heights")
        << 79.8 << 154.0 << 2 << true;
    QTest::newRow("over half, the plan still fits one page beside it")
        << 79.8 << 154.0 << 1 << false;
    QTest::newRow("one band, but the legend leaves the rows less than their minimum")
        << 149.0 << 154.0 << 1 << true;
    QTest::newRow("taller than the whole body") << 200.0 << 154.0 << 1 << true;
    QTest::newRow("a sheet without room for a body") << 11.4 << -4.0 << 1 << true;
}

void TestPrintLegend::legendPlacement()
{
    QFETCH(double, legendHeight);
    QFETCH(double, bodyHeight);
    QFETCH(int, bandsWithLegend);
    QFETCH(bool, ownPages);
    QCOMPARE(legendNeedsOwnPages(legendHeight, bodyHeight, bandsWithLegend), ownPages);
}

void TestPrintLegend::legendLinesPerSheet_data()
{
    QTest::addColumn<double>("bodyHeight");
    QTest::addColumn<int>("lines");

    // A block of n lines is 1.8 + n × 8.4 + 1.2 mm high.
    QTest::newRow("A4 landscape") << 154.0 << 17;
    QTest::newRow("exactly two lines") << 19.8 << 2;
    QTest::newRow("just short of two lines") << 19.79 << 1;
    QTest::newRow("no room still holds one line") << 2.0 << 1;
}

void TestPrintLegend::legendLinesPerSheet()
{
    QFETCH(double, bodyHeight);
    QFETCH(int, lines);
    QCOMPARE(wendra::legendLinesPerSheet(bodyHeight), lines);
}

void TestPrintLegend::tallLegendOnSheetsOfItsOwn_data()
{
    QTest::addColumn<QList<int>>("tasksPerPhase");
    QTest::addColumn<int>("milestones");
    QTest::addColumn<int>("parties");
    QTest::addColumn<QList<int>>("sheetLines"); // lines per legend sheet; none: at the foot

    // On A4 landscape the first legend line holds 13 of these parties, the next ones 12 each
    // up to "Partij 99", then 11 each; 17 lines fill a legend sheet.
    const QList<int> standard = {8, 10};
    // A legend of n lines is 3 + 8.4 n mm high: eight lines (70.2 mm) stay within half of the
    // body of 154 mm, nine (78.6 mm) do not.
    QTest::newRow("five lines: at the foot of both pages, as always")
        << standard << 2 << 61 << QList<int>{};
    QTest::newRow("eight lines: still at the foot of every page")
        << standard << 2 << 97 << QList<int>{};
    QTest::newRow("nine lines beside a plan of two page heights")
        << standard << 2 << 98 << QList<int>{9};
    QTest::newRow("nine lines beside a plan that fits one page")
        << QList<int>{3} << 0 << 98 << QList<int>{};
    QTest::newRow("36 lines over three sheets") << standard << 2 << 400 << QList<int>{17, 17, 2};
    QTest::newRow("no rows, a legend taller than the body")
        << QList<int>{} << 0 << 400 << QList<int>{17, 17, 2};
}

void TestPrintLegend::tallLegendOnSheetsOfItsOwn()
{
    QFETCH(QList<int>, tasksPerPhase);
    QFETCH(int, milestones);
    QFETCH(int, parties);
    QFETCH(QList<int>, sheetLines);

    const PrintSettings settings = settingsFrom("orientation=landscape");
    const ProjectDocument document = planFixture(120, tasksPerPhase, milestones, parties);
    const PrintLayout layout = computePrintLayout(document, settings);
    const PrintPage &first = layout.pages.first();
    const LegendLayout legend = legendLayout(document, first.labelWidth + first.chartWidth);
    const int count = int(layout.pages.size());
    QCOMPARE(layout.legendSheets, sheetLines.size());
    for (const PrintPage &page : layout.pages)
        QCOMPARE(page.pageCount, count);

    if (sheetLines.isEmpty()) {
        for (const PrintPage &page : layout.pages) {
            QCOMPARE(page.kind, PageKind::Plan);
            QCOMPARE(page.legendHeight, legend.height);
            QCOMPARE(page.legendLines, legend.lineCount());
            QVERIFY(page.legendHeight > 0);
        }
        return;
    }

    // The plan pages are those of the same plan without parties, counted with the sheets.
    const PrintLayout plain =
        computePrintLayout(planFixture(120, tasksPerPhase, milestones, 0), settings);
    QCOMPARE(count, plain.pages.size() + sheetLines.size());
    QCOMPARE(layout.rowBands, plain.rowBands);
    QCOMPARE(layout.readable, plain.readable);
    for (qsizetype i = 0; i < plain.pages.size(); ++i) {
        PrintPage expected = plain.pages.at(i);
        expected.pageCount = count;
        QCOMPARE(layout.pages.at(i), expected);
    }

    // The sheets follow with the legend's lines in order, each block between title band and
    // footer, every party shown exactly once.
    int line = 0;
    qsizetype shown = 0;
    const double footerTop = first.paperHeight - first.margin - first.footerHeight;
    for (qsizetype s = 0; s < sheetLines.size(); ++s) {
        const PrintPage &sheet = layout.pages.at(plain.pages.size() + s);
        QCOMPARE(sheet.kind, PageKind::Legend);
        QCOMPARE(sheet.number, plain.pages.size() + s + 1);
        QVERIFY(!sheet.showLogo);
        QVERIFY(sheet.rows.isEmpty());
        QCOMPARE(sheet.sliceStart, first.rangeStart);
        QCOMPARE(sheet.dayCount, layout.dayCount);
        QCOMPARE(sheet.legendFirstLine, line);
        QCOMPARE(sheet.legendLines, sheetLines.at(s));
        QVERIFY(near(sheet.legendHeight, 3 + 8.4 * sheetLines.at(s)));
        QCOMPARE(legendTop(sheet), first.margin + first.headerHeight + first.scaleHeight);
        QVERIFY(legendTop(sheet) + sheet.legendHeight <= footerTop);
        for (const LegendCell &cell : legend.cells) {
            if (!showsLegendLine(sheet, cell.line))
                continue;
            ++shown;
            const double y = cell.y - legendLineOffset(sheet);
            QVERIFY(y >= 1.8 - 1e-9 && y + 8.4 <= sheet.legendHeight + 1e-9);
        }
        line += sheet.legendLines;
    }
    QCOMPARE(line, legend.lineCount());
    QCOMPARE(shown, qsizetype(parties));
}

QTEST_GUILESS_MAIN(TestPrintLegend)
#include "tst_printlegend.moc"
