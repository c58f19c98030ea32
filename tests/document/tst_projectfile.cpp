#include "document/isodate.h"
#include "document/jsonwriter.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

using namespace wendra;

namespace {

const QString kToday = QStringLiteral("2026-03-01");

// JSON written with single quotes for readability; no test text holds an apostrophe.
QString json(const char *text)
{
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

bool isNewId(const QString &id)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return pattern.match(id).hasMatch();
}

// Generated ids differ on every read, so descriptions show them as "new".
QString idText(const QString &id)
{
    return isNewId(id) ? QStringLiteral("new") : id;
}

QString describe(const Phase &phase)
{
    return QStringList{idText(phase.id), phase.name, QString::number(phase.order),
                       phase.collapsed ? QStringLiteral("collapsed") : QStringLiteral("open")}
        .join(u'|');
}

QString describe(const Party &party)
{
    return QStringList{idText(party.id), party.name,  party.company,
                       party.contact,    party.phone, party.color}
        .join(u'|');
}

QString describe(const Milestone &milestone)
{
    return QStringList{idText(milestone.id), milestone.name, milestone.date, milestone.notes}.join(
        u'|');
}

QString describe(const Dependency &link)
{
    return idText(link.id) + u':' + link.fromTaskId + u'>' + link.toTaskId;
}

QString describe(const PrintSettings &print)
{
    return QStringList{toText(print.paperSize),
                       toText(print.orientation),
                       toText(print.fitMode),
                       toText(print.margins),
                       toText(print.multiPage),
                       QString::number(print.customScale),
                       print.fullPage ? QStringLiteral("full") : QStringLiteral("part"),
                       QString::number(print.horizontalPages)}
        .join(u'|');
}

template<typename Record> QString describeAll(const RecordList<Record> &records)
{
    QStringList lines;
    for (const Record &record : records)
        lines.append(describe(record));
    return lines.join(QStringLiteral(" / "));
}

// Reads a file whose member holds the list of the current row, among three tasks a, b and c,
// and compares the records that survive with the row's expectation.
void checkListRepairs(const QString &member)
{
    QFETCH(QString, list);
    QFETCH(QString, expected);
    const auto document =
        parseProject(json("{'project':{},'tasks':[{'id':'a'},{'id':'b'},{'id':'c'}],'") + member +
                     QStringLiteral("\":") + list + u'}');
    QVERIFY(document.has_value());
    const QString actual = member == QLatin1String("phases")    ? describeAll(document->phases)
                           : member == QLatin1String("parties") ? describeAll(document->parties)
                           : member == QLatin1String("milestones")
                               ? describeAll(document->milestones)
                               : describeAll(document->dependencies);
    QCOMPARE(actual, expected);
}

// One member of a task as text, so one table can check any of them.
QString taskField(const Task &task, const QString &field)
{
    if (field == QLatin1String("id"))
        return idText(task.id);
    if (field == QLatin1String("phaseId"))
        return task.phaseId;
    if (field == QLatin1String("name"))
        return task.name;
    if (field == QLatin1String("dates"))
        return task.startDate + QStringLiteral("..") + task.endDate;
    if (field == QLatin1String("progress"))
        return QString::number(task.progress);
    if (field == QLatin1String("status"))
        return toText(task.status);
    if (field == QLatin1String("priority"))
        return toText(task.priority);
    if (field == QLatin1String("notes"))
        return task.notes;
    if (field == QLatin1String("order"))
        return QString::number(task.order);
    if (field == QLatin1String("partyId"))
        return task.partyId;
    return QStringLiteral("unknown field ") + field;
}

// A small normalised document that exercises every kind of value the writer produces.
ProjectDocument fixtureDocument()
{
    ProjectDocument document;
    document.project = {QStringLiteral("Huis \"De Eik\""),
                        QStringLiteral("Bouw & Zn — Noord"),
                        QString(),
                        QStringLiteral("Straße 1\tA"),
                        QStringLiteral("Regel 1\nRegel 2\r\n\\eind"),
                        QStringLiteral("2026-05-01"),
                        QStringLiteral("2026-06-30"),
                        QString()};
    document.phases = {{QStringLiteral("p1"), QStringLiteral("Ruwbouw"), 2.5, true},
                       {QStringLiteral("p2"), QStringLiteral("Afbouw"), 1e21, false}};
    document.parties = {{QStringLiteral("pa"), QStringLiteral("Jan"), QStringLiteral("Bouw BV"),
                         QStringLiteral("Piet"), QStringLiteral("06-123"),
                         QStringLiteral("#2f7d57")}};
    document.tasks = {{QStringLiteral("t1"), QStringLiteral("p1"), QStringLiteral("Fundering é"),
                       QStringLiteral("2026-05-01"), QStringLiteral("2026-05-10"), 40,
                       TaskStatus::InProgress, TaskPriority::High,
                       QStringLiteral("ctl\u0001\u001f/"), 0.1, QStringLiteral("pa")},
                      {QStringLiteral("t2"), QStringLiteral("p2"), QString(),
                       QStringLiteral("2026-05-11"), QStringLiteral("2026-05-11"), 0,
                       TaskStatus::NotStarted, TaskPriority::Normal, QString(), -3, QString()}};
    document.milestones = {
        {QStringLiteral("m1"), QStringLiteral("Klaar"), QStringLiteral("2026-06-30"), QString()}};
    document.dependencies = {{QStringLiteral("d1"), QStringLiteral("t1"), QStringLiteral("t2")}};
    document.print = {PaperSize::A3,
                      PrintOrientation::Landscape,
                      FitMode::Custom,
                      MarginSize::Small,
                      MultiPage::Manual,
                      150,
                      false,
                      5};
    return document;
}

// The fixture as the writer must produce it, byte for byte.
const char *const kFixtureText = "{\n"
                                 "  \"version\": 1,\n"
                                 "  \"project\": {\n"
                                 "    \"name\": \"Huis \\\"De Eik\\\"\",\n"
                                 "    \"company\": \"Bouw & Zn — Noord\",\n"
                                 "    \"projectNumber\": \"\",\n"
                                 "    \"address\": \"Straße 1\\tA\",\n"
                                 "    \"description\": \"Regel 1\\nRegel 2\\r\\n\\\\eind\",\n"
                                 "    \"startDate\": \"2026-05-01\",\n"
                                 "    \"endDate\": \"2026-06-30\",\n"
                                 "    \"logo\": \"\"\n"
                                 "  },\n"
                                 "  \"phases\": [\n"
                                 "    {\n"
                                 "      \"id\": \"p1\",\n"
                                 "      \"name\": \"Ruwbouw\",\n"
                                 "      \"order\": 2.5,\n"
                                 "      \"collapsed\": true\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"id\": \"p2\",\n"
                                 "      \"name\": \"Afbouw\",\n"
                                 "      \"order\": 1000000000000000000000,\n"
                                 "      \"collapsed\": false\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"parties\": [\n"
                                 "    {\n"
                                 "      \"id\": \"pa\",\n"
                                 "      \"name\": \"Jan\",\n"
                                 "      \"company\": \"Bouw BV\",\n"
                                 "      \"contact\": \"Piet\",\n"
                                 "      \"phone\": \"06-123\",\n"
                                 "      \"color\": \"#2f7d57\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"tasks\": [\n"
                                 "    {\n"
                                 "      \"id\": \"t1\",\n"
                                 "      \"phaseId\": \"p1\",\n"
                                 "      \"name\": \"Fundering é\",\n"
                                 "      \"startDate\": \"2026-05-01\",\n"
                                 "      \"endDate\": \"2026-05-10\",\n"
                                 "      \"progress\": 40,\n"
                                 "      \"status\": \"in_progress\",\n"
                                 "      \"priority\": \"high\",\n"
                                 "      \"notes\": \"ctl\\u0001\\u001f/\",\n"
                                 "      \"order\": 0.1,\n"
                                 "      \"partyId\": \"pa\"\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"id\": \"t2\",\n"
                                 "      \"phaseId\": \"p2\",\n"
                                 "      \"name\": \"\",\n"
                                 "      \"startDate\": \"2026-05-11\",\n"
                                 "      \"endDate\": \"2026-05-11\",\n"
                                 "      \"progress\": 0,\n"
                                 "      \"status\": \"not_started\",\n"
                                 "      \"priority\": \"normal\",\n"
                                 "      \"notes\": \"\",\n"
                                 "      \"order\": -3,\n"
                                 "      \"partyId\": \"\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"milestones\": [\n"
                                 "    {\n"
                                 "      \"id\": \"m1\",\n"
                                 "      \"name\": \"Klaar\",\n"
                                 "      \"date\": \"2026-06-30\",\n"
                                 "      \"notes\": \"\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"dependencies\": [\n"
                                 "    {\n"
                                 "      \"id\": \"d1\",\n"
                                 "      \"fromTaskId\": \"t1\",\n"
                                 "      \"toTaskId\": \"t2\"\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"print\": {\n"
                                 "    \"paperSize\": \"A3\",\n"
                                 "    \"orientation\": \"landscape\",\n"
                                 "    \"fitMode\": \"custom\",\n"
                                 "    \"margins\": \"small\",\n"
                                 "    \"multiPage\": \"manual\",\n"
                                 "    \"customScale\": 150,\n"
                                 "    \"fullPage\": false,\n"
                                 "    \"horizontalPages\": 5\n"
                                 "  }\n"
                                 "}\n";

// The first element of a JSON array text, as the standard reader gives it.
QJsonValue firstElement(const QString &arrayText, QJsonParseError *error = nullptr)
{
    return QJsonDocument::fromJson(arrayText.toUtf8(), error).array().at(0);
}

QString nestedArrays(int depth)
{
    return QString(depth, u'[') + QString(depth, u']');
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("WENDRA_TODAY", kToday.toLatin1()); }
    void cleanup() { qunsetenv("WENDRA_TODAY"); }

