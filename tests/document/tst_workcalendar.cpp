/*
 * Checks the holiday and working-day arithmetic: Easter Sunday per year, the public holidays per
 * year with their names, and how WorkCalendar counts, finds and steps over working days under a
 * ProjectCalendar of working weekdays, observed holidays and closures. Most checks are
 * data-driven: each _data slot fills columns that the slot of the same name reads with QFETCH. The
 * calendarWith helper builds the calendars for the table rows. The arithmetic slot checks
 * workingDaysBetween against a day-by-day loop and against addWorkingDays, endAfterWorkingDays and
 * nextWorkingDay.
 */
#include "document/workcalendar.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

// Needed so ProjectCalendar can be a QTest column in arithmetic_data and be read back with QFETCH.
Q_DECLARE_METATYPE(wendra::ProjectCalendar)

namespace {

Day day(const char *iso)
{
    return Day::fromIso(QString::fromLatin1(iso));
}

// Monday to Friday with the default holidays, and the closures given as "first..last".
ProjectCalendar calendarWith(std::initializer_list<std::pair<const char *, const char *>> closures,
                             quint8 workdays = ProjectCalendar::kMondayToFriday)
{
    // Starts from a default-constructed calendar, so the holiday settings keep their defaults and
    // only the workdays and closures differ.
    ProjectCalendar calendar;
    calendar.workdays = workdays;
    // Each closure covers first to last inclusive: the row with 25 December to 25 December closes
    // exactly one day.
    for (const auto &[first, last] : closures)
        calendar.closures.append({u"Sluiting"_s, day(first), day(last)});
    return calendar;
}

} // namespace

