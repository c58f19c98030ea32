/*
 * Tests the editing operations on ProjectDocument: ordering phases and tasks, storing a task from
 * a form, reading and setting a task's single predecessor, and cycle checks. It also covers
 * removals that cascade to tasks, links and party assignments, phase summaries and the display
 * helpers for parties. The anonymous-namespace helpers build tasks spanning 1–5 September in phase
 * ph1, links whose id is "from>to", and parties with the fixed id "p". Most slots build a small
 * document, call one operation and then check whole id lists, so records that should stay
 * untouched are checked too.
 */
#include "document/operations.h"

#include <QSet>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The default phase is ph1, every task runs 1–5 September, and the party id stays empty unless one
// is given.
Task task(const QString &id, const QString &phaseId = u"ph1"_s, const QString &partyId = {})
{
    Task result;
    result.id = id;
    result.phaseId = phaseId;
    result.partyId = partyId;
    result.startDate = "2026-09-01"_day;
    result.endDate = "2026-09-05"_day;
    return result;
}

// All timed tasks share the id "t"; phaseSummary gets them as a plain list, so only their dates
// and progress matter.
Task timedTask(const QString &start, const QString &end, int progress)
{
    Task result = task(u"t"_s);
    result.startDate = Day::fromIso(start);
    result.endDate = Day::fromIso(end);
    result.progress = progress;
    return result;
}

Dependency link(const QString &from, const QString &to)
{
    return Dependency{from + u">"_s + to, from, to};
}

// Every party gets the id "p" and the same colour string, so tests that need a second id overwrite
// it.
Party party(const QString &name, const QString &company = {}, const QString &contact = {},
            const QString &phone = {})
{
    return Party{u"p"_s, name, company, contact, phone, u"#1f4e79"_s};
}

QStringList taskIds(const ProjectDocument &document)
{
    QStringList ids;
    for (const Task &t : document.tasks)
        ids.append(t.id);
    return ids;
}

QStringList linkIds(const ProjectDocument &document)
{
    QStringList ids;
    for (const Dependency &d : document.dependencies)
        ids.append(d.id);
    return ids;
}

// Two phases: ph1 holds a and b, ph2 holds c; links a>b, b>c, c>a.
ProjectDocument twoPhases()
{
    ProjectDocument document;
    document.phases = {Phase{u"ph1"_s, u"Ruwbouw"_s, 1, false},
                       Phase{u"ph2"_s, u"Afbouw"_s, 2, false}};
    document.tasks = {task(u"a"_s), task(u"b"_s), task(u"c"_s, u"ph2"_s)};
    document.dependencies = {link(u"a"_s, u"b"_s), link(u"b"_s, u"c"_s), link(u"c"_s, u"a"_s)};
    return document;
}

} // namespace

class TestOperations : public QObject
{
    Q_OBJECT
private slots:
    void nextOrder_data()
    {
        QTest::addColumn<QList<double>>("orders");
        QTest::addColumn<double>("expected");
        // With no entries the next order is 1.
        QTest::newRow("empty") << QList<double>{} << 1.0;
        QTest::newRow("largest plus one") << QList<double>{1, 5, 2} << 6.0;
        // The largest order counts as at least 0, so a single -3 still gives 1. A fraction keeps
        // its fractional part, so 2.5 gives 3.5.
        QTest::newRow("negative counts as 0") << QList<double>{-3} << 1.0;
        QTest::newRow("fraction") << QList<double>{2.5} << 3.5;
    }
    void nextOrder()
    {
        QFETCH(QList<double>, orders);
        QFETCH(double, expected);
        QList<Phase> phases;
        QList<Task> tasks;
        // Phases and tasks receive the same orders, so both nextOrder overloads are checked
        // against one expected value.
        for (double order : orders) {
            phases.append(Phase{u"x"_s, {}, order, false});
            Task t;
            t.order = order;
            tasks.append(t);
        }
        QCOMPARE(wendra::nextOrder(phases), expected);
        QCOMPARE(wendra::nextOrder(tasks), expected);
    }

