/*
 * Checks how the project reader turns JSON text into a ProjectDocument: which inputs are refused
 * outright, and how other input is repaired member by member instead of being rejected.
 * Data-driven slots feed rows of JSON to parseProject and parseProjectUtf8. They compare results
 * through the fixture's describe helpers, which flatten a record into fields joined by '|' and a
 * list into records joined by ' / '. checkListRepairs and taskField let one table exercise any
 * record list or any single task member. Each slot runs between init and cleanup, which pin the
 * today used for default dates through an environment variable.
 */
#include "documentfixture.h"

#include "document/isodate.h"
#include "document/jsonreader.h"
#include "document/projectfile.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;
using namespace wendra::fixture;

namespace {

// Reads a file whose member holds the list of the current row, among three tasks a, b and c,
// and compares the records that survive with the row's expectation.
void checkListRepairs(const QString &member)
{
    QFETCH(QString, list);
    QFETCH(QString, expected);
    // The json text ends with the opening quote of the member name and the closing quote is
    // appended after it, so the member is spliced in as a key. Tasks a, b and c exist so that
    // dependency ends can refer to them.
    const auto document =
        parseProject(json("{'project':{},'tasks':[{'id':'a'},{'id':'b'},{'id':'c'}],'") + member +
                     u"\":"_s + list + u'}');
    QVERIFY(document.has_value());
    // Any member other than the first three falls through to dependencies, so a mistyped member is
    // compared as a dependency list.
    const QString actual = member == "phases"_L1       ? describeAll(document->phases)
                           : member == "parties"_L1    ? describeAll(document->parties)
                           : member == "milestones"_L1 ? describeAll(document->milestones)
                                                       : describeAll(document->dependencies);
    QCOMPARE(actual, expected);
}

// One member of a task as text, so one table can check any of them.
QString taskField(const Task &task, const QString &field)
{
    // An unknown field returns a text that no expectation holds, so a mistyped field name fails
    // the row instead of passing on an empty value.
    if (field == "id"_L1)
        return idText(task.id);
    if (field == "phaseId"_L1)
        return task.phaseId;
    if (field == "name"_L1)
        return task.name;
    // Both dates are joined by "..", for example "2026-05-10..2026-05-10" when the end was raised
    // to the start.
    if (field == "dates"_L1)
        return task.startDate.iso() + u".."_s + task.endDate.iso();
    if (field == "progress"_L1)
        return QString::number(task.progress);
    if (field == "status"_L1)
        return toText(task.status);
    if (field == "priority"_L1)
        return toText(task.priority);
    if (field == "notes"_L1)
        return task.notes;
    if (field == "order"_L1)
        return QString::number(task.order);
    if (field == "partyId"_L1)
        return task.partyId;
    return u"unknown field "_s + field;
}

// Gives only the brackets, for example depth 2 gives "[[]]", and depth 100000 gives 200000
// characters.
QString nestedArrays(int depth)
{
    return QString(depth, u'[') + QString(depth, u']');
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the test slot of the same name.
class TestProjectFileReading : public QObject
{
    Q_OBJECT

private slots:
    // Pins the day the reader treats as today, so dates that default to today compare against
    // kToday in every run.
    void init() { qputenv("WENDRA_TODAY", kToday.toLatin1()); }
    // Removes the pinned day so it does not outlive the slot.
    void cleanup() { qunsetenv("WENDRA_TODAY"); }

    void fatalInput_data();
    void fatalInput();
    void emptyProjectObject_data();
    void emptyProjectObject();
    void lastDuplicateMemberWins();
    void numbersOutOfRangeRepaired_data();
    void numbersOutOfRangeRepaired();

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
    void utf8ReadsAsText_data();
    void utf8ReadsAsText();
    void malformedUtf8Refused();
    void referencesShareTheirText();
};

void TestProjectFileReading::fatalInput_data()
{
    // Each row is text that neither entry point may turn into a document.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << QString();
    QTest::newRow("not JSON") << u"Wendra"_s;
    // The reader is strict JSON: a trailing comma or a comment refuses the whole file instead of
    // being repaired.
    QTest::newRow("trailing comma") << json("{'project':{},}");
    QTest::newRow("comment") << json("{'project':{} /* note */}");
    QTest::newRow("root array") << json("[{'project':{}}]");
    QTest::newRow("root null") << u"null"_s;
    QTest::newRow("root number") << u"5"_s;
    QTest::newRow("root text") << json("'project'");
    // The root must be an object whose project member is present and not null, text or a number;
    // unlike the lists, a missing project is fatal.
    QTest::newRow("no project") << json("{'phases':[]}");
    QTest::newRow("project null") << json("{'project':null}");
    QTest::newRow("project text") << json("{'project':'Huis'}");
    QTest::newRow("project number") << json("{'project':3}");
    // The JSON text holds the escape backslash-x, which JSON does not define.
    QTest::newRow("unknown escape") << u"{\"project\": {\"name\": \"a\\xb\"}}"_s;
    // A raw U+0001 inside a string, which JSON allows only in escaped form.
    QTest::newRow("control character in a name") << u"{\"project\": {\"name\": \"a\u0001b\"}}"_s;
    // Depth alone must refuse the text, both at the root and below a valid project member.
    QTest::newRow("100000 nested arrays") << nestedArrays(100000);
    QTest::newRow("deep nesting inside a project")
        << json("{'project':{},'tasks':") + nestedArrays(100000) + u'}';
}

void TestProjectFileReading::fatalInput()
{
    QFETCH(QString, text);
    // The same rows must fail through the text entry point and through the UTF-8 entry point.
    QVERIFY(!parseProject(text).has_value());
    QVERIFY(!parseProjectUtf8(text.toUtf8()).has_value());
}

void TestProjectFileReading::emptyProjectObject_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty object") << json("{'project':{}}");
    // An array where an object is expected reads as an object without members.
    QTest::newRow("array as project") << json("{'project':[1,2]}");
    // Every member has the wrong type, yet the file is kept and each member falls back to its
    // default, including version "x" reading as 1.
    QTest::newRow("wrong member types") << json(
        "{'version':'x','project':{'name':5,'logo':null},'phases':{},'parties':'x','tasks':7,"
        "'milestones':null,'dependencies':{},'print':'A3','extra':[1]}");
}

void TestProjectFileReading::emptyProjectObject()
{
    QFETCH(QString, text);
    const std::optional<ProjectDocument> document = parseProject(text);
    QVERIFY(document.has_value());
    QCOMPARE(document->version, 1);
    QCOMPARE(document->project.name, QString());
    QCOMPARE(document->project.logo, QString());
    // The start defaults to the pinned today, which is why init sets the variable.
    QCOMPARE(document->project.startDate, Day::fromIso(kToday));
    QCOMPARE(document->project.endDate, "2026-05-30"_day);
    // The phase list never comes back empty: with no usable phase a general phase with order 1 is
    // made.
    QCOMPARE(describeAll(document->phases), u"new|Algemeen|1|open"_s);
    QVERIFY(document->parties.isEmpty());
    QVERIFY(document->tasks.isEmpty());
    QVERIFY(document->milestones.isEmpty());
    QVERIFY(document->dependencies.isEmpty());
    QCOMPARE(document->print, PrintSettings());
}

void TestProjectFileReading::lastDuplicateMemberWins()
{
    // The second project object replaces the first whole rather than merging with it: company B
    // comes only from the second, and the first's names are lost. Within the task the later
    // progress 60 replaces 5.
    const auto document = parseProject(
        json("{'project':{'name':'Eerst','name':'Laatst'},'tasks':[{'progress':5,'progress':60}],"
             "'project':{'name':'Tweede','company':'B'}}"));
    QVERIFY(document.has_value());
    QCOMPARE(document->project.name, u"Tweede"_s);
    QCOMPARE(document->project.company, u"B"_s);
    QCOMPARE(document->tasks.size(), 1);
    QCOMPARE(document->tasks.first().progress, 60);
}

void TestProjectFileReading::numbersOutOfRangeRepaired_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("read"); // task progress|task order|phase order|scale|pages
    // Beyond a double they read as infinities or zero and are repaired as any number that is
    // not finite; the rest of the file is kept.
    QTest::newRow("1e999") << u"1e999"_s << u"0|0|0|100|2"_s;
    // An infinite value is treated like a missing one: progress and orders become 0, while scale
    // and pages take their defaults of 100 and 2.
    QTest::newRow("-1e999") << u"-1e999"_s << u"0|0|0|100|2"_s;
    QTest::newRow("1.8e308") << u"1.8e308"_s << u"0|0|0|100|2"_s;
    // 1e-400 underflows to zero, which is finite, so it is clamped instead of defaulted: scale
    // rises to its minimum 25 and pages to 1.
    QTest::newRow("1e-400") << u"1e-400"_s << u"0|0|0|25|1"_s;
    // The largest finite double is kept as an order but clamped elsewhere: progress to 100, scale
    // to 400, pages to 24.
    QTest::newRow("largest double") << u"1.7976931348623157e308"_s
                                    << u"100|1.7976931348623157e+308|"
                                       "1.7976931348623157e+308|400|24"_s;
}

