/*
 * Tests the planner model, which turns a project document, a zoom and a today into chart rows,
 * bars, phase summaries, dependency arrows, day-off shading and baseline marks. Each model here is
 * built from the chart fixture's document at a 1440 px layout, where week zoom gives 20 px per
 * day: a1's bar of 5 days is 100 px wide. A model is built once with rebuild and can then be
 * changed in three ways: updateTask or updateMilestone change one row during a drag, and a later
 * rebuild can replace everything. Each of these must end in the same rows, arrows and marks as a
 * model built from scratch, which compareModels checks field by field.
 */
#include "chartfixture.h"

#include "document/baselineedits.h"
#include "planner/model/plannermodel.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Defaults to week zoom and the fixture's today, at the same 1440 px layout every test here uses.
PlannerModel built(const ProjectDocument &document, ZoomLevel zoom = ZoomLevel::Week,
                   Day today = chartToday)
{
    PlannerModel model;
    model.rebuild(document, layoutMode(1440), zoom, today);
    return model;
}

// Everything a view reads from the model, row by row, so two models can be told apart.
void compareModels(const PlannerModel &actual, const PlannerModel &expected)
{
    QCOMPARE(actual.geometry().rows, expected.geometry().rows);
    QCOMPARE(actual.geometry().rangeStart, expected.geometry().rangeStart);
    QCOMPARE(actual.geometry().dayCount, expected.geometry().dayCount);
    QCOMPARE(actual.geometry().bodyHeight, expected.geometry().bodyHeight);
    // Goes through the expected rows; the comparison of geometry().rows above has already checked
    // that both models have as many.
    for (qsizetype row = 0; row < expected.geometry().rows.size(); ++row) {
        QCOMPARE(actual.row(row).hasBar, expected.row(row).hasBar);
        QCOMPARE(actual.row(row).bar, expected.row(row).bar);
        QCOMPARE(actual.row(row).summary, expected.row(row).summary);
        QCOMPARE(actual.row(row).related, expected.row(row).related);
        QCOMPARE(actual.row(row).baseline, expected.row(row).baseline);
    }
    QCOMPARE(actual.lines(), expected.lines());
    QCOMPARE(actual.todayIndex(), expected.todayIndex());
    QCOMPARE(actual.bands().top, expected.bands().top);
    QCOMPARE(actual.monthStarts(), expected.monthStarts());
}

