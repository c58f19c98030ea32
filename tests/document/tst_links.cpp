/*
 * Exercises the link graph built from a ProjectDocument's dependencies. LinkGraph maps task ids to
 * indices and links, and free functions use it in three ways: movedWith, linkChain and linkCycles
 * walk it; isConflict, linkConflicts and shiftedAlong judge dates; moveSuccessorsAlong and
 * ConflictCounter work on the document. Helpers in the anonymous namespace build documents from
 * compact "a>b" strings and turn index lists back into ids, so results compare as QStringList. The
 * indices the graph returns are positions in document.tasks, which is what idsOf indexes with.
 */
#include "document/links.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Tasks "a", "b", ... all from 1 to 5 September; links written "a>b".
ProjectDocument linkedTasks(const QStringList &taskIds, const QStringList &links)
{
    // Every task gets the same phase and the same five-day span, so no link starts out in conflict
    // unless a test changes dates.
    ProjectDocument document;
    for (const QString &id : taskIds) {
        Task task;
        task.id = id;
        task.phaseId = u"ph"_s;
        task.startDate = "2026-09-01"_day;
        task.endDate = "2026-09-05"_day;
        document.tasks.append(task);
    }
    for (const QString &link : links) {
        // The link text doubles as the dependency id, and both ends come from splitting it at '>',
        // so every link string passed in needs one.
        const QStringList ends = link.split(u'>');
        document.dependencies.append(Dependency{link, ends[0], ends[1]});
    }
    return document;
}

QStringList idsOf(const ProjectDocument &document, const QList<qsizetype> &tasks)
{
    QStringList ids;
    for (const qsizetype task : tasks)
        ids.append(document.tasks[task].id);
    return ids;
}

// Builds length-1 links joining neighbours; chainOf(3) gives "t0>t1" and "t1>t2", matching the ids
// from tasksNamed.
QStringList chainOf(int length)
{
    QStringList links;
    for (int i = 1; i < length; ++i)
        links.append(u"t%1>t%2"_s.arg(i - 1).arg(i));
    return links;
}

QStringList tasksNamed(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(u"t%1"_s.arg(i));
    return ids;
}

// Turns two ISO date literals into a DaySpan for the isConflict table.
DaySpan span(const char *start, const char *end)
{
    return {Day::fromIso(QString::fromLatin1(start)), Day::fromIso(QString::fromLatin1(end))};
}

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void movedWith_data();
    void movedWith();
    void movedWithAlongALongChain();
    void chain_data();
    void chain();
    void shiftedAlong_data();
    void shiftedAlong();
    void isConflict_data();
    void isConflict();
    void conflictsOfADocument();
    void cycles_data();
    void cycles();
    void duplicateIdsStandForTheFirstTask();
    void moveSuccessorsAlong();
    void conflictCounterFollowsTheDays();
};

