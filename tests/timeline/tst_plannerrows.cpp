/*
 * Checks how the planner turns a project document into an ordered list of rows, and how those rows
 * are laid out and queried. buildRows gets small documents that documentOf builds from
 * colon-separated records. Its output is compared as "kind:id" strings through describe.
 * layoutRows gives each row a top and a height, plain or stacked, and rowsHeight, rowAt and
 * rowsBetween are checked against the five rows of sampleLayout. RowIndex is checked for lookups
 * by kind and id, both on its own and after reindex swaps in a new layout.
 */
#include "document/projectfile.h"
#include "timeline/plannerrows.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Records written as colon-separated fields keep each table row on one line:
// phases "id:order[:collapsed]", tasks "id:phaseId:order", milestones "id:date:name".
ProjectDocument documentOf(const QStringList &phases, const QStringList &tasks,
                           const QStringList &milestones)
{
    ProjectDocument document;
    for (const QString &text : phases) {
        const QStringList f = text.split(QLatin1Char(':'));
        // Only the number of fields is checked, so any third field, whatever it says, makes the
        // phase collapsed; the id fills both of the first two members.
        document.phases.append({f.at(0), f.at(0), f.at(1).toDouble(), f.size() > 2});
    }
    for (const QString &text : tasks) {
        const QStringList f = text.split(QLatin1Char(':'));
        Task task;
        task.id = f.at(0);
        task.phaseId = f.at(1);
        task.order = f.at(2).toDouble();
        document.tasks.append(task);
    }
    for (const QString &text : milestones) {
        const QStringList f = text.split(QLatin1Char(':'));
        // The fields are reordered here: the third field (the name) goes second in the aggregate
        // and the parsed date third, with the last member left default.
        document.milestones.append({f.at(0), f.at(2), Day::fromIso(f.at(1)), {}});
    }
    return document;
}

QStringList describe(const QList<PlannerRow> &rows)
{
    QStringList lines;
    // toText gives the kind's spelling, which the expected lists show as phase, task, section and
    // milestone.
    for (const PlannerRow &row : rows)
        lines << toText(row.kind) + QLatin1Char(':') + row.id;
    return lines;
}

// A phase, two tasks, the section and a milestone: tops 0, 34, 70, 106, 140; bottom 176.
QList<PlannerRow> sampleLayout()
{
    // Plain heights are 34 for phase and section rows and 36 for task and milestone rows, so the
    // tops run 0, 34, 34+36=70, 106 and 106+34=140.
    return layoutRows({{RowKind::Phase, u"p"_s},
                       {RowKind::Task, u"t1"_s},
                       {RowKind::Task, u"t2"_s},
                       {RowKind::Section, u"milestones"_s},
                       {RowKind::Milestone, u"m"_s}},
                      false);
}

} // namespace

class TestPlannerRows : public QObject
{
    Q_OBJECT
private slots:
    void order_data()
    {
        QTest::addColumn<QStringList>("phases");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QStringList>("milestones");
        QTest::addColumn<QStringList>("rows");
        // An empty document yields no rows at all, not even the milestones section row; the cases
        // without milestones show that row appears only when there are milestones.
        QTest::newRow("empty document")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        // p1 and p3 share order 2, so they keep their document order after p2, which shows the
        // sort is stable.
        QTest::newRow("phases by order, ties in document order")
            << QStringList{"p1:2", "p2:1", "p3:2"} << QStringList{} << QStringList{}
            << QStringList{"phase:p2", "phase:p1", "phase:p3"};
        // Tasks attach to their phase by phaseId and sort by order within it: t2 and t4 tie at 3
        // and stay in document order, and t5 at 0 goes before t1 under b.
        QTest::newRow("tasks by order under their phase")
            << QStringList{"a:1", "b:2"}
            << QStringList{"t1:b:1", "t2:a:3", "t3:a:1", "t4:a:3", "t5:b:0"} << QStringList{}
            << QStringList{"phase:a", "task:t3", "task:t2", "task:t4",
                           "phase:b", "task:t5", "task:t1"};
        // The collapsed flag hides a's task t1 but not b's task t2.
        QTest::newRow("collapsed phase keeps only its own row")
            << QStringList{"a:1:collapsed", "b:2"} << QStringList{"t1:a:1", "t2:b:1"}
            << QStringList{} << QStringList{"phase:a", "phase:b", "task:t2"};
        // t1 names a phase that does not exist and is dropped without an error.
        QTest::newRow("task of a missing phase has no row")
            << QStringList{"a:1"} << QStringList{"t1:gone:1", "t2:a:1"} << QStringList{}
            << QStringList{"phase:a", "task:t2"};
        // With two phases both called a, t1 appears only after the first of them, and the second a
        // gets no tasks.
        QTest::newRow("tasks are listed once under a repeated phase id")
            << QStringList{"a:1", "a:2"} << QStringList{"t1:a:1"} << QStringList{}
            << QStringList{"phase:a", "task:t1", "phase:a"};
        // Milestones come after all phases and tasks, behind one section row, sorted by date, so
        // m2 on 15 September comes before m1 on 1 October.
        QTest::newRow("milestones follow the phases by date")
            << QStringList{"a:1"} << QStringList{"t1:a:1"}
            << QStringList{"m1:2026-10-01:Oplevering", "m2:2026-09-15:Start"}
            << QStringList{"phase:a", "task:t1", "section:milestones", "milestone:m2",
                           "milestone:m1"};
        // Date outranks name: m2 is a day earlier and comes first, although Zolder sorts after
        // Aanvang.
        QTest::newRow("date before name")
            << QStringList{} << QStringList{}
            << QStringList{"m1:2026-10-02:Aanvang", "m2:2026-10-01:Zolder"}
            << QStringList{"section:milestones", "milestone:m2", "milestone:m1"};
        // Code-point order would give Banaan, Zolder, appel, eind, één.
        QTest::newRow("same date in Dutch collation")
            << QStringList{} << QStringList{}
            << QStringList{"m1:2026-10-01:Zolder", u"m2:2026-10-01:\u00e9\u00e9n"_s,
                           "m3:2026-10-01:appel", "m4:2026-10-01:Banaan", "m5:2026-10-01:eind"}
            << QStringList{"section:milestones", "milestone:m3", "milestone:m4",
                           "milestone:m2",       "milestone:m5", "milestone:m1"};
        // With equal date and name the document order decides, so m9 stays ahead of m1 whatever
        // its id.
        QTest::newRow("same date and name in document order")
            << QStringList{} << QStringList{}
            << QStringList{"m9:2026-10-01:Keuring", "m1:2026-10-01:Keuring"}
            << QStringList{"section:milestones", "milestone:m9", "milestone:m1"};
    }
    void order()
    {
        QFETCH(QStringList, phases);
        QFETCH(QStringList, tasks);
        QFETCH(QStringList, milestones);
        QFETCH(QStringList, rows);
        // The rows are compared after describe, so this test checks only each row's kind and id,
        // not its geometry.
        QCOMPARE(describe(buildRows(documentOf(phases, tasks, milestones))), rows);
    }