void TestProjectFileReading::numbersOutOfRangeRepaired()
{
    QFETCH(QString, number);
    QFETCH(QString, read);
    // Every N becomes the row's number, so one value reaches all five numeric members at once.
    const auto document = parseProject(
        json("{'project':{'name':'Dak'},'phases':[{'id':'p','name':'Ruwbouw','order':N}],"
             "'tasks':[{'id':'t','phaseId':'p','progress':N,'order':N}],"
             "'print':{'customScale':N,'horizontalPages':N}}")
            .replace(u'N', number));
    QVERIFY(document.has_value());
    QCOMPARE(document->project.name, u"Dak"_s);
    QCOMPARE(document->tasks.size(), 1);
    const Task &task = document->tasks.first();
    // Orders are printed with 17 significant digits so that the largest double compares exactly as
    // text.
    QCOMPARE(QStringList({QString::number(task.progress), QString::number(task.order, 'g', 17),
                          QString::number(document->phases.first().order, 'g', 17),
                          QString::number(document->print.customScale),
                          QString::number(document->print.horizontalPages)})
                 .join(u'|'),
             read);
    // The kept phase reference shows that the records themselves survived the repair of their
    // numbers.
    QCOMPARE(task.phaseId, u"p"_s);
}

void TestProjectFileReading::headerDates_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("both valid") << json("{'startDate':'2026-01-05','endDate':'2026-02-01'}")
                                << "2026-01-05"
                                << "2026-02-01";
    // An end before the start is raised to the start.
    QTest::newRow("end before start")
        << json("{'startDate':'2026-05-10','endDate':'2026-05-01'}") << "2026-05-10"
        << "2026-05-10";
    // A missing start takes a default while the valid end is kept.
    QTest::newRow("missing start") << json("{'endDate':'2026-04-01'}") << "2026-03-01"
                                   << "2026-04-01";
    // The default end 2026-05-30 is used when only the end is missing.
    QTest::newRow("missing end") << json("{'startDate':'2026-01-05'}") << "2026-01-05"
                                 << "2026-05-30";
    // The invalid end takes its default 2026-05-30, which lies before the start 2026-09-01, so it
    // is then raised to the start.
    QTest::newRow("late start, invalid end")
        << json("{'startDate':'2026-09-01','endDate':'2026-13-01'}") << "2026-09-01"
        << "2026-09-01";
    // February 30 and 31 are refused rather than rolled over into March, so both dates default.
    QTest::newRow("rolled-over dates are invalid")
        << json("{'startDate':'2026-02-30','endDate':'2026-02-31'}") << "2026-03-01"
        << "2026-05-30";
    QTest::newRow("dates are not trimmed")
        << json("{'startDate':' 2026-01-05','endDate':'2026-02-01 '}") << "2026-03-01"
        << "2026-05-30";
    // A number or a boolean is not a date, even when its digits spell one.
    QTest::newRow("dates of the wrong type")
        << json("{'startDate':20260105,'endDate':true}") << "2026-03-01"
        << "2026-05-30";
}

