/*
 * Checks how the print engine lays out the two-line time scale above a printed page: which marks
 * each header mode gives for a slice of days, in what order, and at what x and width in mm. It
 * also checks the helpers behind those marks: label truncation, quarter labels and clipping a date
 * span to a page slice. pageOf builds a one-page PrintPage whose slice starts at its range start.
 * describe flattens one header level into strings that can be compared.
 */
#include "print/engine/timescalemarks.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Range and slice both start on sliceText, so every mark's x counts from 0 at that day. The header
// mode comes from headerModeFor(dayWidth), so the rows of marks_data pick days, weeks, months or
// quarters by day width alone.
PrintPage pageOf(const QString &sliceText, int dayCount, double dayWidth)
{
    const Day sliceStart = Day::fromIso(sliceText);
    PrintPage page;
    page.rangeStart = sliceStart;
    page.sliceStart = sliceStart;
    // The slice end is inclusive: 5 days from 2026-09-28 end on 2026-10-02.
    page.sliceEnd = sliceStart + (dayCount - 1);
    page.dayCount = dayCount;
    page.dayWidth = dayWidth;
    page.headerMode = headerModeFor(dayWidth);
    return page;
}

// "label@x+width" per mark, one list per level; widths in whole hundredths of a mm.
QStringList describe(const QList<HeaderMark> &marks, int level)
{
    QStringList lines;
    for (const HeaderMark &mark : marks) {
        // Level 0 is the upper line and level 1 the lower; marks keep the order headerMarks gave
        // them. QString::arg(double) prints the shortest form, so 12.0 shows as 12 and 3.276
        // rounds to 3.28.
        if (mark.level == level)
            lines.append(u"%1@%2+%3"_s.arg(mark.label)
                             .arg(std::round(mark.x * 100) / 100)
                             .arg(std::round(mark.width * 100) / 100));
    }
    return lines;
}

} // namespace

class TestTimeScaleMarks : public QObject
{
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void upperLineComesFirst();
    void truncateLabel_data();
    void truncateLabel();
    void quarterLabel_data();
    void quarterLabel();
    void clipToSlice_data();
    void clipToSlice();
};

// Labels are cut to the room of their mark. The truncateLabel rows imply 1.45 mm a character, so
// the 12 mm of three September days at 4 mm hold "Septembe", and the 8 mm of two October days hold
// "Oktob".
void TestTimeScaleMarks::marks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("dayWidth");
    QTest::addColumn<QStringList>("upper");
    QTest::addColumn<QStringList>("lower");

    QTest::newRow("days: month names cut to fit, day numbers")
        << "2026-09-28" << 5 << 4.0 << QStringList{"Septembe@0+12", "Oktob@12+8"}
        << QStringList{"28@0+4", "29@4+4", "30@8+4", "1@12+4", "2@16+4"};
    QTest::newRow("days: at the narrowest day width")
        << "2026-09-01" << 2 << 3.4 << QStringList{"Sept@0+6.8"}
        << QStringList{"1@0+3.4", "2@3.4+3.4"};
    // Ten days from Saturday 5 September at 1.638 mm. The two days before Monday 7 September and
    // the one day after Sunday 13 September are partial weeks with empty labels. Week 37 takes 7 ×
    // 1.638 ≈ 11.47 mm. The upper mark spans all 16.38 mm, which holds 11 characters.
    QTest::newRow("weeks: ISO week numbers from 7 mm")
        << "2026-09-05" << 10 << 1.638 << QStringList{"September 2@0+16.38"}
        << QStringList{"@0+3.28", "W37@3.28+11.47", "@14.74+1.64"};
    // 28 December 2026 is a Monday, and its ISO week 53 runs to 3 January 2027. The lower line
    // shows one 14 mm week, while the upper line still splits at the month: 4 days × 2 = 8 mm and
    // 3 days × 2 = 6 mm.
    QTest::newRow("weeks: a week across the new year keeps one key")
        << "2026-12-28" << 7 << 2.0 << QStringList{"Decem@0+8", "Janu@8+6"}
        << QStringList{"W53@0+14"};
    QTest::newRow("months: quarters above, full month names from 16 mm")
        << "2026-09-01" << 61 << 1.0 << QStringList{"Q3 2026@0+30", "Q4 2026@30+31"}
        << QStringList{"September@0+30", "Oktober@30+31"};
    // 11 September days × 0.75 = 8.25 mm and 10 October days × 0.75 = 7.5 mm. Both quarter labels
    // are cut to five characters, and both months are short enough to take abbreviations.
    QTest::newRow("months: abbreviations below 16 mm")
        << "2026-09-20" << 21 << 0.75 << QStringList{"Q3 20@0+8.25", "Q4 20@8.25+7.5"}
        << QStringList{"Sep@0+8.25", "Okt@8.25+7.5"};
    QTest::newRow("quarters: years above, quarters below")
        << "2026-12-01" << 62 << 0.5 << QStringList{"2026@0+15.5", "2027@15.5+15.5"}
        << QStringList{"Q4 2026@0+15.5", "Q1 2027@15.5+15.5"};
}