    void sampleProjectRows()
    {
        const QList<PlannerRow> rows = buildRows(sampleProject());
        // The last five of the 29 rows are the section row and the four milestones.
        QCOMPARE(rows.size(), 29);
        QCOMPARE(describe(rows.first(3)),
                 QStringList({"phase:phase-prep", "task:task-planning", "task:task-permits"}));
        QCOMPARE(describe(rows.last(5)),
                 QStringList({"section:milestones", "milestone:ms-start", "milestone:ms-foundation",
                              "milestone:ms-tight", "milestone:ms-done"}));
        // Stacking adds 324 pixels over the same rows: phase rows grow from 34 to 44, task and
        // milestone rows from 36 to 48, and the section row stays at 34.
        QCOMPARE(rowsHeight(layoutRows(rows, false)), 1030);
        QCOMPARE(rowsHeight(layoutRows(rows, true)), 1354);
    }

    void heights_data()
    {
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<QList<int>>("heights");
        // The bottom of the plain layout is 140 + 36 = 176.
        QTest::newRow("plain") << false << QList<int>{0, 34, 70, 106, 140}
                               << QList<int>{34, 36, 36, 34, 36};
        // When stacked, the section row keeps its 34 while the others grow, so the tops run 0, 44,
        // 44+48=92, 140 and 140+34=174.
        QTest::newRow("stacked") << true << QList<int>{0, 44, 92, 140, 174}
                                 << QList<int>{44, 48, 48, 34, 48};
    }
    void heights()
    {
        QFETCH(bool, stacked);
        QFETCH(QList<int>, tops);
        QFETCH(QList<int>, heights);
        const QList<PlannerRow> rows = layoutRows(sampleLayout(), stacked);
        QList<int> actualTops;
        QList<int> actualHeights;
        for (const PlannerRow &row : rows) {
            actualTops << row.top;
            actualHeights << row.height;
        }
        QCOMPARE(actualTops, tops);
        QCOMPARE(actualHeights, heights);
        // rowsHeight is the bottom of the last row, so it must equal that row's top plus its
        // height.
        QCOMPARE(rowsHeight(rows), tops.constLast() + heights.constLast());
        // layoutRows only adds geometry: the kinds, the ids and their order stay as given.
        QCOMPARE(describe(rows), describe(sampleLayout()));
    }

    void noRowsHaveNoHeight()
    {
        // With no rows the height is 0, no y hits a row, and any window gives the empty range at
        // index 0.
        QCOMPARE(rowsHeight(layoutRows({}, false)), 0);
        QCOMPARE(rowAt({}, 0), qsizetype(-1));
        QCOMPARE(rowsBetween({}, 0, 100), (RowRange{0, 0}));
    }