    void storeTask_data()
    {
        QTest::addColumn<QString>("id"); // t1 and t2 exist, in phase ph1
        QTest::addColumn<QString>("phaseId");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("predecessor");
        QTest::addColumn<int>("storedProgress");
        QTest::addColumn<double>("order");
        // t1 and t2 hold orders 1 and 2 in ph1, so a new task there gets 3. ph2 has no tasks, so a
        // new task there gets 1.
        QTest::newRow("new task goes last in its phase") << "t9"
                                                         << "ph1"
                                                         << "10"
                                                         << "" << 10 << 3.0;
        QTest::newRow("new task opens a collapsed phase") << "t9"
                                                          << "ph2"
                                                          << "0"
                                                          << "" << 0 << 1.0;
        QTest::newRow("edit keeps the order") << "t1"
                                              << "ph1"
                                              << "40"
                                              << "" << 40 << 1.0;
        // The edited task keeps order 1 after changing phase, and ph2, which it is stored into, is
        // no longer collapsed.
        QTest::newRow("moved into a collapsed phase opens it") << "t1"
                                                               << "ph2"
                                                               << "40"
                                                               << "" << 40 << 1.0;
        // Progress text accepts a comma or a dot as the decimal separator and rounds to the
        // nearest whole percent, with halves going up: 99,5 gives 100 and 0.49 gives 0.
        QTest::newRow("a half rounds up") << "t1"
                                          << "ph1"
                                          << "99,5"
                                          << "" << 100 << 1.0;
        QTest::newRow("below a half rounds down") << "t1"
                                                  << "ph1"
                                                  << "0.49"
                                                  << "" << 0 << 1.0;
        // Storing t2 with predecessor t1 drops t2's incoming link from the missing task gone and
        // adds one from t1.
        QTest::newRow("the predecessor replaces the incoming links") << "t2"
                                                                     << "ph1"
                                                                     << "5"
                                                                     << "t1" << 5 << 2.0;
    }

    void storeTask()
    {
        QFETCH(QString, id);
        QFETCH(QString, phaseId);
        QFETCH(QString, progress);
        QFETCH(QString, predecessor);
        QFETCH(int, storedProgress);
        QFETCH(double, order);
        ProjectDocument document;
        document.phases = {{u"ph1"_s, u"Bouw"_s, 1, false}, {u"ph2"_s, u"Afbouw"_s, 2, true}};
        document.tasks = {task(u"t1"_s), task(u"t2"_s)};
        document.tasks[0].order = 1;
        document.tasks[1].order = 2;
        // t2 follows a task that is gone; a stored form replaces that link.
        document.dependencies = {{u"d1"_s, u"gone"_s, u"t2"_s}};
        TaskForm form;
        // Name and notes carry surrounding blanks and a trailing newline, and the checks below
        // expect both trimmed.
        form.name = u"  Dak  "_s;
        form.phaseId = phaseId;
        form.startDate = "2026-10-01"_day;
        form.endDate = "2026-10-03"_day;
        form.status = TaskStatus::InProgress;
        form.progress = progress;
        form.notes = u" let op \n"_s;
        form.predecessorId = predecessor;
        // Only the id t9 is absent from the document, so it is the only row stored as new.
        const bool isNew = id == "t9"_L1;
        const qsizetype before = document.tasks.size();

        wendra::storeTask(document, id, isNew, form);

        QCOMPARE(document.tasks.size(), before + (isNew ? 1 : 0));
        // The stored task is looked up by id rather than by position, because where a new task
        // lands in the list is not what is checked.
        const auto stored = std::find_if(document.tasks.cbegin(), document.tasks.cend(),
                                         [&id](const Task &t) { return t.id == id; });
        QVERIFY(stored != document.tasks.cend());
        QCOMPARE(stored->name, u"Dak"_s);
        QCOMPARE(stored->notes, u"let op"_s);
        QCOMPARE(stored->phaseId, phaseId);
        QCOMPARE(stored->startDate, "2026-10-01"_day);
        QCOMPARE(stored->status, TaskStatus::InProgress);
        QCOMPARE(stored->progress, storedProgress);
        QCOMPARE(stored->order, order);
        QCOMPARE(predecessorOf(document, id), predecessor);
        // Only t2's own incoming link is replaced.
        QCOMPARE(document.dependencies.size(), qsizetype(1));
        // d1 survives in every row except the one storing t2, whose predecessor replaces it.
        QCOMPARE(document.dependencies.first().id == "d1"_L1, id != "t2"_L1);
        // ph1 is never collapsed, while ph2 starts collapsed and opens only when the stored task
        // lands in it.
        for (const Phase &phase : document.phases)
            QCOMPARE(phase.collapsed, phase.id == "ph2"_L1 && phaseId != phase.id);
    }

