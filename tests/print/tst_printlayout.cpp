/*
 * Checks the page layout arithmetic: paper and margin sizes, how the timeline is cut into column
 * slices with a day width each, how rows get a height and are grouped into bands, and how slices
 * and bands combine into numbered pages. Most tests build a plan with planFixture, parse a
 * settings string with settingsFrom and compare computePrintLayout's result with worked numbers.
 * Others call splitColumns, rowMetrics, bandRows, headerModeFor, orientationScore and
 * recommendPaper directly. Pages run through every slice of one band before the next band starts.
 */
#include "print/engine/printlayout.h"
#include "printfixtures.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace wendra;
using wendra::testing::near;
using wendra::testing::planFixture;
using wendra::testing::settingsFrom;

namespace {

// Turns rows into one capital letter per row, taken from the first letter of each kind's text
// name; the expected strings use P for phase, T for task, S for section and M for milestone.
QString kinds(const QList<PlannerRow> &rows)
{
    QString text;
    for (const PlannerRow &row : rows)
        text += toText(row.kind).at(0).toUpper();
    return text;
}

// Builds rows back from such letters; any letter other than P, S or M becomes a task.
QList<PlannerRow> rowsOf(const QString &kinds)
{
    QList<PlannerRow> rows;
    for (const QChar kind : kinds) {
        PlannerRow row;
        row.kind = kind == QLatin1Char('P')   ? RowKind::Phase
                   : kind == QLatin1Char('S') ? RowKind::Section
                   : kind == QLatin1Char('M') ? RowKind::Milestone
                                              : RowKind::Task;
        // The id is the row's position in the list, so no two rows are alike.
        row.id = QString::number(rows.size());
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paperAndMargins_data();
    void paperAndMargins();
    void workedExamples_data();
    void workedExamples();
    void pagesRunBandByBandThenSliceBySlice();
    void wholeRowsFitDespiteRounding();
    void splitColumns_data();
    void splitColumns();
    void rowMetrics_data();
    void rowMetrics();
    void bandRows_data();
    void bandRows();
    void emptyPlanIsOneReadablePage();
    void tooManyDaysOnOneWidthIsUnreadable_data();
    void tooManyDaysOnOneWidthIsUnreadable();
    void orientationScores();
    void recommendation_data();
    void recommendation();
    void recommendationIgnoresOwnSettings();
    void explicitOrientationAndStoredSettings();
    void headerModes_data();
    void headerModes();
};

void TestPrintLayout::initTestCase()
{
    // Today far from every fixture, so that it never widens the visible range.
    qputenv("WENDRA_TODAY", "2000-01-01");
}

void TestPrintLayout::paperAndMargins_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    // Sizes are in millimetres; given auto, paperDimensions returns the portrait sizes.
    QTest::newRow("A4 portrait") << "A4"
                                 << "portrait" << 210.0 << 297.0;
    QTest::newRow("A4 landscape") << "A4"
                                  << "landscape" << 297.0 << 210.0;
    QTest::newRow("A3 auto keeps portrait") << "A3"
                                            << "auto" << 297.0 << 420.0;
    QTest::newRow("A2 landscape") << "A2"
                                  << "landscape" << 594.0 << 420.0;
    QTest::newRow("A1 portrait") << "A1"
                                 << "portrait" << 594.0 << 841.0;
}

void TestPrintLayout::paperAndMargins()
{
    QFETCH(QString, size);
    QFETCH(QString, orientation);
    QFETCH(double, width);
    QFETCH(double, height);
    const PaperDimensions paper = paperDimensions(paperSizeFromText(size).value(),
                                                  printOrientationFromText(orientation).value());
    QCOMPARE(paper.width, width);
    QCOMPARE(paper.height, height);
    // Each margin size has a fixed width, whatever the paper.
    QCOMPARE(marginWidth(MarginSize::Small), 8.0);
    QCOMPARE(marginWidth(MarginSize::Normal), 12.0);
    QCOMPARE(marginWidth(MarginSize::Large), 18.0);
}

void TestPrintLayout::workedExamples_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QList<int>>("tasksPerPhase");
    QTest::addColumn<int>("milestones");
    QTest::addColumn<int>("parties");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QList<int>>("sliceDays");
    QTest::addColumn<QList<double>>("dayWidths");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("bandSizes");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<int>("scalePercent");