void TestProjectFileReading::headerDates()
{
    QFETCH(QString, project);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto document = parseProject(json("{'project':") + project + u'}');
    QVERIFY(document.has_value());
    QCOMPARE(document->project.startDate, Day::fromIso(start));
    QCOMPARE(document->project.endDate, Day::fromIso(end));
}

void TestProjectFileReading::phaseRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // Phases are described as id|name|order|open or collapsed.
    QTest::newRow("kept as written")
        << json("[{'id':'a','name':'Ruwbouw','order':2.5,'collapsed':true}]")
        << "a|Ruwbouw|2.5|collapsed";
    QTest::newRow("name trimmed, id generated, order defaulted")
        << json("[{'name':'  Dak \\n','order':'3','collapsed':'true'}]") << "new|Dak|0|open";
    // Phases with blank or missing names are skipped, as are non-objects; a negative order is
    // kept.
    QTest::newRow("nameless and non-objects skipped")
        << json("[{'id':'a','name':'  '},{'id':'b'},5,'x',null,{'id':'c','name':'C','order':-1}]")
        << "c|C|-1|open";
    // Unlike parties, phases keep duplicate ids.
    QTest::newRow("duplicate ids survive")
        << json("[{'id':'a','name':'A'},{'id':'a','name':'B'}]") << "a|A|0|open / a|B|0|open";
    // When every element is skipped the general phase is added, exactly as for an empty file.
    QTest::newRow("none left gives one general phase")
        << json("[{'id':'a','name':''},[]]") << "new|Algemeen|1|open";
    QTest::newRow("not a list") << json("{'id':'a','name':'A'}") << "new|Algemeen|1|open";
}

