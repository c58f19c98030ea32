/*
 * Checks the timeline's pixel geometry: how many pixels a day takes at each zoom, which run of
 * days is shown for a project and a today, and where bars, milestone markers, weekend shading,
 * month lines, header cells and drag results fall. Ranges come either from visibleRange over a
 * project document or straight from rangeOf. Header cells are compared as
 * "label|iso|x|width|flags" lines from describe. Positions are whole days counted from the range
 * start, times the pixels per day, so most expected values below are a day count times 20, 8, 3 or
 * 36.
 */
#include "timeline/timelinegeometry.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

ProjectDocument projectFrom(Day start, Day end)
{
    ProjectDocument document;
    document.project.startDate = start;
    document.project.endDate = end;
    return document;
}

ProjectDocument projectFrom(const QString &start, const QString &end)
{
    return projectFrom(Day::fromIso(start), Day::fromIso(end));
}

TimelineRange rangeOf(Day start, Day end)
{
    // The day count takes both ends in, so a range from a day to itself counts 1, as the
    // single-Saturday weekend case relies on.
    return {start, end, int(inclusiveDays(start, end))};
}

TimelineRange rangeOf(const QString &start, const QString &end)
{
    return rangeOf(Day::fromIso(start), Day::fromIso(end));
}

// "label|iso|x|width|flags" with w = week start, e = weekend, t = today: one line shows the
// whole cell, so a table row can list a band as it would be drawn.
QStringList describe(const QList<HeaderCell> &cells)
{
    QStringList lines;
    for (const HeaderCell &cell : cells) {
        QString flags;
        if (cell.weekStart)
            flags += QLatin1Char('w');
        if (cell.weekend)
            flags += QLatin1Char('e');
        if (cell.today)
            flags += QLatin1Char('t');
        lines << QStringList{cell.label, cell.day.iso(), QString::number(cell.x),
                             QString::number(cell.width), flags}
                     .join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace

class TestTimelineGeometry : public QObject
{
    Q_OBJECT
private slots:
    void pixelsPerDayPerZoom_data()
    {
        QTest::addColumn<ZoomLevel>("zoom");
        QTest::addColumn<int>("px");
        QTest::newRow("day") << ZoomLevel::Day << 36;
        QTest::newRow("week") << ZoomLevel::Week << 20;
        QTest::newRow("month") << ZoomLevel::Month << 8;
        QTest::newRow("quarter") << ZoomLevel::Quarter << 3;
    }
    void pixelsPerDayPerZoom()
    {
        QFETCH(ZoomLevel, zoom);
        QFETCH(int, px);
        QCOMPARE(pixelsPerDay(zoom), px);
    }

    void visibleRangeFollowsProjectAndToday_data()
    {
        QTest::addColumn<QString>("projectStart");
        QTest::addColumn<QString>("projectEnd");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("dayCount");
        // 1 September 2026 is a Tuesday. With no today nearby, the range starts two days earlier,
        // on Sunday 30 August, and ends five days after 22 December, on 27 December: 120 days in
        // all.
        const QString s = u"2026-09-01"_s;
        const QString e = u"2026-12-22"_s;
        QTest::newRow("today far away") << s << e << "2030-01-01"
                                        << "2026-08-30"
                                        << "2026-12-27" << 120;
        QTest::newRow("today inside") << s << e << "2026-10-10"
                                      << "2026-08-30"
                                      << "2026-12-27" << 120;
        QTest::newRow("today on the first day") << s << e << "2026-08-30"
                                                << "2026-08-30"
                                                << "2026-12-27" << 120;
        // A today just before the range start pulls the start to the day before today: 29 August
        // gives 28 August, two more days, 122.
        QTest::newRow("today the day before") << s << e << "2026-08-29"
                                              << "2026-08-28"
                                              << "2026-12-27" << 122;
        // 20 August is 10 days before the 30 August start, still close enough, so the start
        // becomes 19 August and the count 131.
        QTest::newRow("today 10 days before") << s << e << "2026-08-20"
                                              << "2026-08-19"
                                              << "2026-12-27" << 131;
        QTest::newRow("today 14 days before") << s << e << "2026-08-16"
                                              << "2026-08-15"
                                              << "2026-12-27" << 135;
        // A today 15 days before the range start is too far away and is ignored; 14 days is the
        // last that still widens the range.
        QTest::newRow("today 15 days before") << s << e << "2026-08-15"
                                              << "2026-08-30"
                                              << "2026-12-27" << 120;
        // After the end the same reach applies: today on 5 January, 9 days past 27 December, moves
        // the end to the day after today, 6 January, 130 days.
        QTest::newRow("today 9 days after") << s << e << "2027-01-05"
                                            << "2026-08-30"
                                            << "2027-01-06" << 130;
        QTest::newRow("today 14 days after") << s << e << "2027-01-10"
                                             << "2026-08-30"
                                             << "2027-01-11" << 135;
        // 15 days past the end is ignored, just like 15 days before the start.
        QTest::newRow("today 15 days after") << s << e << "2027-01-11"
                                             << "2026-08-30"
                                             << "2026-12-27" << 120;
        // A one-day project still spans from two days before it to five days after: 30 August to 6
        // September, 8 days.
        QTest::newRow("one-day project") << s << s << "2030-01-01"
                                         << "2026-08-30"
                                         << "2026-09-06" << 8;
        // The end padded by five days lands on 30 August, exactly the padded start, which leaves a
        // single day.
        QTest::newRow("ends seven days before start") << s << "2026-08-25"
                                                      << "2030-01-01"
                                                      << "2026-08-30"
                                                      << "2026-08-30" << 1;
        // The end is pulled up to the start so that it names the one day shown.
        QTest::newRow("ends a month before start") << s << "2026-08-01"
                                                   << "2030-01-01"
                                                   << "2026-08-30"
                                                   << "2026-08-30" << 1;
        // The padding counts 29 February: 27 February minus two days is 25 February, 1 March plus
        // five is 6 March, 11 days.
        QTest::newRow("across a leap day") << "2028-02-27"
                                           << "2028-03-01"
                                           << "2030-01-01"
                                           << "2028-02-25"
                                           << "2028-03-06" << 11;
    }
    void visibleRangeFollowsProjectAndToday()
    {
        QFETCH(QString, projectStart);
        QFETCH(QString, projectEnd);
        QFETCH(QString, today);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, dayCount);
        const TimelineRange range =
            visibleRange(projectFrom(projectStart, projectEnd), Day::fromIso(today));
        QCOMPARE(range.start.iso(), start);
        QCOMPARE(range.end.iso(), end);
        QCOMPARE(range.dayCount, dayCount);
    }

    void todayComesFromTheClock()
    {
        // visibleRange and headerBands called without a today read it from WENDRA_TODAY here; the
        // variable is removed before the comparisons, since a failing QCOMPARE returns from the
        // test and would leave it set for later tests.
        qputenv("WENDRA_TODAY", "2026-08-20");
        const TimelineRange range = visibleRange(projectFrom("2026-09-01"_day, "2026-12-22"_day));
        const HeaderBands bands =
            headerBands(rangeOf("2026-08-19"_day, "2026-08-21"_day), 20, ZoomLevel::Week);
        qunsetenv("WENDRA_TODAY");
        // 20 August is 10 days before the padded start, so the start moves to 19 August, as in the
        // data-driven case.
        QCOMPARE(range.start, "2026-08-19"_day);
        // Only the cell for 20 August carries t, which shows headerBands also took today from the
        // variable.
        QCOMPARE(
            describe(bands.bottom),
            QStringList({"19|2026-08-19|0|20|", "20|2026-08-20|20|20|t", "21|2026-08-21|40|20|"}));
    }

    void bars_data()
    {
        QTest::addColumn<QString>("spanStart");
        QTest::addColumn<QString>("spanEnd");
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("w");
        // x counts whole days from the range start on 30 August: 1 September is 2 days in, 2×20 =
        // 40, and 1 to 11 September is 11 days with both ends in, 11×20 = 220.
        QTest::newRow("eleven days at week zoom") << "2026-09-01"
                                                  << "2026-09-11" << 20.0 << 40.0 << 220.0;
        QTest::newRow("first day of the range") << "2026-08-30"
                                                << "2026-08-30" << 36.0 << 0.0 << 36.0;
        QTest::newRow("ends on the last day") << "2026-12-20"
                                              << "2026-12-27" << 8.0 << 896.0 << 64.0;
        // A span outside the range gets a negative x or one past the range end without clipping; 1
        // March 2027 is 183 days in, 183×3 = 549.
        QTest::newRow("before the range, not clamped") << "2026-08-20"
                                                       << "2026-08-25" << 20.0 << -200.0 << 120.0;
        QTest::newRow("after the range, not clamped") << "2027-03-01"
                                                      << "2027-03-01" << 3.0 << 549.0 << 3.0;
        // An end before the start gives the 2-pixel width floor instead of a negative width, while
        // x still follows the start: 11 days × 20 = 220.
        QTest::newRow("end before start") << "2026-09-10"
                                          << "2026-09-01" << 20.0 << 220.0 << 2.0;
        // The floor also applies to thin bars: one day at 0.5 gives 0.5, which is raised to 2.
        QTest::newRow("one day in millimetres") << "2026-09-01"
                                                << "2026-09-01" << 0.5 << 1.0 << 2.0;
        // Above the floor, widths are exact fractions: 3 days × 1.25 = 3.75, starting at 2 × 1.25
        // = 2.5.
        QTest::newRow("fractional millimetres") << "2026-09-01"
                                                << "2026-09-03" << 1.25 << 2.5 << 3.75;
    }
    void bars()
    {
        QFETCH(QString, spanStart);
        QFETCH(QString, spanEnd);
        QFETCH(double, px);
        QFETCH(double, x);
        QFETCH(double, w);
        QCOMPARE(barGeometry("2026-08-30"_day, Day::fromIso(spanStart), Day::fromIso(spanEnd), px),
                 (BarSpan{x, w}));
    }

    void lastDayBarEndsAtTheRangeEnd()
    {
        const TimelineRange range =
            visibleRange(projectFrom("2026-09-01"_day, "2026-12-22"_day), "2030-01-01"_day);
        // A bar that ends on range.end must end exactly at the right edge, dayCount × px, with no
        // one-day gap or overhang.
        const BarSpan bar = barGeometry(range.start, "2026-12-01"_day, range.end, 20);
        QCOMPARE(bar.x + bar.w, range.dayCount * 20.0);
    }

    void milestoneCentres_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("centre");
        // The marker sits at the middle of its day: (2 + 0.5) × 20 = 50, and the day before the
        // range gives (−1 + 0.5) × 36 = −18.
        QTest::newRow("third day at week zoom") << "2026-09-01" << 20.0 << 50.0;
        QTest::newRow("first day at quarter zoom") << "2026-08-30" << 3.0 << 1.5;
        QTest::newRow("before the range") << "2026-08-29" << 36.0 << -18.0;
    }
    void milestoneCentres()
    {
        QFETCH(QString, date);
        QFETCH(double, px);
        QFETCH(double, centre);
        QCOMPARE(milestoneCentre("2026-08-30"_day, Day::fromIso(date), px), centre);
    }

    void weekends_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<BarSpan>>("runs");
        // Adjacent weekend days merge into one run, and runs are cut at the range ends: Sunday 30
        // August alone at 0, Saturday and Sunday 5–6 September at day 6 as 60 wide 20, and
        // Saturday 12 September at day 13.
        QTest::newRow("Sunday start, Saturday end")
            << "2026-08-30"
            << "2026-09-12" << QList<BarSpan>{{0, 10}, {60, 20}, {130, 10}};
        QTest::newRow("weekdays only") << "2026-08-31"
                                       << "2026-09-04" << QList<BarSpan>{};
        QTest::newRow("a weekend alone") << "2026-09-05"
                                         << "2026-09-06" << QList<BarSpan>{{0, 20}};
        // A single Saturday yields a one-day run of 10 pixels.
        QTest::newRow("single Saturday") << "2026-09-05"
                                         << "2026-09-05" << QList<BarSpan>{{0, 10}};
    }
    void weekends()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QList<BarSpan>, runs);
        QCOMPARE(weekendRuns(rangeOf(start, end), 10), runs);
    }

    void monthLines_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<double>>("starts");
        // Each first of the month inside the range, the start day included, gives its x at 2
        // pixels per day: 1 October is 30 days in, 60, and 1 November 61 days in, 122.
        QTest::newRow("begins on the first") << "2026-09-01"
                                             << "2026-11-05" << QList<double>{0, 60, 122};
        // The range start gets no line unless it is a first: from 30 August the lines are 1
        // September at 4 and 1 October at 64.
        QTest::newRow("begins mid-month") << "2026-08-30"
                                          << "2026-10-01" << QList<double>{4, 64};
        QTest::newRow("none inside") << "2026-09-02"
                                     << "2026-09-30" << QList<double>{};
        // 29 February is counted, so 1 March lies 2 days after 28 February, at 4.
        QTest::newRow("leap February") << "2028-02-28"
                                       << "2028-03-02" << QList<double>{4};
    }
    void monthLines()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QList<double>, starts);
        QCOMPARE(monthStarts(rangeOf(start, end), 2), starts);
    }

    void bands_data()
    {
        QTest::addColumn<ZoomLevel>("zoom");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("bottom");
        // At week zoom the top band has one cell per month, cut to the range at 2 days × 20 = 40
        // each, and the bottom band has one cell per day labelled with its day of the month:
        // Sunday 30 August carries e and Monday 31 August w.
        QTest::newRow("week: days under months")
            << ZoomLevel::Week << "2026-08-30"
            << "2026-09-02"
            << "2026-09-01"
            << QStringList{"Augustus 2026|2026-08-30|0|40|w", "September 2026|2026-09-01|40|40|"}
            << QStringList{"30|2026-08-30|0|20|e", "31|2026-08-31|20|20|w", "1|2026-09-01|40|20|wt",
                           "2|2026-09-02|60|20|"};
        // At day zoom each day is labelled with a Dutch weekday abbreviation before its number,
        // and September covers all three days, 3 × 36 = 108.
        QTest::newRow("day: weekday names")
            << ZoomLevel::Day << "2026-09-05"
            << "2026-09-07"
            << "2030-01-01" << QStringList{"September 2026|2026-09-05|0|108|w"}
            << QStringList{"za 5|2026-09-05|0|36|e", "zo 6|2026-09-06|36|36|e",
                           "ma 7|2026-09-07|72|36|w"};
        // Run cells never carry the today or weekend flags, even with today inside them.
        QTest::newRow("month: ISO weeks cut by the range")
            << ZoomLevel::Month << "2026-09-30"
            << "2026-10-12"
            << "2026-10-05"
            << QStringList{"September 2026|2026-09-30|0|8|w", "Oktober 2026|2026-10-01|8|96|"}
            << QStringList{"30|2026-09-30|0|40|w", "5|2026-10-05|40|56|w", "12|2026-10-12|96|8|w"};
        // Monday 28 December's ISO week runs into January, so 30 December to 3 January stays one
        // run, 5 × 8 = 40, labelled with its first day, while the month band still splits at 1
        // January.
        QTest::newRow("month: a week across new year stays one run")
            << ZoomLevel::Month << "2026-12-30"
            << "2027-01-05"
            << "2030-01-01"
            << QStringList{"December 2026|2026-12-30|0|16|w", "Januari 2027|2027-01-01|16|40|"}
            << QStringList{"30|2026-12-30|0|40|w", "4|2027-01-04|40|16|w"};
        // At quarter zoom, quarters sit over months with short Dutch month names, each covering 2
        // days × 3 = 6 here.
        QTest::newRow("quarter: months under quarters")
            << ZoomLevel::Quarter << "2026-09-29"
            << "2026-10-02"
            << "2026-09-30"
            << QStringList{"Kwartaal 3 2026|2026-09-29|0|6|w", "Kwartaal 4 2026|2026-10-01|6|6|"}
            << QStringList{"Sep|2026-09-29|0|6|w", "Okt|2026-10-01|6|6|"};
    }
    void bands()
    {
        QFETCH(ZoomLevel, zoom);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, today);
        QFETCH(QStringList, top);
        QFETCH(QStringList, bottom);
        // pixelsPerDay(zoom) sets the scale, so every width above is a day count times that zoom's
        // pixels.
        const HeaderBands bands =
            headerBands(rangeOf(start, end), pixelsPerDay(zoom), zoom, Day::fromIso(today));
        QCOMPARE(describe(bands.top), top);
        QCOMPARE(describe(bands.bottom), bottom);
    }

    void groupRunsOfNoDates()
    {
        // An empty list of days must give an empty list of cells.
        QCOMPARE(groupRuns({}, 8, monthKey, monthYearLabel), QList<HeaderCell>{});
    }

    void drag_data()
    {
        QTest::addColumn<DragMode>("mode");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The task spans 1 to 11 September; Move shifts both ends by delta days, so +3 gives 4 to
        // 14 September and −5 crosses back into August.
        QTest::newRow("move right") << DragMode::Move << 3 << "2026-09-04"
                                    << "2026-09-14";
        QTest::newRow("move left across a month") << DragMode::Move << -5 << "2026-08-27"
                                                  << "2026-09-06";
        QTest::newRow("start later") << DragMode::Start << 4 << "2026-09-05"
                                     << "2026-09-11";
        QTest::newRow("start earlier") << DragMode::Start << -3 << "2026-08-29"
                                       << "2026-09-11";
        // Start moves only the start and stops at the end: +10 reaches 11 September, and +30 is
        // held there too, so the task keeps at least one day.
        QTest::newRow("start onto the end") << DragMode::Start << 10 << "2026-09-11"
                                            << "2026-09-11";
        QTest::newRow("start past the end") << DragMode::Start << 30 << "2026-09-11"
                                            << "2026-09-11";
        QTest::newRow("end later") << DragMode::End << 20 << "2026-09-01"
                                   << "2026-10-01";
        // End works the same way in reverse and stops at the start, so −10 and −30 both leave a
        // one-day task on 1 September.
        QTest::newRow("end onto the start") << DragMode::End << -10 << "2026-09-01"
                                            << "2026-09-01";
        QTest::newRow("end past the start") << DragMode::End << -30 << "2026-09-01"
                                            << "2026-09-01";
        // A zero delta leaves the span unchanged in every mode.
        QTest::newRow("move by zero") << DragMode::Move << 0 << "2026-09-01"
                                      << "2026-09-11";
        QTest::newRow("start by zero") << DragMode::Start << 0 << "2026-09-01"
                                       << "2026-09-11";
        QTest::newRow("end by zero") << DragMode::End << 0 << "2026-09-01"
                                     << "2026-09-11";
    }
    void drag()
    {
        QFETCH(DragMode, mode);
        QFETCH(int, delta);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QCOMPARE(dragRange("2026-09-01"_day, "2026-09-11"_day, mode, delta),
                 (TaskSpan{Day::fromIso(start), Day::fromIso(end)}));
    }

    void dragOverLeapDay()
    {
        // Moving two days from 27 February 2028 lands on the leap day 29 February, with the end on
        // 1 March.
        QCOMPARE(dragRange("2028-02-27"_day, "2028-02-28"_day, DragMode::Move, 2),
                 (TaskSpan{"2028-02-29"_day, "2028-03-01"_day}));
    }
};

QTEST_APPLESS_MAIN(TestTimelineGeometry)
#include "tst_timelinegeometry.moc"