    // Phases of 8 and 10 tasks with 2 milestones make 2 phase rows, 18 task rows, a section row
    // and 2 milestone rows, 23 in all.
    const QList<int> standard = {8, 10};
    // On A4 landscape with normal margins the body is 210 − 24 − 16 − 9 − 7 = 154 mm, so 23 rows
    // get 154 / 23 = 6.69565 mm each, and the 196.56 mm chart holds 120 days at 1.638 mm. The
    // expected percentages equal the first slice's day width over 2.6 mm, e.g. 1.638 / 2.6 = 63 %.
    QTest::newRow("120 days, defaults") << 120 << standard << 2 << 0 << ""
                                        << "landscape" << QList<int>{120} << QList<double>{1.638}
                                        << QStringList{"weeks"} << QList<int>{23} << 6.69565 << 63;
    // 400 days do not fit one width readably, so the timeline splits into 170, 170 and 60 days:
    // 196.56 / 170 = 1.156235 mm and 196.56 / 60 = 3.276 mm, each slice with its own header mode.
    QTest::newRow("400 days, defaults")
        << 400 << standard << 2 << 0 << ""
        << "landscape" << QList<int>{170, 170, 60} << QList<double>{1.156235, 1.156235, 3.276}
        << QStringList{"months", "months", "weeks"} << QList<int>{23} << 6.69565 << 44;
    // At actual size a day is 2.6 mm, so 75 days fit (75 × 2.6 = 195) and 76 do not; with full
    // page on, each slice stretches to 196.56 / 75 = 2.6208 mm. The band of 21 rows would end on
    // the section header, which moves on, leaving 20 and 3 rows at 154 / 20 = 7.7 mm.
    QTest::newRow("120 days, actual size")
        << 120 << standard << 2 << 0 << "fit=actual"
        << "landscape" << QList<int>{75, 45} << QList<double>{2.6208, 4.368}
        << QStringList{"weeks", "days"} << QList<int>{20, 3} << 7.7 << 101;
    // With full page off, slices and rows keep the fixed 2.6 mm and 7.2 mm, and the scale is 100
    // %.
    QTest::newRow("120 days, actual size, full page off")
        << 120 << standard << 2 << 0 << "fit=actual full=off"
        << "landscape" << QList<int>{75, 45} << QList<double>{2.6, 2.6}
        << QStringList{"weeks", "weeks"} << QList<int>{20, 3} << 7.2 << 100;
    // Three manual pages split 100 days as 34, 33 and 33, the first slice taking the extra day;
    // widths are 196.56 / 34 and 196.56 / 33.
    QTest::newRow("100 days over 3 manual pages")
        << 100 << standard << 2 << 0 << "split=manual pages=3 orientation=landscape"
        << "landscape" << QList<int>{34, 33, 33} << QList<double>{5.781176, 5.956364, 5.956364}
        << QStringList{"days", "days", "days"} << QList<int>{23} << 6.69565 << 222;
    // Full page off keeps the fixed 1.15 mm per day of the default fit, even on a manual split.
    QTest::newRow("100 days over 3 manual pages, full page off")
        << 100 << standard << 2 << 0 << "split=manual pages=3 orientation=landscape full=off"
        << "landscape" << QList<int>{34, 33, 33} << QList<double>{1.15, 1.15, 1.15}
        << QStringList{"months", "months", "months"} << QList<int>{23} << 6.69565 << 44;
    // 20 and 10 tasks give 32 rows. A band of 22 at 6.8 mm would end on the second phase header,
    // so the header moves on and the bands hold 21 and 11, at 154 / 21 mm.
    QTest::newRow("32 rows: a phase header never closes a band")
        << 120 << QList<int>{20, 10} << 0 << 0 << ""
        << "landscape" << QList<int>{120} << QList<double>{1.638} << QStringList{"weeks"}
        << QList<int>{21, 11} << 154.0 / 21 << 63;
    // One party adds a legend line, leaving 154 − 11.4 = 142.6 mm for the 23 rows.
    QTest::newRow("a legend line takes 11.4 mm from the body")
        << 120 << standard << 2 << 1 << ""
        << "landscape" << QList<int>{120} << QList<double>{1.638} << QStringList{"weeks"}
        << QList<int>{23} << 142.6 / 23 << 63;
    // At 150 % a day is 3.9 mm, so 50 days fit the 196.56 mm chart (196.56 / 50 = 3.9312) and the
    // last 20 get 9.828 mm. Rows hit the 11 mm cap, 14 to a band.
    QTest::newRow("custom scale 150 %")
        << 120 << standard << 2 << 0 << "fit=custom scale=150"
        << "landscape" << QList<int>{50, 50, 20} << QList<double>{3.9312, 3.9312, 9.828}
        << QStringList{"days", "days", "days"} << QList<int>{14, 9} << 11.0 << 151;
}

