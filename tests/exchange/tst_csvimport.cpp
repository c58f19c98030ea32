/*
 * Checks the table import in readCsvTable: a plan exported with csvText and read back, hand-made
 * tables with different separators, encodings and date styles, a milestone section, the inputs
 * that are refused, and the single-date parser csv::parseDate. Results are compared through the
 * name-based lines of planfixture. Each import is checked for its per-row report and, when it is
 * refused, its failure message. The expected task statuses depend on the day set in initTestCase.
 */
#include "planfixture.h"

#include "exchange/csvimport.h"
#include "exchange/csvtable.h"

#include "document/projectfile.h"
#include "print/engine/csvexport.h"

#include <QTest>

using namespace wendra;
using namespace wendra::planfixture;

namespace {

// The sample plan with what a table makes hard: separators, quotes and formula starts in
// names, parties with and without a name, a note over two lines.
ProjectDocument tablePlan()
{
    ProjectDocument document = sampleProject();
    document.parties = {{u"a"_s, u"Jan"_s, u"Jansen BV"_s, {}, {}, partyColours().at(0)},
                        {u"b"_s, {}, u"Elektro; Noord"_s, {}, {}, partyColours().at(1)}};
    document.tasks[0].name = u"=Sloop \"oud\"; fase 2"_s;
    document.tasks[0].partyId = u"a"_s;
    document.tasks[1].partyId = u"b"_s;
    document.tasks[2].notes = u"Eerste regel\r\ntweede regel"_s;
    document.phases[1].name = u"-Fundering"_s;
    return document;
}

// Encodes only € and ’ specially; every other character becomes the low byte of its code, which
// matches Windows-1252 for characters such as é.
QByteArray windows1252(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c == u'€')
            bytes += '\x80';
        else if (c == u'’')
            bytes += '\x92';
        else
            bytes += char(c.unicode());
    }
    return bytes;
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
private slots:
    // Set before any test runs; the expected statuses read against 15 September 2026: a task
    // ending 4 September at 50% is delayed, one over 14 to 18 September at 50% is in progress, and
    // one starting 21 September is planned.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-09-15"); }

    void whatSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<std::function<QStringList(const ProjectDocument &)>>("aspect");
        QTest::newRow("phases in order")
            << std::function([](const ProjectDocument &document) { return phaseNames(document); });
        QTest::newRow("tasks: phase, dates, progress, status, priority, party, notes")
            << std::function([](const ProjectDocument &document) {
                   QStringList lines = taskLines(document);
                   // A table has one line per row: a line break in a note becomes a space.
                   lines.replaceInStrings(u"\r\n"_s, u" "_s);
                   return lines;
               });
        QTest::newRow("parties by the name they show")
            << std::function([](const ProjectDocument &document) {
                   // Compares what a party shows, its name or else its company, rather than both
                   // fields.
                   QStringList names;
                   for (const Party &party : document.parties)
                       names << (party.name.isEmpty() ? party.company : party.name);
                   return names;
               });
    }

    void whatSurvivesTheRoundTrip()
    {
        QFETCH(std::function<QStringList(const ProjectDocument &)>, aspect);
        // The export must read back with no report lines, and each aspect must match, so the
        // formula starts, quotes, semicolons and two-line note of tablePlan survive the text
        // format.
        const ProjectDocument original = tablePlan();
        const ImportResult back = readCsvTable(csvText(original).toUtf8());
        QVERIFY2(back.document, qPrintable(back.failure));
        QCOMPARE(back.report, QStringList());
        QCOMPARE(aspect(*back.document), aspect(original));
    }

    void tables_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QStringList>("report");
        // With no phase column both tasks land in Algemeen; "50%" reads as 50, and 100 gives
        // status completed.
        QTest::newRow("Dutch spreadsheet, semicolons, Windows-1252")
            << windows1252(u"Taaknaam;Begin;Eind;% gereed;Resource\r\n"
                           "Metselwerk café;1-9-2026;4-9-2026;50%;Bouw€\r\n"
                           "Kozijnen’s;07-09-2026;11-09-2026;100;Bouw€\r\n"_s)
            << QStringList{u"Algemeen|Metselwerk café|2026-09-01|2026-09-04|50|delayed|normal|"
                           "Bouw€|"_s,
                           u"Algemeen|Kozijnen’s|2026-09-07|2026-09-11|100|completed|normal|"
                           "Bouw€|"_s}
            << QStringList();
        // Progress 0.5 is read as a fraction, 50; the empty Finish gives an end equal to the
        // start; "urgent" is not a known priority and gives normal, while "High" gives high.
        QTest::newRow("English, commas, quotes, UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbfName,Phase,Start,Finish,Progress,Notes,Priority\n"
                          "Foundation,Shell,2026-09-14,2026-09-18,0.5,\"a, \"\"b\"\"\",High\n"
                          "Roof,Shell,2026-09-21,,0,,urgent\n")
            << QStringList{u"Shell|Foundation|2026-09-14|2026-09-18|50|in_progress|high||a, \"b\""_s,
                           u"Shell|Roof|2026-09-21|2026-09-21|0|planned|normal||"_s}
            << QStringList();
        // Short years and Dutch or English month names: "25-okt-26" is 25 October 2026, and the
        // weekday word in "di 22-09-26" does not stop the date.
        QTest::newRow("tabs, short years and month names, status labels")
            << QByteArray("Taak\tStart\tEinde\tStatus\tBetrokkene\n"
                          "Stucwerk\t21 sep 2026\t25-okt-26\tGepland\tJan\n"
                          "Tegelwerk\tdi 22-09-26\t2 March 2027\tin_progress\tJan\n")
            << QStringList{u"Algemeen|Stucwerk|2026-09-21|2026-10-25|0|planned|normal|Jan|"_s,
                           u"Algemeen|Tegelwerk|2026-09-22|2027-03-02|0|in_progress|normal|Jan|"_s}
            << QStringList();
        const QString unicodeText =
            u"\uFEFFTaak\tStart\tEinde\r\nGevel \u00e9\u20ac\t1-9-2026\t4-9-2026\r\n"_s;
        // Each UTF-16 code unit takes two bytes, hence size() * 2; the bytes are the string's own
        // code units, byte-order mark included.
        QTest::newRow("Unicode text: UTF-16 with a byte-order mark, tabs")
            << QByteArray(reinterpret_cast<const char *>(unicodeText.utf16()),
                          unicodeText.size() * 2)
            << QStringList{u"Algemeen|Gevel é€|2026-09-01|2026-09-04|0|delayed|normal||"_s}
            << QStringList();
        // 13 cannot be a month, so 9/13/2026 is read month first, and the row expects 10/2/2026
        // read the same way: 2 October rather than 10 February.
        QTest::newRow("slashed dates month first when one cannot be day first")
            << QByteArray("Task;Start;End\nA;9/13/2026;10/2/2026\n")
            << QStringList{u"Algemeen|A|2026-09-13|2026-10-02|0|delayed|normal||"_s}
            << QStringList();
        QTest::newRow("rows that cannot be read are reported by their line")
            << QByteArray("Taak;Start;Einde;Notities\n"
                          ";01-09-2026;02-09-2026;geen naam\n"
                          "Dak;\"32-09-2026\";;\n"
                          "Goot;01-10-2026;morgen;\"twee\nregels\"\n"
                          "\n"
                          "Riool;01-10-2026;02-10-2026;\n")
            << QStringList{u"Algemeen|Riool|2026-10-01|2026-10-02|0|planned|normal||"_s}
            << QStringList{u"Regel 2: er staat geen taaknaam in."_s,
                           u"Regel 3: de datum '32-09-2026' is onleesbaar."_s,
                           u"Regel 4: de datum 'morgen' is onleesbaar."_s};
    }

    void tables()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, tasks);
        QFETCH(QStringList, report);
        const ImportResult result = readCsvTable(bytes);
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(taskLines(*result.document), tasks);
        QCOMPARE(result.report, report);
    }

    void milestonesFromTheirSection()
    {
        // The row in the Mijlpalen phase becomes a milestone rather than a task, so only Afbouw is
        // left as a phase, with order 1. The project runs from the task start on 14 December to
        // the milestone on 18 December.
        const ImportResult result = readCsvTable("Taak;Fase;Start;Einde;Notities\n"
                                                 "Oplevering;Mijlpalen;18-12-2026;;Sleutels\n"
                                                 "Schilderen;Afbouw;14-12-2026;17-12-2026;\n");
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(milestoneLines(*result.document),
                 QStringList{u"Oplevering|2026-12-18|Sleutels"_s});
        QCOMPARE(phaseNames(*result.document), QStringList{u"Afbouw@1"_s});
        QCOMPARE(result.document->project.startDate, "2026-12-14"_day);
        QCOMPARE(result.document->project.endDate, "2026-12-18"_day);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        // An empty input, or a table without a name or start column, is not taken as a table; a
        // valid header with no rows gives importNothing instead. An end column is not required.
        QTest::newRow("empty") << QByteArray() << msg(MessageKey::importNotTable);
        QTest::newRow("no name column") << QByteArray("Start;Einde\n01-09-2026;02-09-2026\n")
                                        << msg(MessageKey::importNotTable);
        QTest::newRow("no start column")
            << QByteArray("Taak;Einde\nA;02-09-2026\n") << msg(MessageKey::importNotTable);
        QTest::newRow("a header only")
            << QByteArray("Taak;Start\n") << msg(MessageKey::importNothing);
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const ImportResult result = readCsvTable(bytes);
        QVERIFY(!result.document);
        QCOMPARE(result.failure, failure);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day"); // empty: not a date
        QTest::newRow("dd-mm-yyyy") << u"01-09-2026"_s << u"2026-09-01"_s;
        QTest::newRow("d-m-yy") << u"1-9-26"_s << u"2026-09-01"_s;
        QTest::newRow("yyyy-mm-dd") << u"2026-09-01"_s << u"2026-09-01"_s;
        QTest::newRow("with a time") << u"2026-09-01 08:00:00"_s << u"2026-09-01"_s;
        QTest::newRow("dots") << u"1.9.2026"_s << u"2026-09-01"_s;
        QTest::newRow("Dutch month") << u"1 mrt 2027"_s << u"2027-03-01"_s;
        QTest::newRow("English month, full") << u"1-October-2026"_s << u"2026-10-01"_s;
        // Dates are checked, not rolled over: 29 February exists in 2028 but gives no date in
        // 2027.
        QTest::newRow("leap day") << u"29-02-2028"_s << u"2028-02-29"_s;
        QTest::newRow("no leap day") << u"29-02-2027"_s << QString();
        // This dashed text is not swapped to month first, so month 13 gives no date.
        QTest::newRow("month 13") << u"01-13-2026"_s << QString();
        QTest::newRow("unknown month") << u"1 foo 2026"_s << QString();
        QTest::newRow("a word") << u"volgende week"_s << QString();
        // A bare number is not taken as a date.
        QTest::newRow("a number") << u"46000"_s << QString();
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, day);
        const std::optional<Day> parsed = csv::parseDate(text);
        QCOMPARE(parsed ? parsed->iso() : QString(), day);
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