    void hitRow_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<qsizetype>("index");
        // Rows cover half-open spans from top to top+height: 33.9 belongs to the first row, 34.0
        // to the second, and 176.0, the bottom edge, to none.
        QTest::newRow("above") << -0.5 << qsizetype(-1);
        QTest::newRow("top edge") << 0.0 << qsizetype(0);
        QTest::newRow("just above the second row") << 33.9 << qsizetype(0);
        QTest::newRow("second row's top") << 34.0 << qsizetype(1);
        // 120 lies in the section row, which spans 106 to 140, so the index is 3.
        QTest::newRow("middle") << 120.0 << qsizetype(3);
        QTest::newRow("last pixel") << 175.9 << qsizetype(4);
        QTest::newRow("bottom edge") << 176.0 << qsizetype(-1);
    }
    void hitRow()
    {
        QFETCH(double, y);
        QFETCH(qsizetype, index);
        QCOMPARE(rowAt(sampleLayout(), y), index);
    }

    void visibleRows_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<RowRange>("range");
        // The result is a half-open index range over the rows that overlap the window, and a row
        // that starts exactly at the window's bottom is left out, so 0 to 34 gives only row 0.
        QTest::newRow("first row exactly") << 0.0 << 34.0 << RowRange{0, 1};
        // 30 to 80 touches row 0 (0–34), row 1 (34–70) and row 2 (70–106), so all three count even
        // though each is only partly visible.
        QTest::newRow("partly visible rows count") << 30.0 << 80.0 << RowRange{0, 3};
        QTest::newRow("all and more") << -100.0 << 1000.0 << RowRange{0, 5};
        // A window wholly below the rows gives an empty range at the row count; one wholly above
        // gives an empty range at 0.
        QTest::newRow("below all rows") << 176.0 << 300.0 << RowRange{5, 5};
        QTest::newRow("above all rows") << -50.0 << 0.0 << RowRange{0, 0};
        // An empty window at 100 falls inside row 2 (70–106) and yields the empty range there.
        QTest::newRow("empty window") << 100.0 << 100.0 << RowRange{2, 2};
    }
    void visibleRows()
    {
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(RowRange, range);
        QCOMPARE(rowsBetween(sampleLayout(), top, bottom), range);
    }

    void indexFindsRowsByKindAndId()
    {
        const QList<PlannerRow> rows = layoutRows({{RowKind::Phase, u"x"_s},
                                                   {RowKind::Task, u"x"_s},
                                                   {RowKind::Task, u"t"_s},
                                                   {RowKind::Task, u"t"_s}},
                                                  false);
        // find returns a pointer to the indexed row, or nullptr when no row has that kind and id;
        // the same id under another kind is a separate key.
        const RowIndex index(rows);
        QCOMPARE(index.find(RowKind::Phase, u"x"_s)->top, 0);
        QCOMPARE(index.find(RowKind::Task, u"x"_s)->top, 34);
        // Two task rows share the id t, and find gives the first of them, at top 70 rather than
        // 106.
        QCOMPARE(index.find(RowKind::Task, u"t"_s)->top, 70);
        QCOMPARE(index.find(RowKind::Milestone, u"x"_s), nullptr);
        QCOMPARE(index.find(RowKind::Phase, u"t"_s), nullptr);
        // A default-constructed index holds no rows and finds nothing.
        QCOMPARE(RowIndex().find(RowKind::Task, u"t"_s), nullptr);
    }

    // Reindexing keeps the lookups when only the layout changed and starts over otherwise;
    // either way what it finds is the row as now laid out.
    void reindexFollowsTheNewRows_data()
    {
        QTest::addColumn<bool>("sameKeys");
        QTest::newRow("same rows, stacked now") << true;
        QTest::newRow("a row removed") << false;
    }

    void reindexFollowsTheNewRows()
    {
        QFETCH(bool, sameKeys);
        // These rows carry only a kind and an id; layoutRows gives them their tops.
        const QList<PlannerRow> keys = {
            {RowKind::Phase, u"p"_s}, {RowKind::Task, u"a"_s}, {RowKind::Task, u"b"_s}};
        RowIndex index(layoutRows(keys, false));
        QList<PlannerRow> next = keys;
        if (!sameKeys)
            next.removeAt(1);
        // The rows handed to reindex are stacked and, in one case, have task a removed.
        index.reindex(layoutRows(next, true));
        QCOMPARE(index.rows(), layoutRows(next, true));
        // find points into the index's own row list, so the pointer must match the address of its
        // last row.
        QCOMPARE(index.find(RowKind::Task, u"b"_s), &index.rows().last());
        // When stacked, b sits below the 44-pixel phase and the 48-pixel task a, at 92; with a
        // removed it moves up to 44.
        QCOMPARE(index.find(RowKind::Task, u"b"_s)->top, sameKeys ? 92 : 44);
        // The removed row must no longer be found, while with the same keys it still is.
        QCOMPARE(index.find(RowKind::Task, u"a"_s) != nullptr, sameKeys);
    }
};

QTEST_APPLESS_MAIN(TestPlannerRows)
#include "tst_plannerrows.moc"