void TestProjectFileReading::phaseRepairs()
{
    checkListRepairs(u"phases"_s);
}

void TestProjectFileReading::partyRepairs_data()
{
    // The fixture's palette, from which parties without a valid colour take theirs.
    const QStringList &colours = partyColours();
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // Text members are trimmed, and a three-digit colour is doubled digit by digit and lowercased.
    QTest::newRow("trimmed, short colour expanded")
        << json("[{'id':'a','name':' Jan ','company':' BV ','contact':' Piet ','phone':' 06 ',"
                "'color':'#ABC'}]")
        << "a|Jan|BV|Piet|06|#aabbcc";
    QTest::newRow("company alone is enough, id generated")
        << json("[{'company':'Bouw BV','color':'#1F4E79'}]") << "new||Bouw BV|||#1f4e79";
    // The palette index counts accepted parties only: a is 0, x is skipped for its blank name, b
    // takes 1 and c takes 2. "red" and the five-digit "#12345" are both invalid.
    QTest::newRow("invalid colour of the third accepted party")
        << json("[{'id':'a','name':'A','color':'#111111'},{'id':'x','name':' '},"
                "{'id':'b','name':'B','color':'red'},{'id':'c','name':'C','color':'#12345'}]")
        << QString("a|A||||#111111 / b|B||||" + colours.at(1) + " / c|C||||" + colours.at(2));
    // The second "a" is dropped with its colour and takes no palette slot, so b is given index 1.
    QTest::newRow("first of two ids wins; the duplicate does not count")
        << json("[{'id':'a','name':'Eerste'},{'id':'a','name':'Tweede','color':'#222222'},"
                "{'id':'b','name':'Derde'}]")
        << QString("a|Eerste||||" + colours.at(0) + " / b|Derde||||" + colours.at(1));
    // The thirteenth party takes index 12 % 12 = 0, so the row expects the palette to repeat every
    // twelve; a numeric colour counts as invalid.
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
               return lines.join(u" / "_s);
           }();
    // Members of the wrong type read as empty and a numeric id is regenerated, yet the company
    // alone keeps the party.
    QTest::newRow("wrong types") << json("[{'id':7,'name':['A'],'company':'C','phone':6}]")
                                 << QString("new||C|||" + colours.at(0));
}

void TestProjectFileReading::partyRepairs()
{
    checkListRepairs(u"parties"_s);
}