    void newIdIsVersionFourUuid();

    void fatalInput_data();
    void fatalInput();
    void emptyProjectObject_data();
    void emptyProjectObject();
    void lastDuplicateMemberWins();

    void headerDates_data();
    void headerDates();
    void phaseRepairs_data();
    void phaseRepairs();
    void partyRepairs_data();
    void partyRepairs();
    void taskRepairs_data();
    void taskRepairs();
    void dependencyRepairs_data();
    void dependencyRepairs();
    void milestoneRepairs_data();
    void milestoneRepairs();
    void printSettings_data();
    void printSettings();

    void writerGoldenText();
    void byteOrderMarksInTextKept_data();
    void byteOrderMarksInTextKept();
    void stringEscapes_data();
    void stringEscapes();
    void numbers_data();
    void numbers();
    void roundTrip_data();
    void roundTrip();
    void writesNormalisedDocument();

    void newProjectDefaults();
    void sampleProjectContent();
    void sampleLogoIsSvg();
    void cloneIsIndependent();
};

void TestProjectFile::newIdIsVersionFourUuid()
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = newId();
        QVERIFY2(isNewId(id), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), 200);
}

void TestProjectFile::fatalInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("not JSON") << QStringLiteral("Wendra");
    QTest::newRow("trailing comma") << json("{'project':{},}");
    QTest::newRow("comment") << json("{'project':{} /* note */}");
    QTest::newRow("root array") << json("[{'project':{}}]");
    QTest::newRow("root null") << QStringLiteral("null");
    QTest::newRow("root number") << QStringLiteral("5");
    QTest::newRow("root text") << json("'project'");
    QTest::newRow("no project") << json("{'phases':[]}");
    QTest::newRow("project null") << json("{'project':null}");
    QTest::newRow("project text") << json("{'project':'Huis'}");
    QTest::newRow("project number") << json("{'project':3}");
    QTest::newRow("number beyond double") << json("{'project':{},'version':1e400}");
    QTest::newRow("100000 nested arrays") << nestedArrays(100000);
    QTest::newRow("deep nesting inside a project")
        << json("{'project':{},'tasks':") + nestedArrays(100000) + u'}';
}