void TestPrintLayout::workedExamples()
{
    QFETCH(int, days);
    QFETCH(QList<int>, tasksPerPhase);
    QFETCH(int, milestones);
    QFETCH(int, parties);
    QFETCH(QString, settings);
    QFETCH(QString, orientation);
    QFETCH(QList<int>, sliceDays);
    QFETCH(QList<double>, dayWidths);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, bandSizes);
    QFETCH(double, rowHeight);
    QFETCH(int, scalePercent);

    const ProjectDocument document = planFixture(days, tasksPerPhase, milestones, parties);
    const PrintLayout layout = computePrintLayout(document, settingsFrom(settings));

    QCOMPARE(toText(layout.orientation), orientation);
    QCOMPARE(layout.dayCount, days);
    QCOMPARE(layout.columns, sliceDays.size());
    QCOMPARE(layout.rowBands, bandSizes.size());
    QCOMPARE(layout.pages.size(), sliceDays.size() * bandSizes.size());
    QCOMPARE(layout.scalePercent, scalePercent);
    QVERIFY(layout.readable);
    QVERIFY(layout.warning.isEmpty());
    // Every page is checked against its own slice and band, so the expected lists are indexed by
    // page.column and page.band.
    for (const PrintPage &page : layout.pages) {
        QCOMPARE(page.dayCount, sliceDays.at(page.column));
        QVERIFY2(near(page.dayWidth, dayWidths.at(page.column)),
                 qPrintable(QString::number(page.dayWidth, 'g', 17)));
        QCOMPARE(toText(page.headerMode), headers.at(page.column));
        QCOMPARE(page.rows.size(), bandSizes.at(page.band));
        QVERIFY2(near(page.rowHeight, rowHeight),
                 qPrintable(QString::number(page.rowHeight, 'g', 17)));
        QCOMPARE(page.pageCount, layout.pages.size());
        // Only the first page shows the logo.
        QCOMPARE(page.showLogo, page.number == 1);
    }
}