void TestProjectFileReading::taskRepairs_data()
{
    QTest::addColumn<QString>("task"); // one or more tasks; the last one is checked
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Builds one row from Latin-1 literals, with the task text passed through json.
    const auto row = [](const char *name, const char *task, const char *field,
                        const QString &expected) {
        QTest::newRow(name) << json(task) << QString::fromLatin1(field) << expected;
    };
    // Unlike the project header, a task with a missing or earlier end ends on its start day.
    row("end before start", "{'startDate':'2026-05-10','endDate':'2026-05-01'}", "dates",
        "2026-05-10..2026-05-10");
    row("missing end", "{'startDate':'2026-05-10'}", "dates", "2026-05-10..2026-05-10");
    row("missing start", "{'endDate':'2026-03-05'}", "dates", "2026-03-01..2026-03-05");
    // The invalid start defaults to 2026-03-01 and the earlier end 2026-02-01 is then raised to
    // it.
    row("invalid start, earlier end", "{'startDate':'x','endDate':'2026-02-01'}", "dates",
        "2026-03-01..2026-03-01");
    row("progress half rounds up", "{'progress':49.5}", "progress", "50");
    // This double lies just below one half, and adding 0.5 to it gives exactly 1.0 in double
    // arithmetic, so the row expects 0, not 1.
    row("progress just below half", "{'progress':0.49999999999999994}", "progress", "0");
    row("progress text", "{'progress':'73'}", "progress", "73");
    // Text is trimmed before it is read as a number, and 12.5 then rounds half up to 13.
    row("progress text with blanks and fraction", "{'progress':' 12.5 '}", "progress", "13");
    row("progress text with exponent", "{'progress':'1e1'}", "progress", "10");
    row("progress below range", "{'progress':-5}", "progress", "0");
    row("progress above range", "{'progress':250}", "progress", "100");
    // Text beyond a double becomes infinite and is treated like any number that is not finite.
    row("progress text beyond double", "{'progress':'1e400'}", "progress", "0");
    row("progress not a number", "{'progress':'abc'}", "progress", "0");
    // Text is read as decimal only, so hexadecimal gives 0.
    row("progress hexadecimal text", "{'progress':'0x10'}", "progress", "0");
    row("progress blank text", "{'progress':'  '}", "progress", "0");
    // Booleans count as 1 and 0, while null and lists give 0.
    row("progress true", "{'progress':true}", "progress", "1");
    row("progress false", "{'progress':false}", "progress", "0");
    row("progress null", "{'progress':null}", "progress", "0");
    row("progress list", "{'progress':[50]}", "progress", "0");
    row("progress missing", "{}", "progress", "0");
    row("known status", "{'status':'delayed'}", "status", "delayed");
    // Status and priority must match exactly; anything else takes not_started or normal.
    row("status is case-sensitive", "{'status':'COMPLETED'}", "status", "not_started");
    row("unknown status", "{'status':'done'}", "status", "not_started");
    row("known priority", "{'priority':'critical'}", "priority", "critical");
    row("unknown priority", "{'priority':'urgent'}", "priority", "normal");
    row("known phase", "{'phaseId':'p-low'}", "phaseId", "p-low");
    // A task with an unknown phase goes to the first listed phase, not the one with the lowest
    // order: p-first has order 9 and p-low has order 1.
    row("unknown phase goes to the first listed phase", "{'phaseId':'gone'}", "phaseId", "p-first");
    // Each unknown phase is repaired on its own, not by copying the phase of the task before it.
    row("unknown phases after a known one",
        "{'phaseId':'p-low'},{'phaseId':'gone'},{'phaseId':'x'}", "phaseId", "p-first");
    row("known phase after an unknown one", "{'phaseId':'gone'},{'phaseId':'p-low'}", "phaseId",
        "p-low");
    row("known party", "{'partyId':'pa'}", "partyId", "pa");
    // An unknown party leaves the task without one instead of choosing a party.
    row("unknown party", "{'partyId':'gone'}", "partyId", "");
    // The second "dup" party is dropped, but the reference still matches the first.
    row("party of a duplicate id refers to the first", "{'partyId':'dup'}", "partyId", "dup");
    row("empty id generated", "{'id':''}", "id", "new");
    row("id of the wrong type generated", "{'id':12}", "id", "new");
    // Task names and notes are kept as written, unlike the trimmed names of phases and parties.
    row("name untrimmed", "{'name':'  Muren  '}", "name", "  Muren  ");
    row("notes untrimmed", "{'notes':' a\\nb '}", "notes", " a\nb ");
    // Unlike progress, an order given as text is not converted.
    row("order as text defaults", "{'order':'3'}", "order", "0");
    row("fractional order kept", "{'order':2.25}", "order", "2.25");
    // Unlike phase and party lists, a non-object task element is kept as a task of defaults: its
    // start defaults and its end follows the start.
    row("array element is a task of defaults", "[]", "dates", "2026-03-01..2026-03-01");
}