void TestLinks::movedWith_data()
{
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QStringList>("expected");

    const QStringList abcd{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // b has no outgoing link, so moving it carries nothing along, even though a feeds it.
    QTest::newRow("no successors") << abcd << QStringList{u"a>b"_s} << u"b"_s << QStringList{};
    QTest::newRow("down a chain, not up") << abcd << QStringList{u"a>b"_s, u"b>c"_s, u"c>d"_s}
                                          << u"b"_s << QStringList{u"c"_s, u"d"_s};
    QTest::newRow("one task feeding many") << abcd << QStringList{u"a>b"_s, u"a>c"_s, u"a>d"_s}
                                           << u"a"_s << QStringList{u"b"_s, u"c"_s, u"d"_s};
    // Results come nearest first: b and c are one link from a and d is two, although b>d is listed
    // before a>c.
    QTest::newRow("nearest first") << abcd << QStringList{u"a>b"_s, u"b>d"_s, u"a>c"_s} << u"a"_s
                                   << QStringList{u"b"_s, u"c"_s, u"d"_s};
    // The moved task is never part of its own result, even when a cycle leads back to it.
    QTest::newRow("a cycle through the task stops at it")
        << abcd << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s} << u"a"_s
        << QStringList{u"b"_s, u"c"_s};
    QTest::newRow("a cycle further down is walked once")
        << abcd << QStringList{u"a>b"_s, u"b>c"_s, u"c>b"_s} << u"a"_s
        << QStringList{u"b"_s, u"c"_s};
    // d is reachable through both b and c but is listed once.
    QTest::newRow("two ways to one task list it once")
        << abcd << QStringList{u"a>b"_s, u"a>c"_s, u"b>d"_s, u"c>d"_s} << u"a"_s
        << QStringList{u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("a link to a missing task is skipped")
        << abcd << QStringList{u"a>zz"_s, u"a>b"_s} << u"a"_s << QStringList{u"b"_s};
    // zz is no task, so indexOf cannot find it and movedWith returns nothing for that index.
    QTest::newRow("a missing task moves nothing")
        << abcd << QStringList{u"a>b"_s} << u"zz"_s << QStringList{};
    QTest::newRow("a link to itself is skipped")
        << abcd << QStringList{u"a>a"_s, u"a>b"_s} << u"a"_s << QStringList{u"b"_s};
}

void TestLinks::movedWith()
{
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, links);
    QFETCH(QString, moved);
    QFETCH(QStringList, expected);
    const ProjectDocument document = linkedTasks(tasks, links);
    const LinkGraph graph(document);
    // The moved id is turned into an index first; movedWith answers with task indices, which are
    // mapped back to ids in result order.
    QCOMPARE(idsOf(document, wendra::movedWith(graph, graph.indexOf(moved))), expected);
}

// A thousand-task chain checks that the walks cover a long path end to end. From t0 all 999
// followers come in chain order, and the last task has none. The chain through t500 reaches every
// task in both directions.
void TestLinks::movedWithAlongALongChain()
{
    const ProjectDocument document = linkedTasks(tasksNamed(1000), chainOf(1000));
    const LinkGraph graph(document);
    const QStringList moved = idsOf(document, wendra::movedWith(graph, 0));
    QCOMPARE(moved.size(), 999);
    QCOMPARE(moved.first(), u"t1"_s);
    QCOMPARE(moved.last(), u"t999"_s);
    QVERIFY(wendra::movedWith(graph, 999).isEmpty());
    QCOMPARE(linkChain(graph, 500).size(), 1000);
}

void TestLinks::chain_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QStringList>("expected"); // sorted

    // From b the chain climbs to a and descends to c, but never turns from a back down to x, so
    // siblings sharing a predecessor are left out.
    QTest::newRow("up and down, not sideways") << QStringList{u"a>b"_s, u"b>c"_s, u"a>x"_s}
                                               << u"b"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("a task without links is its own chain")
        << QStringList{u"a>b"_s} << u"x"_s << QStringList{u"x"_s};
    QTest::newRow("a cycle lists each task once") << QStringList{u"a>b"_s, u"b>c"_s, u"c>a"_s}
                                                  << u"b"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("a missing task has no chain")
        << QStringList{u"a>b"_s} << u"zz"_s << QStringList{};
}

void TestLinks::chain()
{
    QFETCH(QStringList, links);
    QFETCH(QString, task);
    QFETCH(QStringList, expected);
    const ProjectDocument document = linkedTasks({u"a"_s, u"b"_s, u"c"_s, u"x"_s}, links);
    const LinkGraph graph(document);
    // Sorting makes the comparison independent of the order in which linkChain returns tasks.
    QStringList chain = idsOf(document, linkChain(graph, graph.indexOf(task)));
    chain.sort();
    QCOMPARE(chain, expected);
}

