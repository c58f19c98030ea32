/*
 * Checks the project writer: serializeProject must reproduce the fixture's exact text and keep
 * byte order marks inside strings. Its output must read back to an equal document and rewrite to
 * the same characters. Writing repairs a copy the way reading would, while the document passed in
 * stays unchanged. init and cleanup pin today through the environment, as the reading tests do.
 */
#include "documentfixture.h"

#include "document/projectfile.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace wendra;
using namespace wendra::fixture;

class TestProjectFileWriting : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("WENDRA_TODAY", kToday.toLatin1()); }
    void cleanup() { qunsetenv("WENDRA_TODAY"); }

    void writerGoldenText();
    void byteOrderMarksInTextKept_data();
    void byteOrderMarksInTextKept();
    void roundTrip_data();
    void roundTrip();
    void writesNormalisedDocument();
};

void TestProjectFileWriting::writerGoldenText()
{
    // The fixture document must be written character for character as the fixture text.
    QCOMPARE(serializeProject(fixtureDocument()), QString::fromUtf8(kFixtureText));
}

void TestProjectFileWriting::byteOrderMarksInTextKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before"); // what precedes the file text
    // U+FEFF, the byte order mark as a character.
    const QChar mark(0xFEFF);
    QTest::newRow("at the start of a name") << QString(mark + u"Bouw"_s) << QString();
    QTest::newRow("the whole name") << QString(mark) << QString();
    QTest::newRow("two at the start") << QString(mark + mark + u"Bouw"_s) << QString();
    QTest::newRow("inside a name") << u"Bo\uFEFFuw"_s << QString();
    // The quotes around the name are escaped when written, so the mark follows directly after an
    // escape.
    QTest::newRow("after an escape") << QString(u"\""_s + mark + u"Bouw\""_s) << QString();
    // A mark before the whole file is skipped once, and the name's own leading mark must survive.
    QTest::newRow("file with a byte order mark of its own")
        << QString(mark + u"Bouw"_s) << QString(mark);
}

void TestProjectFileWriting::byteOrderMarksInTextKept()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    ProjectDocument document = sampleProject();
    document.tasks[0].name = name;
    document.project.company = name;
    const QString text = serializeProject(document);
    // Written as the character itself, the form that the reader used to lose.
    QVERIFY(!text.contains("\\ufeff"_L1, Qt::CaseInsensitive));
    const std::optional<ProjectDocument> read = parseProject(before + text);
    QVERIFY(read);
    QCOMPARE(read->tasks.at(0).name, name);
    QCOMPARE(read->project.company, name);
    // Rewriting what was read gives the same text, so the mark is neither lost nor doubled.
    QCOMPARE(serializeProject(*read), text);
}

void TestProjectFileWriting::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sample") << serializeProject(sampleProject());
    QTest::newRow("fixture") << QString::fromUtf8(kFixtureText);
    QTest::newRow("new project") << serializeProject(newProject());
    // A file that needs repairs: after one read, writing and reading again must change nothing
    // further.
    QTest::newRow("repaired file")
        << json("{'project':{'name':'  x  ','endDate':'1999-01-01'},'phases':[{'name':' A '}],"
                "'parties':[{'name':'P','color':'#ABC'}],"
                "'tasks':[{'progress':'7.5','order':1e-9,'notes':'\\u0007'},{'id':'t'}],"
                "'dependencies':[{'fromTaskId':'t','toTaskId':'t'}],'milestones':[{'name':'M',"
                "'date':'2026-01-01'}],'print':{'customScale':99.5}}");
}

void TestProjectFileWriting::roundTrip()
{
    QFETCH(QString, text);
    const auto first = parseProject(text);
    QVERIFY(first.has_value());
    const QString written = serializeProject(*first);
    const auto second = parseProject(written);
    QVERIFY(second.has_value());
    // The bool comparison avoids QCOMPARE needing to print a ProjectDocument.
    QCOMPARE(*second == *first, true);
    QCOMPARE(serializeProject(*second), written);
    // Output ends with a closing brace and one newline, and uses no carriage returns on any
    // platform.
    QVERIFY(written.endsWith(u"}\n"_s));
    QVERIFY(!written.contains(u'\r'));
}

void TestProjectFileWriting::writesNormalisedDocument()
{
    // The user deleted the last phase: memory keeps no phase, the file gets a fresh one.
    ProjectDocument document = fixtureDocument();
    document.phases.clear();
    document.tasks[0].progress = 150;
    document.tasks[1].order = std::nan("");
    document.tasks[1].endDate = "2026-01-01"_day;
    document.parties.append({QString(), u" Kees "_s, QString(), QString(), QString(), u"#FFF"_s});
    document.print.customScale = 1000;

    // Written twice so that the generated phase ids of the two texts can be compared.
    const QString first = serializeProject(document);
    const QString second = serializeProject(document);
    // Writing repairs a copy: the document keeps no phase and its progress of 150.
    QVERIFY(document.phases.isEmpty());
    QCOMPARE(document.tasks[0].progress, 150);

    const auto firstRead = parseProject(first);
    const auto secondRead = parseProject(second);
    QVERIFY(firstRead && secondRead);
    QCOMPARE(firstRead->phases.size(), 1);
    const Phase phase = firstRead->phases.first();
    QCOMPARE(describe(phase), u"new|Algemeen|1|open"_s);
    // The fresh phase gets a new id on each write.
    QVERIFY(phase.id != secondRead->phases.first().id);
    QCOMPARE(firstRead->tasks[0].phaseId, phase.id);
    // Progress is clamped to 100, the not-a-number order becomes 0, and the end before the start
    // is repaired.
    QCOMPARE(firstRead->tasks[0].progress, 100);
    QCOMPARE(firstRead->tasks[1].order, 0.0);
    QCOMPARE(firstRead->tasks[1].endDate, "2026-05-11"_day);
    QCOMPARE(firstRead->parties.last().name, u"Kees"_s);
    // The added party is trimmed, given a generated id, and its short colour expanded; scale 1000
    // is clamped to 400.
    QCOMPARE(firstRead->parties.last().color, u"#ffffff"_s);
    QVERIFY(isNewId(firstRead->parties.last().id));
    QCOMPARE(firstRead->print.customScale, 400);

    // The in-memory repair is the one that reading applies.
    ProjectDocument normal = normalizeDocument(document);
    // The generated ids are copied from what was read, so the comparison ignores only the ids that
    // differ from one generation to the next.
    normal.phases.first().id = phase.id;
    normal.tasks[0].phaseId = phase.id;
    normal.tasks[1].phaseId = phase.id;
    normal.parties.last().id = firstRead->parties.last().id;
    QCOMPARE(normal == *firstRead, true);
}

QTEST_GUILESS_MAIN(TestProjectFileWriting)
#include "tst_projectfilewriting.moc"