void TestPrintLayout::pagesRunBandByBandThenSliceBySlice()
{
    // Actual size gives slices of 75 and 45 days and bands of 20 and 3 rows, so four pages.
    const PrintLayout layout =
        computePrintLayout(planFixture(120, {8, 10}, 2), settingsFrom("fit=actual"));
    QCOMPARE(layout.pages.size(), 4);
    const int expected[4][4] = {// band, column, dayStart, dayCount
                                {0, 0, 0, 75},
                                {0, 1, 75, 45},
                                {1, 0, 0, 75},
                                {1, 1, 75, 45}};
    // Pages follow band 0 across both slices, then band 1; a slice starts dayStart days after the
    // range start and ends on its last day, start + dayStart + dayCount − 1.
    for (int i = 0; i < 4; ++i) {
        const PrintPage &page = layout.pages.at(i);
        QCOMPARE(page.number, i + 1);
        QCOMPARE(page.band, expected[i][0]);
        QCOMPARE(page.column, expected[i][1]);
        QCOMPARE(page.dayStart, expected[i][2]);
        QCOMPARE(page.dayCount, expected[i][3]);
        QCOMPARE(page.rangeStart, "2026-08-30"_day);
        QCOMPARE(page.sliceStart, page.rangeStart + page.dayStart);
        QCOMPARE(page.sliceEnd, page.rangeStart + (page.dayStart + page.dayCount - 1));
    }
    // The milestone header opens the second band instead of closing the first.
    QCOMPARE(kinds(layout.pages.at(0).rows), u"PTTTTTTTTPTTTTTTTTTT"_s);
    QCOMPARE(kinds(layout.pages.at(2).rows), u"SMM"_s);
    // Pages in the same band carry the same rows.
    QCOMPARE(layout.pages.at(2).rows, layout.pages.at(3).rows);

    const PrintPage &first = layout.pages.first();
    // A4 landscape with 12 mm margins leaves 297 − 24 = 273 mm across, split into a 76.44 mm label
    // column and a 196.56 mm chart, and 210 − 24 − 16 − 9 − 7 = 154 mm of body.
    QCOMPARE(first.paperWidth, 297.0);
    QCOMPARE(first.paperHeight, 210.0);
    QCOMPARE(first.margin, 12.0);
    QCOMPARE(first.headerHeight, 16.0);
    QCOMPARE(first.scaleHeight, 9.0);
    QCOMPARE(first.footerHeight, 7.0);
    QCOMPARE(first.legendHeight, 0.0);
    QVERIFY(near(first.labelWidth, 76.44));
    QVERIFY(near(first.chartWidth, 196.56));
    QCOMPARE(first.chartLeft, first.margin + first.labelWidth);
}

void TestPrintLayout::wholeRowsFitDespiteRounding()
{
    // A4 landscape with small margins leaves a body of 162 mm; 15 rows stretch to 10.8 mm each,
    // and 162 / (162 / 15) is just below 15 in double arithmetic.
    QCOMPARE(std::floor(162 / (162.0 / 15)), 14.0);
    // One phase of 14 tasks makes 15 rows, and 10.8 mm stays under the 11 mm cap; the layout must
    // still put all 15 in one band even though the floored division gives 14.
    const ProjectDocument document = planFixture(120, {14});
    const PrintLayout layout =
        computePrintLayout(document, settingsFrom("orientation=landscape margins=small"));
    QCOMPARE(layout.rowCount, 15);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.rowBands, 1);
    QCOMPARE(layout.pages.first().rows.size(), 15);
    QCOMPARE(layout.pages.first().rowHeight, 162.0 / 15);
}

