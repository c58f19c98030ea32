#include "planner/plannertext.h"
#include "planner/plannerview.h"
#include "planner/styletokens.h"

#include "core/appstate.h"
#include "core/eventlog.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

using namespace wendra;

namespace {

// A planner on its own window showing the sample project, the way the application shows it.
struct Planner
{
    explicit Planner(int width = 1440, int height = 900, ZoomLevel zoom = ZoomLevel::Week)
    {
        state.setZoom(zoom);
        view.resize(width, height);
        view.show();
        state.loadDocument(sampleProject(), std::nullopt, false, SaveStatus::Saved);
        QCoreApplication::processEvents(); // the second opening scroll
    }

    const Task &task(const QString &id) const
    {
        for (const Task &t : state.file().tasks) {
            if (t.id == id)
                return t;
        }
        qFatal("no task");
    }

    QPoint barPoint(const QString &taskId, double fraction) const
    {
        const QRectF bar = view.barRect(taskId);
        return QPointF(bar.left() + bar.width() * fraction, bar.center().y()).toPoint();
    }

    EventLog log{false};
    AppState state{log};
    PlannerView view{state};
};

QString outputPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(WENDRA_TEST_OUTPUT));
    return QStringLiteral(WENDRA_TEST_OUTPUT "/") + name + QStringLiteral(".png");
}

void saveShot(QWidget &widget, const QString &name)
{
    QVERIFY(widget.grab().save(outputPath(name)));
}

QStringList paintEvents()
{
    QStringList events;
    for (const QString &line : EventLog::instance().ring()) {
        if (line.section(u' ', 1, 1) == QLatin1String("paint"))
            events.append(line.section(u' ', 2));
    }
    return events;
}

QWidget *viewport(Planner &planner)
{
    return planner.view.viewport();
}

// An editRequested emission as QSignalSpy records it.
QList<QVariant> edit(RowKind kind, const QString &id)
{
    return {QVariant::fromValue(kind), id};
}

void press(Planner &planner, const QPoint &at)
{
    QTest::mousePress(viewport(planner), Qt::LeftButton, {}, at);
}

void moveTo(Planner &planner, const QPoint &at)
{
    QTest::mouseMove(viewport(planner), at);
}

void release(Planner &planner, const QPoint &at)
{
    QTest::mouseRelease(viewport(planner), Qt::LeftButton, {}, at);
}

// A complete drag: down at `from`, through the given horizontal offsets, up at the last one.
void drag(Planner &planner, const QPoint &from, const QList<int> &offsets)
{
    press(planner, from);
    QPoint at = from;
    for (int dx : offsets) {
        at = from + QPoint(dx, 0);
        moveTo(planner, at);
    }
    release(planner, at);
}

} // namespace

