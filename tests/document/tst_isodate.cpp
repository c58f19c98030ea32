/*
 * Exercises the date layer: the strict text check isValidIsoDate, the lenient parseIsoDate with
 * its roll-over, formatIsoDate, calendarDateFromDayNumber, and the Day value with its literal,
 * arithmetic, weekday, label and ISO-week helpers. Each data slot declares columns and rows, and
 * QtTest runs the matching test slot once per row, fetching the row's values by column name.
 * Several tests cross-check two paths that must agree: strict against lenient reading, calendar
 * dates against day numbers, and text against its round trip. A change to one representation that
 * breaks that agreement fails here. todayOverride sets the WENDRA_TODAY environment variable and
 * unsets it again before it returns.
 */
#include "document/day.h"
#include "document/isodate.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestIsoDate : public QObject
{
    Q_OBJECT
private slots:
    // Rows probe the strict rules. The year needs four digits from 1000 to 9999, the month and day
    // need two digits and must name a real calendar day, and the separators must be hyphens, with
    // ASCII digits only and no white space. Example: 2023-02-29 is refused because 2023 is not a
    // leap year, while 2024-02-29 passes.
    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("no leap day") << "2023-02-29" << false;
        QTest::newRow("April 31") << "2024-04-31" << false;
        QTest::newRow("month zero") << "2024-00-10" << false;
        QTest::newRow("short month") << "2024-1-05" << false;
        QTest::newRow("unpadded") << "2026-9-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("year below 1000") << "0999-12-31" << false;
        QTest::newRow("year 1000") << "1000-01-01" << true;
        QTest::newRow("year 9999") << "9999-12-31" << true;
        QTest::newRow("surrounding space") << " 2024-01-01" << false;
        QTest::newRow("trailing space") << "2024-01-0 " << false;
        QTest::newRow("slashes") << "2024/01/01" << false;
        QTest::newRow("sign in month") << "2024-+1-01" << false;
        // The last character is a digit in another script, not an ASCII 0-9, so the row checks
        // that only ASCII digits count.
        QTest::newRow("arabic-indic digits") << u"2024-01-0\u0661"_s << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidIsoDate(text), valid);
        // The reader's strict form accepts exactly the valid texts, and means what the
        // lenient form means for them.
        const std::optional<Day> exact = Day::fromExactIso(text);
        QCOMPARE(exact.has_value(), valid);
        if (exact) {
            QCOMPARE(*exact, Day::fromIso(text));
            // Writable and iso() equal to the input close the loop: a Day read strictly can be
            // written back unchanged.
            QVERIFY(exact->isWritable());
            QCOMPARE(exact->iso(), text);
        }
    }

    // The writable range is bounded by four-digit years, so the day before 1000-01-01 and the day
    // after 9999-12-31 both fall outside it.
    void writableDays()
    {
        // Exactly the days a file's date text can name, and a literal means its text.
        QVERIFY(!("1000-01-01"_day - 1).isWritable());
        QVERIFY(("1000-01-01"_day).isWritable());
        QVERIFY(("9999-12-31"_day).isWritable());
        QVERIFY(!("9999-12-31"_day + 1).isWritable());
        // iso() still formats a day past the range, here with a five-digit year, so formatting
        // alone does not keep a day inside the writable range.
        QCOMPARE(("9999-12-31"_day + 1).iso(), u"10000-01-01"_s);
        QCOMPARE("2024-02-29"_day, Day::fromIso(u"2024-02-29"_s));
        // Day(0) is 1970-01-01, so a Day's number counts days from that epoch; the 1969-12-31 row
        // in dayValue lies on the negative side.
        QCOMPARE("1970-01-01"_day, Day(0));
    }

    void validityMeansRoundTrip()
    {
        // Every canonical text around the edges of years, months and days: a text is valid
        // exactly when reading it and writing it again gives it back.
        for (const int year : {998, 999, 1000, 1900, 2000, 2023, 2024, 9999}) {
            for (int month = 0; month <= 13; ++month) {
                for (int day = 0; day <= 32; ++day) {
                    // Each part is zero-padded to widths 4, 2 and 2, so every candidate has the
                    // canonical shape and only its values decide validity; year 998 becomes 0998.
                    const QString text = u"%1-%2-%3"_s.arg(year, 4, 10, QLatin1Char('0'))
                                             .arg(month, 2, 10, QLatin1Char('0'))
                                             .arg(day, 2, 10, QLatin1Char('0'));
                    // Only a text that parseIsoDate did not roll over can round-trip. For example,
                    // 2024-02-30 reads as 2024-03-01 and formats differently, so it must also be
                    // invalid. Months 0 and 13 and days 0 and 32 cover the out-of-range edges.
                    const bool roundTrips = formatIsoDate(parseIsoDate(text)) == text;
                    // The failure message names the text, so it reports which of the 8 × 14 × 33 =
                    // 3696 candidates disagreed.
                    if (isValidIsoDate(text) != roundTrips)
                        QFAIL(qPrintable(text));
                }
            }
        }
    }

    // Rows document the lenient reader. A missing, empty or zero part reads as 1, not as a step
    // back, and an out-of-range part carries into the next unit. Example: 2024-01-400 is day 400
    // counted from 2024-01-01. 2024 has 366 days, so day 367 is 2025-01-01, and day 400 is 33 days
    // later, 2025-02-03.
    void parseRollsOver_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("year alone") << "2024"
                                    << "2024-01-01";
        QTest::newRow("day beyond month") << "2024-02-30"
                                          << "2024-03-01";
        QTest::newRow("month beyond year") << "2024-13-01"
                                           << "2025-01-01";
        QTest::newRow("zero day") << "2024-05-00"
                                  << "2024-05-01";
        QTest::newRow("empty month") << "2024--07"
                                     << "2024-01-07";
        QTest::newRow("day far beyond") << "2024-01-400"
                                        << "2025-02-03";
    }
    void parseRollsOver()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(formatIsoDate(parseIsoDate(text)), expected);
    }

    // Walks day numbers from 1900-01-01 through 2300-12-31, over 146,000 days. Each day is checked
    // for strict validity, for both Day conversions, and for following its predecessor.
    void everyDayRoundTrips()
    {
        // Every day of four centuries, through both representations.
        const qint64 first = "1900-01-01"_day.number();
        const qint64 last = "2300-12-31"_day.number();
        // Seeded with the day before the range, so even the first iteration has a predecessor to
        // step from.
        CalendarDate previous = calendarDateFromDayNumber(first - 1);
        for (qint64 day = first; day <= last; ++day) {
            const CalendarDate date = calendarDateFromDayNumber(day);
            const QString text = formatIsoDate(date);
            if (!isValidIsoDate(text) || Day::fromIso(text) != Day(day) || Day(day).iso() != text)
                QFAIL(qPrintable(text));
            // nextDay covers steps inside a month, and nextMonth covers day 1 after a month end.
            // The year is compared only on the December-to-January wrap. Example: 2024-02-29
            // followed by 2024-03-01 passes through nextMonth, since the day is 1 and the month
            // rose by one.
            const bool nextDay = date.day == previous.day + 1 && date.month == previous.month;
            const bool nextMonth =
                date.day == 1 &&
                (date.month == previous.month + 1 ||
                 (date.month == 1 && previous.month == 12 && date.year == previous.year + 1));
            if (!nextDay && !nextMonth)
                QFAIL(qPrintable(text));
            previous = date;
        }
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("into February") << "2024-01-31" << 1 << "2024-02-01";
        QTest::newRow("back to leap day") << "2024-03-01" << -1 << "2024-02-29";
        // The two DST rows straddle the last Sundays of March and October 2026, when clocks change
        // in Europe. They check that adding days counts calendar days, not 24-hour spans.
        QTest::newRow("across spring DST") << "2026-03-28" << 2 << "2026-03-30";
        QTest::newRow("across autumn DST") << "2026-10-24" << 2 << "2026-10-26";
        // Counting 15 days to 12-31, then 31 in January and 28 in non-leap February, makes 74. The
        // remaining 16 land on 2027-03-16.
        QTest::newRow("ninety days") << "2026-12-16" << 90 << "2027-03-16";
        QTest::newRow("into next year") << "2026-12-31" << 1 << "2027-01-01";
    }
    void arithmetic()
    {
        QFETCH(QString, date);
        QFETCH(int, days);
        QFETCH(QString, expected);
        const Day day = Day::fromIso(date);
        const Day later = Day::fromIso(expected);
        // Each row checks adding a count, subtracting it back, the difference in both orders and
        // the ordering, so +, - and < must all agree.
        QCOMPARE((day + days).iso(), expected);
        QCOMPARE((later - days).iso(), date);
        QCOMPARE(later - day, days);
        QCOMPARE(day - later, -days);
        // This compares (day < later) with (days > 0). For the -1 row, later comes before day, so
        // both sides are false.
        QCOMPARE(day<later, days> 0);
    }

    void dayValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<int>("isoWeekday");
        QTest::newRow("epoch, a Thursday") << "1970-01-01"
                                           << "1970-01-01" << 4;
        QTest::newRow("before the epoch, a Wednesday") << "1969-12-31"
                                                       << "1969-12-31" << 3;
        QTest::newRow("leap day, a Thursday") << "2024-02-29"
                                              << "2024-02-29" << 4;
        // fromIso rolls 2024-02-30 over to 2024-03-01 like parseIsoDate, so Day reads text the
        // lenient way.
        QTest::newRow("rolled over like the file reader") << "2024-02-30"
                                                          << "2024-03-01" << 5;
        QTest::newRow("a Sunday") << "2026-12-20"
                                  << "2026-12-20" << 7;
        QTest::newRow("a Monday") << "2026-12-21"
                                  << "2026-12-21" << 1;
    }
    void dayValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, iso);
        // The isoWeekday column numbers Monday as 1 through Sunday as 7, as the epoch Thursday (4)
        // and the Sunday row (7) show.
        QFETCH(int, isoWeekday);
        const Day day = Day::fromIso(text);
        QCOMPARE(day.iso(), iso);
        QCOMPARE(day.isoWeekday(), isoWeekday);
        // Weekend means ISO weekday 6 or 7, Saturday or Sunday.
        QCOMPARE(day.isWeekend(), isoWeekday >= 6);
        QCOMPARE(Day::fromIso(iso), day);
        // calendar() and fromCalendar must be inverses for every row.
        QCOMPARE(Day::fromCalendar(day.calendar()), day);
        // inclusiveDays counts both ends, so a day through day+4 is 5 days.
        QCOMPARE(inclusiveDays(day, day + 4), 5);
    }

    void spans()
    {
        QCOMPARE("2024-04-01"_day - "2024-03-30"_day, 2);
        QCOMPARE("2026-09-01"_day - "2026-09-01"_day, 0);
        QCOMPARE(inclusiveDays("2026-09-01"_day, "2026-09-01"_day), 1);
        // From September 1 to December 22, 2026, the days are 29 left in September plus 31, 30 and
        // 22, making 112. Counting inclusively adds the first day, giving 113.
        QCOMPARE("2026-12-22"_day - "2026-09-01"_day, 112);
        QCOMPARE(inclusiveDays("2026-09-01"_day, "2026-12-22"_day), 113);
    }

    // Expected labels are Dutch: two-letter weekday abbreviations, capitalised month names, and
    // Kwartaal for quarter. The long date runs day-month-year. monthKey uses a zero-based month,
    // so September is 2026-8 and January is 2026-0. weekKey gives the unpadded ISO week number.
    void labels_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("longDate");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<bool>("weekend");
        QTest::addColumn<QString>("monthYear");
        QTest::addColumn<QString>("monthAbbrev");
        QTest::addColumn<QString>("quarter");
        QTest::addColumn<QString>("quarterKey");
        QTest::addColumn<QString>("monthKey");
        QTest::addColumn<QString>("weekKey");
        QTest::newRow("Tuesday in September") << "2026-09-01"
                                              << "01-09-2026"
                                              << "01-09"
                                              << "di" << false << "September 2026"
                                              << "Sep"
                                              << "Kwartaal 3 2026"
                                              << "2026-Q3"
                                              << "2026-8"
                                              << "2026-W36";
        QTest::newRow("Sunday in January") << "2026-01-04"
                                           << "04-01-2026"
                                           << "04-01"
                                           << "zo" << true << "Januari 2026"
                                           << "Jan"
                                           << "Kwartaal 1 2026"
                                           << "2026-Q1"
                                           << "2026-0"
                                           << "2026-W1";
        QTest::newRow("Saturday in March") << "2026-03-07"
                                           << "07-03-2026"
                                           << "07-03"
                                           << "za" << true << "Maart 2026"
                                           << "Mrt"
                                           << "Kwartaal 1 2026"
                                           << "2026-Q1"
                                           << "2026-2"
                                           << "2026-W10";
        QTest::newRow("May") << "2026-05-15"
                             << "15-05-2026"
                             << "15-05"
                             << "vr" << false << "Mei 2026"
                             << "Mei"
                             << "Kwartaal 2 2026"
                             << "2026-Q2"
                             << "2026-4"
                             << "2026-W20";
        QTest::newRow("October") << "2026-10-01"
                                 << "01-10-2026"
                                 << "01-10"
                                 << "do" << false << "Oktober 2026"
                                 << "Okt"
                                 << "Kwartaal 4 2026"
                                 << "2026-Q4"
                                 << "2026-9"
                                 << "2026-W40";
        // 2026 begins on a Thursday and so has 53 ISO weeks; Monday 2026-12-28 opens the last of
        // them.
        QTest::newRow("Monday in December") << "2026-12-28"
                                            << "28-12-2026"
                                            << "28-12"
                                            << "ma" << false << "December 2026"
                                            << "Dec"
                                            << "Kwartaal 4 2026"
                                            << "2026-Q4"
                                            << "2026-11"
                                            << "2026-W53";
    }
    void labels()
    {
        QFETCH(QString, date);
        QFETCH(QString, longDate);
        QFETCH(QString, shortDate);
        QFETCH(QString, weekday);
        QFETCH(bool, weekend);
        QFETCH(QString, monthYear);
        QFETCH(QString, monthAbbrev);
        QFETCH(QString, quarter);
        QFETCH(QString, quarterKey);
        QFETCH(QString, monthKey);
        QFETCH(QString, weekKey);
        const Day day = Day::fromIso(date);
        QCOMPARE(formatDateLong(day), longDate);
        QCOMPARE(formatDateShort(day), shortDate);
        QCOMPARE(weekdayAbbrev(day), weekday);
        QCOMPARE(day.isWeekend(), weekend);
        QCOMPARE(monthYearLabel(day), monthYear);
        QCOMPARE(monthAbbrevLabel(day), monthAbbrev);
        QCOMPARE(quarterLabel(day), quarter);
        QCOMPARE(wendra::quarterKey(day), quarterKey);
        QCOMPARE(wendra::monthKey(day), monthKey);
        QCOMPARE(wendra::weekKey(day), weekKey);
    }

    void isoWeeks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("week");
        // ISO weeks start on Monday, and week 1 holds the year's first Thursday, so days near New
        // Year can belong to a neighbouring year. For example, Monday 2024-12-30 shares its week
        // with Thursday 2025-01-02 and is week 1 of 2025.
        QTest::newRow("week 53 of the year before") << "2021-01-03" << 2020 << 53;
        QTest::newRow("week 1 of the year after") << "2024-12-30" << 2025 << 1;
        QTest::newRow("first of September 2026") << "2026-09-01" << 2026 << 36;
        QTest::newRow("New Year on Thursday") << "2026-01-01" << 2026 << 1;
        // New Year 2027 falls on a Friday, so it stays in the last week of 2026.
        QTest::newRow("New Year on Friday") << "2027-01-01" << 2026 << 53;
    }
    void isoWeeks()
    {
        QFETCH(QString, date);
        QFETCH(int, year);
        QFETCH(int, week);
        QCOMPARE(isoWeek(Day::fromIso(date)), (IsoWeek{year, week}));
    }

    void todayOverride()
    {
        // A valid date in WENDRA_TODAY replaces the clock for Day::today().
        qputenv("WENDRA_TODAY", "2027-02-03");
        QCOMPARE(Day::today(), "2027-02-03"_day);
        qunsetenv("WENDRA_TODAY");
        const Day clock = Day::today();
        QVERIFY(clock.isWritable());
        // Only a date the file could hold overrides the clock.
        for (const char *ignored : {"2027-02-30", "not a date", ""}) {
            qputenv("WENDRA_TODAY", ignored);
            QCOMPARE(Day::today(), clock);
        }
        // Unset again so the variable does not leak into any later test in the process.
        qunsetenv("WENDRA_TODAY");
    }
};

// QTEST_GUILESS_MAIN builds a main that runs every private slot under a QCoreApplication; the moc
// include supplies the meta-object for this class, which is declared in the .cpp.
QTEST_GUILESS_MAIN(TestIsoDate)
#include "tst_isodate.moc"