void TestProjectFile::fatalInput()
{
    QFETCH(QString, text);
    QVERIFY(!parseProject(text).has_value());
}

void TestProjectFile::emptyProjectObject_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty object") << json("{'project':{}}");
    // An array where an object is expected reads as an object without members.
    QTest::newRow("array as project") << json("{'project':[1,2]}");
    QTest::newRow("wrong member types") << json(
        "{'version':'x','project':{'name':5,'logo':null},'phases':{},'parties':'x','tasks':7,"
        "'milestones':null,'dependencies':{},'print':'A3','extra':[1]}");
}

void TestProjectFile::emptyProjectObject()
{
    QFETCH(QString, text);
    const std::optional<ProjectDocument> document = parseProject(text);
    QVERIFY(document.has_value());
    QCOMPARE(document->version, 1);
    QCOMPARE(document->project.name, QString());
    QCOMPARE(document->project.logo, QString());
    QCOMPARE(document->project.startDate, kToday);
    QCOMPARE(document->project.endDate, QStringLiteral("2026-05-30"));
    QCOMPARE(describeAll(document->phases), QStringLiteral("new|Algemeen|1|open"));
    QVERIFY(document->parties.isEmpty());
    QVERIFY(document->tasks.isEmpty());
    QVERIFY(document->milestones.isEmpty());
    QVERIFY(document->dependencies.isEmpty());
    QCOMPARE(document->print, defaultPrintSettings());
}

void TestProjectFile::lastDuplicateMemberWins()
{
    const auto document = parseProject(
        json("{'project':{'name':'Eerst','name':'Laatst'},'tasks':[{'progress':5,'progress':60}],"
             "'project':{'name':'Tweede','company':'B'}}"));
    QVERIFY(document.has_value());
    QCOMPARE(document->project.name, QStringLiteral("Tweede"));
    QCOMPARE(document->project.company, QStringLiteral("B"));
    QCOMPARE(document->tasks.size(), 1);
    QCOMPARE(document->tasks.first().progress, 60);
}

void TestProjectFile::headerDates_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("both valid") << json("{'startDate':'2026-01-05','endDate':'2026-02-01'}")
                                << "2026-01-05"
                                << "2026-02-01";
    QTest::newRow("end before start")
        << json("{'startDate':'2026-05-10','endDate':'2026-05-01'}") << "2026-05-10"
        << "2026-05-10";
    QTest::newRow("missing start") << json("{'endDate':'2026-04-01'}") << "2026-03-01"
                                   << "2026-04-01";
    QTest::newRow("missing end") << json("{'startDate':'2026-01-05'}") << "2026-01-05"
                                 << "2026-05-30";
    QTest::newRow("late start, invalid end")
        << json("{'startDate':'2026-09-01','endDate':'2026-13-01'}") << "2026-09-01"
        << "2026-09-01";
    QTest::newRow("rolled-over dates are invalid")
        << json("{'startDate':'2026-02-30','endDate':'2026-02-31'}") << "2026-03-01"
        << "2026-05-30";
    QTest::newRow("dates are not trimmed")
        << json("{'startDate':' 2026-01-05','endDate':'2026-02-01 '}") << "2026-03-01"
        << "2026-05-30";
    QTest::newRow("dates of the wrong type")
        << json("{'startDate':20260105,'endDate':true}") << "2026-03-01"
        << "2026-05-30";
}