void TestPrintLayout::splitColumns_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("chartWidth");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<double>>("widths");

    // With split off, 1000 days stay one slice at 196.56 / 1000 mm per day.
    QTest::newRow("split off keeps one slice however long")
        << 1000 << 196.56 << "split=off" << QList<int>{1000} << QList<double>{0.19656};
    QTest::newRow("width fit wins over a manual split")
        << 100 << 196.56 << "fit=width split=manual pages=4" << QList<int>{100}
        << QList<double>{1.9656};
    QTest::newRow("split off wins over a fixed scale")
        << 100 << 100.0 << "split=off fit=actual" << QList<int>{100} << QList<double>{1.0};
    // Three days over five requested pages give three one-day slices, each as wide as the chart.
    QTest::newRow("more manual pages than days: one day each")
        << 3 << 90.0 << "split=manual pages=5" << QList<int>{1, 1, 1}
        << QList<double>{90.0, 90.0, 90.0};
    // 10 days over 4 pages leave 2 extra days after 10 / 4, and they go to the first two slices:
    // 3, 3, 2, 2.
    QTest::newRow("manual split, first slices take the extra days")
        << 10 << 120.0 << "split=manual pages=4" << QList<int>{3, 3, 2, 2}
        << QList<double>{40.0, 40.0, 60.0, 60.0};
    // A plan of zero days is laid out as one day across the whole chart.
    QTest::newRow("no days counts as one")
        << 0 << 50.0 << "" << QList<int>{1} << QList<double>{50.0};
    // With full page off the fixed width holds: 200 % of 2.6 mm is 5.2 mm, so a 52 mm chart takes
    // 10 days per slice.
    QTest::newRow("custom scale 200 % doubles the fixed day width")
        << 30 << 52.0 << "fit=custom scale=200 full=off" << QList<int>{10, 10, 10}
        << QList<double>{5.2, 5.2, 5.2};
    // 900 % is clamped to 400 %, 10.4 mm a day, so 5 days fit in 52 mm and 12 days split as 5, 5
    // and 2.
    QTest::newRow("custom scale above 400 % is read as 400 %")
        << 12 << 52.0 << "fit=custom scale=900 full=off" << QList<int>{5, 5, 2}
        << QList<double>{10.4, 10.4, 10.4};
    // A day wider than the chart still gets a slice of its own, stretched to the 2 mm chart.
    QTest::newRow("fixed day width larger than the chart: one day per slice")
        << 2 << 2.0 << "fit=actual" << QList<int>{1, 1} << QList<double>{2.0, 2.0};
    // 3 × 1.15 computed in doubles must still hold three days, not two.
    QTest::newRow("a chart of exactly three fixed days holds three")
        << 6 << 3 * 1.15 << "full=off" << QList<int>{3, 3} << QList<double>{1.15, 1.15};
    // At 0.9 mm per day the plan stays readable on one width.
    QTest::newRow("fit with 0.9 mm per day stays on one width")
        << 100 << 90.0 << "" << QList<int>{100} << QList<double>{0.9};
}

void TestPrintLayout::splitColumns()
{
    QFETCH(int, days);
    QFETCH(double, chartWidth);
    QFETCH(QString, settings);
    QFETCH(QList<int>, counts);
    QFETCH(QList<double>, widths);

    const QList<ColumnSlice> slices =
        wendra::splitColumns(days, chartWidth, settingsFrom(settings));
    QCOMPARE(slices.size(), counts.size());
    int start = 0;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QCOMPARE(slices.at(i).start, start);
        QCOMPARE(slices.at(i).count, counts.at(i));
        QVERIFY2(near(slices.at(i).dayWidth, widths.at(i)),
                 qPrintable(QString::number(slices.at(i).dayWidth, 'g', 17)));
        start += counts.at(i);
    }
}

