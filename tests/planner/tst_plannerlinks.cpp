// What the links do on the chart: Shift-drag moves the successors along, the chain of the
// selected task, and the marks of links in reversed order.
#include "plannerfixture.h"

#include "document/links.h"
#include "document/vocabulary.h"
#include "document/workcalendar.h"

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// In the sample project Beton storten (12-10 to 20-10) leads to Muren, and through it to every
// task of the shell, the roof, the installations and the finishing: eleven tasks.
const QStringList kConcreteFollowers{u"task-walls"_s,      u"task-floors"_s,  u"task-frames"_s,
                                     u"task-roof-frame"_s, u"task-roofing"_s, u"task-electric"_s,
                                     u"task-plumb"_s,      u"task-plaster"_s, u"task-vent"_s,
                                     u"task-paint"_s,      u"task-clean"_s};

// Presses the left button with Shift held, which is what makes a bar drag take the task's
// followers along; moveTo and release then finish the drag as for a plain press.
void shiftPress(Planner &planner, const QPoint &at)
{
    QTest::mousePress(viewport(planner), Qt::LeftButton, Qt::ShiftModifier, at);
}

// Every task's start and end, by id.
QHash<QString, std::pair<Day, Day>> datesOf(const ProjectDocument &document)
{
    // Keyed by id: if two tasks share an id, QHash::insert keeps only the one that comes later in
    // the document.
    QHash<QString, std::pair<Day, Day>> dates;
    for (const Task &task : document.tasks)
        dates.insert(task.id, {task.startDate, task.endDate});
    return dates;
}

qsizetype recordOf(const ProjectDocument &document, const QString &id)
{
    // A fresh LinkGraph is built on each call, so the index always matches the document as it is
    // now; the model's conflict and chain queries use the same record numbers.
    return LinkGraph(document).indexOf(id);
}

} // namespace

class TestPlannerLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary directory must exist before preparePlannerTests is given it; this runs
        // once, before every test in the class.
        QVERIFY(m_appData.isValid());
        preparePlannerTests(m_appData);
    }

    void shiftDragMovesTheSuccessorsAlong_data()
    {
        // Where along the bar the press lands: 0.0 is the start edge, 1.0 the end edge and 0.5 the
        // middle, turned into a point in the test.
        QTest::addColumn<double>("grab");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("days"); // how far the followers move
        QTest::addColumn<QString>("toast");

        // 30 px at week zoom is two days.
        QTest::newRow("moved with Shift") << 0.5 << true << 2 << u"11 opvolgers verschoven"_s;
        // Without Shift only Beton storten moves: its followers keep their dates and no toast is
        // shown.
        QTest::newRow("moved without Shift") << 0.5 << false << 0 << QString();
        // Dragging the end edge lengthens the task, and its end moves the same 2 days, so the
        // followers move too.
        QTest::newRow("end lengthened with Shift")
            << 1.0 << true << 2 << u"11 opvolgers verschoven"_s;
        // Only the end matters to the followers: with the end in place none of them move, Shift or
        // not, and no toast is shown.
        QTest::newRow("start moved with Shift, the end stays") << 0.0 << true << 0 << QString();
    }

    void shiftDragMovesTheSuccessorsAlong()
    {
        QFETCH(double, grab);
        QFETCH(bool, shift);
        QFETCH(int, days);
        QFETCH(QString, toast);
        Planner planner;
        QStringList toasts;
        // The handler collects every toast, so the test can also check that exactly one is shown.
        planner.view.setToastHandler([&toasts](const QString &text) { toasts.append(text); });
        const auto before = datesOf(planner.state.file());
        const QRectF bar = planner.view.barRect(u"task-concrete"_s);
        // Presses 2 px inside the edge so the press lands on the bar itself rather than on its
        // border; the height is always the bar's middle.
        const QPoint from(int(grab == 0.0   ? bar.left() + 2
                              : grab == 1.0 ? bar.right() - 2
                                            : bar.center().x()),
                          int(bar.center().y()));
        // Read before the drag, so the bar's live shift can be checked against it.
        const QRectF floorsBar = planner.view.barRect(u"task-floors"_s);

        if (shift)
            shiftPress(planner, from);
        else
            press(planner, from);
        // The drag goes in two steps; every check until the release sees the dates after the last
        // step, 30 px to the right.
        moveTo(planner, from + QPoint(10, 0));
        moveTo(planner, from + QPoint(30, 0));
        // Live: the followers hold their new dates and their bars have moved before the release.
        for (const QString &id : kConcreteFollowers) {
            // Start and end both move by the same number of days, so every follower keeps its
            // length.
            QCOMPARE(planner.task(id).startDate, before[id].first + days);
            QCOMPARE(planner.task(id).endDate, before[id].second + days);
        }
        // The bar moves by exactly days times the zoom's pixels per day, with its height and width
        // unchanged.
        QCOMPARE(planner.view.barRect(u"task-floors"_s),
                 floorsBar.translated(days * pixelsPerDay(ZoomLevel::Week), 0));
        // Landmeting is not among the followers, so its start must be untouched.
        QCOMPARE(planner.task(u"task-survey"_s).startDate, before[u"task-survey"_s].first);
        release(planner, from + QPoint(30, 0));

        // However many mouse moves there were, the whole drag is one undo step.
        QCOMPARE(planner.state.document().undoSnapshots().size(), 1);
        // The count in the toast is the 11 followers of kConcreteFollowers.
        QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        // One undo puts every task back.
        planner.state.undoEdit();
        // Compares the whole hash, so the undo must restore every task, not only the ones checked
        // above.
        QCOMPARE(datesOf(planner.state.file()), before);
    }

    void aDragIntoReversedOrderMarksTheLinkLive()
    {
        Planner planner;
        // Muren (19-10 to 6-11) dragged 6 days earlier starts on 13-10, after Beton storten
        // starts: overlap only. 8 days earlier it starts 11-10, before it: a conflict.
        const qsizetype wallsRow = planner.view.rowOf(RowKind::Task, u"task-walls"_s);
        // Held as a reference for the whole test, so it shows the model's changes while the drag
        // runs.
        const PlannerModel &model = planner.view.plannerModel();
        const qsizetype concrete = recordOf(planner.state.file(), u"task-concrete"_s);
        // -1 means no predecessor is in conflict with this row.
        QCOMPARE(model.conflictingPredecessor(wallsRow), -1);
        const QPoint from = planner.barPoint(u"task-walls"_s, 0.5);
        press(planner, from);
        moveTo(planner, from - QPoint(120, 0));
        QCOMPARE(planner.task(u"task-walls"_s).startDate, "2026-10-13"_day);
        QCOMPARE(model.conflictingPredecessor(wallsRow), -1);
        moveTo(planner, from - QPoint(160, 0));
        QCOMPARE(planner.task(u"task-walls"_s).startDate, "2026-10-11"_day);
        // The conflicting predecessor is given as its record number, the same one recordOf
        // returns.
        QCOMPARE(model.conflictingPredecessor(wallsRow), concrete);
        // Only one of all the drawn arrows may carry the conflict flag.
        const auto conflicting = std::count_if(model.lines().cbegin(), model.lines().cend(),
                                               [](const DependencyLine &l) { return l.conflict; });
        QCOMPARE(conflicting, 1);
        release(planner, from - QPoint(160, 0));
        // After the release the mark stays, now read again through the view.
        QCOMPARE(planner.view.plannerModel().conflictingPredecessor(wallsRow), concrete);
        // The tooltip for the mark names the predecessor it conflicts with, read from the document
        // with the file's working calendar.
        QCOMPARE(tooltipText(planner.state.file(), {TipSubject::ConflictMark, concrete}, false,
                             WorkCalendar::of(planner.state.file())),
                 u"Start of einde vóór de voorganger Beton storten"_s);
        saveShot(planner.view, u"planner-link-conflict"_s);
    }

    void theChainOfTheSelectedTask()
    {
        Planner planner;
        // The chain must be switched on before selecting, or the selection dims nothing.
        planner.state.view().setShowsChain(true);
        const ProjectDocument &document = planner.state.file();
        // Maps a task id to its record and asks the view whether it counts as part of the chain.
        const auto chained = [&planner, &document](const QString &id) {
            return planner.view.inChain(recordOf(document, id));
        };
        planner.view.selectRow({SelectionKind::Task, u"task-roofing"_s});
        // Up to the first task, down to the last, not the sideways branch through Vloeren.
        for (const QString &id : {u"task-planning"_s, u"task-concrete"_s, u"task-walls"_s,
                                  u"task-roof-frame"_s, u"task-roofing"_s, u"task-clean"_s})
            QVERIFY2(chained(id), qPrintable(id));
        for (const QString &id : {u"task-floors"_s, u"task-electric"_s, u"task-survey"_s})
            QVERIFY2(!chained(id), qPrintable(id));
        saveShot(planner.view, u"planner-chain"_s);

        // Escape and a click below the rows let go of it; so does turning the chain off.
        QVERIFY(planner.view.clearSelection());
        // With no selection, every task counts as in the chain again, the sideways branch
        // included.
        QVERIFY(chained(u"task-floors"_s));
        QVERIFY(!planner.view.clearSelection());
        planner.view.selectRow({SelectionKind::Task, u"task-roofing"_s});
        // Clicking 20 px below the bottom of the last row lands below every row.
        const QRectF last = planner.view.rowRect(planner.view.plannerGeometry()->rows.size() - 1);
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          QPoint(int(last.center().x()), int(last.bottom()) + 20));
        QVERIFY(!planner.state.view().selection());
        QVERIFY(chained(u"task-floors"_s));
        // With the chain off, a selection dims nothing, so Vloeren stays in the chain.
        planner.state.view().setShowsChain(false);
        planner.view.selectRow({SelectionKind::Task, u"task-roofing"_s});
        QVERIFY(chained(u"task-floors"_s));
        planner.state.view().setShowsChain(true);
        // A task without links dims nothing.
        planner.view.selectRow({SelectionKind::Task, u"task-survey"_s});
        QVERIFY(chained(u"task-floors"_s));
    }

    void nextConflictSelectsEachInTurn()
    {
        Planner planner;
        // Puts both starts on 1 September, earlier than Beton storten, which both follow through
        // the links, so each gets a conflict.
        planner.state.commit([](ProjectDocument &document) {
            for (Task &task : document.tasks) {
                if (task.id == "task-walls"_L1 || task.id == "task-paint"_L1)
                    task.startDate = "2026-09-01"_day;
            }
        });
        // Conflicts are chosen in row order; after the last one the search starts over at the
        // first.
        planner.view.selectNextConflict();
        QCOMPARE(planner.state.view().selection()->id, u"task-walls"_s);
        planner.view.selectNextConflict();
        QCOMPARE(planner.state.view().selection()->id, u"task-paint"_s);
        const QRectF row = planner.view.rowRect(planner.view.rowOf(RowKind::Task, u"task-paint"_s));
        // Selecting a conflict also scrolls it into view: the middle of Schilderwerk's row must
        // lie inside the viewport.
        QVERIFY(viewport(planner)->rect().contains(row.center().toPoint()));
        planner.view.selectNextConflict();
        QCOMPARE(planner.state.view().selection()->id, u"task-walls"_s);
    }

private:
    // Holds the tests' application data; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_appData;
};

// QTEST_MAIN creates a full QApplication, which the chart's widgets need.
QTEST_MAIN(TestPlannerLinks)
#include "tst_plannerlinks.moc"
