/*
 * Tests readMspdi on exchange files and importPlan on plan files. A realistic data file must yield
 * every expected field, phase, link and calendar entry, plus an exact report of what was dropped.
 * Small hand-built files pin down the rules for dates, priorities, text and choosing a reader.
 * Broken, unsafe, oversized or empty inputs must be refused with a specific message. plan and task
 * build minimal files in the schema's namespace, so each case changes only what it tests, and the
 * last test cuts the data file at many points and expects every cut to be refused.
 */
#include "planfixture.h"

#include "exchange/mspdireader.h"
#include "exchange/planimport.h"

#include <QTest>

using namespace wendra;
using namespace wendra::planfixture;

namespace {

QByteArray plan(const QString &tasks, const QString &rest = {})
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks>"_s +
            tasks + u"</Tasks>"_s + rest + u"</Project>\n"_s)
        .toUtf8();
}

// Gives a task with the given UID, the name "Taak" plus that UID, and outline level 1, followed by
// inner. For example, task(u"1"_s, {}) gives a task named Taak 1 with no dates.
QString task(const QString &uid, const QString &inner)
{
    return u"<Task><UID>%1</UID><Name>Taak %1</Name><OutlineLevel>1</OutlineLevel>%2</Task>"_s.arg(
        uid, inner);
}

} // namespace

class TestMspdiImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-09-15"); }

    // Every aspect of the data file is compared against fixed values. The report is compared as an
    // exact list, so both its entries and their order matter.
    void realisticPlan()
    {
        const ImportResult result = readMspdi(dataFile(u"aanbouw.xml"_s));
        QVERIFY2(result.document, qPrintable(result.failure));
        const ProjectDocument &document = *result.document;

        QCOMPARE(document.project.name, u"Aanbouw Dijkstra"_s);
        QCOMPARE(document.project.company, u"Bouwbedrijf Hoekstra"_s);
        QCOMPARE(document.project.description,
                 u"Aanbouw aan de achterzijde, 4 bij 6 meter, met plat dak."_s);
        QCOMPARE(document.project.startDate, "2026-09-01"_day);
        QCOMPARE(document.project.endDate, "2026-11-20"_day);

        // "Afbouw" only groups two summaries, so it has no phase of its own.
        QCOMPARE(phaseNames(document), (QStringList{u"Ruwbouw@1"_s, u"Ruwbouw / Fundering@2"_s,
                                                    u"Afbouw / Installaties@3"_s,
                                                    u"Afbouw / Afwerking@4"_s, u"Algemeen@5"_s}));
        // Each line holds phase, name, first and last day, percent, status, priority, party and
        // notes. Funderingsbalken storten keeps only Jan Jansen, and the report below says Beton
        // was dropped.
        QCOMPARE(
            taskLines(document),
            (QStringList{
                u"Ruwbouw / Fundering|Grondwerk|2026-09-01|2026-09-04|100|completed|high|Jan "
                "Jansen|Inclusief afvoer van grond."_s,
                u"Ruwbouw / Fundering|Funderingsbalken storten|2026-09-07|2026-09-11|50|"
                "delayed|critical|Jan Jansen|"_s,
                u"Ruwbouw / Fundering|Vloer storten|2026-09-14|2026-09-18|0|delayed|normal||"_s,
                u"Ruwbouw|Metselwerk|2026-09-21|2026-10-02|0|planned|low||"_s,
                u"Ruwbouw|Dak|2026-10-05|2026-10-09|0|planned|high||"_s,
                u"Afbouw / Installaties|Elektra|2026-10-19|2026-10-23|0|planned|normal|"
                "Installatiebedrijf De Vries|"_s,
                u"Afbouw / Installaties|Loodgieter|2026-10-26|2026-10-30|0|planned|normal||"_s,
                u"Afbouw / Afwerking|Stucwerk & schilderen|2026-11-02|2026-11-13|0|planned|"
                "normal||"_s,
                u"Algemeen|Opruimen bouwplaats|2026-11-16|2026-11-16|0|planned|normal||"_s}));
        QCOMPARE(milestoneLines(document),
                 (QStringList{u"Start bouw|2026-09-01|Sleuteloverdracht terrein."_s,
                              u"Oplevering|2026-11-20|"_s}));
        // Beton is still kept as a party, with no company, even though it is not kept on its task.
        QCOMPARE(partyLines(document),
                 (QStringList{u"Jan Jansen|Jansen Grondwerken"_s, u"Installatiebedrijf De Vries|"_s,
                              u"Beton|"_s}));
        // Six links remain, each between two tasks. Links touching a milestone, and the one naming
        // predecessor 99, do not appear.
        QCOMPARE(linkLines(document),
                 (QStringList{u"Grondwerk>Funderingsbalken storten"_s,
                              u"Funderingsbalken storten>Vloer storten"_s,
                              u"Vloer storten>Metselwerk"_s, u"Metselwerk>Dak"_s, u"Dak>Elektra"_s,
                              u"Loodgieter>Stucwerk & schilderen"_s}));

        QVERIFY(document.calendar);
        const ProjectCalendar &calendar = *document.calendar;
        // The expected week is Monday to Friday, with public holidays on, EersteKerstdag observed
        // and Koningsdag not.
        QCOMPARE(calendar.workdays, ProjectCalendar::kMondayToFriday);
        QVERIFY(calendar.publicHolidays);
        QVERIFY(calendar.observes(PublicHoliday::EersteKerstdag));
        QVERIFY(!calendar.observes(PublicHoliday::Koningsdag));
        // The closures keep the file's order, December before October, not date order.
        QCOMPARE(calendar.closures,
                 (QList<Closure>{{u"Uitzondering"_s, "2026-12-24"_day, "2026-12-24"_day},
                                 {u"Herfstvakantie"_s, "2026-10-12"_day, "2026-10-16"_day}}));

        // The entries cover a calendar not taken over, two calendar exceptions not kept, parties
        // and predecessors beyond one per task, and link types turned into finish-start. They also
        // cover lags, costs, work and a task's own calendar, links involving milestones, and a
        // predecessor UID not in the file.
        QCOMPARE(result.report,
                 (QStringList{
                     u"Kalender 24 uur is niet overgenomen."_s,
                     u"Kalender Standaard: de uitzondering Nieuwjaar is niet overgenomen."_s,
                     u"Kalender Standaard: de uitzondering Inhaalzaterdag is niet overgenomen."_s,
                     u"Funderingsbalken storten: betrokkene Beton is niet overgenomen; Wendra "
                     "houdt één betrokkene per taak."_s,
                     u"Funderingsbalken storten: de eigen kalender 24 uur is niet overgenomen."_s,
                     u"Funderingsbalken storten: de kosten zijn niet overgenomen."_s,
                     u"Funderingsbalken storten: het werk (40 uur) is niet overgenomen."_s,
                     u"Grondwerk: de koppeling met Start bouw is niet overgenomen; alleen taken "
                     "hebben koppelingen."_s,
                     u"Funderingsbalken storten: de tussentijd van 1 d na Grondwerk is niet "
                     "overgenomen."_s,
                     u"Vloer storten: voorganger Grondwerk is niet overgenomen; Wendra houdt één "
                     "voorganger per taak."_s,
                     u"Metselwerk: de koppeling begin-begin na Vloer storten is overgenomen als "
                     "einde-begin."_s,
                     u"Dak: de koppeling einde-einde na Metselwerk is overgenomen als "
                     "einde-begin."_s,
                     u"Dak: de tussentijd van -4 uur na Metselwerk is niet overgenomen."_s,
                     u"Elektra: de koppeling begin-einde na Dak is overgenomen als einde-begin."_s,
                     u"Loodgieter: de koppeling met Start bouw is niet overgenomen; alleen taken "
                     "hebben koppelingen."_s,
                     u"Stucwerk & schilderen: voorganger 99 staat niet in het bestand."_s,
                     u"Oplevering: de koppeling met Opruimen bouwplaats is niet overgenomen; "
                     "alleen taken hebben koppelingen."_s}));
    }

    // Each row gives raw Start and Finish text and the first and last Day the reader must derive.
    // A finish at 00:00 belongs to the day before: 2026-03-07T00:00:00 gives a last day of
    // 2026-03-06. A start at 00:00 stays on its own day.
    void finishTimes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QString>("lastDay");
        QTest::newRow("17:00 ends that day") << u"2026-03-02T08:00:00"_s << u"2026-03-06T17:00:00"_s
                                             << u"2026-03-02"_s << u"2026-03-06"_s;
        QTest::newRow("00:00 ends the day before")
            << u"2026-03-02T08:00:00"_s << u"2026-03-07T00:00:00"_s << u"2026-03-02"_s
            << u"2026-03-06"_s;
        QTest::newRow("midnight start counts its own day")
            << u"2026-03-02T00:00:00"_s << u"2026-03-03T00:00:00"_s << u"2026-03-02"_s
            << u"2026-03-02"_s;
        // A finish earlier than the start still yields a one-day task on the start day.
        QTest::newRow("finish before start keeps one day")
            << u"2026-03-02T08:00:00"_s << u"2026-03-02T00:00:00"_s << u"2026-03-02"_s
            << u"2026-03-02"_s;
        // The remaining rows accept dates without a time, times without seconds, surrounding white
        // space and fractional seconds.
        QTest::newRow("dates without a time")
            << u"2026-03-02"_s << u"2026-03-04"_s << u"2026-03-02"_s << u"2026-03-04"_s;
        QTest::newRow("minutes without seconds")
            << u"2026-03-02T08:00"_s << u"2026-03-07T00:00"_s << u"2026-03-02"_s << u"2026-03-06"_s;
        QTest::newRow("white space around")
            << u" 2026-03-02T08:00:00\n"_s << u"\t2026-03-04T17:00:00 "_s << u"2026-03-02"_s
            << u"2026-03-04"_s;
        QTest::newRow("fractional seconds")
            << u"2026-03-02T08:00:00.000"_s << u"2026-03-04T17:00:00.5"_s << u"2026-03-02"_s
            << u"2026-03-04"_s;
    }

    // Each row builds a one-task file, so tasks.at(0) is that task.
    void finishTimes()
    {
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QString, firstDay);
        QFETCH(QString, lastDay);
        const ImportResult result = readMspdi(
            plan(task(u"1"_s, u"<Start>%1</Start><Finish>%2</Finish>"_s.arg(start, finish))));
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(result.document->tasks.at(0).startDate, Day::fromIso(firstDay));
        QCOMPARE(result.document->tasks.at(0).endDate, Day::fromIso(lastDay));
    }

    // 0 to 300 gives Low, 301 to 600 Normal, 601 to 800 High and 801 to 1000 Critical. Each
    // boundary is tested from both sides.
    void priorities_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<TaskPriority>("priority");
        QTest::newRow("0") << 0 << TaskPriority::Low;
        QTest::newRow("300") << 300 << TaskPriority::Low;
        QTest::newRow("301") << 301 << TaskPriority::Normal;
        QTest::newRow("600") << 600 << TaskPriority::Normal;
        QTest::newRow("601") << 601 << TaskPriority::High;
        QTest::newRow("800") << 800 << TaskPriority::High;
        QTest::newRow("801") << 801 << TaskPriority::Critical;
        QTest::newRow("1000") << 1000 << TaskPriority::Critical;
    }

    void priorities()
    {
        QFETCH(int, value);
        QFETCH(TaskPriority, priority);
        // The task has a Start but no Finish, and only its priority is compared.
        const ImportResult result = readMspdi(plan(task(
            u"1"_s, u"<Priority>%1</Priority><Start>2026-03-02T08:00:00</Start>"_s.arg(value))));
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(result.document->tasks.at(0).priority, priority);
    }

    // Names and notes come out as they were written, however the file spells them.
    void textAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        // Builds a one-task file with raw markup as the name and notes. Empty notes give
        // <Notes></Notes>, which is expected back as an empty string.
        const auto named = [](const QString &name, const QString &notes = {}) {
            return plan(u"<Task><UID>1</UID><Name>%1</Name><Notes>%2</Notes><OutlineLevel>1"
                        "</OutlineLevel><Start>2026-09-01T08:00:00</Start><Finish>"
                        "2026-09-02T17:00:00</Finish></Task>"_s.arg(name, notes));
        };
        // Entity references and both decimal and hex character references are replaced by their
        // characters: &#233; and &#xE9; each give é.
        QTest::newRow("references")
            << named(u"Gevel &amp; dak &lt;oost&gt; &#233;&#xE9; &quot;A&apos;"_s)
            << u"Gevel & dak <oost> éé \"A'"_s << QString();
        // CDATA content is kept as text, while the comment and the processing instruction vanish
        // without leaving a space.
        QTest::newRow("cdata and comments")
            << named(u"<![CDATA[a < b & c]]><!-- weg --> en <?pi x?>d"_s) << u"a < b & c en d"_s
            << QString();
        // A literal \r\n or \r becomes \n under XML's line-end handling, but &#13; is a reference
        // and survives as \r.
        QTest::newRow("line ends")
            << named(u"Dak"_s, u"een\r\ntwee\rdrie&#13;"_s) << u"Dak"_s << u"een\ntwee\ndrie\r"_s;
        // A byte order mark inside a text is an ordinary character and stays in the name.
        QTest::newRow("byte order mark in a text")
            << named(u"\uFEFFKozijnen"_s) << u"\uFEFFKozijnen"_s << QString();
        // Any prefix bound to the schema's namespace is accepted. This file also has no
        // declaration and uses dates without times.
        QTest::newRow("prefixed namespace")
            << QByteArray("<p:Project xmlns:p=\"http://schemas.microsoft.com/project\"><p:Tasks>"
                          "<p:Task><p:UID>1</p:UID><p:Name>Dak</p:Name><p:Start>2026-09-01"
                          "</p:Start><p:Finish>2026-09-02</p:Finish></p:Task></p:Tasks>"
                          "</p:Project>")
            << u"Dak"_s << QString();
        // Declares a single-byte encoding and writes the name's ç as one byte, which the reader
        // must decode according to the declaration.
        QByteArray latin1 = named(u"Gevel"_s);
        latin1.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
        latin1.replace("Gevel", "Fa\xe7"
                                "ade");
        QTest::newRow("declared single-byte encoding") << latin1 << u"Façade"_s << QString();
        // utf16() gives the string in the machine's byte order, and the leading U+FEFF tells the
        // reader which order that is.
        const QString wide = QString::fromUtf8(named(u"Façade"_s))
                                 .replace(u"UTF-8"_s, u"UTF-16"_s)
                                 .prepend(QChar(0xFEFF));
        QTest::newRow("UTF-16 with a byte order mark")
            << QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)
            << u"Façade"_s << QString();
    }

    void textAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, notes);
        const ImportResult result = readMspdi(bytes);
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(result.document->tasks.size(), 1);
        QCOMPARE(result.document->tasks.first().name, name);
        QCOMPARE(result.document->tasks.first().notes, notes);
    }

    // Opening a plan picks the reader by what the file holds, whatever its encoding.
    void openingPicksTheReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("taskName");
        // One task file with dates only. The rows send it as UTF-8, as UTF-16 with a byte order
        // mark, and alongside a semicolon table.
        const QByteArray markup = plan(task(u"1"_s, u"<Start>2026-09-01</Start><Finish>2026-09-02"
                                                    "</Finish>"_s));
        QTest::newRow("exchange file in UTF-8") << markup << u"Taak 1"_s;
        const QString wide =
            QChar(0xFEFF) + QString::fromUtf8(markup).replace(u"UTF-8"_s, u"UTF-16"_s);
        QTest::newRow("exchange file in UTF-16")
            << QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)
            << u"Taak 1"_s;
        // A header row and one row with day-month-year dates.
        QTest::newRow("table") << QByteArray("Taak;Start;Einde\nDak;1-9-2026;2-9-2026\n")
                               << u"Dak"_s;
    }

    void openingPicksTheReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, taskName);
        // Every row passes the same .xml path, the table too, so the choice of reader can only
        // come from the bytes.
        const ImportResult result = importPlan(bytes, u"/tmp/Aanbouw.xml"_s);
        QVERIFY2(result.document, qPrintable(result.failure));
        QCOMPARE(result.document->tasks.size(), 1);
        QCOMPARE(result.document->tasks.first().name, taskName);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        // Any DOCTYPE gives importUnsafe, with or without entity declarations, and also when it
        // appears inside the root.
        QTest::newRow("billion laughs")
            << dataFile(u"billion-laughs.xml"_s) << msg(MessageKey::importUnsafe);
        QTest::newRow("external entity")
            << dataFile(u"external-entity.xml"_s) << msg(MessageKey::importUnsafe);
        QTest::newRow("doctype without entities")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Project><Project "
                          "xmlns=\"http://schemas.microsoft.com/project\"/>")
            << msg(MessageKey::importUnsafe);
        QTest::newRow("undeclared entity") << plan(task(u"1"_s, u"<Notes>&geheim;</Notes>"_s))
                                           << msg(MessageKey::importBroken).arg(2);
        // A root that is not Project in the schema's namespace gives importNotMspdi: a foreign
        // namespace, no namespace, or another root element.
        QTest::newRow("wrong namespace")
            << dataFile(u"wrong-namespace.xml"_s) << msg(MessageKey::importNotMspdi);
        QTest::newRow("no namespace")
            << QByteArray("<Project><Tasks/></Project>") << msg(MessageKey::importNotMspdi);
        QTest::newRow("another root") << QByteArray("<html xmlns=\"http://schemas.microsoft.com/"
                                                    "project\"/>")
                                      << msg(MessageKey::importNotMspdi);
        QTest::newRow("truncated")
            << dataFile(u"truncated.xml"_s) << msg(MessageKey::importBroken).arg(309);
        QTest::newRow("empty") << QByteArray() << msg(MessageKey::importBroken).arg(1);
        QTest::newRow("text after the root")
            << plan(task(u"1"_s, {})) + "<Project/>" << msg(MessageKey::importBroken).arg(3);
        // 100000 nested elements inside Notes must give importTooDeep rather than a generic broken
        // message.
        QByteArray deep = plan(task(u"1"_s, u"<Notes>"_s + u"<a>"_s.repeated(100000) +
                                                u"</a>"_s.repeated(100000) + u"</Notes>"_s));
        QTest::newRow("nested a hundred thousand deep") << deep << msg(MessageKey::importTooDeep);
        // 64 MiB of trailing spaces plus the plan itself exceed 64 MiB, which gives
        // importTooLarge.
        QByteArray large = plan(task(u"1"_s, {}));
        large.append(64 * 1024 * 1024, ' ');
        QTest::newRow("over 64 MiB") << large << msg(MessageKey::importTooLarge);
        QTest::newRow("bytes that are not UTF-8")
            << plan(task(u"1"_s, {})).replace("Taak 1", "Taak \xff")
            << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("a control character")
            << plan(u"\n\n"_s + task(u"1"_s, u"<Notes>\x01</Notes>"_s))
            << msg(MessageKey::importBroken).arg(4);
        // These rows each break one well-formedness or namespace rule: a mismatched end tag, an
        // undeclared prefix, a repeated attribute, ]]> in text, and a reference to character zero.
        QTest::newRow("end tag of another element")
            << plan(task(u"1"_s, u"<Notes>a</Name>"_s)) << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("prefix never declared") << plan(task(u"1"_s, u"<x:Notes>a</x:Notes>"_s))
                                               << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("attribute given twice")
            << plan(task(u"1"_s, u"<Notes a=\"1\" a=\"2\">a</Notes>"_s))
            << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("end of a CDATA section in a text")
            << plan(task(u"1"_s, u"<Notes>a]]>b</Notes>"_s))
            << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("reference to no character")
            << plan(task(u"1"_s, u"<Notes>&#0;</Notes>"_s)) << msg(MessageKey::importBroken).arg(2);
        QTest::newRow("declaration not at the start")
            << QByteArray(" ") + plan(task(u"1"_s, {})) << msg(MessageKey::importBroken).arg(1);
        QTest::newRow("unknown encoding") << plan(task(u"1"_s, {})).replace("UTF-8", "x-wendra")
                                          << msg(MessageKey::importBroken).arg(1);
        QTest::newRow("doctype inside the root")
            << plan(task(u"1"_s, u"<!DOCTYPE Notes>"_s)) << msg(MessageKey::importUnsafe);
        // Resources without any task leave nothing to plan.
        QTest::newRow("nothing to plan")
            << plan({}, u"<Resources><Resource><UID>1</UID><Name>Jan</Name></Resource>"
                        "</Resources>"_s)
            << msg(MessageKey::importNothing);
    }

    // Each refused file yields no document and exactly the expected message.
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        const ImportResult result = readMspdi(bytes);
        QVERIFY(!result.document);
        QCOMPARE(result.failure, failure);
    }

    // Wherever a transfer breaks off, the file is refused as a whole, never half read.
    void everyCutIsRefused()
    {
        // sizeof counts the terminating zero, so the ten-character end tag adds 11 - 2 = 9, and
        // end is the index of its final '>'. Every cut stops before that character, so the root is
        // never closed.
        const QByteArray whole = dataFile(u"aanbouw.xml"_s);
        const qsizetype end = whole.lastIndexOf("</Project>") + qsizetype(sizeof "</Project>") - 2;
        // Steps of 37 bytes, starting with the empty file at zero, spread the cuts over the whole
        // file without trying every byte.
        for (qsizetype cut = 0; cut < end; cut += 37) {
            const ImportResult result = readMspdi(whole.first(cut));
            QVERIFY2(!result.document, qPrintable(QString::number(cut)));
            // A refused cut must also give a failure message, not just a missing document.
            QVERIFY(!result.failure.isEmpty());
        }
    }
};

// The moc include supplies the Q_OBJECT code for this class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMspdiImport)
#include "tst_mspdiimport.moc"