void TestProjectFileReading::taskRepairs()
{
    QFETCH(QString, task);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // The first listed phase has the higher order, so the unknown-phase rows can tell the first
    // listed phase from the lowest one. The parties include a duplicate id.
    const QString text =
        json("{'project':{},'phases':[{'id':'p-first','name':'Eerst','order':9},"
             "{'id':'p-low','name':'Laag','order':1}],"
             "'parties':[{'id':'pa','name':'A'},{'id':'dup','name':'B'},{'id':'dup','name':'C'}],"
             "'tasks':[") +
        task + u"]}"_s;
    const auto document = parseProject(text);
    QVERIFY(document.has_value());
    // No task row drops a task: the count is the number of "},{" plus one, so "[]" gives 0 + 1 =
    // 1.
    QCOMPARE(document->tasks.size(), task.count(u"},{"_s) + 1);
    QCOMPARE(taskField(document->tasks.last(), field), expected);
}

void TestProjectFileReading::dependencyRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // Dependencies are described as id:from>to.
    QTest::newRow("kept") << json("[{'id':'d','fromTaskId':'a','toTaskId':'b'}]") << "d:a>b";
    // Each task accepts one incoming link; a later link into the same task is dropped.
    QTest::newRow("first link into a task wins")
        << json("[{'id':'1','fromTaskId':'a','toTaskId':'c'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'c'}]")
        << "1:a>c";
    // A self-link is dropped before it can claim its target, so the later link into b is accepted.
    QTest::newRow("self-link dropped, later link into that task kept")
        << json("[{'id':'1','fromTaskId':'b','toTaskId':'b'},{'id':'2','fromTaskId':'a',"
                "'toTaskId':'b'}]")
        << "2:a>b";
    // Cycles are not broken; only the one-link-per-target rule and valid ends are enforced.
    QTest::newRow("cycle survives")
        << json("[{'id':'1','fromTaskId':'a','toTaskId':'b'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'a'}]")
        << "1:a>b / 2:b>a";
    // An unknown end x, an empty or missing end, and a numeric end each drop the link, leaving an
    // empty description.
    QTest::newRow("dangling and empty ends dropped")
        << json("[{'id':'1','fromTaskId':'x','toTaskId':'b'},{'id':'2','fromTaskId':'a',"
                "'toTaskId':'x'},{'id':'3','fromTaskId':'','toTaskId':'b'},{'id':'4',"
                "'toTaskId':'c'},{'id':'5','fromTaskId':'a','toTaskId':7}]")
        << "";
    // Only accepted links claim a target: the dangling link into c leaves room for the link from
    // b.
    QTest::newRow("a dropped link does not claim its target")
        << json("[{'id':'1','fromTaskId':'x','toTaskId':'c'},{'id':'2','fromTaskId':'b',"
                "'toTaskId':'c'}]")
        << "2:b>c";
    // Non-object elements are skipped and a link without an id gets a generated one.
    QTest::newRow("id generated, non-objects skipped")
        << json("[7,null,{'fromTaskId':'c','toTaskId':'a'}]") << "new:c>a";
}

void TestProjectFileReading::dependencyRepairs()
{
    checkListRepairs(u"dependencies"_s);
}

void TestProjectFileReading::milestoneRepairs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // A milestone's name is trimmed but its notes are not.
    QTest::newRow("kept, notes untrimmed")
        << json("[{'id':'m','name':' Oplevering ','date':'2026-12-22','notes':' klaar '}]")
        << "m|Oplevering|2026-12-22| klaar ";
    QTest::newRow("nameless dropped") << json("[{'id':'m','name':'  ','date':'2026-12-22'}]") << "";
    // A date that is rolled over, untrimmed or missing drops the milestone; only D survives, with
    // a generated id.
    QTest::newRow("invalid or untrimmed date dropped")
        << json("[{'name':'A','date':'2026-02-30'},{'name':'B','date':' 2026-02-01'},"
                "{'name':'C'},{'name':'D','date':'2026-02-01'}]")
        << "new|D|2026-02-01|";
}