void TestPrintLayout::rowMetrics_data()
{
    QTest::addColumn<double>("bodyHeight");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<int>("perPage");

    // With no rows the default 6.8 mm height is kept and one row per page is reported.
    QTest::newRow("no rows") << 154.0 << 0 << "" << 6.8 << 1;
    // 154 / 7.2 = 21.4, so 21 rows fit per page at actual size.
    QTest::newRow("actual") << 154.0 << 40 << "fit=actual" << 7.2 << 21;
    // 200 % would make rows taller than 11 mm, so the cap applies and 154 / 11 = 14 rows fit.
    QTest::newRow("custom 200 % capped at 11")
        << 154.0 << 40 << "fit=custom scale=200" << 11.0 << 14;
    // 50 % gives 3.6 mm rows; a 5.5 mm body holds one.
    QTest::newRow("custom on a tiny body") << 5.5 << 40 << "fit=custom scale=50" << 3.6 << 1;
    // Width fit keeps 6.8 mm rows, 22 to 154 mm, even with only 3 rows.
    QTest::newRow("width") << 154.0 << 3 << "fit=width" << 6.8 << 22;
    // On a body lower than 6.8 mm the row shrinks to the body, 5.5 mm, one per page.
    QTest::newRow("width on a tiny body") << 5.5 << 3 << "fit=width" << 5.5 << 1;
    // Sharing 154 mm, 10 rows would be 15.4 mm each and are cut to the 11 mm cap; with full page
    // off they keep 6.8 mm.
    QTest::newRow("auto, all rows fit, full page") << 154.0 << 10 << "" << 11.0 << 10;
    QTest::newRow("auto, all rows fit, full page off") << 154.0 << 10 << "full=off" << 6.8 << 10;
    // 154 / 28 is exactly 5.5 mm, which height fit still accepts.
    QTest::newRow("height, share of exactly 5.5") << 154.0 << 28 << "fit=height" << 5.5 << 28;
    // Sharing 154 mm, 32 rows would get 4.8 mm each, so they keep 6.8 mm and split 22 to a page.
    QTest::newRow("auto, rows must split") << 154.0 << 32 << "" << 6.8 << 22;
}

void TestPrintLayout::rowMetrics()
{
    QFETCH(double, bodyHeight);
    QFETCH(int, rows);
    QFETCH(QString, settings);
    QFETCH(double, rowHeight);
    QFETCH(int, perPage);
    const RowMetrics metrics = wendra::rowMetrics(bodyHeight, rows, settingsFrom(settings));
    QVERIFY2(near(metrics.rowHeight, rowHeight), qPrintable(QString::number(metrics.rowHeight)));
    QCOMPARE(metrics.perPage, perPage);
}

void TestPrintLayout::bandRows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QStringList>("bands");

    QTest::newRow("no rows: one empty band") << "" << 5 << QStringList{""};
    QTest::newRow("fits one band") << "PTTPT" << 5 << QStringList{"PTTPT"};
    // A band of 4 would end on the second P, which moves on to open the second band.
    QTest::newRow("phase header moves on") << "PTTPTT" << 4 << QStringList{"PTT", "PTT"};
    QTest::newRow("section header moves on") << "PTTSMM" << 4 << QStringList{"PTT", "SMM"};
    // A band that ends on a header is kept as it is when it is the last band.
    QTest::newRow("a header closing the last band stays") << "PTTP" << 4 << QStringList{"PTTP"};
    // PTPP ends on two headers; only the final P moves, and the other stays as the last row of the
    // first band.
    QTest::newRow("two headers in a row: only the last moves")
        << "PTPPTT" << 4 << QStringList{"PTP", "PTT"};
    // With one row per band a header has nowhere to move and stays on its own.
    QTest::newRow("a band of one keeps its header") << "PPT" << 1 << QStringList{"P", "P", "T"};
    QTest::newRow("zero per page counts as one") << "PT" << 0 << QStringList{"P", "T"};
    // TP would end on a header, so the P moves on and the first band holds only the T.
    QTest::newRow("two per page before a header") << "TPT" << 2 << QStringList{"T", "PT"};
}

void TestPrintLayout::bandRows()
{
    QFETCH(QString, rows);
    QFETCH(int, perPage);
    QFETCH(QStringList, bands);
    const QList<RowBand> result = wendra::bandRows(rowsOf(rows), perPage);
    QStringList actual;
    for (const RowBand &band : result)
        actual.append(kinds(band));
    QCOMPARE(actual, bands);
}

void TestPrintLayout::emptyPlanIsOneReadablePage()
{
    // Far too many days for one page width, but nothing to read.
    const ProjectDocument document = planFixture(3000, {});
    const PrintLayout layout =
        computePrintLayout(document, settingsFrom("split=off orientation=landscape"));
    QCOMPARE(layout.rowCount, 0);
    QCOMPARE(layout.pages.size(), 1);
    QVERIFY(layout.pages.first().rows.isEmpty());
    QVERIFY(layout.readable);
    QVERIFY(layout.warning.isEmpty());
    // With no rows the row height is the 11 mm cap, and a day width under 0.28 mm still counts as
    // readable.
    QCOMPARE(layout.pages.first().rowHeight, 11.0);
    QVERIFY(layout.pages.first().dayWidth < 0.28);
}