void TestProjectFile::headerDates()
{
    QFETCH(QString, project);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto document = parseProject(json("{'project':") + project + u'}');
    QVERIFY(document.has_value());
    QCOMPARE(document->project.startDate, start);
    QCOMPARE(document->project.endDate, end);
}

void TestProjectFile::phaseRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept as written")
        << json("[{'id':'a','name':'Ruwbouw','order':2.5,'collapsed':true}]")
        << "a|Ruwbouw|2.5|collapsed";
    QTest::newRow("name trimmed, id generated, order defaulted")
        << json("[{'name':'  Dak \\n','order':'3','collapsed':'true'}]") << "new|Dak|0|open";
    QTest::newRow("nameless and non-objects skipped")
        << json("[{'id':'a','name':'  '},{'id':'b'},5,'x',null,{'id':'c','name':'C','order':-1}]")
        << "c|C|-1|open";
    QTest::newRow("duplicate ids survive")
        << json("[{'id':'a','name':'A'},{'id':'a','name':'B'}]") << "a|A|0|open / a|B|0|open";
    QTest::newRow("none left gives one general phase")
        << json("[{'id':'a','name':''},[]]") << "new|Algemeen|1|open";
    QTest::newRow("not a list") << json("{'id':'a','name':'A'}") << "new|Algemeen|1|open";
}

void TestProjectFile::phaseRepairs()
{
    checkListRepairs(QStringLiteral("phases"));
}

void TestProjectFile::partyRepairs_data()
{
    const QStringList &colours = partyColours();
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed, short colour expanded")
        << json("[{'id':'a','name':' Jan ','company':' BV ','contact':' Piet ','phone':' 06 ',"
                "'color':'#ABC'}]")
        << "a|Jan|BV|Piet|06|#aabbcc";
    QTest::newRow("company alone is enough, id generated")
        << json("[{'company':'Bouw BV','color':'#1F4E79'}]") << "new||Bouw BV|||#1f4e79";
    QTest::newRow("invalid colour of the third accepted party")
        << json("[{'id':'a','name':'A','color':'#111111'},{'id':'x','name':' '},"
                "{'id':'b','name':'B','color':'red'},{'id':'c','name':'C','color':'#12345'}]")
        << QString("a|A||||#111111 / b|B||||" + colours.at(1) + " / c|C||||" + colours.at(2));
    QTest::newRow("first of two ids wins; the duplicate does not count")
        << json("[{'id':'a','name':'Eerste'},{'id':'a','name':'Tweede','color':'#222222'},"
                "{'id':'b','name':'Derde'}]")
        << QString("a|Eerste||||" + colours.at(0) + " / b|Derde||||" + colours.at(1));
    QTest::newRow("thirteenth party wraps around the colours")
        << json("[{'id':'1','name':'P'},{'id':'2','name':'P'},{'id':'3','name':'P'},"
                "{'id':'4','name':'P'},{'id':'5','name':'P'},{'id':'6','name':'P'},"
                "{'id':'7','name':'P'},{'id':'8','name':'P'},{'id':'9','name':'P'},"
                "{'id':'10','name':'P'},{'id':'11','name':'P'},{'id':'12','name':'P'},"
                "{'id':'13','name':'P','color':5}]")
        << [&] {
               QStringList lines;
               for (int i = 0; i < 13; ++i)
                   lines.append(QString::number(i + 1) + "|P||||" + colours.at(i % 12));
               return lines.join(QStringLiteral(" / "));
           }();
    QTest::newRow("wrong types") << json("[{'id':7,'name':['A'],'company':'C','phone':6}]")
                                 << QString("new||C|||" + colours.at(0));
}

void TestProjectFile::partyRepairs()
{
    checkListRepairs(QStringLiteral("parties"));
}

