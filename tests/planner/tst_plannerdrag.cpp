// Dragging bars, grips and diamonds: live dates, one undo step, and edits that end a drag.
#include "plannerfixture.h"

#include "document/operations.h"
#include "document/vocabulary.h"

#include <QLabel>
#include <QScrollBar>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestPlannerDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_appData.isValid());
        preparePlannerTests(m_appData);
    }

    // Each row drags task-concrete (12-10 to 20-10, 9 days) from a point on the bar through the
    // offsets; startText and endText hold the dates both live and after release, tip the label
    // shown, and swallowsDoubleClick whether the release suppresses the next double click.
    void dragChangesDates_data()
    {
        QTest::addColumn<ZoomLevel>("zoom");
        QTest::addColumn<double>("grab"); // where on the bar, 0 = left end, 1 = right end
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("swallowsDoubleClick");

        // Beton storten runs from 2026-10-12 to 2026-10-20.
        QTest::newRow("30 px right at week moves 2 days")
            << ZoomLevel::Week << 0.5 << QList<int>{10, 30} << "2026-10-14"
            << "2026-10-22" << 1 << "14-10 \u2013 22-10 \u00b7 9 d" << true;
        // At week zoom 30 px is 1.5 days: to the right it rounds to 2, to the left to -1, so
        // halves round towards the later day.
        QTest::newRow("30 px left at week moves 1 day")
            << ZoomLevel::Week << 0.5 << QList<int>{-30} << "2026-10-11"
            << "2026-10-19" << 1 << "11-10 \u2013 19-10 \u00b7 9 d" << true;
        // 9 px is 0.45 day and rounds to nothing: no date changes and no step is recorded, yet the
        // double click is still swallowed because the pointer did move.
        QTest::newRow("9 px right moves nothing")
            << ZoomLevel::Week << 0.5 << QList<int>{9} << "2026-10-12"
            << "2026-10-20" << 0 << "12-10 \u2013 20-10 \u00b7 9 d" << true;
        // At quarter zoom 2 px already crosses a day, but it is too short to count as a move;
        // swallowing follows the distance in pixels, not the change in dates.
        QTest::newRow("2 px at quarter moves a day but is no move")
            << ZoomLevel::Quarter << 0.5 << QList<int>{2} << "2026-10-13"
            << "2026-10-21" << 1 << "13-10 \u2013 21-10 \u00b7 9 d" << false;
        // Dragged beyond the end, the start stops at the end, leaving a one-day task whose tip
        // shows a single long date.
        QTest::newRow("left grip past the end gives one day")
            << ZoomLevel::Week << 0.0 << QList<int>{100, 400} << "2026-10-20"
            << "2026-10-20" << 1 << "20-10-2026" << true;
        QTest::newRow("right grip past the start gives one day")
            << ZoomLevel::Week << 1.0 << QList<int>{-400} << "2026-10-12"
            << "2026-10-12" << 1 << "12-10-2026" << true;
        // 41 px is 2.05 days, rounded to 2.
        QTest::newRow("right grip 41 px lengthens by 2 days")
            << ZoomLevel::Week << 1.0 << QList<int>{41} << "2026-10-12"
            << "2026-10-22" << 1 << "12-10 \u2013 22-10 \u00b7 11 d" << true;
        // Back at the start the dates are as before, but the drag still leaves one step and an
        // unsaved document.
        QTest::newRow("away and back is still one step")
            << ZoomLevel::Week << 0.5 << QList<int>{60, 0} << "2026-10-12"
            << "2026-10-20" << 1 << "12-10 \u2013 20-10 \u00b7 9 d" << true;
    }

    void dragChangesDates()
    {
        QFETCH(ZoomLevel, zoom);
        QFETCH(double, grab);
        QFETCH(QList<int>, offsets);
        QFETCH(QString, startText);
        const Day start = Day::fromIso(startText);
        QFETCH(QString, endText);
        const Day end = Day::fromIso(endText);
        QFETCH(int, undoSteps);
        QFETCH(QString, tip);
        QFETCH(bool, swallowsDoubleClick);
        Planner planner(1440, 900, zoom);
        const QString id = u"task-concrete"_s;
        // Two pixels inside the ends hit the grips at every zoom.
        const QRectF bar = planner.view.barRect(id);
        const QPoint from(int(grab == 0.0   ? bar.left() + 2
                              : grab == 1.0 ? bar.right() - 2
                                            : bar.center().x()),
                          int(bar.center().y()));
        // The number of paint entries in the event log so far; compared below to prove the drag
        // paints nothing until it ends.
        const qsizetype paints = paintEvents().size();

        press(planner, from);
        QVERIFY(planner.state.document().dragging());
        QPoint at = from;
        for (int dx : offsets) {
            at = from + QPoint(dx, 0);
            moveTo(planner, at);
        }
        // Live: the document already holds the dates, the bar follows, nothing re-renders.
        QCOMPARE(planner.task(id).startDate, start);
        // Expected box: label width minus horizontal scroll plus days since the range start times
        // pixels per day, and at least 2 px wide; e.g. 9 days at week zoom gives 180 px.
        QCOMPARE(planner.view.barRect(id),
                 QRectF(planner.view.plannerGeometry()->layout.labelWidth -
                            planner.view.horizontalScrollBar()->value() +
                            double(start - planner.view.plannerGeometry()->rangeStart) *
                                pixelsPerDay(zoom),
                        bar.top(),
                        std::max<double>(2, inclusiveDays(start, end) * pixelsPerDay(zoom)),
                        bar.height()));
        QVERIFY(planner.view.dragTip() && planner.view.dragTip()->isVisible());
        QCOMPARE(planner.view.dragTip()->text(),
                 tip.replace("\u2013"_L1, u"\u2013"_s).replace("\u00b7"_L1, u"\u00b7"_s));
        // The tip sits 14 px right of and 16 px below the pointer, in window coordinates.
        QCOMPARE(planner.view.dragTip()->pos(),
                 viewport(planner)->mapTo(planner.view.window(), at) + QPoint(14, 16));
        QCOMPARE(paintEvents().size(), paints);
        release(planner, at);

        QVERIFY(!planner.state.document().dragging());
        QVERIFY(!planner.view.dragTip()->isVisible());
        QCOMPARE(planner.task(id).startDate, start);
        QCOMPARE(planner.task(id).endDate, end);
        QCOMPARE(planner.state.document().undoSnapshots().size(), undoSteps);
        // Unsaved exactly when a step was recorded, as in the back-and-forth row.
        QCOMPARE(planner.state.document().saveStatus(),
                 undoSteps ? SaveStatus::Unsaved : SaveStatus::Saved);
        // A changing drag ends with one ordinary re-rendering; the others with none.
        QCOMPARE(paintEvents().size(), paints + undoSteps);
        // Set by the release, so it reflects this drag, not an earlier one.
        QCOMPARE(planner.view.suppressesNextDoubleClick(), swallowsDoubleClick);
        if (undoSteps) {
            // One undo restores both dates at once.
            planner.state.undoEdit();
            QCOMPARE(planner.task(id).startDate, "2026-10-12"_day);
            QCOMPARE(planner.task(id).endDate, "2026-10-20"_day);
        }
    }

    // Beton storten ends its phase, so the phase summary bar must follow the drag live and keep
    // its new end after release.
    void dragUpdatesPhaseAndArrows()
    {
        Planner planner;
        const QString id = u"task-concrete"_s;
        const QRectF phaseBar = planner.view.phaseBarRect(u"phase-foundation"_s);
        press(planner, planner.barPoint(id, 0.5));
        // 100 px at 20 px a day is five days.
        moveTo(planner, planner.barPoint(id, 0.5) + QPoint(100, 0)); // 5 days later
        // Beton storten ends the phase: its summary bar grows by five days with it.
        QCOMPARE(planner.view.phaseBarRect(u"phase-foundation"_s), phaseBar.adjusted(0, 0, 100, 0));
        // barPoint is read again after the move, so the release lands where the pointer already
        // is, at the moved bar's middle.
        release(planner, planner.barPoint(id, 0.5));
        // 20-10 plus five days is 25-10.
        QCOMPARE(planner.task(id).endDate, "2026-10-25"_day);
        QCOMPARE(planner.view.phaseBarRect(u"phase-foundation"_s), phaseBar.adjusted(0, 0, 100, 0));
    }

    void dragMovesMilestone()
    {
        Planner planner;
        const Milestone milestone = planner.state.file().milestones[1]; // Fundering gereed
        // The milestones lie at the bottom of the chart, so scrolling down brings the diamond into
        // view.
        planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        const QPoint from = planner.view.milestoneRect(milestone.id).center().toPoint();
        press(planner, from);
        // -45 px at 20 px a day is -2.25 days, rounded to -2.
        moveTo(planner, from + QPoint(-45, 0)); // -2.25 days: two days earlier
        const Day moved = milestone.date - 2;
        QCOMPARE(planner.view.dragTip()->text(), formatDateLong(moved));
        release(planner, from + QPoint(-45, 0));
        QCOMPARE(planner.state.file().milestones[1].date, moved);
        QCOMPARE(planner.state.document().undoSnapshots().size(), 1);
        // Dragging a diamond also selects its milestone.
        QCOMPARE(planner.state.view().selection(),
                 std::optional<Selection>(Selection{SelectionKind::Milestone, milestone.id}));
    }

    // Each row starts a drag on a task and then changes the document from elsewhere mid-drag; the
    // change must end the drag before it is applied.
    void editDuringDragEndsTheDragFirst_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("edit");
        // The first and the last record of the list: a drag that held list positions wrote into
        // the next task, or past the end of the list.
        QTest::newRow("first task removed") << "task-planning"
                                            << "remove";
        QTest::newRow("last task removed") << "task-clean"
                                           << "remove";
        QTest::newRow("other task renamed") << "task-clean"
                                            << "rename";
        QTest::newRow("document loaded") << "task-planning"
                                         << "load";
    }

    void editDuringDragEndsTheDragFirst()
    {
        QFETCH(QString, taskId);
        QFETCH(QString, edit);
        Planner planner;
        const ProjectDocument original = planner.state.file();
        const qsizetype row = planner.view.rowOf(RowKind::Task, taskId);
        // Scrolls the bar into view both ways so the pointer can reach its middle.
        planner.view.scrollToDate(planner.task(taskId).startDate);
        planner.view.verticalScrollBar()->setValue(planner.view.plannerGeometry()->rows[row].top);
        const QPoint from = planner.barPoint(taskId, 0.5);
        press(planner, from);
        // The document already differs here, since a drag writes its dates live.
        moveTo(planner, from + QPoint(60, 0)); // three days later
        const ProjectDocument dragged = planner.state.file();
        QVERIFY(dragged != original);

        ProjectDocument loaded = sampleProject();
        loaded.project.name = u"Geladen"_s;
        if (edit == "remove"_L1) {
            planner.state.commit([taskId](ProjectDocument &d) { removeTask(d, taskId); });
        } else if (edit == "rename"_L1) {
            planner.state.commit([](ProjectDocument &d) { d.tasks[0].name = u"X"_s; });
        } else {
            planner.state.loadDocument(loaded, std::nullopt, false, SaveStatus::Saved);
        }
        // The drag and its tip are over as soon as the edit is done, before any release.
        QVERIFY(!planner.state.document().dragging());
        QVERIFY(!planner.view.dragTip()->isVisible());
        const ProjectDocument afterEdit = planner.state.file();

        // The pointer goes on and lets go: the drag is over, nothing else moves.
        moveTo(planner, from + QPoint(200, 0));
        release(planner, from + QPoint(200, 0));
        QCOMPARE(planner.state.file(), afterEdit);
        QVERIFY(!planner.state.document().dragging());
        // The drag's override cursor is gone as well.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!planner.view.grab().isNull()); // paints what is there, nothing that is gone

        // Loading replaces the document and clears the undo history, so the drag leaves no step
        // behind.
        if (edit == "load"_L1) {
            QCOMPARE(planner.state.file(), loaded);
            QVERIFY(planner.state.document().undoSnapshots().isEmpty());
            return;
        }
        // The drag is its own step, the edit the next.
        QCOMPARE(planner.state.document().undoSnapshots().size(), 2);
        planner.state.undoEdit();
        QCOMPARE(planner.state.file(), dragged);
        planner.state.undoEdit();
        QCOMPARE(planner.state.file(), original);
    }

private:
    QTemporaryDir m_appData;
};

QTEST_MAIN(TestPlannerDrag)
#include "tst_plannerdrag.moc"