    void inOrder()
    {
        ProjectDocument document;
        // Phases b and c share order 2, and the expected a, b, c shows that ties keep their
        // document order.
        document.phases = {{u"b"_s, {}, 2, false}, {u"a"_s, {}, 1, false}, {u"c"_s, {}, 2, false}};
        document.tasks = {task(u"t1"_s), task(u"t2"_s), task(u"x"_s, u"other"_s), task(u"t3"_s)};
        document.tasks[0].order = 5;
        document.tasks[1].order = 1;
        // t1 and t3 share order 5 and stay in document order behind t2, which has order 1.
        document.tasks[3].order = 5;
        QStringList phases;
        for (const Phase &phase : phasesInOrder(document))
            phases.append(phase.id);
        QCOMPARE(phases, QStringList({u"a"_s, u"b"_s, u"c"_s}));
        // Tasks are grouped by phase id even when no phase has that id, as with other, and the
        // hash holds one entry per phase id in use.
        const QHash<QString, QList<Task>> byPhase = tasksInOrderByPhase(document);
        QStringList tasks;
        for (const Task &t : byPhase.value(u"ph1"_s))
            tasks.append(t.id);
        QCOMPARE(tasks, QStringList({u"t2"_s, u"t1"_s, u"t3"_s}));
        QCOMPARE(byPhase.value(u"other"_s).size(), qsizetype(1));
        QCOMPARE(byPhase.size(), qsizetype(2));
    }

    void predecessorIsTheFirstIncomingLink()
    {
        ProjectDocument document;
        // With two links into b, the first one listed decides, so b's predecessor is x. A task
        // with no incoming link gives an empty string.
        document.dependencies = {link(u"x"_s, u"b"_s), link(u"a"_s, u"b"_s)};
        QCOMPARE(predecessorOf(document, u"b"_s), u"x"_s);
        QCOMPARE(predecessorOf(document, u"x"_s), QString());
    }

    void setPredecessorReplacesEveryIncomingLink()
    {
        ProjectDocument document;
        document.dependencies = {link(u"x"_s, u"b"_s), link(u"b"_s, u"c"_s), link(u"y"_s, u"b"_s)};
        // Every link into b is removed, links out of b stay, and one new link a>b is appended at
        // the end.
        setPredecessor(document, u"b"_s, u"a"_s);

        QCOMPARE(document.dependencies.size(), 2);
        QCOMPARE(document.dependencies.at(0), link(u"b"_s, u"c"_s));
        const Dependency added = document.dependencies.at(1);
        QCOMPARE(added.fromTaskId, u"a"_s);
        QCOMPARE(added.toTaskId, u"b"_s);
        // The new link's id is a random (version 4) UUID. Setting the same predecessor again
        // therefore yields a fresh id rather than reusing the old link.
        QCOMPARE(QUuid(added.id).version(), QUuid::Random);

        // The same predecessor again still makes a fresh link.
        setPredecessor(document, u"b"_s, u"a"_s);
        QCOMPARE(document.dependencies.size(), 2);
        QVERIFY(document.dependencies.at(1).id != added.id);
        QCOMPARE(predecessorOf(document, u"b"_s), u"a"_s);
    }