void TestProjectFile::taskRepairs_data()
{
    QTest::addColumn<QString>("task"); // one or more tasks; the last one is checked
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *task, const char *field,
                        const QString &expected) {
        QTest::newRow(name) << json(task) << QString::fromLatin1(field) << expected;
    };
    row("end before start", "{'startDate':'2026-05-10','endDate':'2026-05-01'}", "dates",
        "2026-05-10..2026-05-10");
    row("missing end", "{'startDate':'2026-05-10'}", "dates", "2026-05-10..2026-05-10");
    row("missing start", "{'endDate':'2026-03-05'}", "dates", "2026-03-01..2026-03-05");
    row("invalid start, earlier end", "{'startDate':'x','endDate':'2026-02-01'}", "dates",
        "2026-03-01..2026-03-01");
    row("progress half rounds up", "{'progress':49.5}", "progress", "50");
    row("progress just below half", "{'progress':0.49999999999999994}", "progress", "0");
    row("progress text", "{'progress':'73'}", "progress", "73");
    row("progress text with blanks and fraction", "{'progress':' 12.5 '}", "progress", "13");
    row("progress text with exponent", "{'progress':'1e1'}", "progress", "10");
    row("progress below range", "{'progress':-5}", "progress", "0");
    row("progress above range", "{'progress':250}", "progress", "100");
    row("progress text beyond double", "{'progress':'1e400'}", "progress", "0");
    row("progress not a number", "{'progress':'abc'}", "progress", "0");
    row("progress hexadecimal text", "{'progress':'0x10'}", "progress", "0");
    row("progress blank text", "{'progress':'  '}", "progress", "0");
    row("progress true", "{'progress':true}", "progress", "1");
    row("progress false", "{'progress':false}", "progress", "0");
    row("progress null", "{'progress':null}", "progress", "0");
    row("progress list", "{'progress':[50]}", "progress", "0");
    row("progress missing", "{}", "progress", "0");
    row("known status", "{'status':'delayed'}", "status", "delayed");
    row("status is case-sensitive", "{'status':'COMPLETED'}", "status", "not_started");
    row("unknown status", "{'status':'done'}", "status", "not_started");
    row("known priority", "{'priority':'critical'}", "priority", "critical");
    row("unknown priority", "{'priority':'urgent'}", "priority", "normal");
    row("known phase", "{'phaseId':'p-low'}", "phaseId", "p-low");
    row("unknown phase goes to the first listed phase", "{'phaseId':'gone'}", "phaseId", "p-first");
    row("unknown phases after a known one",
        "{'phaseId':'p-low'},{'phaseId':'gone'},{'phaseId':'x'}", "phaseId", "p-first");
    row("known phase after an unknown one", "{'phaseId':'gone'},{'phaseId':'p-low'}", "phaseId",
        "p-low");
    row("known party", "{'partyId':'pa'}", "partyId", "pa");
    row("unknown party", "{'partyId':'gone'}", "partyId", "");
    row("party of a duplicate id refers to the first", "{'partyId':'dup'}", "partyId", "dup");
    row("empty id generated", "{'id':''}", "id", "new");
    row("id of the wrong type generated", "{'id':12}", "id", "new");
    row("name untrimmed", "{'name':'  Muren  '}", "name", "  Muren  ");
    row("notes untrimmed", "{'notes':' a\\nb '}", "notes", " a\nb ");
    row("order as text defaults", "{'order':'3'}", "order", "0");
    row("fractional order kept", "{'order':2.25}", "order", "2.25");
    row("array element is a task of defaults", "[]", "dates", "2026-03-01..2026-03-01");
}

void TestProjectFile::taskRepairs()
{
    QFETCH(QString, task);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const QString text =
        json("{'project':{},'phases':[{'id':'p-first','name':'Eerst','order':9},"
             "{'id':'p-low','name':'Laag','order':1}],"
             "'parties':[{'id':'pa','name':'A'},{'id':'dup','name':'B'},{'id':'dup','name':'C'}],"
             "'tasks':[") +
        task + QStringLiteral("]}");
    const auto document = parseProject(text);
    QVERIFY(document.has_value());
    QCOMPARE(document->tasks.size(), task.count(QStringLiteral("},{")) + 1);
    QCOMPARE(taskField(document->tasks.last(), field), expected);
}

void TestProjectFile::dependencyRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept") << json("[{'id':'d','fromTaskId':'a','toTaskId':'b'}]") << "d:a>b";
    QTest::newRow("first link into a task wins")
        << json("[{'id':'1','fromTaskId':'a','toTaskId':'c'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'c'}]")
        << "1:a>c";
    QTest::newRow("self-link dropped, later link into that task kept")
        << json("[{'id':'1','fromTaskId':'b','toTaskId':'b'},{'id':'2','fromTaskId':'a',"
                "'toTaskId':'b'}]")
        << "2:a>b";
    QTest::newRow("cycle survives")
        << json("[{'id':'1','fromTaskId':'a','toTaskId':'b'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'a'}]")
        << "1:a>b / 2:b>a";
    QTest::newRow("dangling and empty ends dropped")
        << json("[{'id':'1','fromTaskId':'x','toTaskId':'b'},{'id':'2','fromTaskId':'a',"
                "'toTaskId':'x'},{'id':'3','fromTaskId':'','toTaskId':'b'},{'id':'4',"
                "'toTaskId':'c'},{'id':'5','fromTaskId':'a','toTaskId':7}]")
        << "";
    QTest::newRow("a dropped link does not claim its target")
        << json("[{'id':'1','fromTaskId':'x','toTaskId':'c'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'c'}]")
        << "2:b>c";
    QTest::newRow("id generated, non-objects skipped")
        << json("[7,null,{'fromTaskId':'c','toTaskId':'a'}]") << "new:c>a";
}

void TestProjectFile::dependencyRepairs()
{
    checkListRepairs(QStringLiteral("dependencies"));
}

