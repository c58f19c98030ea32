/*
 * Checks the geometry that places date ranges on one printed chart page. Bar spans are clipped to
 * the page's slice of days. Four-point dependency routes are held inside the chart's x range and
 * the page body's y range. Every case uses the page from chartPage, so each expected millimetre
 * can be worked out by hand from day offsets.
 */
#include "print/engine/pagegeometry.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// A page whose chart runs from 50 to 150 mm and shows the 50 days from 2026-09-11 to
// 2026-10-30 (day 10 of the range onward) at 2 mm a day.
PrintPage chartPage(double dayWidth = 2)
{
    PrintPage page;
    page.chartLeft = 50;
    page.chartWidth = 100;
    // With the default 2 mm per day, 50 days fill the 100 mm chart exactly.
    page.dayWidth = dayWidth;
    page.rangeStart = "2026-09-01"_day;
    // Day 10 from rangeStart 2026-09-01 is 2026-09-11, the sliceStart; sliceEnd 2026-10-30 is
    // offset 49.
    page.dayStart = 10;
    page.dayCount = 50;
    page.sliceStart = "2026-09-11"_day;
    page.sliceEnd = "2026-10-30"_day;
    return page;
}

} // namespace

class TestPageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pageSpan_data();
    void pageSpan();
    void dependencyRoute_data();
    void dependencyRoute();
};

// x is chartLeft plus the clipped start's offset from sliceStart times dayWidth, and w covers the
// clipped days inclusively. For example, 09-13 to 09-15 has offset 2 and spans 3 days, so x = 54
// and w = 6.
void TestPageGeometry::pageSpan_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("dayWidth");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("w");

    QTest::newRow("inside") << "2026-09-13"
                            << "2026-09-15" << 2.0 << 0.35 << true << 54.0 << 6.0;
    // The start is clipped to 09-11, so x = 50; 09-11 to 09-12 is two days, so w = 4.
    QTest::newRow("starts before the page") << "2026-09-01"
                                            << "2026-09-12" << 2.0 << 0.35 << true << 50.0 << 4.0;
    // 10-29 is at offset 48, so x = 146. Clipped at 10-30, the span is two days, so w = 4.
    QTest::newRow("ends after the page") << "2026-10-29"
                                         << "2026-11-20" << 2.0 << 0.35 << true << 146.0 << 4.0;
    QTest::newRow("covers the page") << "2026-08-01"
                                     << "2026-12-01" << 2.0 << 0.35 << true << 50.0 << 100.0;
    // A span wholly off the page, or one ending before it starts, gives no span.
    QTest::newRow("wholly before") << "2026-08-01"
                                   << "2026-09-10" << 2.0 << 0.35 << false << 0.0 << 0.0;
    QTest::newRow("wholly after") << "2026-10-31"
                                  << "2026-11-05" << 2.0 << 0.35 << false << 0.0 << 0.0;
    QTest::newRow("end before start") << "2026-09-20"
                                      << "2026-09-15" << 2.0 << 0.35 << false << 0.0 << 0.0;
    // With 0.2 mm days, 09-12 sits at 50.2, and its 0.2 mm width is raised to the 0.35 minimum.
    QTest::newRow("one narrow day gets the minimum")
        << "2026-09-12"
        << "2026-09-12" << 0.2 << 0.35 << true << 50.2 << 0.35;
    // At x = 148, the 5 mm minimum would reach 153, past the chart's right edge at 150, so the
    // width stays 2.
    QTest::newRow("minimum cut at the right edge")
        << "2026-10-30"
        << "2026-10-30" << 2.0 << 5.0 << true << 148.0 << 2.0;
}

void TestPageGeometry::pageSpan()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, dayWidth);
    QFETCH(double, minimum);
    QFETCH(bool, shown);
    QFETCH(double, x);
    QFETCH(double, w);
    const std::optional<BarSpan> span =
        wendra::pageSpan(chartPage(dayWidth), Day::fromIso(start), Day::fromIso(end), minimum);
    QCOMPARE(span.has_value(), shown);
    if (shown) {
        QCOMPARE(span->x, x);
        QCOMPARE(span->w, w);
    }
}

// A route leaves the predecessor's right edge and goes horizontally to a middle x halfway to the
// successor's start. It then goes vertically to the successor's row and on to that start. For
// example, 09-15 is offset 4, so its right edge is 50 + 5 × 2 = 60; 09-20 starts at 68; the middle
// is 64.
void TestPageGeometry::dependencyRoute_data()
{
    QTest::addColumn<QString>("predecessorEnd");
    QTest::addColumn<double>("predecessorY");
    QTest::addColumn<QString>("successorStart");
    QTest::addColumn<double>("successorY");
    QTest::addColumn<QList<QPointF>>("route");

    QTest::newRow("forward") << "2026-09-15" << 40.0 << "2026-09-20" << 60.0
                             << QList<QPointF>{{60, 40}, {64, 40}, {64, 60}, {68, 60}};
    QTest::newRow("successor starts first: runs back through the middle")
        << "2026-09-20" << 40.0 << "2026-09-15" << 60.0
        << QList<QPointF>{{70, 40}, {64, 40}, {64, 60}, {58, 60}};
    QTest::newRow("upward") << "2026-09-15" << 60.0 << "2026-09-17" << 40.0
                            << QList<QPointF>{{60, 60}, {61, 60}, {61, 40}, {62, 40}};
    QTest::newRow("predecessor clipped at the page's last day starts at the right edge")
        << "2026-10-30" << 40.0 << "2026-10-01" << 60.0
        << QList<QPointF>{{150, 40}, {120, 40}, {120, 60}, {90, 60}};
    QTest::newRow("successor clipped at the page's first day ends at the left edge")
        << "2026-09-15" << 40.0 << "2026-09-11" << 60.0
        << QList<QPointF>{{60, 40}, {55, 40}, {55, 60}, {50, 60}};
    // The middle comes from the unclipped ends: 11-10 lies at 172 and 09-01 at 30, so the middle
    // is 101. The ends are then clipped to 150 and 50, and the y values 10 and 95 to the body's
    // range of 30 to 80.
    QTest::newRow("points beyond the chart and body are held inside")
        << "2026-11-10" << 10.0 << "2026-09-01" << 95.0
        << QList<QPointF>{{150, 30}, {101, 30}, {101, 80}, {50, 80}};
    // The ends at 172 and 250, and their middle at 211, all lie past the chart, so every x is
    // clipped to 150.
    QTest::newRow("middle beyond the chart")
        << "2026-11-10" << 40.0 << "2026-12-20" << 60.0
        << QList<QPointF>{{150, 40}, {150, 40}, {150, 60}, {150, 60}};
}

void TestPageGeometry::dependencyRoute()
{
    QFETCH(QString, predecessorEnd);
    QFETCH(double, predecessorY);
    QFETCH(QString, successorStart);
    QFETCH(double, successorY);
    QFETCH(QList<QPointF>, route);
    // Only the predecessor's end and the successor's start vary; the other two dates lie off the
    // page.
    const DateSpan predecessor{"2026-09-01"_day, Day::fromIso(predecessorEnd)};
    const DateSpan successor{Day::fromIso(successorStart), "2026-12-31"_day};
    const std::array<QPointF, 4> points = clampedDependencyRoute(
        chartPage(), PageBody{30, 80}, predecessor, predecessorY, successor, successorY);
    QCOMPARE(QList<QPointF>(points.begin(), points.end()), route);
}

QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
