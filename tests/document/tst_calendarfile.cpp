/*
 * Tests reading and writing of the optional calendar member: the working weekdays, whether public
 * holidays count, which holidays are skipped, the closure periods and the duration unit. fileWith
 * wraps a calendar member in a minimal plan, and describe flattens the calendar that was read into
 * one line, so each table row states its repaired result. Every row is then written and read again
 * to check that text and values stay stable. Other tests check the closure cap, the written layout
 * and its place after the print settings, and that a document without a calendar gets no calendar
 * member.
 */
#include "document/projectfile.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The calendar in one line, so that a table row states what reading must give.
QString describe(const std::optional<ProjectCalendar> &calendar)
{
    // An absent member or one of the wrong type reads as no calendar, shown as "none".
    if (!calendar)
        return u"none"_s;
    QStringList days;
    // Weekdays 1 to 7 are tested one by one, so the list comes out sorted whatever order the file
    // used.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (calendar->worksOn(weekday))
            days << QString::number(weekday);
    }
    QStringList skipped;
    // Every holiday is tested by index against the skippedHolidays bits, so keys are listed in
    // enum order, not file order.
    for (int i = 0; i < kPublicHolidayCount; ++i) {
        if (calendar->skippedHolidays & holidayBit(PublicHoliday(i)))
            skipped << holidayKey(PublicHoliday(i));
    }
    QStringList closures;
    for (const Closure &closure : calendar->closures)
        closures << u"'%1' %2..%3"_s.arg(closure.name, closure.first.iso(), closure.last.iso());
    return u"days %1; holidays %2; skip %3; closures [%4]; %5"_s.arg(
        days.join(u','), calendar->publicHolidays ? u"on"_s : u"off"_s, skipped.join(u','),
        closures.join(u", "_s), toText(calendar->durationUnit));
}

QString fileWith(const QString &calendarMember)
{
    // A null string leaves the calendar member out, which is how the "absent" row is built.
    return u"{\"project\": {\"name\": \"P\", \"startDate\": \"2027-01-04\", \"endDate\": "
           "\"2027-12-20\"}"_s +
           (calendarMember.isNull() ? QString() : u", \"calendar\": "_s + calendarMember) + u"}"_s;
}

// What an empty object reads to: Monday to Friday, public holidays on, two holidays skipped, no
// closures and calendar days.
const QString kDefaults =
    u"days 1,2,3,4,5; holidays on; skip goedeVrijdag,bevrijdingsdag; closures []; calendarDays"_s;

} // namespace