void TestProjectFile::milestoneRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept, notes untrimmed")
        << json("[{'id':'m','name':' Oplevering ','date':'2026-12-22','notes':' klaar '}]")
        << "m|Oplevering|2026-12-22| klaar ";
    QTest::newRow("nameless dropped") << json("[{'id':'m','name':'  ','date':'2026-12-22'}]") << "";
    QTest::newRow("invalid or untrimmed date dropped")
        << json("[{'name':'A','date':'2026-02-30'},{'name':'B','date':' 2026-02-01'},"
                "{'name':'C'},{'name':'D','date':'2026-02-01'}]")
        << "new|D|2026-02-01|";
}

void TestProjectFile::milestoneRepairs()
{
    checkListRepairs(QStringLiteral("milestones"));
}

void TestProjectFile::printSettings_data()
{
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QString() << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("null") << json("null") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("list") << json("['A3']") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("all valid")
        << json("{'paperSize':'A1','orientation':'portrait','fitMode':'height','margins':'large',"
                "'multiPage':'off','customScale':250,'fullPage':false,'horizontalPages':24}")
        << "A1|portrait|height|large|off|250|part|24";
    QTest::newRow("texts are exact")
        << json("{'paperSize':'a3','orientation':'Landscape','fitMode':' width','margins':1,"
                "'multiPage':'MANUAL'}")
        << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("scale half rounds up")
        << json("{'customScale':37.5}") << "A4|auto|auto|normal|auto|38|full|2";
    QTest::newRow("scale below range")
        << json("{'customScale':10}") << "A4|auto|auto|normal|auto|25|full|2";
    QTest::newRow("scale as text")
        << json("{'customScale':'150'}") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("pages below range")
        << json("{'horizontalPages':0}") << "A4|auto|auto|normal|auto|100|full|1";
    QTest::newRow("pages above range") << json("{'horizontalPages':30,'customScale':1e300}")
                                       << "A4|auto|auto|normal|auto|400|full|24";
    QTest::newRow("full page as text")
        << json("{'fullPage':'false'}") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("full page zero")
        << json("{'fullPage':0}") << "A4|auto|auto|normal|auto|100|full|2";
}

void TestProjectFile::printSettings()
{
    QFETCH(QString, print);
    QFETCH(QString, expected);
    const QString text =
        print.isNull() ? json("{'project':{}}") : json("{'project':{},'print':") + print + u'}';
    const auto document = parseProject(text);
    QVERIFY(document.has_value());
    QCOMPARE(describe(document->print), expected);
    if (!print.isNull()) {
        QCOMPARE(describe(normalizePrintSettings(firstElement(u'[' + print + u']'))), expected);
    }
}

void TestProjectFile::writerGoldenText()
{
    QCOMPARE(serializeProject(fixtureDocument()), QString::fromUtf8(kFixtureText));
}

void TestProjectFile::byteOrderMarksInTextKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before"); // what precedes the file text
    const QChar mark(0xFEFF);
    QTest::newRow("at the start of a name") << QString(mark + QStringLiteral("Bouw")) << QString();
    QTest::newRow("the whole name") << QString(mark) << QString();
    QTest::newRow("two at the start") << QString(mark + mark + QStringLiteral("Bouw")) << QString();
    QTest::newRow("inside a name") << QStringLiteral("Bo\uFEFFuw") << QString();
    QTest::newRow("after an escape")
        << QString(QStringLiteral("\"") + mark + QStringLiteral("Bouw\"")) << QString();
    QTest::newRow("file with a byte order mark of its own")
        << QString(mark + QStringLiteral("Bouw")) << QString(mark);
}

void TestProjectFile::byteOrderMarksInTextKept()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    ProjectDocument document = sampleProject();
    document.tasks[0].name = name;
    document.project.company = name;
    const QString text = serializeProject(document);
    // Written as the character itself, the form that the reader used to lose.
    QVERIFY(!text.contains(QLatin1String("\\ufeff"), Qt::CaseInsensitive));
    const std::optional<ProjectDocument> read = parseProject(before + text);
    QVERIFY(read);
    QCOMPARE(read->tasks.at(0).name, name);
    QCOMPARE(read->project.company, name);
    QCOMPARE(serializeProject(*read), text);
}

void TestProjectFile::stringEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringLiteral("Muren") << QStringLiteral("\"Muren\"");
    QTest::newRow("quote and backslash")
        << QStringLiteral("a\"b\\c") << QStringLiteral("\"a\\\"b\\\\c\"");
    QTest::newRow("short escapes")
        << QStringLiteral("\b\f\n\r\t") << QStringLiteral("\"\\b\\f\\n\\r\\t\"");
    QTest::newRow("other controls in lower-case hex")
        << QString(QChar(0)) + QChar(0x1b) + QChar(0x1f)
        << QStringLiteral("\"\\u0000\\u001b\\u001f\"");
    QTest::newRow("delete and slash unescaped")
        << QStringLiteral("\u007f/") << QStringLiteral("\"\u007f/\"");
    QTest::newRow("non-ASCII unescaped")
        << QStringLiteral("é ë — 日本 😀") << QStringLiteral("\"é ë — 日本 😀\"");
    // UTF-8 has no form for half a pair; written as escapes they read back unchanged.
    QTest::newRow("lone high surrogate")
        << QString(QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"))
        << QStringLiteral("\"a\\ud800b\"");
    QTest::newRow("lone low surrogate at the start")
        << QString(QChar(0xdc01) + QStringLiteral("x")) << QStringLiteral("\"\\udc01x\"");
    QTest::newRow("pair in the wrong order")
        << QString(QChar(0xdc00)) + QChar(0xd83d) << QStringLiteral("\"\\udc00\\ud83d\"");
    QTest::newRow("high surrogate at the end")
        << QString(QStringLiteral("😀") + QChar(0xd83d)) << QString(QStringLiteral("\"😀\\ud83d\""));
}