void TestLinks::shiftedAlong_data()
{
    QTest::addColumn<QString>("leadBefore");
    QTest::addColumn<QString>("leadAfter");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<QString>("expectedEnd");
    QTest::addColumn<bool>("workdays");

    // The follower shifts by the lead's change: 1 to 4 September is +3 days, so 28 September–2
    // October becomes 1–5 October.
    QTest::newRow("later, over a month's end")
        << u"2026-09-01"_s << u"2026-09-04"_s << u"2026-09-28"_s << u"2026-10-02"_s
        << u"2026-10-01"_s << u"2026-10-05"_s << false;
    // A move seven days earlier carries the follower back across the year boundary, from 5 January
    // 2027 to 29 December 2026.
    QTest::newRow("earlier, over a year's start")
        << u"2027-01-10"_s << u"2027-01-03"_s << u"2027-01-05"_s << u"2027-01-05"_s
        << u"2026-12-29"_s << u"2026-12-29"_s << false;
    QTest::newRow("counts calendar days, weekends too")
        << u"2026-09-04"_s << u"2026-09-07"_s << u"2026-09-11"_s << u"2026-09-14"_s
        << u"2026-09-14"_s << u"2026-09-17"_s << false;
    QTest::newRow("unmoved") << u"2026-09-01"_s << u"2026-09-01"_s << u"2026-09-02"_s
                             << u"2026-09-03"_s << u"2026-09-02"_s << u"2026-09-03"_s << false;
    // A plan counted in working days shifts by working days and keeps each follower's number
    // of working days (5 here), wherever weekends and holidays fall.
    QTest::newRow("working days, over a weekend")
        << u"2026-09-04"_s << u"2026-09-07"_s << u"2026-09-07"_s << u"2026-09-11"_s
        << u"2026-09-08"_s << u"2026-09-14"_s << true;
    // Monday 7 back to Friday 4 September is one working day earlier. Tuesday 8 therefore moves to
    // Monday 7, and the follower's four working days end on Thursday 10.
    QTest::newRow("working days, back over a weekend")
        << u"2026-09-07"_s << u"2026-09-04"_s << u"2026-09-08"_s << u"2026-09-11"_s
        << u"2026-09-07"_s << u"2026-09-10"_s << true;
    // Friday to Saturday crosses no working day, so the follower does not move at all.
    QTest::newRow("working days, lead onto a Saturday")
        << u"2026-09-04"_s << u"2026-09-05"_s << u"2026-09-07"_s << u"2026-09-11"_s
        << u"2026-09-07"_s << u"2026-09-11"_s << true;
    // The lead moves from Thursday 24 to Monday 28 December, which is one working day only if 25
    // December is not worked. The follower's two working days then run from Thursday 31 December
    // to Monday 4 January, which also needs 1 January to be non-working under the default calendar
    // settings.
    QTest::newRow("working days, over Christmas and New Year")
        << u"2026-12-24"_s << u"2026-12-28"_s << u"2026-12-30"_s << u"2026-12-31"_s
        << u"2026-12-31"_s << u"2027-01-04"_s << true;
}

void TestLinks::shiftedAlong()
{
    QFETCH(QString, leadBefore);
    QFETCH(QString, leadAfter);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expectedStart);
    QFETCH(QString, expectedEnd);
    QFETCH(bool, workdays);
    // Only the duration unit is set, and every other calendar setting keeps its default;
    // WorkCalendar is built from these settings for the single call.
    ProjectCalendar settings;
    if (workdays)
        settings.durationUnit = DurationUnit::Workdays;
    const DaySpan moved =
        wendra::shiftedAlong({Day::fromIso(start), Day::fromIso(end)}, Day::fromIso(leadBefore),
                             Day::fromIso(leadAfter), WorkCalendar(settings));
    QCOMPARE(moved.start.iso(), expectedStart);
    QCOMPARE(moved.end.iso(), expectedEnd);
}