void TestProjectFileReading::milestoneRepairs()
{
    checkListRepairs(u"milestones"_s);
}

void TestProjectFileReading::printSettings_data()
{
    // A null print text means the member is left out of the file altogether.
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("expected");
    // Columns are paper size, orientation, fit mode, margins, multi-page, scale, full or part
    // page, and horizontal pages.
    QTest::newRow("missing") << QString() << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("null") << json("null") << "A4|auto|auto|normal|auto|100|full|2";
    // Unlike an array in the project member, a non-object print member gives the default settings.
    QTest::newRow("list") << json("['A3']") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("all valid")
        << json("{'paperSize':'A1','orientation':'portrait','fitMode':'height','margins':'large',"
                "'multiPage':'off','customScale':250,'fullPage':false,'horizontalPages':24}")
        << "A1|portrait|height|large|off|250|part|24";
    // Every choice must match exactly in case and spacing, and numbers are not accepted for
    // choices.
    QTest::newRow("texts are exact")
        << json("{'paperSize':'a3','orientation':'Landscape','fitMode':' width','margins':1,"
                "'multiPage':'MANUAL'}")
        << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("scale half rounds up")
        << json("{'customScale':37.5}") << "A4|auto|auto|normal|auto|38|full|2";
    QTest::newRow("scale below range")
        << json("{'customScale':10}") << "A4|auto|auto|normal|auto|25|full|2";
    // Scale text is ignored, unlike task progress text.
    QTest::newRow("scale as text")
        << json("{'customScale':'150'}") << "A4|auto|auto|normal|auto|100|full|2";
    QTest::newRow("pages below range")
        << json("{'horizontalPages':0}") << "A4|auto|auto|normal|auto|100|full|1";
    // Pages are clamped to 24 and scale to 400, even from 1e300.
    QTest::newRow("pages above range") << json("{'horizontalPages':30,'customScale':1e300}")
                                       << "A4|auto|auto|normal|auto|400|full|24";
    QTest::newRow("full page as text")
        << json("{'fullPage':'false'}") << "A4|auto|auto|normal|auto|100|full|2";
    // fullPage must be a boolean; neither text nor zero turns it off.
    QTest::newRow("full page zero")
        << json("{'fullPage':0}") << "A4|auto|auto|normal|auto|100|full|2";
}

void TestProjectFileReading::printSettings()
{
    QFETCH(QString, print);
    QFETCH(QString, expected);
    const QString text =
        print.isNull() ? json("{'project':{}}") : json("{'project':{},'print':") + print + u'}';
    const auto document = parseProject(text);
    QVERIFY(document.has_value());
    QCOMPARE(describe(document->print), expected);
    // When a print member is present, normalizePrintSettings applied to that JSON alone must give
    // the same settings as reading the whole file.
    if (!print.isNull()) {
        const std::optional<JsonTree> settings = JsonTree::parse(print);
        QVERIFY(settings.has_value());
        QCOMPARE(describe(normalizePrintSettings(settings->root())), expected);
    }
}