void TestProjectFile::stringEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QString out;
    appendJsonString(out, text);
    QCOMPARE(out, written);
    // The standard reader gives the text back.
    QCOMPARE(firstElement(u'[' + out + u']').toString(), text);
}

void TestProjectFile::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 42.0 << "42";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("1e21 written out") << 1e21 << "1000000000000000000000";
    QTest::newRow("above 2^53") << 9007199254740994.0 << "9007199254740994";
    QTest::newRow("small fraction") << 1e-7 << "1e-7";
    QTest::newRow("negative small fraction") << -1.5e-10 << "-1.5e-10";
    QTest::newRow("smallest double") << 5e-324 << "5e-324";
    QTest::newRow("many digits") << 123456789.125 << "123456789.125";
    QTest::newRow("largest double") << std::numeric_limits<double>::max()
                                    << "17976931348623157081452742373170435679807056752584499659"
                                       "89174768031572607800285387605895586327668781715404589535"
                                       "14382464234321326889464182768467546703537516986049910576"
                                       "55128207624549009038932894407586850845513394230458323690"
                                       "32229481658085593321233482747978262041447231687381771809"
                                       "19299881250404026184124858368";
}

void TestProjectFile::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, written);
    QString out;
    appendJsonNumber(out, value);
    QCOMPARE(out, written);
    QJsonParseError error;
    const double back = firstElement(u'[' + out + u']', &error).toDouble();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY2(back == value, qPrintable(QString::number(back, 'g', 17)));
}

void TestProjectFile::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sample") << serializeProject(sampleProject());
    QTest::newRow("fixture") << QString::fromUtf8(kFixtureText);
    QTest::newRow("new project") << serializeProject(newProject());
    QTest::newRow("repaired file")
        << json("{'project':{'name':'  x  ','endDate':'1999-01-01'},'phases':[{'name':' A '}],"
                "'parties':[{'name':'P','color':'#ABC'}],"
                "'tasks':[{'progress':'7.5','order':1e-9,'notes':'\\u0007'},{'id':'t'}],"
                "'dependencies':[{'fromTaskId':'t','toTaskId':'t'}],'milestones':[{'name':'M',"
                "'date':'2026-01-01'}],'print':{'customScale':99.5}}");
}

void TestProjectFile::roundTrip()
{
    QFETCH(QString, text);
    const auto first = parseProject(text);
    QVERIFY(first.has_value());
    const QString written = serializeProject(*first);
    const auto second = parseProject(written);
    QVERIFY(second.has_value());
    QCOMPARE(*second == *first, true);
    QCOMPARE(serializeProject(*second), written);
    QVERIFY(written.endsWith(QStringLiteral("}\n")));
    QVERIFY(!written.contains(u'\r'));
}

void TestProjectFile::writesNormalisedDocument()
{
    // The user deleted the last phase: memory keeps no phase, the file gets a fresh one.
    ProjectDocument document = fixtureDocument();
    document.phases.clear();
    document.tasks[0].progress = 150;
    document.tasks[1].order = std::nan("");
    document.tasks[1].endDate = QStringLiteral("2026-01-01");
    document.parties.append({QString(), QStringLiteral(" Kees "), QString(), QString(), QString(),
                             QStringLiteral("#FFF")});
    document.print.customScale = 1000;

    const QString first = serializeProject(document);
    const QString second = serializeProject(document);
    QVERIFY(document.phases.isEmpty());
    QCOMPARE(document.tasks[0].progress, 150);

    const auto firstRead = parseProject(first);
    const auto secondRead = parseProject(second);
    QVERIFY(firstRead && secondRead);
    QCOMPARE(firstRead->phases.size(), 1);
    const Phase phase = firstRead->phases.first();
    QCOMPARE(describe(phase), QStringLiteral("new|Algemeen|1|open"));
    QVERIFY(phase.id != secondRead->phases.first().id);
    QCOMPARE(firstRead->tasks[0].phaseId, phase.id);
    QCOMPARE(firstRead->tasks[0].progress, 100);
    QCOMPARE(firstRead->tasks[1].order, 0.0);
    QCOMPARE(firstRead->tasks[1].endDate, QStringLiteral("2026-05-11"));
    QCOMPARE(firstRead->parties.last().name, QStringLiteral("Kees"));
    QCOMPARE(firstRead->parties.last().color, QStringLiteral("#ffffff"));
    QVERIFY(isNewId(firstRead->parties.last().id));
    QCOMPARE(firstRead->print.customScale, 400);

    // The in-memory repair is the one that reading applies.
    ProjectDocument normal = normalizeDocument(document);
    normal.phases.first().id = phase.id;
    normal.tasks[0].phaseId = phase.id;
    normal.tasks[1].phaseId = phase.id;
    normal.parties.last().id = firstRead->parties.last().id;
    QCOMPARE(normal == *firstRead, true);
}