    void setPredecessorEmptyRemovesTheLink()
    {
        ProjectDocument document;
        document.dependencies = {link(u"a"_s, u"b"_s), link(u"b"_s, u"c"_s)};
        // An empty predecessor only removes b's incoming link and adds nothing.
        setPredecessor(document, u"b"_s, QString());
        QCOMPARE(linkIds(document), QStringList{u"b>c"_s});
    }

    void wouldCreateCycle_data()
    {
        QTest::addColumn<QList<Dependency>>("links");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("predecessorId");
        QTest::addColumn<bool>("expected");
        const QList<Dependency> chain{link(u"A"_s, u"B"_s), link(u"B"_s, u"C"_s)};
        // The check walks upstream from the proposed predecessor and reports a cycle when it
        // reaches the task; here it goes from C back through B to A.
        QTest::newRow("closing the chain") << chain << "A"
                                           << "C" << true;
        // Making A the predecessor of C walks from A, which has no predecessor, so there is no
        // loop.
        QTest::newRow("along the chain") << chain << "C"
                                         << "A" << false;
        // A task given itself as predecessor always counts as a cycle.
        QTest::newRow("itself") << chain << "B"
                                << "B" << true;
        QTest::newRow("no predecessor") << chain << "A"
                                        << "" << false;
        QTest::newRow("unlinked predecessor") << chain << "A"
                                              << "Z" << false;
        // B's existing link from A is not held against it, because walking up from A finds nothing
        // above it.
        QTest::newRow("current link of the task does not matter") << chain << "B"
                                                                  << "A" << false;
        const QList<Dependency> loop{link(u"X"_s, u"Y"_s), link(u"Y"_s, u"X"_s)};
        // The walk from X circles the X–Y loop without reaching T and still ends, returning false.
        QTest::newRow("loop elsewhere ends") << loop << "T"
                                             << "X" << false;
        QTest::newRow("loop through the task") << loop << "X"
                                               << "Y" << true;
        // Two links into B: the later one (D) is the one followed.
        const QList<Dependency> doubled{link(u"A"_s, u"B"_s), link(u"D"_s, u"B"_s)};
        // Walking from B follows only its later incoming link, the one from D, so A is never
        // reached; for task D the same walk finds D and reports a cycle.
        QTest::newRow("later link wins, earlier ignored") << doubled << "A"
                                                          << "B" << false;
        QTest::newRow("later link wins, followed") << doubled << "D"
                                                   << "B" << true;
    }
    void wouldCreateCycle()
    {
        QFETCH(QList<Dependency>, links);
        QFETCH(QString, taskId);
        QFETCH(QString, predecessorId);
        QFETCH(bool, expected);
        ProjectDocument document;
        document.dependencies = links;
        QCOMPARE(wendra::wouldCreateCycle(document, taskId, predecessorId), expected);
    }

    void removeTaskTakesItsLinks()
    {
        ProjectDocument document = twoPhases();
        document.tasks.append(task(u"b"_s)); // a duplicate id goes as well
        // c>c2 points at a task that does not exist; removing b leaves it alone, as it leaves c>a.
        document.dependencies.append(link(u"c"_s, u"c2"_s));
        removeTask(document, u"b"_s);
        QCOMPARE(taskIds(document), (QStringList{u"a"_s, u"c"_s}));
        // Both b's outgoing b>c and incoming a>b are gone, and the remaining links keep their
        // original order.
        QCOMPARE(linkIds(document), (QStringList{u"c>a"_s, u"c>c2"_s}));
    }