// The chart's document with enough further tasks in phase A, chained, to fill several of the
// record lists' storage chunks.
ProjectDocument largeChartDocument()
{
    ProjectDocument document = chartDocument();
    // Adds 200 tasks, x0 to x199, all on 6 to 8 October; i % 101 gives progress from 0 to 100, and
    // orders from 10 up keep them after the fixture's tasks.
    for (int i = 0; i < 200; ++i) {
        const QString id = u"x%1"_s.arg(i);
        document.tasks.append(
            chartTask(id, u"A"_s, "2026-10-06"_day, "2026-10-08"_day, i % 101, 10 + i));
        // Chains each task to the one before it: 199 links, from x0 to x199.
        if (i > 0)
            document.dependencies.append({u"dx%1"_s.arg(i), u"x%1"_s.arg(i - 1), id});
    }
    return document;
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
        // record is the index in the document's list for that row's kind; a section has no record,
        // so -1.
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
        // A milestone is a point: width 0, x at the middle of its day, here 23 October: 20 × 20 +
        // 10 = 410.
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
        QCOMPARE(model.geometry().rangeStart, "2026-10-03"_day);
        QCOMPARE(model.geometry().rows[row].kind, kind);
        QCOMPARE(model.geometry().rows[row].id, id);
        // rowOf must find the row again from its kind and id.
        QCOMPARE(model.rowOf(kind, id), row);
        QCOMPARE(model.geometry().rows[row].record, record);
        QCOMPARE(model.row(row).hasBar, hasBar);
        QCOMPARE(model.row(row).bar, bar);
    }

    void phaseSummaries_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<std::optional<PhaseSummary>>("summary");
        // Progress weighted by length: 5 days at 50 % and 5 days at 0 % make 25 %.
        QTest::newRow("open phase")
            << "A" << std::optional(PhaseSummary{"2026-10-05"_day, "2026-10-16"_day, 25});
        QTest::newRow("collapsed phase, from its hidden task")
            << "B" << std::optional(PhaseSummary{"2026-10-20"_day, "2026-10-21"_day, 100});
        QTest::newRow("phase without tasks") << "C" << std::optional<PhaseSummary>();
    }

    void phaseSummaries()
    {
        QFETCH(QString, phase);
        QFETCH(std::optional<PhaseSummary>, summary);
        ProjectDocument document = chartDocument();
        // A third phase without any tasks.
        document.phases.append({u"C"_s, u"Fase C"_s, 3, false});
        const PlannerModel model = built(document);
        const qsizetype row = model.rowOf(RowKind::Phase, phase);
        QVERIFY(row >= 0);
        QCOMPARE(model.row(row).summary, summary);
        // A phase has a bar only when it has a summary, so an empty phase draws none.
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
        // A copy of a2 with the same id, other dates and a later order, appended as record 3.
        Task twin = document.tasks[1];
        twin.startDate = "2026-10-26"_day;
        twin.endDate = "2026-10-27"_day;
        twin.order = 3;
        document.tasks.append(twin);
        const PlannerModel model = built(document);
        // The twin gets its own row after the first a2, each row pointing at its own record.
        QCOMPARE(model.geometry().rows[3].id, u"a2"_s);
        QCOMPARE(model.geometry().rows[2].record, qsizetype(1));
        QCOMPARE(model.geometry().rows[3].record, qsizetype(3));
        // 26 October is 23 days after the range start: x 460, and two days make 40 px.
        QCOMPARE(model.row(3).bar, (BarSpan{23 * 20, 40}));
    }

    // Holidays and closures are shaded apart from the weekend, closures carry their names, and a
    // task on a day off is marked; a document without a calendar shows none of it.
    void daysOff()
    {
        ProjectDocument document = chartDocument();
        const PlannerModel without = built(document);
        // With no calendar there are no day-off runs and no marks at task ends.
        QVERIFY(without.dayOffRuns().isEmpty());
        QVERIFY(!without.dayOffEnds(document.tasks[1]).start &&
                !without.dayOffEnds(document.tasks[1]).end);

        ProjectCalendar calendar;
        // The closure runs from Monday 12 to Sunday 18 October.
        calendar.closures = {{u"Herfstvakantie"_s, "2026-10-12"_day, "2026-10-18"_day}};
        document.calendar = calendar;
        PlannerModel model;
        // Built first from the document without a calendar, so the second rebuild goes through the
        // in-place path.
        model.rebuild(chartDocument(), layoutMode(1440), ZoomLevel::Week, chartToday);
        model.rebuild(document, layoutMode(1440), ZoomLevel::Week, chartToday);
        // The weekdays of the closure only: its weekend keeps the weekend's own shading.
        QCOMPARE(model.dayOffRuns(), (QList<BarSpan>{{180, 100}}));
        QCOMPARE(model.closureSpans(),
                 (QList<RangeDaysOff::ClosureSpan>{{{180, 140}, u"Herfstvakantie"_s}}));
        QVERIFY(!model.dayOffEnds(document.tasks[0]).start &&
                !model.dayOffEnds(document.tasks[0]).end);
        // a2, from 12 to 16 October, starts and ends inside the closure, so both its ends are
        // marked; a1 ends before it.
        QVERIFY(model.dayOffEnds(document.tasks[1]).start &&
                model.dayOffEnds(document.tasks[1]).end);
        compareModels(model, built(document));

        // Moving the closure is a change of the document like any other.
        document.calendar->closures[0].first = "2026-10-26"_day;
        document.calendar->closures[0].last = "2026-10-26"_day;
        model.rebuild(document, layoutMode(1440), ZoomLevel::Week, chartToday);
        // One closed Monday, 26 October: 23 × 20 = 460, one day wide; a2 no longer starts on a day
        // off.
        QCOMPARE(model.dayOffRuns(), (QList<BarSpan>{{460, 20}}));
        QVERIFY(!model.dayOffEnds(document.tasks[1]).start);
    }

    void todayIndex_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<std::optional<int>>("index");
        // 14 October is 11 days after the range start of 3 October.
        QTest::newRow("inside the range") << "2026-10-14" << std::optional<int>(11);
        QTest::newRow("on the first day") << "2026-10-03" << std::optional<int>(0);
        // A today outside the range gives no index at all, rather than one past the end.
        QTest::newRow("far after the project") << "2027-03-01" << std::optional<int>();
    }

    void todayIndex()
    {
        QFETCH(QString, today);
        QFETCH(std::optional<int>, index);
        QCOMPARE(built(chartDocument(), ZoomLevel::Week, Day::fromIso(today)).todayIndex(), index);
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
        // Ids starting with m go to the milestone path; the document has one milestone.
        if (id.startsWith(u'm')) {
            document.milestones[0].date = Day::fromIso(start);
            live.updateMilestone(document, live.rowOf(RowKind::Milestone, id));
        } else {
            // a1 is record 0 and a2 record 1.
            Task &task = document.tasks[id == "a1"_L1 ? 0 : 1];
            task.startDate = Day::fromIso(start);
            task.endDate = Day::fromIso(end);
            live.updateTask(document, live.rowOf(RowKind::Task, id));
        }
        // The range stays as it was while a drag runs, so the rebuild keeps it too.
        ProjectDocument fixedRange = document;
        // Some rows move a task outside the original range, which a full build would widen.
        fixedRange.project = chartDocument().project;
        const PlannerModel rebuilt = built(fixedRange);
        for (qsizetype row = 0; row < rebuilt.geometry().rows.size(); ++row) {
            QCOMPARE(live.row(row).bar, rebuilt.row(row).bar);
            QCOMPARE(live.row(row).summary, rebuilt.row(row).summary);
        }
        QCOMPARE(live.lines(), rebuilt.lines());
    }
    // A later document is shown by updating the model in place when only a few tasks'
    // fields changed, else by building it anew; either way it must show what a model built
    // from that document alone shows.
    void laterDocumentsMatchAFreshBuild_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("large");
        const QStringList edits = {
            u"progress"_s,     u"dates"_s,         u"name"_s,           u"folded dates"_s,
            u"range grows"_s,  u"order"_s,         u"phase"_s,          u"task added"_s,
            u"task removed"_s, u"arrow removed"_s, u"phase folded"_s,   u"milestone renamed"_s,
            u"zoom"_s,         u"nothing"_s,       u"baseline taken"_s, u"baseline moved"_s};
        // Every edit is run against both the small and the 203-task document; the last row changes
        // all tasks at once.
        for (const bool large : {false, true}) {
            for (const QString &edit : edits) {
                QTest::addRow("%s%s", qPrintable(edit), large ? ", 203 tasks" : "")
                    << edit << large;
            }
        }
        QTest::addRow("every task's progress, 203 tasks") << u"all progress"_s << true;
    }

    void laterDocumentsMatchAFreshBuild()
    {
        QFETCH(QString, edit);
        QFETCH(bool, large);
        const ProjectDocument before = large ? largeChartDocument() : chartDocument();
        ProjectDocument after = before; // shares its storage, as an undo snapshot does
        ZoomLevel zoom = ZoomLevel::Week;
        // The last task lives in the last storage chunk of the large document.
        const qsizetype last = after.tasks.size() - 1;
        if (edit == "progress"_L1)
            after.tasks[last].progress = 77;
        else if (edit == "dates"_L1)
            after.tasks[last].startDate = "2026-10-07"_day;
        else if (edit == "name"_L1)
            after.tasks[last].name = u"Anders"_s;
        else if (edit == "folded dates"_L1)
            after.tasks[2].endDate = "2026-10-25"_day;
        else if (edit == "range grows"_L1)
            after.project.endDate = "2026-11-30"_day;
        else if (edit == "order"_L1)
            after.tasks[0].order = 1000;
        else if (edit == "phase"_L1)
            after.tasks[last].phaseId = u"B"_s;
        else if (edit == "task added"_L1)
            after.tasks.append(
                chartTask(u"a3"_s, u"A"_s, "2026-10-13"_day, "2026-10-14"_day, 0, 9));
        else if (edit == "task removed"_L1)
            after.tasks.removeAt(0);
        else if (edit == "arrow removed"_L1)
            after.dependencies.removeAt(0);
        else if (edit == "phase folded"_L1)
            after.phases[0].collapsed = true;
        else if (edit == "milestone renamed"_L1)
            after.milestones[0].name = u"Anders"_s;
        else if (edit == "zoom"_L1)
            zoom = ZoomLevel::Day;
        else if (edit == "baseline taken"_L1)
            takeBaseline(after, chartToday);
        else if (edit == "baseline moved"_L1)
            after.baseline =
                Baseline{Day(0), {{u"a1"_s, {"2026-10-06"_day, "2026-10-07"_day}}}, {}, true};
        else if (edit == "all progress"_L1)
            for (Task &task : after.tasks)
                task.progress = 100 - task.progress;

        // Built from the old document first, so rebuild has to carry the model over to the new
        // one.
        PlannerModel updated = built(before);
        updated.rebuild(after, layoutMode(1440), zoom, chartToday);
        compareModels(updated, built(after, zoom));
    }

    // Each task row shows its baseline bar under its own, a phase row the span of its tasks'
    // baselines and a milestone row its baseline day; nothing for a task added later, and
    // nothing at all while the baseline is hidden.
    void baselineMarks()
    {
        ProjectDocument document = chartDocument();
        // Phase B is unfolded so its task rows are shown as well.
        document.phases[1].collapsed = false;
        // The baseline is taken before the edits below, so it keeps the old dates; a3 is added
        // after it and so has none.
        takeBaseline(document, chartToday);
        document.tasks[0].endDate = "2026-10-13"_day;
        document.tasks[1].startDate = "2026-10-14"_day;
        document.milestones[0].date = "2026-10-27"_day;
        document.tasks.append(chartTask(u"a3"_s, u"A"_s, "2026-10-19"_day, "2026-10-20"_day, 0, 3));

        PlannerModel model = built(document);
        const PlannerGeometry &g = model.geometry();
        // Turns two ISO dates into a bar span with the model's own range start and pixels per day.
        const auto span = [&g](const char *start, const char *end) {
            return barGeometry(g.rangeStart, Day::fromIso(QString::fromLatin1(start)),
                               Day::fromIso(QString::fromLatin1(end)), g.px);
        };
        QCOMPARE(model.row(model.rowOf(RowKind::Task, u"a1"_s)).baseline,
                 span("2026-10-05", "2026-10-09"));
        QCOMPARE(model.row(model.rowOf(RowKind::Task, u"a2"_s)).baseline,
                 span("2026-10-12", "2026-10-16"));
        QCOMPARE(model.row(model.rowOf(RowKind::Task, u"a3"_s)).baseline, std::nullopt);
        // The phase's baseline spans its tasks' baselines: a1 from 5 October to a2's end on 16
        // October; a3 adds nothing.
        QCOMPARE(model.row(model.rowOf(RowKind::Phase, u"A"_s)).baseline,
                 span("2026-10-05", "2026-10-16"));
        // The milestone's baseline mark stays at its old day, 23 October, after the milestone
        // moved to 27 October.
        QCOMPARE(model.row(model.rowOf(RowKind::Milestone, u"m1"_s)).baseline->x,
                 milestoneCentre(g.rangeStart, "2026-10-23"_day, g.px));

        // Once the baseline is hidden, no row, of any kind, has a baseline mark.
        setBaselineShown(document, false);
        model.rebuild(document, layoutMode(1440), ZoomLevel::Week, chartToday);
        for (qsizetype row = 0; row < model.geometry().rows.size(); ++row)
            QCOMPARE(model.row(row).baseline, std::nullopt);
    }

    // A drag moves one record in the model; given up, the document is the one from before the
    // drag, and the model must show that again.
    void givenUpDragsAreUndoneInTheModel_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("task") << "a2";
        QTest::newRow("milestone") << "m1";
    }

    void givenUpDragsAreUndoneInTheModel()
    {
        QFETCH(QString, id);
        const ProjectDocument before = chartDocument();
        PlannerModel model = built(before);
        ProjectDocument dragged = before;
        if (id == "m1"_L1) {
            // Only the model is told about the drag; the document being rebuilt from is still the
            // one from before it.
            dragged.milestones[0].date = "2026-10-06"_day;
            model.updateMilestone(dragged, model.rowOf(RowKind::Milestone, id));
        } else {
            dragged.tasks[1].startDate = "2026-10-14"_day;
            dragged.tasks[1].endDate = "2026-10-18"_day;
            model.updateTask(dragged, model.rowOf(RowKind::Task, id));
        }
        // Rebuilding from the document from before the drag must undo the row the drag changed.
        model.rebuild(before, layoutMode(1440), ZoomLevel::Week, chartToday);
        compareModels(model, built(before));
    }
};

// The model needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPlannerModel)
#include "tst_plannermodel.moc"