// Both levels come from one headerMarks call on the same page, so each row checks the upper and
// lower line together.
void TestTimeScaleMarks::marks()
{
    QFETCH(QString, start);
    QFETCH(int, days);
    QFETCH(double, dayWidth);
    QFETCH(QStringList, upper);
    QFETCH(QStringList, lower);
    const QList<HeaderMark> marks = headerMarks(pageOf(start, days, dayWidth));
    QCOMPARE(describe(marks, 0), upper);
    QCOMPARE(describe(marks, 1), lower);
}

// With the first days row (two upper marks, five lower), every level-0 mark must come before any
// level-1 mark, rather than the two being interleaved by x.
void TestTimeScaleMarks::upperLineComesFirst()
{
    const QList<HeaderMark> marks = headerMarks(pageOf(u"2026-09-28"_s, 5, 4.0));
    QCOMPARE(marks.size(), 7);
    for (qsizetype i = 0; i < marks.size(); ++i)
        QCOMPARE(marks.at(i).level, i < 2 ? 0 : 1);
}

void TestTimeScaleMarks::truncateLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("label");

    // 2.89 mm falls short of two characters and yields an empty label, not a single character; 2.9
    // mm holds exactly two.
    QTest::newRow("room for one character: nothing") << "Q3 2026" << 2.89 << "";
    QTest::newRow("exactly two characters") << "Q3 2026" << 2.9 << "Q3";
    QTest::newRow("cut without ellipsis") << "September 2026" << 11.6 << "Septembe";
    QTest::newRow("fits whole") << "W37" << 4.35 << "W37";
    QTest::newRow("a width of a whole number of characters after division")
        << "September" << 3 * 1.45 << "Sep";
    // A negative width yields an empty label rather than failing.
    QTest::newRow("negative width") << "Sep" << -3.0 << "";
}

void TestTimeScaleMarks::truncateLabel()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QString, label);
    QCOMPARE(wendra::truncateLabel(text, width), label);
}

void TestTimeScaleMarks::quarterLabel_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("label");
    // Each quarter edge is checked: 31 March still belongs to Q1 and 1 April starts Q2. The year
    // shown is the day's own year.
    QTest::newRow("January") << "2026-01-01"
                             << "Q1 2026";
    QTest::newRow("March") << "2026-03-31"
                           << "Q1 2026";
    QTest::newRow("April") << "2026-04-01"
                           << "Q2 2026";
    QTest::newRow("September") << "2026-09-15"
                               << "Q3 2026";
    QTest::newRow("December") << "2027-12-31"
                              << "Q4 2027";
}

void TestTimeScaleMarks::quarterLabel()
{
    QFETCH(QString, date);
    QFETCH(QString, label);
    QCOMPARE(shortQuarterLabel(Day::fromIso(date)), label);
}

void TestTimeScaleMarks::clipToSlice_data()
{
    QTest::addColumn<int>("dayStart");
    QTest::addColumn<int>("dayCount");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("clipped"); // "start end", or empty when not on the page

    // Range from 2026-08-30; slice 2 .. 11 is 2026-09-01 .. 2026-09-10.
    QTest::newRow("inside") << 2 << 10 << "2026-09-03"
                            << "2026-09-05"
                            << "2026-09-03 2026-09-05";
    // Only the side that leaves the slice is clamped; a span that covers the whole slice is
    // clamped on both sides.
    QTest::newRow("starts before") << 2 << 10 << "2026-08-01"
                                   << "2026-09-02"
                                   << "2026-09-01 2026-09-02";
    QTest::newRow("ends after") << 2 << 10 << "2026-09-09"
                                << "2026-12-01"
                                << "2026-09-09 2026-09-10";
    QTest::newRow("covers the slice") << 2 << 10 << "2026-01-01"
                                      << "2027-01-01"
                                      << "2026-09-01 2026-09-10";
    // A span that ends on the slice's first day keeps that one day; a span that ends the day
    // before, 31 August, is off the page.
    QTest::newRow("first day only") << 2 << 10 << "2026-08-20"
                                    << "2026-09-01"
                                    << "2026-09-01 2026-09-01";
    QTest::newRow("before the slice") << 2 << 10 << "2026-08-20"
                                      << "2026-08-31"
                                      << "";
    QTest::newRow("after the slice") << 2 << 10 << "2026-09-11"
                                     << "2026-09-12"
                                     << "";
    // A reversed span yields nothing, even though both of its days lie inside the slice.
    QTest::newRow("end before start") << 2 << 10 << "2026-09-06"
                                      << "2026-09-04"
                                      << "";
}

void TestTimeScaleMarks::clipToSlice()
{
    QFETCH(int, dayStart);
    QFETCH(int, dayCount);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, clipped);
    const std::optional<DateSpan> span = wendra::clipToSlice(
        "2026-08-30"_day, dayStart, dayCount, Day::fromIso(start), Day::fromIso(end));
    // An empty optional prints as the empty string, which matches the rows that expect nothing on
    // the page.
    QCOMPARE(span ? span->start.iso() + QLatin1Char(' ') + span->end.iso() : QString(), clipped);
}

QTEST_GUILESS_MAIN(TestTimeScaleMarks)
#include "tst_timescalemarks.moc"
