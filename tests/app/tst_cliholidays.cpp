// `wendra-cli holidays`: the lines it prints for a year alone and for a project's calendar, and
// how it refuses a wrong call.

#include "programrun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra::testing;

namespace {

// The plan fed on standard input in most rows: weekdays Monday to Friday, public holidays on with
// three skipped, and two closures. The expected 2027 rows show the skips, since Goede Vrijdag,
// Bevrijdingsdag and Tweede Pinksterdag are absent. The second closure's start lies after its end,
// yet the expected rows still list 2027-08-04, -05 and -06.
const QByteArray kPlan = R"({"project": {"name": "Dak", "startDate": "2027-01-04",
  "endDate": "2027-12-20"},
  "calendar": {"workdays": [1, 2, 3, 4, 5], "publicHolidays": true,
    "skipHolidays": ["goedeVrijdag", "bevrijdingsdag", "tweedePinksterdag"],
    "closures": [{"name": "Kerstreces", "start": "2027-12-24", "end": "2028-01-04"},
                 {"name": "Bouwvak 2027", "start": "2027-08-06", "end": "2027-08-04"}],
    "durationUnit": "workdays"}})";

// A project with no calendar object; its row expects no lines and exit status 0, unlike a bare
// year, which prints every holiday.
const QByteArray kNoCalendar =
    R"({"project": {"name": "Oud", "startDate": "2027-01-04", "endDate": "2027-03-01"}})";

} // namespace