    void removeMilestoneTakesEveryCopy()
    {
        ProjectDocument document;
        // The id m1 appears twice, and both copies are removed.
        document.milestones = {Milestone{u"m1"_s, {}, {}, {}}, Milestone{u"m2"_s, {}, {}, {}},
                               Milestone{u"m1"_s, {}, {}, {}}};
        removeMilestone(document, u"m1"_s);
        QCOMPARE(document.milestones.size(), 1);
        QCOMPARE(document.milestones.first().id, u"m2"_s);
    }

    void removePartyUnassignsItsTasks()
    {
        ProjectDocument document = twoPhases();
        document.parties = {party(u"Jansen"_s), party(u"Bakker"_s)};
        document.parties[1].id = u"p2"_s;
        document.tasks[0].partyId = u"p"_s;
        document.tasks[1].partyId = u"p2"_s;
        // Only tasks assigned to the removed party lose their party id; the tasks themselves stay
        // in the document.
        removeParty(document, u"p"_s);
        QCOMPARE(document.parties.size(), 1);
        QCOMPARE(document.parties.first().id, u"p2"_s);
        QCOMPARE(document.tasks.size(), 3);
        QCOMPARE(document.tasks[0].partyId, QString());
        QCOMPARE(document.tasks[1].partyId, u"p2"_s);
    }

    void removePhaseTakesItsTasksAndTheirLinks()
    {
        ProjectDocument document = twoPhases();
        document.dependencies.append(link(u"c"_s, u"c2"_s));
        // Removing ph1 takes a and b along with every link touching them, including c>a, which
        // ends in ph1. c>c2 survives because c stays.
        removePhase(document, u"ph1"_s);
        QCOMPARE(document.phases.size(), 1);
        QCOMPARE(document.phases.first().id, u"ph2"_s);
        QCOMPARE(taskIds(document), QStringList{u"c"_s});
        QCOMPARE(linkIds(document), QStringList{u"c>c2"_s});

        // Removing the last phase empties the tasks and links too.
        removePhase(document, u"ph2"_s);
        QVERIFY(document.phases.isEmpty());
        QVERIFY(document.tasks.isEmpty());
        QVERIFY(document.dependencies.isEmpty());
    }