class TestCalendarFile : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("expected");

        QTest::newRow("absent") << QString() << u"none"_s;
        QTest::newRow("null") << u"null"_s << u"none"_s;
        QTest::newRow("text") << u"\"workdays\""_s << u"none"_s;
        QTest::newRow("number") << u"5"_s << u"none"_s;
        QTest::newRow("empty object takes the defaults") << u"{}"_s << kDefaults;
        QTest::newRow("array stands in for an empty object") << u"[]"_s << kDefaults;
        QTest::newRow("the form of the issue")
            << uR"({"workdays": [1, 2, 3, 4, 5], "publicHolidays": true,
                    "skipHolidays": ["goedeVrijdag", "bevrijdingsdag"],
                    "closures": [{"name": "Bouwvak 2027", "start": "2027-07-19",
                                  "end": "2027-08-06"}],
                    "durationUnit": "calendarDays"})"_s
            << u"days 1,2,3,4,5; holidays on; skip goedeVrijdag,bevrijdingsdag; "
               "closures ['Bouwvak 2027' 2027-07-19..2027-08-06]; calendarDays"_s;
        // Fractions, 0, 8, text and booleans are dropped, and the repeated 1 collapses, leaving
        // 1,3,6.
        QTest::newRow("weekdays sorted, doubles, fractions and strangers dropped")
            << uR"({"workdays": [6, 1, 1, 3.5, 0, 8, "2", true, 3]})"_s
            << u"days 1,3,6; holidays on; skip goedeVrijdag,bevrijdingsdag; closures []; "
               "calendarDays"_s;
        QTest::newRow("no working weekday falls back to Monday to Friday")
            << uR"({"workdays": []})"_s << kDefaults;
        QTest::newRow("only bad weekdays fall back too")
            << uR"({"workdays": [0, 9, "x"]})"_s << kDefaults;
        QTest::newRow("workdays not a list") << uR"({"workdays": "1-5"})"_s << kDefaults;
        // Keys are case-sensitive, so Koningsdag and sinterklaas are dropped along with the
        // number; the repeat collapses, and the given list replaces the default skips.
        QTest::newRow("holidays off, none skipped, unknown keys dropped")
            << uR"({"publicHolidays": false, "skipHolidays": ["koningsdag", "Koningsdag",
                    "sinterklaas", 3, "tweedeKerstdag", "koningsdag"]})"_s
            << u"days 1,2,3,4,5; holidays off; skip koningsdag,tweedeKerstdag; closures []; "
               "calendarDays"_s;
        QTest::newRow("empty skip list skips nothing")
            << uR"({"skipHolidays": []})"_s
            << u"days 1,2,3,4,5; holidays on; skip ; closures []; calendarDays"_s;
        QTest::newRow("publicHolidays not a boolean keeps the default")
            << uR"({"publicHolidays": "nee"})"_s << kDefaults;
        // The first closure's name is trimmed and its days are swapped; the second is dropped for
        // an impossible day and the third for having no end. The nameless one is kept with an
        // empty name, and the plain values are dropped.
        QTest::newRow("closures repaired")
            << uR"({"closures": [
                    {"name": "  Kerstreces\t", "start": "2028-01-07", "end": "2027-12-24"},
                    {"name": "Verkeerd", "start": "2027-02-30", "end": "2027-03-01"},
                    {"name": "Zonder einde", "start": "2027-05-01"},
                    {"start": "2027-06-01", "end": "2027-06-01"},
                    "geen object", 17]})"_s
            << u"days 1,2,3,4,5; holidays on; skip goedeVrijdag,bevrijdingsdag; closures "
               "['Kerstreces' 2027-12-24..2028-01-07, '' 2027-06-01..2027-06-01]; calendarDays"_s;
        QTest::newRow("working days counted")
            << uR"({"durationUnit": "workdays"})"_s
            << u"days 1,2,3,4,5; holidays on; skip goedeVrijdag,bevrijdingsdag; closures []; "
               "workdays"_s;
        // Unit names are case-sensitive, so this one falls back to calendar days.
        QTest::newRow("unknown unit") << uR"({"durationUnit": "Workdays"})"_s << kDefaults;
    }
    void reading()
    {
        QFETCH(QString, member);
        QFETCH(QString, expected);
        const std::optional<ProjectDocument> document = parseProject(fileWith(member));
        QVERIFY(document);
        QCOMPARE(describe(document->calendar), expected);

        // What is written reads back to the same document and the same text.
        const QString written = serializeProject(*document);
        const std::optional<ProjectDocument> again = parseProject(written);
        QVERIFY(again);
        QCOMPARE(describe(again->calendar), expected);
        QCOMPARE(serializeProject(*again), written);
        // The calendar member is written exactly when the document has a calendar.
        QCOMPARE(written.contains(u"\"calendar\""_s), document->calendar.has_value());
    }

    void atMostFiveHundredClosures()
    {
        QStringList closures;
        // 600 are offered; the expected last name S499 shows that the first kMaxClosures are kept
        // and the later ones dropped.
        for (int i = 0; i < 600; ++i)
            closures << u"{\"name\": \"S%1\", \"start\": \"2027-01-01\", \"end\": \"2027-01-02\"}"_s
                            .arg(i);
        const std::optional<ProjectDocument> document =
            parseProject(fileWith(u"{\"closures\": [%1]}"_s.arg(closures.join(u','))));
        QVERIFY(document && document->calendar);
        QCOMPARE(document->calendar->closures.size(), ProjectCalendar::kMaxClosures);
        QCOMPARE(document->calendar->closures.constLast().name, u"S499"_s);
    }

    void writtenInAFixedOrderAfterThePrintSettings()
    {
        ProjectDocument document = newProject();
        QVERIFY(document.calendar); // a plan begun in the app counts its holidays
        // The name has spaces and the start comes after the end; the expected text shows both
        // repaired when written.
        document.calendar->closures = {{u" Bouwvak 2027 "_s, "2027-08-06"_day, "2027-07-19"_day}};
        document.calendar->durationUnit = DurationUnit::Workdays;
        const QString text = serializeProject(document);
        const qsizetype at = text.indexOf(u"  \"calendar\": {"_s);
        // The calendar must follow horizontalPages, the last of the print settings.
        QVERIFY(at > text.indexOf(u"\"horizontalPages\""_s));
        QCOMPARE(text.mid(at), uR"(  "calendar": {
    "workdays": [
      1,
      2,
      3,
      4,
      5
    ],
    "publicHolidays": true,
    "skipHolidays": [
      "goedeVrijdag",
      "bevrijdingsdag"
    ],
    "closures": [
      {
        "name": "Bouwvak 2027",
        "start": "2027-07-19",
        "end": "2027-08-06"
      }
    ],
    "durationUnit": "workdays"
  }
}
)"_s);
    }

    void aDocumentWithoutCalendarIsWrittenAsBefore()
    {
        // sampleProject has no calendar, so its text must end right after the print settings.
        ProjectDocument document = sampleProject();
        QVERIFY(!document.calendar);
        const QString text = serializeProject(document);
        QVERIFY(!text.contains(u"calendar"_s));
        QVERIFY(text.endsWith(u"    \"horizontalPages\": 2\n  }\n}\n"_s));
    }
};

QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendarfile.moc"