class TestPlannerView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_appData.isValid());
        qputenv("WENDRA_APPDATA", m_appData.path().toUtf8());
        qputenv("WENDRA_TODAY", "2026-10-14");
        applyApplicationStyle(*qApp);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ZoomLevel>("zoom");
        QTest::addColumn<bool>("collapsedColumns");
        QTest::newRow("zoom-day") << 1440 << ZoomLevel::Day << false;
        QTest::newRow("zoom-week") << 1440 << ZoomLevel::Week << false;
        QTest::newRow("zoom-month") << 1440 << ZoomLevel::Month << false;
        QTest::newRow("zoom-quarter") << 1440 << ZoomLevel::Quarter << false;
        QTest::newRow("columns-collapsed") << 1440 << ZoomLevel::Week << true;
        QTest::newRow("tablet") << 900 << ZoomLevel::Week << false;
        QTest::newRow("phone") << 400 << ZoomLevel::Week << false;
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(ZoomLevel, zoom);
        QFETCH(bool, collapsedColumns);
        Planner planner(width, 700, zoom);
        planner.state.setColumnsCollapsed(collapsedColumns);
        planner.state.setSelection(Selection{SelectionKind::Task, QStringLiteral("task-rebar")});
        planner.state.refresh();
        saveShot(planner.view,
                 QStringLiteral("planner-") + QString::fromUtf8(QTest::currentDataTag()));
        planner.state.setColumnsCollapsed(false);
    }

    void pressAndReleaseSelects_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<SelectionKind>("kind");
        QTest::addColumn<QString>("id");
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
        if (kind == SelectionKind::Milestone)
            planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        const RowKind rowKind = kind == SelectionKind::Phase       ? RowKind::Phase
                                : kind == SelectionKind::Milestone ? RowKind::Milestone
                                                                   : RowKind::Task;
        const qsizetype row = planner.view.rowOf(rowKind, id);
        QVERIFY(row >= 0);
        QPoint at;
        if (target == QLatin1String("bar"))
            at = planner.barPoint(id, 0.5);
        else if (target == QLatin1String("diamond"))
            at = planner.view.milestoneRect(id).center().toPoint();
        else if (target == QLatin1String("name"))
            at = planner.view.nameRect(row).center().toPoint();
        else if (target == QLatin1String("label"))
            at = QPoint(planner.view.plannerGeometry()->layout.labelWidth - 20,
                        int(planner.view.rowRect(row).center().y()));
        else
            at = QPoint(planner.view.viewport()->width() - 30,
                        int(planner.view.rowRect(row).center().y()));
        const ProjectDocument before = planner.state.file();
        const qsizetype paints = paintEvents().size();

        QTest::mouseClick(viewport(planner), Qt::LeftButton, {}, at);

        QCOMPARE(planner.state.selection(), std::optional<Selection>(Selection{kind, id}));
        QCOMPARE(planner.state.file(), before);
        QVERIFY(planner.state.undoSnapshots().isEmpty());
        QCOMPARE(planner.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(!planner.state.dragging());
        QCOMPARE(paintEvents().size(), paints); // a selection re-renders nothing
    }

    void dragChangesDates_data()
    {
        QTest::addColumn<ZoomLevel>("zoom");
        QTest::addColumn<double>("grab"); // where on the bar, 0 = left end, 1 = right end
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("swallowsDoubleClick");

        // Beton storten runs from 2026-10-12 to 2026-10-20.
        QTest::newRow("30 px right at week moves 2 days")
            << ZoomLevel::Week << 0.5 << QList<int>{10, 30} << "2026-10-14"
            << "2026-10-22" << 1 << "14-10 \u2013 22-10 \u00b7 9 d" << true;
        QTest::newRow("30 px left at week moves 1 day")
            << ZoomLevel::Week << 0.5 << QList<int>{-30} << "2026-10-11"
            << "2026-10-19" << 1 << "11-10 \u2013 19-10 \u00b7 9 d" << true;
        QTest::newRow("9 px right moves nothing")
            << ZoomLevel::Week << 0.5 << QList<int>{9} << "2026-10-12"
            << "2026-10-20" << 0 << "12-10 \u2013 20-10 \u00b7 9 d" << true;
        QTest::newRow("2 px at quarter moves a day but is no move")
            << ZoomLevel::Quarter << 0.5 << QList<int>{2} << "2026-10-13"
            << "2026-10-21" << 1 << "13-10 \u2013 21-10 \u00b7 9 d" << false;
        QTest::newRow("left grip past the end gives one day")
            << ZoomLevel::Week << 0.0 << QList<int>{100, 400} << "2026-10-20"
            << "2026-10-20" << 1 << "20-10-2026" << true;
        QTest::newRow("right grip past the start gives one day")
            << ZoomLevel::Week << 1.0 << QList<int>{-400} << "2026-10-12"
            << "2026-10-12" << 1 << "12-10-2026" << true;
        QTest::newRow("right grip 41 px lengthens by 2 days")
            << ZoomLevel::Week << 1.0 << QList<int>{41} << "2026-10-12"
            << "2026-10-22" << 1 << "12-10 \u2013 22-10 \u00b7 11 d" << true;
        QTest::newRow("away and back is still one step")
            << ZoomLevel::Week << 0.5 << QList<int>{60, 0} << "2026-10-12"
            << "2026-10-20" << 1 << "12-10 \u2013 20-10 \u00b7 9 d" << true;
    }

    void dragChangesDates()
    {
        QFETCH(ZoomLevel, zoom);
        QFETCH(double, grab);
        QFETCH(QList<int>, offsets);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, undoSteps);
        QFETCH(QString, tip);
        QFETCH(bool, swallowsDoubleClick);
        Planner planner(1440, 900, zoom);
        const QString id = QStringLiteral("task-concrete");
        // Two pixels inside the ends hit the grips at every zoom.
        const QRectF bar = planner.view.barRect(id);
        const QPoint from(int(grab == 0.0   ? bar.left() + 2
                              : grab == 1.0 ? bar.right() - 2
                                            : bar.center().x()),
                          int(bar.center().y()));
        const qsizetype paints = paintEvents().size();

        press(planner, from);
        QVERIFY(planner.state.dragging());
        QPoint at = from;
        for (int dx : offsets) {
            at = from + QPoint(dx, 0);
            moveTo(planner, at);
        }
        // Live: the document already holds the dates, the bar follows, nothing re-renders.
        QCOMPARE(planner.task(id).startDate, start);
        QCOMPARE(planner.view.barRect(id),
                 QRectF(planner.view.plannerGeometry()->layout.labelWidth -
                            planner.view.horizontalScrollBar()->value() +
                            daysBetween(planner.view.plannerGeometry()->rangeStart, start) *
                                pixelsPerDay(zoom),
                        bar.top(),
                        std::max<double>(2, inclusiveDays(start, end) * pixelsPerDay(zoom)),
                        bar.height()));
        QVERIFY(planner.view.dragTip() && planner.view.dragTip()->isVisible());
        QCOMPARE(planner.view.dragTip()->text(),
                 tip.replace(QLatin1String("\u2013"), QStringLiteral("\u2013"))
                     .replace(QLatin1String("\u00b7"), QStringLiteral("\u00b7")));
        QCOMPARE(planner.view.dragTip()->pos(),
                 viewport(planner)->mapTo(planner.view.window(), at) + QPoint(14, 16));
        QCOMPARE(paintEvents().size(), paints);
        release(planner, at);

        QVERIFY(!planner.state.dragging());
        QVERIFY(!planner.view.dragTip()->isVisible());
        QCOMPARE(planner.task(id).startDate, start);
        QCOMPARE(planner.task(id).endDate, end);
        QCOMPARE(planner.state.undoSnapshots().size(), undoSteps);
        QCOMPARE(planner.state.saveStatus(), undoSteps ? SaveStatus::Unsaved : SaveStatus::Saved);
        // A changing drag ends with one ordinary re-rendering; the others with none.
        QCOMPARE(paintEvents().size(), paints + undoSteps);
        QCOMPARE(planner.view.suppressesNextDoubleClick(), swallowsDoubleClick);
        if (undoSteps) {
            planner.state.undoEdit();
            QCOMPARE(planner.task(id).startDate, QStringLiteral("2026-10-12"));
            QCOMPARE(planner.task(id).endDate, QStringLiteral("2026-10-20"));
        }
    }

    void dragUpdatesPhaseAndArrows()
    {
        Planner planner;
        const QString id = QStringLiteral("task-concrete");
        const QRectF phaseBar = planner.view.phaseBarRect(QStringLiteral("phase-foundation"));
        press(planner, planner.barPoint(id, 0.5));
        moveTo(planner, planner.barPoint(id, 0.5) + QPoint(100, 0)); // 5 days later
        // Beton storten ends the phase: its summary bar grows by five days with it.
        QCOMPARE(planner.view.phaseBarRect(QStringLiteral("phase-foundation")),
                 phaseBar.adjusted(0, 0, 100, 0));
        release(planner, planner.barPoint(id, 0.5));
        QCOMPARE(planner.task(id).endDate, QStringLiteral("2026-10-25"));
        QCOMPARE(planner.view.phaseBarRect(QStringLiteral("phase-foundation")),
                 phaseBar.adjusted(0, 0, 100, 0));
    }

    void dragMovesMilestone()
    {
        Planner planner;
        const Milestone milestone = planner.state.file().milestones[1]; // Fundering gereed
        planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        const QPoint from = planner.view.milestoneRect(milestone.id).center().toPoint();
        press(planner, from);
        moveTo(planner, from + QPoint(-45, 0)); // -2.25 days: two days earlier
        const IsoDate moved = addDays(milestone.date, -2);
        QCOMPARE(planner.view.dragTip()->text(), formatDateLong(moved));
        release(planner, from + QPoint(-45, 0));
        QCOMPARE(planner.state.file().milestones[1].date, moved);
        QCOMPARE(planner.state.undoSnapshots().size(), 1);
        QCOMPARE(planner.state.selection(),
                 std::optional<Selection>(Selection{SelectionKind::Milestone, milestone.id}));
    }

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
        planner.view.scrollToDate(planner.task(taskId).startDate);
        planner.view.verticalScrollBar()->setValue(planner.view.plannerGeometry()->rows[row].top);
        const QPoint from = planner.barPoint(taskId, 0.5);
        press(planner, from);
        moveTo(planner, from + QPoint(60, 0)); // three days later
        const ProjectDocument dragged = planner.state.file();
        QVERIFY(dragged != original);

        ProjectDocument loaded = sampleProject();
        loaded.project.name = QStringLiteral("Geladen");
        if (edit == QLatin1String("remove")) {
            planner.state.commit([taskId](ProjectDocument &d) { removeTask(d, taskId); });
        } else if (edit == QLatin1String("rename")) {
            planner.state.commit([](ProjectDocument &d) { d.tasks[0].name = QStringLiteral("X"); });
        } else {
            planner.state.loadDocument(loaded, std::nullopt, false, SaveStatus::Saved);
        }
        QVERIFY(!planner.state.dragging());
        QVERIFY(!planner.view.dragTip()->isVisible());
        const ProjectDocument afterEdit = planner.state.file();

        // The pointer goes on and lets go: the drag is over, nothing else moves.
        moveTo(planner, from + QPoint(200, 0));
        release(planner, from + QPoint(200, 0));
        QCOMPARE(planner.state.file(), afterEdit);
        QVERIFY(!planner.state.dragging());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!planner.view.grab().isNull()); // paints what is there, nothing that is gone

        if (edit == QLatin1String("load")) {
            QCOMPARE(planner.state.file(), loaded);
            QVERIFY(planner.state.undoSnapshots().isEmpty());
            return;
        }
        // The drag is its own step, the edit the next.
        QCOMPARE(planner.state.undoSnapshots().size(), 2);
        planner.state.undoEdit();
        QCOMPARE(planner.state.file(), dragged);
        planner.state.undoEdit();
        QCOMPARE(planner.state.file(), original);
    }

    void renameBeingTypedIsItsOwnStepBeforeADrag()
    {
        Planner planner;
        planner.view.activateWindow();
        const qsizetype row = planner.view.rowOf(RowKind::Phase, QStringLiteral("phase-build"));
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(row).center().toPoint());
        QVERIFY(planner.view.renameField());
        QTest::keyClicks(planner.view.renameField(), QStringLiteral("Ruwbouw"));

        const QString id = QStringLiteral("task-concrete");
        const QPoint from = planner.barPoint(id, 0.5);
        press(planner, from);
        QCoreApplication::processEvents(); // the event loop runs while the pointer moves
        moveTo(planner, from + QPoint(60, 0));
        QCoreApplication::processEvents();
        release(planner, from + QPoint(60, 0));
        QTest::qWait(0);

        QCOMPARE(planner.state.file().phases[2].name, QStringLiteral("Ruwbouw"));
        QCOMPARE(planner.task(id).startDate, QStringLiteral("2026-10-15"));
        QCOMPARE(planner.state.undoSnapshots().size(), 2);
        planner.state.undoEdit(); // the drag only
        QCOMPARE(planner.task(id).startDate, QStringLiteral("2026-10-12"));
        QCOMPARE(planner.state.file().phases[2].name, QStringLiteral("Ruwbouw"));
        planner.state.undoEdit();
        QCOMPARE(planner.state.file().phases[2].name, QStringLiteral("Bouw"));
    }

    void wheelScrolls_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("days"); // horizontal movement, in days at week zoom (20 px)
        QTest::addColumn<int>("rows"); // vertical movement, in steps of 36 px
        const int lines = QApplication::wheelScrollLines();
        QTest::newRow("wheel down scrolls down")
            << Qt::KeyboardModifiers() << QPoint(0, -120) << QPoint() << 0 << lines;
        QTest::newRow("shift + wheel down scrolls to later days")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, -120) << QPoint() << lines
            << 0;
        QTest::newRow("shift + wheel up scrolls to earlier days")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, 120) << QPoint() << -lines
            << 0;
        QTest::newRow("shift + a wheel the system already turned sideways")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(-120, 0) << QPoint() << lines
            << 0;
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
        Planner planner(1440, 400);
        QScrollBar *horizontal = planner.view.horizontalScrollBar();
        QScrollBar *vertical = planner.view.verticalScrollBar();
        horizontal->setValue(400);
        vertical->setValue(200);
        const QPointF at(800, 200);
        QWheelEvent wheel(at, planner.view.viewport()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(planner.view.viewport(), &wheel);
        QCOMPARE(horizontal->value(), 400 + days * 20);
        QCOMPARE(vertical->value(), 200 + rows * 36);
    }

    void doubleClicks()
    {
        Planner planner;
        QSignalSpy edits(&planner.view, &PlannerView::editRequested);
        const QString id = QStringLiteral("task-concrete");

        // Without a drag before it, a double-click on a bar asks for the task editor.
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {}, planner.barPoint(id, 0.5));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.takeFirst(), edit(RowKind::Task, id));

        // After a drag, the next double-click on any bar or diamond is swallowed, once.
        drag(planner, planner.barPoint(id, 0.5), {30});
        QVERIFY(planner.view.suppressesNextDoubleClick());
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.barPoint(QStringLiteral("task-walls"), 0.5));
        QCOMPARE(edits.size(), 0);
        QVERIFY(!planner.view.suppressesNextDoubleClick());
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.barPoint(QStringLiteral("task-walls"), 0.5));
        QCOMPARE(edits.size(), 1);
        edits.clear();

        // A double-click on a name is never swallowed.
        drag(planner, planner.barPoint(id, 0.5), {30});
        const qsizetype walls = planner.view.rowOf(RowKind::Task, QStringLiteral("task-walls"));
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(walls).center().toPoint());
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.takeFirst(), edit(RowKind::Task, QStringLiteral("task-walls")));
        QVERIFY(planner.view.suppressesNextDoubleClick());
        QCOMPARE(planner.state.undoSnapshots().size(), 2);
    }

    void renamePhase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("finish"); // "enter", "escape" or "focus"
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("undoSteps");
        QTest::newRow("enter commits a new name") << "Ruwbouw"
                                                  << "enter"
                                                  << "Ruwbouw" << 1;
        QTest::newRow("surrounding blanks are dropped") << "  Ruwbouw "
                                                        << "enter"
                                                        << "Ruwbouw" << 1;
        QTest::newRow("unchanged name commits nothing") << " Bouw  "
                                                        << "enter"
                                                        << "Bouw" << 0;
        QTest::newRow("blank name commits nothing") << "   "
                                                    << "enter"
                                                    << "Bouw" << 0;
        QTest::newRow("escape restores") << "Ruwbouw"
                                         << "escape"
                                         << "Bouw" << 0;
        QTest::newRow("leaving the field commits") << "Ruwbouw"
                                                   << "focus"
                                                   << "Ruwbouw" << 1;
    }

    void renamePhase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, finish);
        QFETCH(QString, name);
        QFETCH(int, undoSteps);
        Planner planner;
        planner.view.activateWindow();
        const QString id = QStringLiteral("phase-build");
        const qsizetype row = planner.view.rowOf(RowKind::Phase, id);
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(row).center().toPoint());
        QLineEdit *field = planner.view.renameField();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("Bouw"));
        QCOMPARE(field->selectedText(), QStringLiteral("Bouw"));
        QTest::keyClicks(field, typed);
        if (finish == QLatin1String("enter"))
            QTest::keyClick(field, Qt::Key_Return);
        else if (finish == QLatin1String("escape"))
            QTest::keyClick(field, Qt::Key_Escape);
        else
            QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                              planner.barPoint(QStringLiteral("task-walls"), 0.5));
        // Leaving the field commits one turn later.
        QTRY_VERIFY(!planner.view.renameField());
        QCOMPARE(planner.state.file().phases[2].name, name);
        QCOMPARE(planner.state.undoSnapshots().size(), undoSteps);
        QTest::qWait(0);
        QCOMPARE(planner.state.undoSnapshots().size(), undoSteps); // finished once only
    }

    void renameFromACommandShowsThePhase()
    {
        Planner planner(1440, 400);
        planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        planner.view.renamePhaseInline(QStringLiteral("phase-prep"));
        QLineEdit *field = planner.view.renameField();
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->objectName(), QStringLiteral("phase-input"));
        QCOMPARE(planner.view.verticalScrollBar()->value(), 0);
        QVERIFY(field->y() >= 52);
        saveShot(planner.view, QStringLiteral("planner-rename"));
        planner.view.renamePhaseInline(QStringLiteral("no-such-phase"));
        QCOMPARE(planner.view.renameField(), field); // nothing to rename: the field stays
    }

    void chevronAndFoldButton()
    {
        Planner planner;
        const QString id = QStringLiteral("phase-build");
        const qsizetype row = planner.view.rowOf(RowKind::Phase, id);
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.chevronRect(row).center().toPoint());
        QVERIFY(planner.state.file().phases[2].collapsed);
        QCOMPARE(planner.state.undoSnapshots().size(), 1);
        QVERIFY(!planner.state.selection()); // the chevron does not select
        QCOMPARE(planner.view.rowOf(RowKind::Task, QStringLiteral("task-walls")), -1);
        const QString paint = paintEvents().last();
        QVERIFY2(paint.contains(QLatin1String("\"rows\":15,\"collapsed\":[\"Bouw\"]")),
                 qPrintable(paint));

        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.foldButtonRect().center().toPoint());
        QVERIFY(planner.state.columnsCollapsed());
        QCOMPARE(planner.view.plannerGeometry()->layout.labelWidth, 220);
        QCOMPARE(planner.state.undoSnapshots().size(), 1); // view state only
        QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                          planner.view.foldButtonRect().center().toPoint());
        QVERIFY(!planner.state.columnsCollapsed());
        QCOMPARE(planner.view.plannerGeometry()->layout.labelWidth, 560);
    }

    void zoomKeepsFirstVisibleDate()
    {
        Planner planner;
        planner.view.horizontalScrollBar()->setValue(400);
        planner.view.verticalScrollBar()->setValue(100);
        const auto first = planner.view.firstVisibleDate();
        QCOMPARE(first, addDays(planner.view.plannerGeometry()->rangeStart, 20));
        planner.state.setScrollAnchor(first);
        planner.state.setZoom(ZoomLevel::Day);
        planner.state.refresh();
        QCOMPARE(planner.view.horizontalScrollBar()->value(), 720);
        QCOMPARE(planner.view.verticalScrollBar()->value(), 100);
        QVERIFY(!planner.state.scrollAnchor());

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
        QTest::newRow("opening a running project puts today 15 % in")
            << "2026-10-14"
            << "opening" << 45 << 0.15 << "";
        QTest::newRow("opening a past project scrolls to its start, at most to the left")
            << "2027-06-01"
            << "opening" << 2 << 0.15 << "";
        QTest::newRow("today within the range goes 20 % in") << "2026-10-14"
                                                             << "today" << 45 << 0.2 << "";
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
        qputenv("WENDRA_TODAY", today.toUtf8());
        Planner planner;
        QString shown;
        planner.view.setToastHandler([&shown](const QString &text) { shown = text; });
        if (action == QLatin1String("today")) {
            planner.view.horizontalScrollBar()->setValue(300);
            planner.view.scrollToToday();
        }
        qputenv("WENDRA_TODAY", "2026-10-14");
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
        QTest::newRow("visible stays") << "task-planning" << 0 << 0;
    }

    void keepsSelectionVisible()
    {
        QFETCH(QString, taskId);
        QFETCH(int, scrollTop);
        QFETCH(int, expected);
        Planner planner(1440, 400);
        planner.view.verticalScrollBar()->setValue(scrollTop);
        planner.state.setSelection(Selection{SelectionKind::Task, taskId});
        planner.state.refresh();
        if (expected < 0) // the row's bottom (852) meets the viewport's bottom
            expected = 852 + 52 - planner.view.viewport()->height();
        QCOMPARE(planner.view.verticalScrollBar()->value(), expected);
        QVERIFY2(paintEvents().last().endsWith(QLatin1String("\"where\":\"visible\"}")),
                 qPrintable(paintEvents().last()));
    }

    void narrowWindowsGetLargerTargets_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("bar");
        QTest::addColumn<QSizeF>("milestone");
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
        QCOMPARE(planner.view.barRect(QStringLiteral("task-concrete")).size(), bar);
        QCOMPARE(planner.view.milestoneRect(planner.state.file().milestones.first().id).size(),
                 milestone);
    }

    void resizeRendersOnlyWhenTheLayoutChanges()
    {
        Planner planner;
        QSignalSpy keys(&planner.view, &PlannerView::layoutKeyChanged);
        const qsizetype paints = paintEvents().size();
        planner.view.resize(1600, 900);
        QTest::qWait(200);
        QCOMPARE(keys.size(), 0);
        QCOMPARE(paintEvents().size(), paints);
        planner.view.resize(1000, 900);
        QTRY_COMPARE(keys.size(), 1);
        QCOMPARE(keys.first().first().toString(), QStringLiteral("tablet:420:true:false:false"));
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
        const QString kind = target.section(u':', 0, 0);
        const QString id = target.section(u':', 1);
        PlannerView &view = planner.view;
        const auto rowCentre = [&](RowKind rowKind) {
            return int(view.rowRect(view.rowOf(rowKind, id)).center().y());
        };
        QPoint at;
        if (kind == QLatin1String("bar"))
            at = planner.barPoint(id, 0.5);
        else if (kind == QLatin1String("label"))
            at = QPoint(400, rowCentre(RowKind::Task));
        else if (kind == QLatin1String("dot"))
            at = QPoint(6 + 18 + 4, rowCentre(RowKind::Task));
        else if (kind == QLatin1String("diamond")) {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            at = view.milestoneRect(id).center().toPoint();
        } else if (kind == QLatin1String("chevron"))
            at = view.chevronRect(view.rowOf(RowKind::Phase, id)).center().toPoint();
        else if (kind == QLatin1String("fold"))
            at = view.foldButtonRect().center().toPoint();
        else if (kind == QLatin1String("progress"))
            at = QPoint(560 - 8 - 20, 26);
        else if (kind == QLatin1String("today"))
            at = QPoint(int(560 - view.horizontalScrollBar()->value() + 45 * 20 + 1), 2);
        else
            at = QPoint(view.viewport()->width() - 20, rowCentre(RowKind::Task));
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), expected);
        QToolTip::hideText();
    }

    void partyMarkOnlyForExistingParties_data()
    {
        QTest::addColumn<QString>("partyId");
        QTest::addColumn<int>("nameShift");
        QTest::addColumn<QString>("tip");
        QTest::newRow("existing party") << "party-mason" << 12 << "Hoekstra Metselwerk";
        QTest::newRow("vanished party") << "party-gone" << 0 << "Hoog";
    }

    void partyMarkOnlyForExistingParties()
    {
        QFETCH(QString, partyId);
        QFETCH(int, nameShift);
        QFETCH(QString, tip);
        Planner planner;
        const qsizetype row = planner.view.rowOf(RowKind::Task, QStringLiteral("task-walls"));
        const double left = planner.view.nameRect(row).left();
        planner.state.commit([&partyId](ProjectDocument &document) {
            document.parties.append({QStringLiteral("party-mason"),
                                     QStringLiteral("Hoekstra Metselwerk"),
                                     {},
                                     {},
                                     {},
                                     QStringLiteral("#2f7d57")});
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
        Task twin = document.tasks[6]; // Beton storten
        twin.name = QStringLiteral("Beton storten (kopie)");
        twin.startDate = QStringLiteral("2026-11-02");
        twin.endDate = QStringLiteral("2026-11-04");
        document.tasks.append(twin);
        planner.state.loadDocument(document, std::nullopt, false, SaveStatus::Saved);
        const PlannerGeometry &geometry = *planner.view.plannerGeometry();
        QList<qsizetype> twins;
        for (qsizetype row = 0; row < geometry.rows.size(); ++row) {
            if (geometry.rows[row].kind == RowKind::Task && geometry.rows[row].id == twin.id)
                twins.append(row);
        }
        QCOMPARE(twins.size(), 2);
        // The second row shows the second record: its bar lies where the copy's dates are.
        const int x = int(geometry.layout.labelWidth - planner.view.horizontalScrollBar()->value() +
                          daysBetween(geometry.rangeStart, twin.startDate) * 20 + 30);
        const int y = int(planner.view.rowRect(twins[1]).center().y());
        QCOMPARE(planner.view.hitTest(QPoint(x, y)).part, PlannerPart::Bar);
        QCOMPARE(planner.view.hitTest(QPoint(x, y)).row, twins[1]);
        QVERIFY(!planner.view.grab().isNull());
    }

    void emptyPlan()
    {
        Planner planner;
        ProjectDocument empty = sampleProject();
        empty.phases.clear();
        empty.tasks.clear();
        empty.milestones.clear();
        empty.dependencies.clear();
        planner.state.loadDocument(empty, std::nullopt, false, SaveStatus::Saved);
        QVERIFY(planner.view.plannerGeometry()->rows.isEmpty());
        QCOMPARE(planner.view.plannerGeometry()->bodyHeight, 0);
        QCOMPARE(planner.view.hitTest(QPoint(700, 100)).part, PlannerPart::None);
        // The text stands 28 below the header and 16 from the left, also when the time area
        // has been scrolled to today.
        QVERIFY(planner.view.horizontalScrollBar()->value() > 0);
        const QImage shot = planner.view.grab().toImage();
        bool inked = false;
        for (int y = 52 + 28; y < 52 + 28 + 16 && !inked; ++y) {
            for (int x = 16; x < 200 && !inked; ++x)
                inked = shot.pixelColor(x, y) == QColor(0x5c, 0x67, 0x72);
        }
        QVERIFY(inked);
        saveShot(planner.view, QStringLiteral("planner-empty"));
    }

    void dragScreenshot()
    {
        Planner planner;
        planner.state.setSelection(Selection{SelectionKind::Task, QStringLiteral("task-walls")});
        planner.state.refresh();
        const QPoint from = planner.barPoint(QStringLiteral("task-concrete"), 0.5);
        press(planner, from);
        moveTo(planner, from + QPoint(62, 0));
        saveShot(planner.view, QStringLiteral("planner-dragging"));
        release(planner, from + QPoint(62, 0));
    }

private:
    QTemporaryDir m_appData;
};

QTEST_MAIN(TestPlannerView)
#include "tst_plannerview.moc"