    void phaseSummary_data()
    {
        QTest::addColumn<QList<Task>>("tasks");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("progress");
        QTest::newRow("one task") << QList<Task>{timedTask("2026-09-01", "2026-09-11", 40)}
                                  << "2026-09-01"
                                  << "2026-09-11" << 40;
        // Progress is weighted by each task's length in days, counting both ends: 10 days at 100
        // and 30 days at 0 give 1000 / 40 = 25.
        QTest::newRow("weighted by length")
            << QList<Task>{timedTask("2026-09-01", "2026-09-10", 100),
                           timedTask("2026-10-01", "2026-10-30", 0)}
            << "2026-09-01"
            << "2026-10-30" << 25;
        // The end is the latest end over all tasks, not the end of the task that starts last.
        QTest::newRow("latest end need not be the last start")
            << QList<Task>{timedTask("2026-09-05", "2026-12-01", 0),
                           timedTask("2026-09-01", "2026-09-02", 0),
                           timedTask("2026-09-10", "2026-09-20", 0)}
            << "2026-09-01"
            << "2026-12-01" << 0;
        // Two one-day tasks at 0 and 1 average 0.5, which rounds up to 1.
        QTest::newRow("half rounds up") << QList<Task>{timedTask("2026-09-01", "2026-09-01", 0),
                                                       timedTask("2026-09-02", "2026-09-02", 1)}
                                        << "2026-09-01"
                                        << "2026-09-02" << 1;
        // Two days at 0 and one day at 1 give 1/3, which rounds down to 0.
        QTest::newRow("below half rounds down")
            << QList<Task>{timedTask("2026-09-01", "2026-09-02", 0),
                           timedTask("2026-09-03", "2026-09-03", 1)}
            << "2026-09-01"
            << "2026-09-03" << 0;
    }
    void phaseSummary()
    {
        QFETCH(QList<Task>, tasks);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, progress);
        const std::optional<PhaseSummary> summary = wendra::phaseSummary(tasks);
        QVERIFY(summary);
        QCOMPARE(*summary, (PhaseSummary{Day::fromIso(start), Day::fromIso(end), progress}));
    }

    // An empty list has no span, so it yields no summary.
    void phaseSummaryOfNothing() { QVERIFY(!wendra::phaseSummary({})); }

    void findParty()
    {
        ProjectDocument document;
        document.parties = {party(u"Eerste"_s), party(u"Tweede"_s)};
        // The second party's empty id is never matched, not even when an empty id is asked for.
        document.parties[1].id = QString(); // a stray record without id
        const Party *found = wendra::findParty(document, u"p"_s);
        QVERIFY(found);
        QCOMPARE(found->name, u"Eerste"_s);
        QCOMPARE(wendra::findParty(document, QString()), nullptr);
        QCOMPARE(wendra::findParty(document, u"gone"_s), nullptr);
    }

    void partyDisplayName_data()
    {
        QTest::addColumn<Party>("party");
        QTest::addColumn<QString>("expected");
        // The display name is the trimmed name. If that is blank it falls back to the trimmed
        // company, and if both are blank to a fixed fallback text.
        QTest::newRow("name") << party(" Jan Jansen ", "Jansen BV") << "Jan Jansen";
        QTest::newRow("blank name, company") << party("   ", " Jansen BV ") << "Jansen BV";
        QTest::newRow("nothing") << party(" ", " ") << "Naamloze betrokkene";
    }
    void partyDisplayName()
    {
        QFETCH(Party, party);
        QFETCH(QString, expected);
        QCOMPARE(wendra::partyDisplayName(party), expected);
    }

    void partyMeta_data()
    {
        QTest::addColumn<Party>("party");
        QTest::addColumn<QString>("expected");
        // Company, contact and phone are trimmed and joined with a middle dot (U+00B7) between
        // them.
        QTest::newRow("all three") << party("Jan", " Jansen BV ", "Piet", " 06-12345678 ")
                                   << u"Jansen BV \u00b7 Piet \u00b7 06-12345678"_s;
        // With no name, the company becomes the display name, so it is not repeated in the meta
        // line, which ends up empty.
        QTest::newRow("company only is the name") << party("", "Jansen BV") << "";
        // A company equal to the name is dropped as well, leaving only the phone.
        QTest::newRow("repeat of the name dropped")
            << party("Jan", "Jan", "", "010-1234567") << "010-1234567";
        QTest::newRow("blanks dropped") << party("Jan", " ", "Piet", "") << "Piet";
    }
    void partyMeta()
    {
        QFETCH(Party, party);
        QFETCH(QString, expected);
        QCOMPARE(wendra::partyMeta(party), expected);
    }

    void defaultRecordDate_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("expected");
        // Within the project's span, both ends included, the default date is today; outside it,
        // before or after, it falls back to the project start.
        QTest::newRow("inside") << "2026-10-15"
                                << "2026-10-15";
        QTest::newRow("first day") << "2026-09-01"
                                   << "2026-09-01";
        QTest::newRow("last day") << "2026-12-22"
                                  << "2026-12-22";
        QTest::newRow("before") << "2026-08-31"
                                << "2026-09-01";
        QTest::newRow("after") << "2026-12-23"
                               << "2026-09-01";
    }
    void defaultRecordDate()
    {
        QFETCH(QString, today);
        QFETCH(QString, expected);
        // defaultRecordDate takes today's date from the WENDRA_TODAY environment variable here,
        // and the variable is unset again after the comparison.
        qputenv("WENDRA_TODAY", today.toLatin1());
        ProjectDocument document;
        document.project.startDate = "2026-09-01"_day;
        document.project.endDate = "2026-12-22"_day;
        QCOMPARE(wendra::defaultRecordDate(document), wendra::Day::fromIso(expected));
        qunsetenv("WENDRA_TODAY");
    }
};

QTEST_APPLESS_MAIN(TestOperations)
#include "tst_operations.moc"