void TestPrintLayout::tooManyDaysOnOneWidthIsUnreadable_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("readable");

    // 196.56 / 702 = 0.28 mm per day is readable; one day more takes it below that.
    QTest::newRow("702 days on one A4 width") << 702 << "fit=width orientation=landscape" << true;
    QTest::newRow("703 days on one A4 width") << 703 << "fit=width orientation=landscape" << false;
    // Split off keeps 800 days on one width; the automatic split cuts them into readable slices.
    QTest::newRow("split off") << 800 << "split=off orientation=landscape" << false;
    QTest::newRow("split auto cuts it") << 800 << "orientation=landscape" << true;
    QTest::newRow("rows below 5.45 mm")
        << 100 << "fit=custom scale=50 full=off orientation=landscape" << false;
}

void TestPrintLayout::tooManyDaysOnOneWidthIsUnreadable()
{
    QFETCH(int, days);
    QFETCH(QString, settings);
    QFETCH(bool, readable);
    const PrintLayout layout = computePrintLayout(planFixture(days, {3}), settingsFrom(settings));
    QCOMPARE(layout.readable, readable);
    // Readable layouts carry no warning; unreadable ones carry this exact Dutch message.
    QCOMPARE(layout.warning, readable ? QString()
                                      : u"De planning wordt te klein voor dit papier. Kies een "
                                        "groter formaat, liggend, of splits de tijdlijn."_s);
}

void TestPrintLayout::orientationScores()
{
    const ProjectDocument document = planFixture(120, {8, 10}, 2);
    const PrintSettings defaults;
    // On this plan landscape scores 5 and portrait 19.
    QCOMPARE(orientationScore(layoutPages(document, defaults, PrintOrientation::Landscape)), 5);
    QCOMPARE(orientationScore(layoutPages(document, defaults, PrintOrientation::Portrait)), 19);

    // 40 days on one page either way: a tie, which goes to landscape.
    const ProjectDocument shortPlan = planFixture(40, {3});
    QCOMPARE(orientationScore(layoutPages(shortPlan, defaults, PrintOrientation::Portrait)), 5);
    QCOMPARE(orientationScore(layoutPages(shortPlan, defaults, PrintOrientation::Landscape)), 5);
    QCOMPARE(chooseOrientation(shortPlan, defaults), PrintOrientation::Landscape);

    // Many rows and few days: the taller sheet needs fewer pages.
    const ProjectDocument tallPlan = planFixture(30, {30, 30});
    QCOMPARE(chooseOrientation(tallPlan, defaults), PrintOrientation::Portrait);

    // Unreadable even without rows: a 3000-day plan on one width scores 50 more.
    const ProjectDocument empty = planFixture(3000, {});
    QCOMPARE(orientationScore(
                 layoutPages(empty, settingsFrom("split=off"), PrintOrientation::Landscape)),
             55);
}

void TestPrintLayout::recommendation_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QList<int>>("tasksPerPhase");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("reason");

    // Each row gives the expected paper and the Dutch reason text; 120 days read as about 4
    // months.
    QTest::newRow("120 days fit A4")
        << 120 << QList<int>{8, 10} << "A4"
        << "De planning van ongeveer 4 maanden past leesbaar op één pagina.";
    QTest::newRow("400 days need A2")
        << 400 << QList<int>{8, 10} << "A2"
        << "De planning van ongeveer 13 maanden past leesbaar op één pagina.";
    // 58 tasks make too many rows for one A4 page, so A3 is chosen and the reason uses the wording
    // without one page.
    QTest::newRow("many rows take two pages of A3")
        << 120 << QList<int>{29, 29} << "A3"
        << "De planning beslaat ongeveer 4 maanden. Dit formaat houdt de tijdlijn leesbaar.";
    // 3000 days are given A1 with the third wording, 99 months.
    QTest::newRow("too long for A1") << 3000 << QList<int>{3} << "A1"
                                     << "Beter leesbaar voor een planning van ongeveer 99 "
                                        "maanden.";
    // Ten days still read as 1 month, with the plural word.
    QTest::newRow("one month still reads maanden")
        << 10 << QList<int>{3} << "A4"
        << "De planning van ongeveer 1 maanden past leesbaar op één pagina.";
}