class TestCliHolidays : public QObject
{
    Q_OBJECT
private slots:
    void holidays_data()
    {
        // Each row gives the command line after the program name, the bytes fed to standard input,
        // and the exact exit status, standard output and standard error expected.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        // With no file, all eleven holidays of the year are printed in date order, one date and
        // name per line with a tab between them. Koningsdag lands on 04-26 because 2025-04-27 is a
        // Sunday.
        QTest::newRow("all eleven of 2025")
            << QStringList{u"holidays"_s, u"2025"_s} << QByteArray() << 0
            << QByteArray("2025-01-01\tNieuwjaarsdag\n2025-04-18\tGoede Vrijdag\n"
                          "2025-04-20\tEerste Paasdag\n2025-04-21\tTweede Paasdag\n"
                          "2025-04-26\tKoningsdag\n2025-05-05\tBevrijdingsdag\n"
                          "2025-05-29\tHemelvaartsdag\n2025-06-08\tEerste Pinksterdag\n"
                          "2025-06-09\tTweede Pinksterdag\n2025-12-25\tEerste Kerstdag\n"
                          "2025-12-26\tTweede Kerstdag\n")
            << QByteArray();
        // Closures are listed day by day, weekend days included (2027-12-25 is a Saturday), and
        // the year-end closure is cut at 12-31. Where a holiday and a closure share a date, the
        // holiday row comes first.
        QTest::newRow("a project's days off, closures by day, from standard input")
            << QStringList{u"holidays"_s, u"2027"_s, u"-"_s} << kPlan << 0
            << QByteArray("2027-01-01\tNieuwjaarsdag\n2027-03-28\tEerste Paasdag\n"
                          "2027-03-29\tTweede Paasdag\n2027-04-27\tKoningsdag\n"
                          "2027-05-06\tHemelvaartsdag\n2027-05-16\tEerste Pinksterdag\n"
                          "2027-08-04\tBouwvak 2027\n2027-08-05\tBouwvak 2027\n"
                          "2027-08-06\tBouwvak 2027\n2027-12-24\tKerstreces\n"
                          "2027-12-25\tEerste Kerstdag\n2027-12-25\tKerstreces\n"
                          "2027-12-26\tTweede Kerstdag\n2027-12-26\tKerstreces\n"
                          "2027-12-27\tKerstreces\n2027-12-28\tKerstreces\n"
                          "2027-12-29\tKerstreces\n2027-12-30\tKerstreces\n"
                          "2027-12-31\tKerstreces\n")
            << QByteArray();
        // The '--' ends the options, so 2028 is read as the year. The same closure now shows only
        // its days from 01-01 to 01-04, and the three skipped holidays are absent again.
        QTest::newRow("the closure's days in the next year")
            << QStringList{u"holidays"_s, u"--"_s, u"2028"_s, u"-"_s} << kPlan << 0
            << QByteArray("2028-01-01\tNieuwjaarsdag\n2028-01-01\tKerstreces\n"
                          "2028-01-02\tKerstreces\n2028-01-03\tKerstreces\n"
                          "2028-01-04\tKerstreces\n2028-04-16\tEerste Paasdag\n"
                          "2028-04-17\tTweede Paasdag\n2028-04-27\tKoningsdag\n"
                          "2028-05-25\tHemelvaartsdag\n2028-06-04\tEerste Pinksterdag\n"
                          "2028-12-25\tEerste Kerstdag\n2028-12-26\tTweede Kerstdag\n")
            << QByteArray();
        QTest::newRow("a project without a calendar has none")
            << QStringList{u"holidays"_s, u"2027"_s, u"-"_s} << kNoCalendar << 0 << QByteArray()
            << QByteArray();
        // Words, years outside 1583 to 9999 and signed numbers are all refused with exit status 2.
        // Each gets the same message, quoting the argument as given.
        QTest::newRow("a year that is no number")
            << QStringList{u"holidays"_s, u"twintig"_s} << QByteArray() << 2 << QByteArray()
            << QByteArray("wendra-cli: ongeldig jaar 'twintig'; geef een jaar van 1583 tot en "
                          "met 9999.\n");
        QTest::newRow("a year before the Gregorian calendar")
            << QStringList{u"holidays"_s, u"1582"_s} << QByteArray() << 2 << QByteArray()
            << QByteArray("wendra-cli: ongeldig jaar '1582'; geef een jaar van 1583 tot en "
                          "met 9999.\n");
        QTest::newRow("a signed year")
            << QStringList{u"holidays"_s, u"+2025"_s} << QByteArray() << 2 << QByteArray()
            << QByteArray("wendra-cli: ongeldig jaar '+2025'; geef een jaar van 1583 tot en "
                          "met 9999.\n");
        // A missing year and a second file argument both draw the usage line, also with exit
        // status 2.
        QTest::newRow("no year")
            << QStringList{u"holidays"_s} << QByteArray() << 2 << QByteArray()
            << QByteArray("wendra-cli: gebruik: wendra-cli holidays JAAR [BESTAND]; zie "
                          "wendra-cli holidays --help.\n");
        QTest::newRow("too many files")
            << QStringList{u"holidays"_s, u"2025"_s, u"a"_s, u"b"_s} << QByteArray() << 2
            << QByteArray()
            << QByteArray("wendra-cli: gebruik: wendra-cli holidays JAAR [BESTAND]; zie "
                          "wendra-cli holidays --help.\n");
        // Valid JSON that is not a project object is refused, and standard input is named
        // 'standaardinvoer' in the message.
        QTest::newRow("not a project")
            << QStringList{u"holidays"_s, u"2025"_s, u"-"_s} << QByteArray("[1, 2]") << 2
            << QByteArray()
            << QByteArray("wendra-cli: standaardinvoer: Dit bestand is geen geldig "
                          "Wendra-project.\n");
    }
    void holidays()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const ProgramRun run = runProgram(u"" WENDRA_CLI ""_s, arguments, input);
        // Standard error is compared first, so a failing row shows the program's own message
        // before any other difference.
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, exitCode);
    }

    void aMissingFileIsNamed()
    {
        const ProgramRun run =
            runProgram(u"" WENDRA_CLI ""_s, {u"holidays"_s, u"2025"_s, u"/nonexistent/p.wdproj"_s});
        QCOMPARE(run.exitCode, 2);
        // Only the prefix naming the path is fixed; the rest of the line is the reason the open
        // failed, and it is left unchecked.
        QVERIFY2(run.err.startsWith("wendra-cli: /nonexistent/p.wdproj: "), run.err.constData());
        QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCliHolidays)
#include "tst_cliholidays.moc"