void TestProjectFile::newProjectDefaults()
{
    const ProjectDocument document = newProject();
    QCOMPARE(document.version, 1);
    QCOMPARE(document.project.name, msg("newProjectName"));
    QCOMPARE(document.project.company, QString());
    QCOMPARE(document.project.startDate, kToday);
    QCOMPARE(document.project.endDate, QStringLiteral("2026-05-30"));
    QCOMPARE(describeAll(document.phases), QStringLiteral("new|Algemeen|1|open"));
    QVERIFY(document.parties.isEmpty() && document.tasks.isEmpty() &&
            document.milestones.isEmpty() && document.dependencies.isEmpty());
    QCOMPARE(document.print, defaultPrintSettings());
    QVERIFY(newProject().phases.first().id != document.phases.first().id);
}

void TestProjectFile::sampleProjectContent()
{
    const ProjectDocument document = sampleProject();
    QCOMPARE(normalizeDocument(document) == document, true);
    QCOMPARE(document.project.name, QStringLiteral("Voorbeeld bouwproject"));
    QCOMPARE(document.project.startDate + document.project.endDate,
             QStringLiteral("2026-09-012026-12-22"));
    QCOMPARE(describeAll(document.phases),
             QStringLiteral("phase-prep|Voorbereiding|1|open / phase-foundation|Fundering|2|open / "
                            "phase-build|Bouw|3|open / phase-roof|Dak|4|open / "
                            "phase-install|Installatie|5|open / phase-finish|Afwerking|6|open"));
    QCOMPARE(document.tasks.size(), 18);
    const Task &survey = document.tasks.at(3);
    QCOMPARE(QStringList({survey.id, survey.phaseId, survey.name, survey.startDate, survey.endDate,
                          toText(survey.status), toText(survey.priority),
                          QString::number(survey.progress), QString::number(survey.order),
                          survey.notes, survey.partyId})
                 .join(u'|'),
             QStringLiteral("task-survey|phase-prep|Terrein uitzetten|2026-09-18|2026-10-06|"
                            "delayed|high|80|4|Uitzetwerk loopt achter op de oorspronkelijke "
                            "datum.|"));
    QCOMPARE(describeAll(document.milestones),
             QStringLiteral("ms-start|Start fundering|2026-09-21| / "
                            "ms-foundation|Fundering gereed|2026-10-20| / "
                            "ms-tight|Wind- en waterdicht|2026-12-04| / "
                            "ms-done|Oplevering|2026-12-22|Oplevering aan de opdrachtgever."));
    QCOMPARE(document.dependencies.size(), 16);
    QCOMPARE(describe(document.dependencies.first()),
             QStringLiteral("dep-task-planning-task-permits:task-planning>task-permits"));
    QCOMPARE(describe(document.dependencies.last()),
             QStringLiteral("dep-task-paint-task-clean:task-paint>task-clean"));
    QVERIFY(document.parties.isEmpty());
    QCOMPARE(document.print, defaultPrintSettings());
}

void TestProjectFile::sampleLogoIsSvg()
{
    const QString logo = sampleProject().project.logo;
    const QString prefix = QStringLiteral("data:image/svg+xml;base64,");
    QVERIFY(logo.startsWith(prefix));
    const auto decoded = QByteArray::fromBase64Encoding(logo.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);

    QXmlStreamReader svg(*decoded);
    QStringList found;
    while (svg.readNextStartElement()) {
        QStringList attributes;
        for (const QXmlStreamAttribute &attribute : svg.attributes())
            attributes.append(attribute.name().toString() + u'=' + attribute.value().toString());
        attributes.sort();
        found.append(svg.name().toString() + u'(' + attributes.join(u',') + u')');
        if (svg.name() == QLatin1String("svg")) {
            QCOMPARE(svg.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
            continue;
        }
        if (svg.name() == QLatin1String("text"))
            found.append(svg.readElementText());
        else
            svg.skipCurrentElement();
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(found.join(u' '),
             QStringLiteral("svg(height=96,viewBox=0 0 96 96,width=96) "
                            "rect(fill=#1f4e79,height=96,rx=12,width=96) "
                            "text(fill=#ffffff,font-family=Arial, sans-serif,font-size=36,"
                            "font-weight=700,text-anchor=middle,x=48,y=62) SB"));
}

void TestProjectFile::cloneIsIndependent()
{
    const ProjectDocument source = sampleProject();
    ProjectDocument copy = cloneDocument(source);
    QCOMPARE(copy == source, true);
    copy.tasks[0].name = QStringLiteral("Anders");
    copy.project.name.append(u'!');
    copy.phases.removeLast();
    copy.print.fullPage = false;
    const ProjectDocument fresh = sampleProject();
    QCOMPARE(source == fresh, true);
    QCOMPARE(copy == source, false);
}

QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