void TestLinks::isConflict_data()
{
    QTest::addColumn<DaySpan>("predecessor");
    QTest::addColumn<DaySpan>("successor");
    QTest::addColumn<bool>("conflict");

    // Across these rows a conflict means the successor starts before the predecessor starts or
    // ends before it ends; overlapping or equal spans are allowed.
    QTest::newRow("after") << span("2026-09-01", "2026-09-05") << span("2026-09-06", "2026-09-08")
                           << false;
    QTest::newRow("overlapping") << span("2026-09-01", "2026-09-05")
                                 << span("2026-09-03", "2026-09-08") << false;
    QTest::newRow("equal days") << span("2026-09-01", "2026-09-05")
                                << span("2026-09-01", "2026-09-05") << false;
    QTest::newRow("starts before")
        << span("2026-09-02", "2026-09-05") << span("2026-09-01", "2026-09-08") << true;
    QTest::newRow("ends before") << span("2026-09-01", "2026-09-05")
                                 << span("2026-09-02", "2026-09-04") << true;
    QTest::newRow("wholly before")
        << span("2026-09-10", "2026-09-12") << span("2026-09-01", "2026-09-03") << true;
    QTest::newRow("one-day tasks on one day")
        << span("2026-09-01", "2026-09-01") << span("2026-09-01", "2026-09-01") << false;
    QTest::newRow("one-day successor the day before")
        << span("2026-09-02", "2026-09-02") << span("2026-09-01", "2026-09-01") << true;
    // The successor ends on the same day as the predecessor and starts after it, so neither
    // condition holds and there is no conflict.
    QTest::newRow("one-day successor on the predecessor's last day")
        << span("2026-09-01", "2026-09-05") << span("2026-09-05", "2026-09-05") << false;
    // Starting together is allowed, but ending on 1 September, before the predecessor's 5
    // September end, is a conflict.
    QTest::newRow("one-day successor on the predecessor's first day")
        << span("2026-09-01", "2026-09-05") << span("2026-09-01", "2026-09-01") << true;
}

void TestLinks::isConflict()
{
    QFETCH(DaySpan, predecessor);
    QFETCH(DaySpan, successor);
    QFETCH(bool, conflict);
    QCOMPARE(wendra::isConflict(predecessor, successor), conflict);
}

void TestLinks::conflictsOfADocument()
{
    // a>b fine, b>c reversed, c>zz missing, a>d reversed.
    ProjectDocument document =
        linkedTasks({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"a>b"_s, u"b>c"_s, u"c>zz"_s, u"a>d"_s});
    // b now runs 3–9 September. a (1–5) still fits before it, but c (1–5) starts before b starts,
    // so b>c conflicts.
    document.tasks[1].startDate = "2026-09-03"_day;
    document.tasks[1].endDate = "2026-09-09"_day;
    // d starting on 20 August is before a's 1 September start, so a>d conflicts.
    document.tasks[3].startDate = "2026-08-20"_day;
    const LinkGraph graph(document);
    // linkConflicts returns indices into graph.links(), whose dependency field points back into
    // document.dependencies. The dangling c>zz yields no conflict, and the results keep link
    // order.
    const QList<qsizetype> conflicts = linkConflicts(graph, taskDaySpans(document));
    QStringList ids;
    for (const qsizetype link : conflicts)
        ids.append(document.dependencies[graph.links()[link].dependency].id);
    QCOMPARE(ids, (QStringList{u"b>c"_s, u"a>d"_s}));
}

void TestLinks::cycles_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("expected"); // each cycle's ids joined by spaces

    QTest::newRow("none") << QStringList{u"a>b"_s, u"b>c"_s, u"a>c"_s} << QStringList{};
    // A cycle formed by two links is reported once, as its task ids joined by spaces.
    QTest::newRow("two tasks") << QStringList{u"b>a"_s, u"a>b"_s} << QStringList{u"a b"_s};
    // The cycle starts at a, its earliest task in the document, and follows the link direction a,
    // b, c, although the links are listed in reverse.
    QTest::newRow("three tasks, starting at the first")
        << QStringList{u"c>a"_s, u"b>c"_s, u"a>b"_s} << QStringList{u"a b c"_s};
    QTest::newRow("two loops") << QStringList{u"a>b"_s, u"b>a"_s, u"c>d"_s, u"d>c"_s}
                               << QStringList{u"a b"_s, u"c d"_s};
    // Only the tasks inside the loop are listed; a leads into it but is not part of it.
    QTest::newRow("a loop entered from outside")
        << QStringList{u"a>b"_s, u"b>c"_s, u"c>b"_s} << QStringList{u"b c"_s};
    QTest::newRow("a link to itself is no loop") << QStringList{u"a>a"_s} << QStringList{};
}

void TestLinks::cycles()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, expected);
    const ProjectDocument document = linkedTasks({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, links);
    QStringList found;
    for (const QList<qsizetype> &cycle : linkCycles(LinkGraph(document)))
        found.append(idsOf(document, cycle).join(u' '));
    QCOMPARE(found, expected);
}

