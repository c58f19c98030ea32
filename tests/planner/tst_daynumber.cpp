/*
 * Checks that quickDayNumber agrees with dayNumber, first on chosen strings that include malformed
 * and out-of-range dates, then on every date between 1900 and 2300 written out by
 * isoDateFromDayNumber. On malformed text the two need only return the same value, whatever it is.
 */
#include "planner/geometry/daynumber.h"

#include <QTest>

using namespace wendra;

class TestDayNumber : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithTheParser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << "2026-09-01";
        QTest::newRow("leap day") << "2028-02-29";
        QTest::newRow("day beyond the month") << "2026-02-30";
        QTest::newRow("day 99") << "2026-01-99";
        QTest::newRow("day zero") << "2026-05-00";
        QTest::newRow("month zero") << "2026-00-10";
        QTest::newRow("month 13") << "2026-13-01";
        QTest::newRow("year 0999") << "0999-12-31";
        QTest::newRow("unpadded") << "2026-9-1";
        QTest::newRow("letter in the day") << "2026-09-0x";
        QTest::newRow("sign in the month") << "2026-+1-01";
        QTest::newRow("empty") << "";
    }
    void agreesWithTheParser()
    {
        QFETCH(QString, text);
        // Agreement is all that is asked, so a rejected string passes as long as both reject it
        // the same way.
        QCOMPARE(quickDayNumber(text), dayNumber(text));
    }

    void everyDayOfFourCenturies()
    {
        // Over 146,000 days, crossing the leap year 2000 and the non-leap years 1900, 2100 and
        // 2200.
        for (qint64 day = dayNumber(QStringLiteral("1900-01-01"));
             day <= dayNumber(QStringLiteral("2300-12-31")); ++day) {
            // Only well-formed text from the formatter is tried here; the first date that
            // disagrees is named in the failure.
            if (quickDayNumber(isoDateFromDayNumber(day)) != day)
                QFAIL(qPrintable(isoDateFromDayNumber(day)));
        }
    }
};

QTEST_APPLESS_MAIN(TestDayNumber)
#include "tst_daynumber.moc"