void TestPrintLayout::recommendation()
{
    QFETCH(int, days);
    QFETCH(QList<int>, tasksPerPhase);
    QFETCH(QString, paper);
    QFETCH(QString, reason);
    const Recommendation recommendation = recommendPaper(planFixture(days, tasksPerPhase));
    QCOMPARE(toText(recommendation.paperSize), paper);
    // Every row expects landscape.
    QCOMPARE(recommendation.orientation, PrintOrientation::Landscape);
    QCOMPARE(recommendation.reason, reason);
}

void TestPrintLayout::recommendationIgnoresOwnSettings()
{
    // The recommendation is taken before any print settings are stored, and must not change after
    // them, neither from recommendPaper nor through computePrintLayout.
    ProjectDocument document = planFixture(400, {8, 10}, 2);
    const Recommendation expected = recommendPaper(document);
    document.print = settingsFrom("paper=A1 orientation=portrait fit=custom scale=300 "
                                  "margins=large split=manual pages=7 full=off");
    QCOMPARE(recommendPaper(document), expected);
    QCOMPARE(computePrintLayout(document).recommendation, expected);
}

void TestPrintLayout::explicitOrientationAndStoredSettings()
{
    ProjectDocument document = planFixture(120, {8, 10}, 2);
    document.print = settingsFrom("orientation=portrait margins=large paper=A3");
    // Without given settings the document's stored settings apply: A3 portrait with large 18 mm
    // margins.
    const PrintLayout stored = computePrintLayout(document);
    QCOMPARE(stored.orientation, PrintOrientation::Portrait);
    QCOMPARE(stored.paperWidth, 297.0);
    QCOMPARE(stored.paperHeight, 420.0);
    QCOMPARE(stored.pages.first().margin, 18.0);
    QCOMPARE(stored.settings, document.print);

    const PrintSettings given = settingsFrom("paper=A2");
    // Given settings replace the stored ones whole, so the orientation is auto although the
    // document stores portrait, and auto picks landscape on A2.
    const PrintLayout layout = computePrintLayout(document, given);
    QCOMPARE(layout.settings, given);
    QCOMPARE(layout.settings.orientation, PrintOrientation::Auto);
    QCOMPARE(layout.orientation, PrintOrientation::Landscape);
    QCOMPARE(layout.paperWidth, 594.0);
    QCOMPARE(layout.monthSpan, 4);
}

void TestPrintLayout::headerModes_data()
{
    QTest::addColumn<double>("dayWidth");
    QTest::addColumn<QString>("mode");
    // The mode is days from 3.4 mm per day, weeks from 1.5, months from 0.7 and quarters below
    // that; each pair of rows sits on either side of one threshold.
    QTest::newRow("3.4") << 3.4 << "days";
    QTest::newRow("3.39") << 3.39 << "weeks";
    QTest::newRow("1.5") << 1.5 << "weeks";
    QTest::newRow("1.49") << 1.49 << "months";
    QTest::newRow("0.7") << 0.7 << "months";
    QTest::newRow("0.69") << 0.69 << "quarters";
}

void TestPrintLayout::headerModes()
{
    QFETCH(double, dayWidth);
    QFETCH(QString, mode);
    QCOMPARE(toText(headerModeFor(dayWidth)), mode);
}

QTEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
