#include "chartfixture.h"

#include "planner/model/plannermodel.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

PlannerModel built(const ProjectDocument &document, ZoomLevel zoom = ZoomLevel::Week,
                   const QString &today = chartToday)
{
    PlannerModel model;
    model.rebuild(document, layoutMode(1440), zoom, today);
    return model;
}

} // namespace

class TestPlannerModel : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<qsizetype>("row");
        QTest::addColumn<RowKind>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<qsizetype>("record");
        QTest::addColumn<bool>("hasBar");
        QTest::addColumn<BarSpan>("bar");
        QTest::newRow("open phase") << qsizetype(0) << RowKind::Phase << "A" << qsizetype(0) << true
                                    << BarSpan{40, 12 * 20};
        QTest::newRow("first task")
            << qsizetype(1) << RowKind::Task << "a1" << qsizetype(0) << true << BarSpan{40, 100};
        QTest::newRow("second task")
            << qsizetype(2) << RowKind::Task << "a2" << qsizetype(1) << true << BarSpan{180, 100};
        // A folded phase still spans its tasks.
        QTest::newRow("collapsed phase") << qsizetype(3) << RowKind::Phase << "B" << qsizetype(1)
                                         << true << BarSpan{17 * 20, 40};
        QTest::newRow("section") << qsizetype(4) << RowKind::Section << "milestones"
                                 << qsizetype(-1) << false << BarSpan{};
        QTest::newRow("milestone") << qsizetype(5) << RowKind::Milestone << "m1" << qsizetype(0)
                                   << true << BarSpan{410, 0};
    }

    void rows()
    {
        QFETCH(qsizetype, row);
        QFETCH(RowKind, kind);
        QFETCH(QString, id);
        QFETCH(qsizetype, record);
        QFETCH(bool, hasBar);
        QFETCH(BarSpan, bar);
        const PlannerModel model = built(chartDocument());
        QCOMPARE(model.geometry().rows.size(), qsizetype(6));
        QCOMPARE(model.geometry().rangeStart, u"2026-10-03"_s);
        QCOMPARE(model.geometry().rows[row].kind, kind);
        QCOMPARE(model.geometry().rows[row].id, id);
        QCOMPARE(model.rowOf(kind, id), row);
        QCOMPARE(model.row(row).record, record);
        QCOMPARE(model.row(row).hasBar, hasBar);
        QCOMPARE(model.row(row).bar, bar);
    }

    void phaseSummaries_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<std::optional<PhaseSummary>>("summary");
        // Progress weighted by length: 5 days at 50 % and 5 days at 0 % make 25 %.
        QTest::newRow("open phase")
            << "A" << std::optional(PhaseSummary{u"2026-10-05"_s, u"2026-10-16"_s, 25});
        QTest::newRow("collapsed phase, from its hidden task")
            << "B" << std::optional(PhaseSummary{u"2026-10-20"_s, u"2026-10-21"_s, 100});
        QTest::newRow("phase without tasks") << "C" << std::optional<PhaseSummary>();
    }

    void phaseSummaries()
    {
        QFETCH(QString, phase);
        QFETCH(std::optional<PhaseSummary>, summary);
        ProjectDocument document = chartDocument();
        document.phases.append({u"C"_s, u"Fase C"_s, 3, false});
        const PlannerModel model = built(document);
        const qsizetype row = model.rowOf(RowKind::Phase, phase);
        QVERIFY(row >= 0);
        QCOMPARE(model.row(row).summary, summary);
        QCOMPARE(model.row(row).hasBar, summary.has_value());
    }

    void arrowsOnlyBetweenShownTasks()
    {
        const PlannerModel model = built(chartDocument());
        // a2 -> b1 has no arrow: b1 is folded away.
        QCOMPARE(model.lines().size(), qsizetype(1));
        QCOMPARE(model.lines().first().dependencyId, u"d1"_s);
        // From the day after a1 ends to where a2 starts, each at the middle of its row.
        QCOMPARE(model.lines().first().ends, (DependencyEnds{140, 34 + 18, 180, 70 + 18}));
    }

    void duplicateIdsEachGetTheirRow()
    {
        ProjectDocument document = chartDocument();
        Task twin = document.tasks[1];
        twin.startDate = u"2026-10-26"_s;
        twin.endDate = u"2026-10-27"_s;
        twin.order = 3;
        document.tasks.append(twin);
        const PlannerModel model = built(document);
        QCOMPARE(model.geometry().rows[3].id, u"a2"_s);
        QCOMPARE(model.row(2).record, qsizetype(1));
        QCOMPARE(model.row(3).record, qsizetype(3));
        QCOMPARE(model.row(3).bar, (BarSpan{23 * 20, 40}));
    }

    void todayIndex_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<std::optional<int>>("index");
        QTest::newRow("inside the range") << "2026-10-14" << std::optional<int>(11);
        QTest::newRow("on the first day") << "2026-10-03" << std::optional<int>(0);
        QTest::newRow("far after the project") << "2027-03-01" << std::optional<int>();
    }

    void todayIndex()
    {
        QFETCH(QString, today);
        QFETCH(std::optional<int>, index);
        QCOMPARE(built(chartDocument(), ZoomLevel::Week, today).todayIndex(), index);
    }

    // A drag changes one record at a time; what the model then shows must be what a full
    // rebuild of the changed document shows.
    void liveUpdatesMatchARebuild_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("last task moves the phase's end and the arrow's head") << "a2"
                                                                              << "2026-10-19"
                                                                              << "2026-10-23";
        QTest::newRow("first task moves the phase's start and the arrow's tail") << "a1"
                                                                                 << "2026-10-01"
                                                                                 << "2026-10-02";
        QTest::newRow("shortened task changes the weighted progress") << "a1"
                                                                      << "2026-10-05"
                                                                      << "2026-10-05";
        QTest::newRow("milestone moves") << "m1"
                                         << "2026-10-08"
                                         << "2026-10-08";
    }

    void liveUpdatesMatchARebuild()
    {
        QFETCH(QString, id);
        QFETCH(QString, start);
        QFETCH(QString, end);
        ProjectDocument document = chartDocument();
        PlannerModel live = built(document);
        if (id.startsWith(u'm')) {
            document.milestones[0].date = start;
            live.updateMilestone(document, live.rowOf(RowKind::Milestone, id));
        } else {
            Task &task = document.tasks[id == "a1"_L1 ? 0 : 1];
            task.startDate = start;
            task.endDate = end;
            live.updateTask(document, live.rowOf(RowKind::Task, id));
        }
        // The range stays as it was while a drag runs, so the rebuild keeps it too.
        ProjectDocument fixedRange = document;
        fixedRange.project = chartDocument().project;
        const PlannerModel rebuilt = built(fixedRange);
        for (qsizetype row = 0; row < rebuilt.geometry().rows.size(); ++row) {
            QCOMPARE(live.row(row).bar, rebuilt.row(row).bar);
            QCOMPARE(live.row(row).summary, rebuilt.row(row).summary);
        }
        QCOMPARE(live.lines(), rebuilt.lines());
    }
};

QTEST_GUILESS_MAIN(TestPlannerModel)
#include "tst_plannermodel.moc"