class TestWorkCalendar : public QObject
{
    Q_OBJECT
private slots:
    void easter_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("easter");
        // The official dates, and the extremes of the computus.
        QTest::newRow("2024") << 2024 << u"2024-03-31"_s;
        QTest::newRow("2025") << 2025 << u"2025-04-20"_s;
        QTest::newRow("2026") << 2026 << u"2026-04-05"_s;
        QTest::newRow("2027") << 2027 << u"2027-03-28"_s;
        QTest::newRow("2028") << 2028 << u"2028-04-16"_s;
        QTest::newRow("2029") << 2029 << u"2029-04-01"_s;
        QTest::newRow("2030") << 2030 << u"2030-04-21"_s;
        QTest::newRow("earliest 1818") << 1818 << u"1818-03-22"_s;
        QTest::newRow("latest 1943") << 1943 << u"1943-04-25"_s;
        QTest::newRow("latest 2038") << 2038 << u"2038-04-25"_s;
        QTest::newRow("2285 earliest again") << 2285 << u"2285-03-22"_s;
    }
    void easter()
    {
        QFETCH(int, year);
        QFETCH(QString, easter);
        QCOMPARE(easterSunday(year).iso(), easter);
    }

    void easterStaysInItsWindow()
    {
        for (int year = 1583; year <= 9999; ++year) {
            const CalendarDate date = easterSunday(year).calendar();
            // Counts April days on from 31 March, so the window 22..56 is 22 March to 25 April (56
            // - 31 = 25), and every year from 1583 to 9999 must fall on ISO weekday 7, a Sunday.
            const int marchDay = date.month == 3 ? date.day : 31 + date.day;
            QVERIFY2(date.month >= 3 && marchDay >= 22 && marchDay <= 56,
                     qPrintable(QString::number(year)));
            QCOMPARE(easterSunday(year).isoWeekday(), 7);
        }
    }

    void holidays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("dates");
        // Written from the official calendars: Nieuwjaarsdag, Goede Vrijdag, both Easter days,
        // Koningsdag, Bevrijdingsdag, Hemelvaartsdag, both Whit days, both Christmas days.
        QTest::newRow("2024") << 2024
                              << QStringList{"2024-01-01", "2024-03-29", "2024-03-31", "2024-04-01",
                                             "2024-04-27", "2024-05-05", "2024-05-09", "2024-05-19",
                                             "2024-05-20", "2024-12-25", "2024-12-26"};
        // 27 April 2025 is a Sunday, a week after Easter on 20 April, so the row expects
        // Koningsdag on Saturday 26 April.
        QTest::newRow("2025 Koningsdag on Saturday")
            << 2025 << QStringList{"2025-01-01", "2025-04-18", "2025-04-20", "2025-04-21",
                                   "2025-04-26", "2025-05-05", "2025-05-29", "2025-06-08",
                                   "2025-06-09", "2025-12-25", "2025-12-26"};
        QTest::newRow("2026") << 2026
                              << QStringList{"2026-01-01", "2026-04-03", "2026-04-05", "2026-04-06",
                                             "2026-04-27", "2026-05-05", "2026-05-14", "2026-05-24",
                                             "2026-05-25", "2026-12-25", "2026-12-26"};
        QTest::newRow("2027") << 2027
                              << QStringList{"2027-01-01", "2027-03-26", "2027-03-28", "2027-03-29",
                                             "2027-04-27", "2027-05-05", "2027-05-06", "2027-05-16",
                                             "2027-05-17", "2027-12-25", "2027-12-26"};
        QTest::newRow("2028") << 2028
                              << QStringList{"2028-01-01", "2028-04-14", "2028-04-16", "2028-04-17",
                                             "2028-04-27", "2028-05-05", "2028-05-25", "2028-06-04",
                                             "2028-06-05", "2028-12-25", "2028-12-26"};
        QTest::newRow("2029") << 2029
                              << QStringList{"2029-01-01", "2029-03-30", "2029-04-01", "2029-04-02",
                                             "2029-04-27", "2029-05-05", "2029-05-10", "2029-05-20",
                                             "2029-05-21", "2029-12-25", "2029-12-26"};
        QTest::newRow("2030") << 2030
                              << QStringList{"2030-01-01", "2030-04-19", "2030-04-21", "2030-04-22",
                                             "2030-04-27", "2030-05-05", "2030-05-30", "2030-06-09",
                                             "2030-06-10", "2030-12-25", "2030-12-26"};
    }
    void holidays()
    {
        QFETCH(int, year);
        QFETCH(QStringList, dates);
        const QList<HolidayDate> holidays = dutchPublicHolidays(year);
        // One entry per PublicHoliday value, so a list index can be compared with the enum.
        QCOMPARE(holidays.size(), kPublicHolidayCount);
        QStringList actual;
        for (qsizetype i = 0; i < holidays.size(); ++i) {
            QCOMPARE(holidays[i].holiday, PublicHoliday(i)); // these years keep the usual order
            actual << holidays[i].day.iso();
        }
        QCOMPARE(actual, dates);
    }

    void holidayNamesAndDefaults()
    {
        QCOMPARE(holidayName(PublicHoliday::GoedeVrijdag), u"Goede Vrijdag"_s);
        QCOMPARE(holidayName(PublicHoliday::TweedeKerstdag), u"Tweede Kerstdag"_s);
        const ProjectCalendar calendar;
        QVERIFY(!calendar.observes(PublicHoliday::GoedeVrijdag));
        QVERIFY(!calendar.observes(PublicHoliday::Bevrijdingsdag));
        QVERIFY(calendar.observes(PublicHoliday::Koningsdag));
        const WorkCalendar work(calendar);
        QVERIFY(work.isWorkingDay(day("2025-04-18"))); // Goede Vrijdag worked by default
        QVERIFY(!work.isWorkingDay(day("2025-04-21")));
        QCOMPARE(work.dayOffName(day("2025-04-21")), u"Tweede Paasdag"_s);
        QCOMPARE(work.dayOffName(day("2025-04-18")), QString());
    }

    void ascensionOnLiberationDay()
    {
        // In 2027 they are a day apart; in 2005 and 2062 Ascension Day fell on 5 May.
        QCOMPARE(easterSunday(2062), "2062-03-26"_day);
        ProjectCalendar calendar; // Bevrijdingsdag skipped, Hemelvaartsdag observed
        const WorkCalendar work(calendar);
        // 5 May 2005 is Bevrijdingsdag, which the default skips, and Hemelvaartsdag, which it
        // observes, so the day is off under the Hemelvaartsdag name.
        QVERIFY(!work.isWorkingDay(day("2005-05-05")));
        QCOMPARE(work.dayOffName(day("2005-05-05")), u"Hemelvaartsdag"_s);
        // Monday 2 May to Friday 6 May is five weekdays; only Thursday 5 May drops out, leaving 4.
        QCOMPARE(work.workingDaysBetween(day("2005-05-02"), day("2005-05-06")), 4);
    }

    void arithmetic_data()
    {
        QTest::addColumn<ProjectCalendar>("calendar");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<qint64>("workingDays");

        const ProjectCalendar plain = calendarWith({});
        QTest::newRow("one week") << plain << u"2026-03-02"_s << u"2026-03-08"_s << qint64(5);
        QTest::newRow("weekend only") << plain << u"2026-03-07"_s << u"2026-03-08"_s << qint64(0);
        QTest::newRow("last before first")
            << plain << u"2026-03-09"_s << u"2026-03-02"_s << qint64(0);
        QTest::newRow("leap day counts")
            << plain << u"2028-02-28"_s << u"2028-03-01"_s << qint64(3);
        // Monday 22 March to Friday 2 April is ten weekdays; Easter Monday 29 March is off while
        // Goede Vrijdag 26 March is worked by default, leaving 9.
        QTest::newRow("Easter week 2027, earliest Easter of the decade")
            << plain << u"2027-03-22"_s << u"2027-04-02"_s << qint64(9); // Easter Monday off
        // 27 April to 15 May is fifteen weekdays, less Koningsdag on Monday 27 April and
        // Hemelvaartsdag on Thursday 14 May; Bevrijdingsdag on 5 May is worked.
        QTest::newRow("Koningsdag and Hemelvaart 2026")
            << plain << u"2026-04-27"_s << u"2026-05-15"_s << qint64(13);
        // Fifteen weekdays less Christmas on Friday 25 December and New Year on Friday 1 January;
        // 26 December falls on a Saturday.
        QTest::newRow("year end 2026 across Christmas and New Year")
            << plain << u"2026-12-21"_s << u"2027-01-08"_s << qint64(13);
        // 2026 starts on a Thursday and has 365 days: 52 full weeks plus one Thursday give 261
        // weekdays. The six are 1 January, 6 April, 27 April, 14 May, 25 May and 25 December.
        QTest::newRow("whole year 2026") << plain << u"2026-01-01"_s << u"2026-12-31"_s
                                         << qint64(261 - 6); // six holidays observed on weekdays
        QTest::newRow("closure across New Year")
            << calendarWith({{"2026-12-24", "2027-01-06"}}) << u"2026-12-21"_s << u"2027-01-08"_s
            << qint64(5); // 21-23 December, 7 and 8 January
        // 21 to 31 December 2026 has nine weekdays; 25 December is both Christmas and the closed
        // day, so one day goes, not two.
        QTest::newRow("holiday inside a closure counted once")
            << calendarWith({{"2026-12-25", "2026-12-25"}}) << u"2026-12-21"_s << u"2026-12-31"_s
            << qint64(8);
        // Six weeks give 30 weekdays; together the closures cover 19 July to 13 August, four weeks
        // or 20 weekdays, so 10 remain and the overlap is not subtracted twice.
        QTest::newRow("overlapping closures")
            << calendarWith({{"2027-07-19", "2027-08-06"}, {"2027-08-02", "2027-08-13"}})
            << u"2027-07-12"_s << u"2027-08-20"_s << qint64(10);
        // With 0x3f the row expects six working days a week: 2 x 6 = 12 over these two weeks.
        QTest::newRow("six-day week")
            << calendarWith({}, 0x3f) << u"2026-03-02"_s << u"2026-03-15"_s << qint64(12);
        QTest::newRow("no working weekday falls back to Monday to Friday")
            << calendarWith({}, 0) << u"2026-03-02"_s << u"2026-03-08"_s << qint64(5);
        // With skippedHolidays at 0 the row still expects 4, so the day that is both Ascension and
        // Liberation Day is taken off once.
        ProjectCalendar allHolidays = calendarWith({});
        allHolidays.skippedHolidays = 0;
        QTest::newRow("Ascension Day on Liberation Day counts once")
            << allHolidays << u"2005-05-02"_s << u"2005-05-06"_s << qint64(4);
        ProjectCalendar noHolidays = calendarWith({});
        noHolidays.publicHolidays = false;
        QTest::newRow("holidays off")
            << noHolidays << u"2026-12-21"_s << u"2027-01-08"_s << qint64(15);
    }
    void arithmetic()
    {
        QFETCH(ProjectCalendar, calendar);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(qint64, workingDays);
        const WorkCalendar work(calendar);
        const Day from = Day::fromIso(first);
        const Day to = Day::fromIso(last);
        QCOMPARE(work.workingDaysBetween(from, to), workingDays);

        // The count agrees with asking every day, and adding that many working days to the
        // day before the first lands on the last working day of the span.
        qint64 counted = 0;
        // Starts at the day before the span, so with no working day in it lastWorking stays there
        // and addWorkingDays(from - 1, 0) must return that same day.
        Day lastWorking = from - 1;
        for (Day d = from; d <= to; ++d) {
            if (work.isWorkingDay(d)) {
                ++counted;
                lastWorking = d;
            }
        }
        QCOMPARE(counted, workingDays);
        // For "one week", five working days after Sunday 1 March land on Friday 6 March, the last
        // working day counted.
        QCOMPARE(work.addWorkingDays(from - 1, workingDays), lastWorking);
        if (workingDays > 0) {
            QCOMPARE(work.endAfterWorkingDays(from, workingDays), lastWorking);
            // Stepping back n - 1 working days from the last one returns the first working day of
            // the span; in "one week", going back 4 from 6 March gives Monday 2 March.
            QCOMPARE(work.addWorkingDays(lastWorking, -(workingDays - 1)),
                     work.nextWorkingDay(from - 1));
        }
    }

    void nextWorkingDay_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("next");
        QTest::newRow("Friday to Monday") << u"2026-03-06"_s << u"2026-03-09"_s;
        // Friday 26 March 2027, then the weekend and Easter Monday 29 March, so Tuesday 30 March.
        QTest::newRow("over Easter Monday") << u"2027-03-26"_s << u"2027-03-30"_s;
        // Wednesday 23 December 2026 is itself a working day, yet the next one is sought strictly
        // after it; the closure from 24 December to 6 January pushes it to 7 January.
        QTest::newRow("out of the closure over New Year") << u"2026-12-23"_s << u"2027-01-07"_s;
        QTest::newRow("from inside the closure") << u"2026-12-30"_s << u"2027-01-07"_s;
        QTest::newRow("Christmas 2027 on a weekend") << u"2027-12-23"_s << u"2027-12-24"_s;
    }
    void nextWorkingDay()
    {
        QFETCH(QString, from);
        QFETCH(QString, next);
        const WorkCalendar work(calendarWith({{"2026-12-24", "2027-01-06"}}));
        QCOMPARE(work.nextWorkingDay(Day::fromIso(from)).iso(), next);
    }

    void endAfterWorkingDaysFromADayOff()
    {
        const WorkCalendar work(calendarWith({}));
        // Starting on a Saturday, the first working day is the Monday.
        QCOMPARE(work.endAfterWorkingDays(day("2026-03-07"), 1), "2026-03-09"_day);
        QCOMPARE(work.endAfterWorkingDays(day("2026-03-07"), 8), "2026-03-18"_day);
        // A zero step returns the start day unchanged even when it is not a working day.
        QCOMPARE(work.addWorkingDays(day("2026-03-07"), 0), "2026-03-07"_day);
    }

    void withoutCalendarOnlyWeekendsAreOff()
    {
        // Built with no ProjectCalendar, only weekends are expected off: Friday 25 December 2026
        // works, and 21 December to 3 January counts ten weekdays.
        const WorkCalendar work;
        QVERIFY(work.isWorkingDay(day("2026-12-25")));
        QVERIFY(!work.isDayOff(day("2026-12-25")));
        QVERIFY(!work.isWorkingDay(day("2026-12-26")));
        QCOMPARE(work.workingDaysBetween(day("2026-12-21"), day("2027-01-03")), 10);
    }

    void closureNamesForTheirDays()
    {
        ProjectCalendar calendar;
        calendar.closures = {{u"Bouwvak 2027"_s, day("2027-07-19"), day("2027-08-06")},
                             {u"Kerstreces"_s, day("2027-12-24"), day("2028-01-07")}};
        const WorkCalendar work(calendar);
        QCOMPARE(work.dayOffName(day("2027-07-24")), u"Bouwvak 2027"_s);
        QCOMPARE(work.dayOffName(day("2027-12-25")), u"Eerste Kerstdag"_s); // holiday first
        QCOMPARE(work.dayOffName(day("2028-01-03")), u"Kerstreces"_s);
        // 8 January 2028 is a Saturday after Kerstreces ends: a plain weekend day gets no name,
        // while a Saturday inside a closure still counts as a day off.
        QCOMPARE(work.dayOffName(day("2028-01-08")), QString());
        QVERIFY(work.isDayOff(day("2027-07-24"))); // a Saturday inside the closure
    }
};

QTEST_GUILESS_MAIN(TestWorkCalendar)
#include "tst_workcalendar.moc"