void TestLinks::duplicateIdsStandForTheFirstTask()
{
    const ProjectDocument document = linkedTasks({u"a"_s, u"b"_s, u"a"_s, u"c"_s}, {u"a>c"_s});
    const LinkGraph graph(document);
    // With two tasks named a, the id resolves to the first one at index 0. The link a>c therefore
    // hangs off task 0, and the second a at index 2 has no followers.
    QCOMPARE(graph.indexOf(u"a"_s), 0);
    QCOMPARE(wendra::movedWith(graph, 0), QList<qsizetype>{3});
    QVERIFY(wendra::movedWith(graph, 2).isEmpty());
    // A link that holds the second task's own string, as one made in the editor would, still
    // names the first task of that id.
    ProjectDocument shared = document;
    // The link is built from the second task's own id string, yet it still resolves to index 0,
    // because lookup goes by id value rather than by which task the string came from.
    shared.dependencies = {{u"x"_s, shared.tasks[2].id, shared.tasks[3].id}};
    QCOMPARE(LinkGraph(shared).links().constFirst().from, 0);
    QCOMPARE(LinkGraph(shared).indexOf(shared.tasks[2].id), 0);
}

void TestLinks::moveSuccessorsAlong()
{
    // a feeds b, b feeds c; x stands apart. a's end moves three days later.
    ProjectDocument document = linkedTasks({u"a"_s, u"b"_s, u"c"_s, u"x"_s}, {u"a>b"_s, u"b>c"_s});
    document.tasks[2].startDate = "2026-09-20"_day;
    document.tasks[2].endDate = "2026-09-20"_day;
    // The lead's end moves from 5 to 8 September. Both b and c, downstream, shift by those three
    // days, with b going from 1–5 to 4–8 September, and the return value counts the tasks moved.
    const Day end = "2026-09-05"_day;
    QCOMPARE(wendra::moveSuccessorsAlong(document, 0, end, end + 3), 2);
    QCOMPARE(document.tasks[0].startDate, "2026-09-01"_day); // the caller moves the task itself
    QCOMPARE(document.tasks[1].startDate, "2026-09-04"_day);
    QCOMPARE(document.tasks[1].endDate, "2026-09-08"_day);
    // c shifts by three days from its own dates, 20 to 23 September, rather than being placed
    // relative to b.
    QCOMPARE(document.tasks[2].startDate, "2026-09-23"_day);
    QCOMPARE(document.tasks[2].endDate, "2026-09-23"_day);
    // x has no link to a, so it stays put.
    QCOMPARE(document.tasks[3].startDate, "2026-09-01"_day);
    // An unchanged end moves nothing and reports zero, leaving b where the first call put it.
    QCOMPARE(wendra::moveSuccessorsAlong(document, 0, end, end), 0);
    QCOMPARE(document.tasks[1].startDate, "2026-09-04"_day);
}

void TestLinks::conflictCounterFollowsTheDays()
{
    // All three tasks share one span, so neither link conflicts at the start.
    ProjectDocument document = linkedTasks({u"a"_s, u"b"_s, u"c"_s}, {u"a>b"_s, u"b>c"_s});
    // One counter object is reused across every edit, so each count must reflect the document as
    // it stands at that call.
    ConflictCounter counter;
    QCOMPARE(counter.count(document), 0);
    document.tasks[1].startDate = "2026-08-01"_day; // b before a
    // b now starts before a, so a>b conflicts. c, still ending with b on 5 September and starting
    // after it, does not.
    QCOMPARE(counter.count(document), 1);
    document.tasks[1].progress = 50; // nothing the order depends on
    QCOMPARE(counter.count(document), 1);
    // c now ends on the 4th, before b's end on the 5th, so b>c conflicts too.
    document.tasks[2].endDate = "2026-09-04"_day; // c ends before b
    QCOMPARE(counter.count(document), 2);
    // Removing the last dependency, b>c, drops its conflict, so the counter has to follow link
    // changes as well as date changes.
    document.dependencies.removeLast();
    QCOMPARE(counter.count(document), 1);
}

QTEST_APPLESS_MAIN(TestLinks)
#include "tst_links.moc"
