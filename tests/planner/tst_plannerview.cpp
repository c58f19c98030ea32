// The chart widget: selecting, scrolling, folding, tooltips and what it paints.
#include "plannerfixture.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using namespace wendra;

// Drives a Planner fixture, a view with its state, with synthetic mouse, wheel and help events,
// and checks selection, scroll positions, geometry, undo snapshots and the recorded paint events.
class TestPlannerView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary directory must exist before preparePlannerTests sets the tests up with it.
        QVERIFY(m_appData.isValid());
        preparePlannerTests(m_appData);
    }

    void pressAndReleaseSelects_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<SelectionKind>("kind");
        QTest::addColumn<QString>("id");
        // Each row names where to click and which selection that click must give.
        QTest::newRow("task bar") << "bar" << SelectionKind::Task << "task-concrete";
        QTest::newRow("task name") << "name" << SelectionKind::Task << "task-walls";
        QTest::newRow("task row time area") << "time" << SelectionKind::Task << "task-floors";
        QTest::newRow("phase label") << "label" << SelectionKind::Phase << "phase-build";
        QTest::newRow("milestone diamond")
            << "diamond" << SelectionKind::Milestone << "ms-foundation";
    }

    void pressAndReleaseSelects()
    {
        QFETCH(QString, target);
        QFETCH(SelectionKind, kind);
        QFETCH(QString, id);
        Planner planner;
        // Milestone rows lie at the bottom of the plan, so the view scrolls to the end to bring
        // the diamond into the viewport.
        if (kind == SelectionKind::Milestone)
            planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        const RowKind rowKind = kind == SelectionKind::Phase       ? RowKind::Phase
                                : kind == SelectionKind::Milestone ? RowKind::Milestone
                                                                   : RowKind::Task;
        // rowOf gives -1 for a row that is not laid out, so this guards every point computed
        // below.
        const qsizetype row = planner.view.rowOf(rowKind, id);
        QVERIFY(row >= 0);
        QPoint at;
        // The label point is 20 px left of the label column's right edge; the time point is 30 px
        // from the viewport's right side in the same row.
        if (target == "bar"_L1)
            at = planner.barPoint(id, 0.5);
        else if (target == "diamond"_L1)
            at = planner.view.milestoneRect(id).center().toPoint();
        else if (target == "name"_L1)
            at = planner.view.nameRect(row).center().toPoint();
        else if (target == "label"_L1)
            at = QPoint(planner.view.plannerGeometry()->layout.labelWidth - 20,
                        int(planner.view.rowRect(row).center().y()));
        else
            at = QPoint(planner.view.viewport()->width() - 30,
                        int(planner.view.rowRect(row).center().y()));
        // The file and the paint count are kept so that the click is shown to change neither the
        // plan nor what was rendered.
        const ProjectDocument before = planner.state.file();
        const qsizetype paints = paintEvents().size();

        // A full press and release; both are needed for the selection, and no movement between
        // them means no drag.
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {}, at);

        QCOMPARE(planner.state.view().selection(), std::optional<Selection>(Selection{kind, id}));
        QCOMPARE(planner.state.file(), before);
        // Selecting leaves no undo snapshot, keeps the document saved and leaves no drag running.
        QVERIFY(planner.state.document().undoSnapshots().isEmpty());
        QCOMPARE(planner.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(!planner.state.document().dragging());
        QCOMPARE(paintEvents().size(), paints); // a selection re-renders nothing
    }

    void wheelScrolls_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("days"); // horizontal movement, in days at week zoom (20 px)
        QTest::addColumn<int>("rows"); // vertical movement, in steps of 36 px
        // One wheel notch of 120 moves as many steps as the system's wheel setting asks, in days
        // across and in 36 px rows down.
        const int lines = QApplication::wheelScrollLines();
        // A negative vertical angle is a turn down and moves the view down; without Shift nothing
        // moves across.
        QTest::newRow("wheel down scrolls down")
            << Qt::KeyboardModifiers() << QPoint(0, -120) << QPoint() << 0 << lines;
        // With Shift a vertical turn moves across instead: down goes to later days, up to earlier
        // ones.
        QTest::newRow("shift + wheel down scrolls to later days")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -120) << QPoint() << lines
            << 0;
        QTest::newRow("shift + wheel up scrolls to earlier days")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, 120) << QPoint() << -lines
            << 0;
        // A wheel that already reports a horizontal angle with Shift held still moves to later
        // days for a negative angle, the same as a vertical turn down.
        QTest::newRow("shift + a wheel the system already turned sideways")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(-120, 0) << QPoint() << lines
            << 0;
        // When pixel deltas come along with the angle, the expected movement still follows the
        // angle: the full number of lines in days.
        QTest::newRow("shift + touchpad, which also reports pixels")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -120) << QPoint(0, -40)
            << lines << 0;
    }

    void wheelScrolls()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, days);
        QFETCH(int, rows);
        // A 1440 by 400 view leaves room to scroll both ways.
        Planner planner(1440, 400);
        QScrollBar *horizontal = planner.view.horizontalScrollBar();
        QScrollBar *vertical = planner.view.verticalScrollBar();
        // Both bars start away from zero so a move in either direction shows.
        horizontal->setValue(400);
        vertical->setValue(200);
        const QPointF at(800, 200);
        // Arguments: position, global position, pixel delta, angle delta, buttons, modifiers,
        // scroll phase and not inverted.
        QWheelEvent wheel(at, planner.view.viewport()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(planner.view.viewport(), &wheel);
        // At week zoom a day is 20 px wide.
        QCOMPARE(horizontal->value(), 400 + days * 20);
        QCOMPARE(vertical->value(), 200 + rows * 36);
    }

    void doubleClicks()
    {
        Planner planner;
        // The spy counts edit requests, which are the only sign that a double-click was taken.
        QSignalSpy edits(&planner.view, &PlannerView::editRequested);
        const QString id = u"task-concrete"_s;

        // Without a drag before it, a double-click on a bar asks for the task editor.
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {}, planner.barPoint(id, 0.5));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.takeFirst(), edit(RowKind::Task, id));

        // After a drag, the next double-click on any bar or diamond is swallowed, once.
        drag(planner, planner.barPoint(id, 0.5), {30});
        QVERIFY(planner.view.suppressesNextDoubleClick());
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.barPoint(u"task-walls"_s, 0.5));
        // The swallowed double-click asks for no editor and clears the flag, so the second one on
        // the same bar opens the editor.
        QCOMPARE(edits.size(), 0);
        QVERIFY(!planner.view.suppressesNextDoubleClick());
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.barPoint(u"task-walls"_s, 0.5));
        QCOMPARE(edits.size(), 1);
        edits.clear();

        // A double-click on a name is never swallowed.
        drag(planner, planner.barPoint(id, 0.5), {30});
        const qsizetype walls = planner.view.rowOf(RowKind::Task, u"task-walls"_s);
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(walls).center().toPoint());
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.takeFirst(), edit(RowKind::Task, u"task-walls"_s));
        // The flag is still armed after the name double-click, and the two drags left two undo
        // snapshots.
        QVERIFY(planner.view.suppressesNextDoubleClick());
        QCOMPARE(planner.state.document().undoSnapshots().size(), 2);
    }

    void chevronAndFoldButton()
    {
        Planner planner;
        const QString id = u"phase-build"_s;
        const qsizetype row = planner.view.rowOf(RowKind::Phase, id);
        // phase-build is phases[2] in the file, so this click collapses it.
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.chevronRect(row).center().toPoint());
        QVERIFY(planner.state.file().phases[2].collapsed);
        // Collapsing a phase changes the file and so gives one undo snapshot, unlike the fold
        // button below.
        QCOMPARE(planner.state.document().undoSnapshots().size(), 1);
        QVERIFY(!planner.state.view().selection()); // the chevron does not select
        // The tasks of a collapsed phase get no rows, so rowOf gives -1.
        QCOMPARE(planner.view.rowOf(RowKind::Task, u"task-walls"_s), -1);
        const QString paint = paintEvents().last();
        // The last paint records the row count and the names of collapsed phases.
        QVERIFY2(paint.contains("\"rows\":15,\"collapsed\":[\"Bouw\"]"_L1), qPrintable(paint));

        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.foldButtonRect().center().toPoint());
        QVERIFY(planner.state.view().columnsCollapsed());
        // Folding the columns narrows the label column from 560 to 220 px, and the undo count
        // stays at one.
        QCOMPARE(planner.view.plannerGeometry()->layout.labelWidth, 220);
        QCOMPARE(planner.state.document().undoSnapshots().size(), 1); // view state only
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.foldButtonRect().center().toPoint());
        QVERIFY(!planner.state.view().columnsCollapsed());
        QCOMPARE(planner.view.plannerGeometry()->layout.labelWidth, 560);
    }

    void zoomKeepsFirstVisibleDate()
    {
        Planner planner;
        // 400 px at week zoom's 20 px per day puts the first visible date 20 days after the range
        // start.
        planner.view.horizontalScrollBar()->setValue(400);
        planner.view.verticalScrollBar()->setValue(100);
        const auto first = planner.view.firstVisibleDate();
        QCOMPARE(first, planner.view.plannerGeometry()->rangeStart + 20);
        // The anchor must be set before the zoom change so the refresh scrolls to it instead of
        // keeping the old pixel offset.
        planner.state.view().setScrollAnchor(first);
        planner.state.view().setZoom(ZoomLevel::Day);
        planner.state.refresh();
        // At day zoom the same 20 days are 720 px, i.e. 36 px per day; the vertical position is
        // untouched.
        QCOMPARE(planner.view.horizontalScrollBar()->value(), 720);
        QCOMPARE(planner.view.verticalScrollBar()->value(), 100);
        // The refresh uses the anchor up and clears it.
        QVERIFY(!planner.state.view().scrollAnchor());

        // Fully scrolled right, the first visible date must still lie inside the range.
        planner.view.horizontalScrollBar()->setValue(planner.view.horizontalScrollBar()->maximum());
        QCOMPARE(*planner.view.firstVisibleDate() <= planner.view.plannerGeometry()->rangeEnd,
                 true);
    }

    void scrollRules_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("days");        // from the range start (2026-08-30) to the focus day
        QTest::addColumn<double>("fraction"); // of the visible time width left of it
        QTest::addColumn<QString>("toast");
        // 2026-10-14 is 45 days after 2026-08-30: 2 days of August and 30 of September reach 1
        // October, plus 13.
        QTest::newRow("opening a running project puts today 15 % in")
            << "2026-10-14"
            << "opening" << 45 << 0.15 << "";
        // A past project opens at its start, 2 days in; 2 × 20 less 15 % of the visible width
        // falls below zero and so clamps to 0.
        QTest::newRow("opening a past project scrolls to its start, at most to the left")
            << "2027-06-01"
            << "opening" << 2 << 0.15 << "";
        QTest::newRow("today within the range goes 20 % in") << "2026-10-14"
                                                             << "today" << 45 << 0.2 << "";
        // When today is outside the range the view stays where it was and shows this message
        // instead.
        QTest::newRow("today outside the range only tells")
            << "2027-06-01"
            << "today" << -1 << 0.0 << "Vandaag valt buiten de zichtbare planning.";
    }

    void scrollRules()
    {
        QFETCH(QString, today);
        QFETCH(QString, action);
        QFETCH(int, days);
        QFETCH(double, fraction);
        QFETCH(QString, toast);
        // Today is read through this variable, and the opening scroll happens when the Planner is
        // built, so it is set first.
        qputenv("WENDRA_TODAY", today.toUtf8());
        Planner planner;
        QString shown;
        planner.view.setToastHandler([&shown](const QString &text) { shown = text; });
        if (action == "today"_L1) {
            // Starting at 300 lets the outside-range row prove that the button left the scroll
            // alone.
            planner.view.horizontalScrollBar()->setValue(300);
            planner.view.scrollToToday();
        }
        // The default today is put back for the tests that follow.
        qputenv("WENDRA_TODAY", "2026-10-14");
        // The visible time width is the viewport less the 560 px label column.
        const double visible = planner.view.viewport()->width() - 560;
        const int expected =
            days < 0 ? 300 : int(std::lround(std::max(0.0, days * 20 - fraction * visible)));
        QCOMPARE(planner.view.horizontalScrollBar()->value(), expected);
        QCOMPARE(shown, toast);
    }

    void keepsSelectionVisible_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<int>("scrollTop");
        QTest::addColumn<int>("expected");
        // Rows: 6 phases of 34 and 18 tasks of 36 above the section; the viewport is 400 high.
        // Eindschoonmaak is the last task row: top 6 * 34 + 17 * 36 = 816, bottom 852.
        QTest::newRow("below the visible bottom scrolls down") << "task-clean" << 0 << -1;
        // Planning's top is 34: hidden under the header at scrollTop 100.
        QTest::newRow("under the header scrolls up") << "task-planning" << 100 << 34;
        // A row already visible below the header keeps the scroll at 0.
        QTest::newRow("visible stays") << "task-planning" << 0 << 0;
    }

    void keepsSelectionVisible()
    {
        QFETCH(QString, taskId);
        QFETCH(int, scrollTop);
        QFETCH(int, expected);
        Planner planner(1440, 400);
        // The scroll is set before the selection so the refresh must bring the row into view from
        // there.
        planner.view.verticalScrollBar()->setValue(scrollTop);
        planner.state.view().setSelection(Selection{SelectionKind::Task, taskId});
        planner.state.refresh();
        if (expected < 0) // the row's bottom (852) meets the viewport's bottom
            expected = 852 + 52 - planner.view.viewport()->height();
        QCOMPARE(planner.view.verticalScrollBar()->value(), expected);
        // The last paint reports where the selection is, and after the scroll it must be visible.
        QVERIFY2(paintEvents().last().endsWith("\"where\":\"visible\"}"_L1),
                 qPrintable(paintEvents().last()));
    }

    void narrowWindowsGetLargerTargets_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("bar");
        QTest::addColumn<QSizeF>("milestone");
        // task-concrete spans 9 days at 20 px; from 1100 px wide the desktop sizes apply, and
        // below that bars grow to 22 high and diamonds to 36 by 36.
        QTest::newRow("1100 desktop") << 1100 << QSizeF(9 * 20, 18) << QSizeF(22, 24);
        QTest::newRow("1099 tablet") << 1099 << QSizeF(9 * 20, 22) << QSizeF(36, 36);
        QTest::newRow("500 phone") << 500 << QSizeF(9 * 20, 22) << QSizeF(36, 36);
    }

    void narrowWindowsGetLargerTargets()
    {
        QFETCH(int, width);
        QFETCH(QSizeF, bar);
        QFETCH(QSizeF, milestone);
        Planner planner(width, 700);
        QCOMPARE(planner.view.barRect(u"task-concrete"_s).size(), bar);
        QCOMPARE(planner.view.milestoneRect(planner.state.file().milestones.first().id).size(),
                 milestone);
    }

    void resizeRendersOnlyWhenTheLayoutChanges()
    {
        Planner planner;
        QSignalSpy keys(&planner.view, &PlannerView::layoutKeyChanged);
        const qsizetype paints = paintEvents().size();
        // Widening alone keeps the layout key, so after a 200 ms wait no key change and no new
        // paint are expected.
        planner.view.resize(1600, 900);
        QTest::qWait(200);
        QCOMPARE(keys.size(), 0);
        QCOMPARE(paintEvents().size(), paints);
        // 1000 px falls below 1100 and so into the tablet layout: one key change, one paint and a
        // 420 px label column.
        planner.view.resize(1000, 900);
        QTRY_COMPARE(keys.size(), 1);
        QCOMPARE(keys.first().first().toString(), u"tablet:420:true:false:false"_s);
        QCOMPARE(paintEvents().size(), paints + 1);
        QCOMPARE(planner.view.plannerGeometry()->layout.labelWidth, 420);
    }

    void tooltips_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bar")
            << "bar:task-concrete"
            << "Beton storten \u00b7 12-10-2026 \u2013 20-10-2026 \u00b7 9 d \u00b7 0%";
        QTest::newRow("label with notes")
            << "label:task-survey"
            << "Terrein uitzetten \u00b7 18-09-2026 \u2013 06-10-2026 \u00b7 19 d \u00b7 80%\n"
               "Uitzetwerk loopt achter op de oorspronkelijke datum.";
        QTest::newRow("priority dot") << "dot:task-concrete"
                                      << "Kritiek";
        QTest::newRow("diamond") << "diamond:ms-foundation"
                                 << "Fundering gereed \u00b7 20-10-2026";
        QTest::newRow("chevron") << "chevron:phase-build"
                                 << "Inklappen";
        QTest::newRow("fold button") << "fold:"
                                     << "Status, start, einde, duur en % invouwen";
        QTest::newRow("progress head") << "progress:"
                                       << "Voortgang";
        QTest::newRow("today flag") << "today:"
                                    << "Vandaag";
        QTest::newRow("empty time area") << "time:task-concrete"
                                         << "";
    }

    void tooltips()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        Planner planner;
        // The target has the form kind:id; "fold:" and the like give an empty id.
        const QString kind = target.section(u':', 0, 0);
        const QString id = target.section(u':', 1);
        PlannerView &view = planner.view;
        const auto rowCentre = [&](RowKind rowKind) {
            return int(view.rowRect(view.rowOf(rowKind, id)).center().y());
        };
        QPoint at;
        if (kind == "bar"_L1)
            at = planner.barPoint(id, 0.5);
        else if (kind == "label"_L1)
            at = QPoint(400, rowCentre(RowKind::Task));
        else if (kind == "dot"_L1)
            at = QPoint(6 + 18 + 4, rowCentre(RowKind::Task));
        else if (kind == "diamond"_L1) {
            // Milestone rows are at the bottom, so the view is scrolled to its end first.
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            at = view.milestoneRect(id).center().toPoint();
        } else if (kind == "chevron"_L1)
            at = view.chevronRect(view.rowOf(RowKind::Phase, id)).center().toPoint();
        else if (kind == "fold"_L1)
            at = view.foldButtonRect().center().toPoint();
        else if (kind == "progress"_L1)
            at = QPoint(560 - 8 - 20, 26);
        else if (kind == "today"_L1)
            at = QPoint(int(560 - view.horizontalScrollBar()->value() + 45 * 20 + 1), 2);
        else
            at = QPoint(view.viewport()->width() - 20, rowCentre(RowKind::Task));
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        // An empty time area shows no tooltip, so a hidden tooltip counts as the empty string.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), expected);
        // Hiding the tooltip keeps each row from seeing the text of the one before.
        QToolTip::hideText();
    }

    void partyMarkOnlyForExistingParties_data()
    {
        QTest::addColumn<QString>("partyId");
        QTest::addColumn<int>("nameShift");
        QTest::addColumn<QString>("tip");
        // An existing party moves the name 12 px right to make room for its mark, whose tooltip
        // gives the party's name.
        QTest::newRow("existing party") << "party-mason" << 12 << "Hoekstra Metselwerk";
        // For a party id that matches nothing the name does not move, and the same point falls on
        // the priority dot, whose tooltip gives the priority.
        QTest::newRow("vanished party") << "party-gone" << 0 << "Hoog";
    }

    void partyMarkOnlyForExistingParties()
    {
        QFETCH(QString, partyId);
        QFETCH(int, nameShift);
        QFETCH(QString, tip);
        Planner planner;
        const qsizetype row = planner.view.rowOf(RowKind::Task, u"task-walls"_s);
        const double left = planner.view.nameRect(row).left();
        // The change goes through commit so the view lays out again before the name rectangle is
        // read.
        planner.state.commit([&partyId](ProjectDocument &document) {
            document.parties.append(
                {u"party-mason"_s, u"Hoekstra Metselwerk"_s, {}, {}, {}, u"#2f7d57"_s});
            // tasks[7] is the task shown in the row measured above.
            document.tasks[7].partyId = partyId;
        });
        QCOMPARE(planner.view.nameRect(row).left(), left + nameShift);
        // Where the party mark would be: the mark names the party, else the dot is there.
        const QPoint mark(int(left + nameShift) - 6 - 4,
                          int(planner.view.rowRect(row).center().y()));
        QHelpEvent help(QEvent::ToolTip, mark, planner.view.viewport()->mapToGlobal(mark));
        QApplication::sendEvent(planner.view.viewport(), &help);
        QCOMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }

    void duplicateIdsEachGetTheirRow()
    {
        Planner planner;
        ProjectDocument document = sampleProject();
        // The copy keeps the original's id, so two task rows share it.
        Task twin = document.tasks[6]; // Beton storten
        twin.name = u"Beton storten (kopie)"_s;
        twin.startDate = "2026-11-02"_day;
        twin.endDate = "2026-11-04"_day;
        document.tasks.append(twin);
        // Loading the document rebuilds the geometry read below.
        planner.state.loadDocument(document, std::nullopt, false, SaveStatus::Saved);
        const PlannerGeometry &geometry = *planner.view.plannerGeometry();
        QList<qsizetype> twins;
        // Every task row with the shared id is collected, so two rows are expected.
        for (qsizetype row = 0; row < geometry.rows.size(); ++row) {
            if (geometry.rows[row].kind == RowKind::Task && geometry.rows[row].id == twin.id)
                twins.append(row);
        }
        QCOMPARE(twins.size(), 2);
        // The second row shows the second record: its bar lies where the copy's dates are.
        const int x = int(geometry.layout.labelWidth - planner.view.horizontalScrollBar()->value() +
                          double(twin.startDate - geometry.rangeStart) * 20 + 30);
        const int y = int(planner.view.rowRect(twins[1]).center().y());
        // The hit must name the second row, which shows the copy, and not the first row with the
        // same id.
        QCOMPARE(planner.view.hitTest(QPoint(x, y)).part, PlannerPart::Bar);
        QCOMPARE(planner.view.hitTest(QPoint(x, y)).row, twins[1]);
        // Painting two rows with one id must still give an image.
        QVERIFY(!planner.view.grab().isNull());
    }

    void emptyPlan()
    {
        Planner planner;
        ProjectDocument empty = sampleProject();
        // Phases, tasks, milestones and dependencies are cleared while the rest of the sample
        // project stays.
        empty.phases.clear();
        empty.tasks.clear();
        empty.milestones.clear();
        empty.dependencies.clear();
        planner.state.loadDocument(empty, std::nullopt, false, SaveStatus::Saved);
        QVERIFY(planner.view.plannerGeometry()->rows.isEmpty());
        QCOMPARE(planner.view.plannerGeometry()->bodyHeight, 0);
        // With no rows a point in the body hits nothing.
        QCOMPARE(planner.view.hitTest(QPoint(700, 100)).part, PlannerPart::None);
        // The text stands 28 below the header and 16 from the left, also when the time area
        // has been scrolled to today.
        QVERIFY(planner.view.horizontalScrollBar()->value() > 0);
        // The view's own rendering is searched for the text's colour to prove the text is drawn.
        const QImage shot = planner.view.grab().toImage();
        bool inked = false;
        // The search covers the 16 px band starting 28 below the 52 px header and x from 16 to
        // 200.
        for (int y = 52 + 28; y < 52 + 28 + 16 && !inked; ++y) {
            for (int x = 16; x < 200 && !inked; ++x)
                inked = shot.pixelColor(x, y) == QColor(0x5c, 0x67, 0x72);
        }
        QVERIFY(inked);
        // The rendered empty view is saved as an image for inspection.
        saveShot(planner.view, u"planner-empty"_s);
    }

private:
    // Temporary application data for the whole test run; it must stay valid from initTestCase to
    // the last test.
    QTemporaryDir m_appData;
};

// The view tests need widgets, so a full application object is created.
QTEST_MAIN(TestPlannerView)
#include "tst_plannerview.moc"
