#include "document/operations.h"

#include <QSet>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <algorithm>

using namespace wendra;

namespace {

Task task(const QString &id, const QString &phaseId = QStringLiteral("ph1"),
          const QString &partyId = {})
{
    Task result;
    result.id = id;
    result.phaseId = phaseId;
    result.partyId = partyId;
    result.startDate = QStringLiteral("2026-09-01");
    result.endDate = QStringLiteral("2026-09-05");
    return result;
}

Task timedTask(const QString &start, const QString &end, int progress)
{
    Task result = task(QStringLiteral("t"));
    result.startDate = start;
    result.endDate = end;
    result.progress = progress;
    return result;
}

Dependency link(const QString &from, const QString &to)
{
    return Dependency{from + QStringLiteral(">") + to, from, to};
}

Party party(const QString &name, const QString &company = {}, const QString &contact = {},
            const QString &phone = {})
{
    return Party{QStringLiteral("p"), name, company, contact, phone, QStringLiteral("#1f4e79")};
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
    document.phases = {Phase{QStringLiteral("ph1"), QStringLiteral("Ruwbouw"), 1, false},
                       Phase{QStringLiteral("ph2"), QStringLiteral("Afbouw"), 2, false}};
    document.tasks = {task(QStringLiteral("a")), task(QStringLiteral("b")),
                      task(QStringLiteral("c"), QStringLiteral("ph2"))};
    document.dependencies = {link(QStringLiteral("a"), QStringLiteral("b")),
                             link(QStringLiteral("b"), QStringLiteral("c")),
                             link(QStringLiteral("c"), QStringLiteral("a"))};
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
        QTest::newRow("empty") << QList<double>{} << 1.0;
        QTest::newRow("largest plus one") << QList<double>{1, 5, 2} << 6.0;
        QTest::newRow("negative counts as 0") << QList<double>{-3} << 1.0;
        QTest::newRow("fraction") << QList<double>{2.5} << 3.5;
    }
    void nextOrder()
    {
        QFETCH(QList<double>, orders);
        QFETCH(double, expected);
        QList<Phase> phases;
        QList<Task> tasks;
        for (double order : orders) {
            phases.append(Phase{QStringLiteral("x"), {}, order, false});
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
        QTest::newRow("moved into a collapsed phase opens it") << "t1"
                                                               << "ph2"
                                                               << "40"
                                                               << "" << 40 << 1.0;
        QTest::newRow("a half rounds up") << "t1"
                                          << "ph1"
                                          << "99,5"
                                          << "" << 100 << 1.0;
        QTest::newRow("below a half rounds down") << "t1"
                                                  << "ph1"
                                                  << "0.49"
                                                  << "" << 0 << 1.0;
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
        document.phases = {{QStringLiteral("ph1"), QStringLiteral("Bouw"), 1, false},
                           {QStringLiteral("ph2"), QStringLiteral("Afbouw"), 2, true}};
        document.tasks = {task(QStringLiteral("t1")), task(QStringLiteral("t2"))};
        document.tasks[0].order = 1;
        document.tasks[1].order = 2;
        // t2 follows a task that is gone; a stored form replaces that link.
        document.dependencies = {
            {QStringLiteral("d1"), QStringLiteral("gone"), QStringLiteral("t2")}};
        TaskForm form;
        form.name = QStringLiteral("  Dak  ");
        form.phaseId = phaseId;
        form.startDate = QStringLiteral("2026-10-01");
        form.endDate = QStringLiteral("2026-10-03");
        form.status = TaskStatus::InProgress;
        form.progress = progress;
        form.notes = QStringLiteral(" let op \n");
        form.predecessorId = predecessor;
        const bool isNew = id == QLatin1String("t9");
        const qsizetype before = document.tasks.size();

        wendra::storeTask(document, id, isNew, form);

        QCOMPARE(document.tasks.size(), before + (isNew ? 1 : 0));
        const auto stored = std::find_if(document.tasks.cbegin(), document.tasks.cend(),
                                         [&id](const Task &t) { return t.id == id; });
        QVERIFY(stored != document.tasks.cend());
        QCOMPARE(stored->name, QStringLiteral("Dak"));
        QCOMPARE(stored->notes, QStringLiteral("let op"));
        QCOMPARE(stored->phaseId, phaseId);
        QCOMPARE(stored->startDate, QStringLiteral("2026-10-01"));
        QCOMPARE(stored->status, TaskStatus::InProgress);
        QCOMPARE(stored->progress, storedProgress);
        QCOMPARE(stored->order, order);
        QCOMPARE(predecessorOf(document, id), predecessor);
        // Only t2's own incoming link is replaced.
        QCOMPARE(document.dependencies.size(), qsizetype(1));
        QCOMPARE(document.dependencies.first().id == QLatin1String("d1"),
                 id != QLatin1String("t2"));
        for (const Phase &phase : document.phases)
            QCOMPARE(phase.collapsed, phase.id == QLatin1String("ph2") && phaseId != phase.id);
    }

    void inOrder()
    {
        ProjectDocument document;
        document.phases = {{QStringLiteral("b"), {}, 2, false},
                           {QStringLiteral("a"), {}, 1, false},
                           {QStringLiteral("c"), {}, 2, false}};
        document.tasks = {task(QStringLiteral("t1")), task(QStringLiteral("t2")),
                          task(QStringLiteral("x"), QStringLiteral("other")),
                          task(QStringLiteral("t3"))};
        document.tasks[0].order = 5;
        document.tasks[1].order = 1;
        document.tasks[3].order = 5;
        QStringList phases;
        for (const Phase &phase : phasesInOrder(document))
            phases.append(phase.id);
        QCOMPARE(phases,
                 QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QStringList tasks;
        for (const Task &t : tasksInOrder(document, QStringLiteral("ph1")))
            tasks.append(t.id);
        QCOMPARE(tasks,
                 QStringList({QStringLiteral("t2"), QStringLiteral("t1"), QStringLiteral("t3")}));
    }

    void predecessorIsTheFirstIncomingLink()
    {
        ProjectDocument document;
        document.dependencies = {link(QStringLiteral("x"), QStringLiteral("b")),
                                 link(QStringLiteral("a"), QStringLiteral("b"))};
        QCOMPARE(predecessorOf(document, QStringLiteral("b")), QStringLiteral("x"));
        QCOMPARE(predecessorOf(document, QStringLiteral("x")), QString());
    }

    void setPredecessorReplacesEveryIncomingLink()
    {
        ProjectDocument document;
        document.dependencies = {link(QStringLiteral("x"), QStringLiteral("b")),
                                 link(QStringLiteral("b"), QStringLiteral("c")),
                                 link(QStringLiteral("y"), QStringLiteral("b"))};
        setPredecessor(document, QStringLiteral("b"), QStringLiteral("a"));

        QCOMPARE(document.dependencies.size(), 2);
        QCOMPARE(document.dependencies.at(0), link(QStringLiteral("b"), QStringLiteral("c")));
        const Dependency added = document.dependencies.at(1);
        QCOMPARE(added.fromTaskId, QStringLiteral("a"));
        QCOMPARE(added.toTaskId, QStringLiteral("b"));
        QCOMPARE(QUuid(added.id).version(), QUuid::Random);

        // The same predecessor again still makes a fresh link.
        setPredecessor(document, QStringLiteral("b"), QStringLiteral("a"));
        QCOMPARE(document.dependencies.size(), 2);
        QVERIFY(document.dependencies.at(1).id != added.id);
        QCOMPARE(predecessorOf(document, QStringLiteral("b")), QStringLiteral("a"));
    }

    void setPredecessorEmptyRemovesTheLink()
    {
        ProjectDocument document;
        document.dependencies = {link(QStringLiteral("a"), QStringLiteral("b")),
                                 link(QStringLiteral("b"), QStringLiteral("c"))};
        setPredecessor(document, QStringLiteral("b"), QString());
        QCOMPARE(linkIds(document), QStringList{QStringLiteral("b>c")});
    }

    void wouldCreateCycle_data()
    {
        QTest::addColumn<QList<Dependency>>("links");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("predecessorId");
        QTest::addColumn<bool>("expected");
        const QList<Dependency> chain{link(QStringLiteral("A"), QStringLiteral("B")),
                                      link(QStringLiteral("B"), QStringLiteral("C"))};
        QTest::newRow("closing the chain") << chain << "A"
                                           << "C" << true;
        QTest::newRow("along the chain") << chain << "C"
                                         << "A" << false;
        QTest::newRow("itself") << chain << "B"
                                << "B" << true;
        QTest::newRow("no predecessor") << chain << "A"
                                        << "" << false;
        QTest::newRow("unlinked predecessor") << chain << "A"
                                              << "Z" << false;
        QTest::newRow("current link of the task does not matter") << chain << "B"
                                                                  << "A" << false;
        const QList<Dependency> loop{link(QStringLiteral("X"), QStringLiteral("Y")),
                                     link(QStringLiteral("Y"), QStringLiteral("X"))};
        QTest::newRow("loop elsewhere ends") << loop << "T"
                                             << "X" << false;
        QTest::newRow("loop through the task") << loop << "X"
                                               << "Y" << true;
        // Two links into B: the later one (D) is the one followed.
        const QList<Dependency> doubled{link(QStringLiteral("A"), QStringLiteral("B")),
                                        link(QStringLiteral("D"), QStringLiteral("B"))};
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
        document.tasks.append(task(QStringLiteral("b"))); // a duplicate id goes as well
        document.dependencies.append(link(QStringLiteral("c"), QStringLiteral("c2")));
        removeTask(document, QStringLiteral("b"));
        QCOMPARE(taskIds(document), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(linkIds(document), (QStringList{QStringLiteral("c>a"), QStringLiteral("c>c2")}));
    }

    void removeMilestoneTakesEveryCopy()
    {
        ProjectDocument document;
        document.milestones = {Milestone{QStringLiteral("m1"), {}, {}, {}},
                               Milestone{QStringLiteral("m2"), {}, {}, {}},
                               Milestone{QStringLiteral("m1"), {}, {}, {}}};
        removeMilestone(document, QStringLiteral("m1"));
        QCOMPARE(document.milestones.size(), 1);
        QCOMPARE(document.milestones.first().id, QStringLiteral("m2"));
    }

    void removePartyUnassignsItsTasks()
    {
        ProjectDocument document = twoPhases();
        document.parties = {party(QStringLiteral("Jansen")), party(QStringLiteral("Bakker"))};
        document.parties[1].id = QStringLiteral("p2");
        document.tasks[0].partyId = QStringLiteral("p");
        document.tasks[1].partyId = QStringLiteral("p2");
        removeParty(document, QStringLiteral("p"));
        QCOMPARE(document.parties.size(), 1);
        QCOMPARE(document.parties.first().id, QStringLiteral("p2"));
        QCOMPARE(document.tasks.size(), 3);
        QCOMPARE(document.tasks[0].partyId, QString());
        QCOMPARE(document.tasks[1].partyId, QStringLiteral("p2"));
    }

    void removePhaseTakesItsTasksAndTheirLinks()
    {
        ProjectDocument document = twoPhases();
        document.dependencies.append(link(QStringLiteral("c"), QStringLiteral("c2")));
        removePhase(document, QStringLiteral("ph1"));
        QCOMPARE(document.phases.size(), 1);
        QCOMPARE(document.phases.first().id, QStringLiteral("ph2"));
        QCOMPARE(taskIds(document), QStringList{QStringLiteral("c")});
        QCOMPARE(linkIds(document), QStringList{QStringLiteral("c>c2")});

        removePhase(document, QStringLiteral("ph2"));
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
        QTest::newRow("weighted by length")
            << QList<Task>{timedTask("2026-09-01", "2026-09-10", 100),
                           timedTask("2026-10-01", "2026-10-30", 0)}
            << "2026-09-01"
            << "2026-10-30" << 25;
        QTest::newRow("latest end need not be the last start")
            << QList<Task>{timedTask("2026-09-05", "2026-12-01", 0),
                           timedTask("2026-09-01", "2026-09-02", 0),
                           timedTask("2026-09-10", "2026-09-20", 0)}
            << "2026-09-01"
            << "2026-12-01" << 0;
        QTest::newRow("half rounds up") << QList<Task>{timedTask("2026-09-01", "2026-09-01", 0),
                                                       timedTask("2026-09-02", "2026-09-02", 1)}
                                        << "2026-09-01"
                                        << "2026-09-02" << 1;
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
        QCOMPARE(*summary, (PhaseSummary{start, end, progress}));
    }

    void phaseSummaryOfNothing() { QVERIFY(!wendra::phaseSummary({})); }

    void findParty()
    {
        ProjectDocument document;
        document.parties = {party(QStringLiteral("Eerste")), party(QStringLiteral("Tweede"))};
        document.parties[1].id = QString(); // a stray record without id
        const Party *found = wendra::findParty(document, QStringLiteral("p"));
        QVERIFY(found);
        QCOMPARE(found->name, QStringLiteral("Eerste"));
        QCOMPARE(wendra::findParty(document, QString()), nullptr);
        QCOMPARE(wendra::findParty(document, QStringLiteral("gone")), nullptr);
    }

    void partyDisplayName_data()
    {
        QTest::addColumn<Party>("party");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("all three") << party("Jan", " Jansen BV ", "Piet", " 06-12345678 ")
                                   << QStringLiteral("Jansen BV \u00b7 Piet \u00b7 06-12345678");
        QTest::newRow("company only is the name") << party("", "Jansen BV") << "";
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
        qputenv("WENDRA_TODAY", today.toLatin1());
        ProjectDocument document;
        document.project.startDate = QStringLiteral("2026-09-01");
        document.project.endDate = QStringLiteral("2026-12-22");
        QCOMPARE(wendra::defaultRecordDate(document), expected);
        qunsetenv("WENDRA_TODAY");
    }
};

QTEST_APPLESS_MAIN(TestOperations)
#include "tst_operations.moc"