void TestProjectFileReading::utf8ReadsAsText_data()
{
    QTest::addColumn<QString>("text");
    // Every record has its id: generated ids would differ between the two reads.
    const QString records =
        json("'phases':[{'id':'p1','name':' Ruwbouw ','order':2},{'id':'p2','name':'Dak'}],"
             "'parties':[{'id':'r1','name':'Jan','color':'#ABCDEF'},{'id':'r2','company':'Smit'}],"
             "'tasks':[{'id':'t1','phaseId':'p2','name':'Graven','startDate':'2026-03-02',"
             "'endDate':'2026-03-06','progress':'40','status':'in_progress','partyId':'r2'},"
             "{'id':'t2','phaseId':'p9','name':'Storten','startDate':'2026-03-02','partyId':'r7'},"
             "5,'x',{'id':'t3','phaseId':'p1','notes':'regel\\nregel'}],"
             "'milestones':[{'id':'m1','name':'Oplevering','date':'2026-06-01'}],"
             "'dependencies':[{'id':'d1','fromTaskId':'t1','toTaskId':'t2'},"
             "{'id':'d2','fromTaskId':'t2','toTaskId':'t2'}],"
             "'print':{'paperSize':'A3','customScale':250}");
    QTest::newRow("every kind of record")
        << json("{'version':1,'project':{'name':'Huis','startDate':'2026-03-01'},") + records +
               u'}';
    // A byte order mark before the file is skipped, while marks inside strings are kept. A lone
    // surrogate escape still reads, and both entry points must agree on all of it.
    QTest::newRow("non-ASCII, escapes and byte order marks inside texts")
        << u"\uFEFF{\"project\":{\"name\":\"Caf\u00e9 \U0001F3D7 \\u00e9\uFEFF\"},"
           "\"phases\":[{\"id\":\"f\u00e9\",\"name\":\"\uFEFFDak\"}],"
           "\"tasks\":[{\"id\":\"\u65e5\",\"phaseId\":\"f\u00e9\",\"name\":\"\\ud800\"}]}"_s;
    // Duplicated members follow the last-wins rule here too: the later tasks list replaces the one
    // in records, and the name "Laatst" replaces "Eerst".
    QTest::newRow("members in another order, some twice")
        << json("{'tasks':[{'id':'x','phaseId':'p1'}],'unknown':{'a':[1,2]},") + records +
               json(
                   ",'project':{'name':'Eerst'},'tasks':[{'id':'y'}],'project':{'name':'Laatst'}}");
}

// The application reads files from their UTF-8; the command line and the tests from text.
void TestProjectFileReading::utf8ReadsAsText()
{
    QFETCH(QString, text);
    const std::optional<ProjectDocument> fromText = parseProject(text);
    QVERIFY(fromText.has_value());
    // The optional documents are compared whole, so every repaired member must match between the
    // two reads.
    QCOMPARE(parseProjectUtf8(text.toUtf8()), fromText);
}

void TestProjectFileReading::malformedUtf8Refused()
{
    // Latin-1 "é" in a task name: text that was never UTF-8 is not a project.
    QVERIFY(!parseProjectUtf8("{\"project\":{},\"tasks\":[{\"name\":\"Caf\xe9\"}]}").has_value());
    // The same name with é encoded as its two-byte UTF-8 sequence is accepted.
    QVERIFY(
        parseProjectUtf8("{\"project\":{},\"tasks\":[{\"name\":\"Caf\xc3\xa9\"}]}").has_value());
}

// A large plan names its phases, parties, tasks and dates thousands of times; each reference
// shares the text of what it names rather than keeping a copy of its own.
void TestProjectFileReading::referencesShareTheirText()
{
    const auto document = parseProjectUtf8(
        json("{'project':{},'phases':[{'id':'p1','name':'Dak'}],'parties':[{'id':'r1','name':'J'}],"
             "'tasks':[{'id':'t1','phaseId':'p1','partyId':'r1','name':'Graven',"
             "'startDate':'2026-03-02','endDate':'2026-03-02'},{'id':'t2','phaseId':'p1',"
             "'name':'Graven','startDate':'2026-03-02','endDate':'2026-03-04'}],"
             "'dependencies':[{'id':'d1','fromTaskId':'t1','toTaskId':'t2'}]}")
            .toUtf8());
    QVERIFY(document.has_value());
    const Task &first = document->tasks.at(0);
    const Task &second = document->tasks.at(1);
    const Dependency &link = document->dependencies.at(0);
    // Equal data pointers mean both strings use one buffer through Qt's implicit sharing, not
    // merely equal text.
    QCOMPARE(first.phaseId.constData(), document->phases.at(0).id.constData());
    QCOMPARE(second.phaseId.constData(), document->phases.at(0).id.constData());
    QCOMPARE(first.partyId.constData(), document->parties.at(0).id.constData());
    // Equal names in different tasks are shared as well, not just references to ids.
    QCOMPARE(second.name.constData(), first.name.constData());
    QCOMPARE(first.endDate, first.startDate);
    QCOMPARE(second.startDate, first.startDate);
    // A link's ends share the ids of the tasks they point to.
    QCOMPARE(link.fromTaskId.constData(), first.id.constData());
    QCOMPARE(link.toTaskId.constData(), second.id.constData());
}

QTEST_GUILESS_MAIN(TestProjectFileReading)
#include "tst_projectfile.moc"
