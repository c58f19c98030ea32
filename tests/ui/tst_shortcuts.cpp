// The window's keys: what they do, and when they must wait (an open dialog, a question box,
// a bar that is being dragged).

#include "appfixture.h"
#include "document/isodate.h"
#include "document/vocabulary.h"

#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

namespace {

// Answers every question box that opens by pressing keys in it, as a user at the keyboard
// would: the given keys in turn, then Escape.
class KeyboardAnswers : public QObject
{
public:
    // Starts polling at once, so a box opened by the next key the test presses is caught by a
    // later poll.
    explicit KeyboardAnswers(QList<int> keys) : m_keys(std::move(keys)) { poll(); }

private:
    // Each call handles at most one box and sends at most one key. A call that only activates the
    // box leaves the key for the poll 20 ms later.
    void poll()
    {
        // Scheduled first: a box that the key below opens runs its own event loop inside it.
        QTimer::singleShot(20, this, &KeyboardAnswers::poll);
        // Anything that is not a modal QMessageBox is left alone, including an open project
        // dialog.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Keys go where the focus is, once the box has it, as under a window manager.
        if (QApplication::activeWindow() != box) {
            // The box is activated and the key is held back, so no key lands on the window behind
            // it before the box is active.
            box->activateWindow();
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        // When the focus is outside the box, or there is no focus, the key goes to the box itself.
        QWidget *target = focus && box->isAncestorOf(focus) ? focus : box;
        // Keys are taken front first. For {Delete}, the first box seen gets Delete, and each later
        // poll that still finds a box sends Escape.
        const QKeyCombination key = m_keys.isEmpty()
                                        ? QKeyCombination(Qt::Key_Escape)
                                        : QKeyCombination::fromCombined(m_keys.takeFirst());
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // The remaining keys, each a key with its modifiers packed into an int by toCombined.
    QList<int> m_keys;
};

} // namespace

class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    // Set before any test builds its App, and kept for the whole run.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    // Rows give the name typed into the new task dialog and whether Ctrl+S should end in a saved
    // file.
    void saveShortcutSavesDialogFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("valid form") << u"Hekwerk"_s << true;
        QTest::newRow("invalid form") << QString() << false;
    }

    // Ctrl+S is pressed while the new task dialog is open. With a valid form, the task and the
    // project are saved to the scripted path and the dialog closes. With an empty name, the dialog
    // keeps its error, no save dialog is asked for and no file is written.
    void saveShortcutSavesDialogFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);

        App app;
        const QString target = app.appData.filePath(u"Plan"_s);
        // This is the scripted save path. The file lands at it with ".wdproj" added.
        app.ui.savePaths.append(target);
        app.chrome.commands().addTaskCommand();
        // With an empty QString, keyClicks types nothing, so the name stays blank.
        QTest::keyClicks(QApplication::focusWidget(), name);
        app.key(Qt::Key_S, Qt::ControlModifier);

        if (saved) {
            QTRY_COMPARE(app.state.document().saveStatus(), SaveStatus::Saved);
            QVERIFY(!app.chrome.modal().isModalOpen());
            QCOMPARE(app.state.document().filePath(), target + u".wdproj"_s);
            QFile file(target + u".wdproj"_s);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(file.readAll()).contains(name));
            QCOMPARE(app.toolbarStatus(), u"Opgeslagen · Plan.wdproj"_s);
        } else {
            QTRY_COMPARE(app.errorLine(), msg(MessageKey::nameRequired));
            // Gives a late save a turn of the event loop before the checks that none happened.
            QTest::qWait(50);
            QVERIFY(app.chrome.modal().isModalOpen());
            QVERIFY(app.ui.saveTitles.isEmpty());
            QVERIFY(!QFile::exists(target + u".wdproj"_s));
        }
    }

    // Columns: whether the phase is emptied first, the scripted answer, whether a question is
    // expected, and whether the phase goes. In the "empty phase" row nothing is asked, so its
    // answer of false is never read.
    void deletePhaseAsksWhenItHoldsTasks_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("tasks, no") << false << false << true << false;
        QTest::newRow("tasks, yes") << false << true << true << true;
        QTest::newRow("empty phase") << true << false << false << true;
    }

    void deletePhaseAsksWhenItHoldsTasks()
    {
        QFETCH(bool, empty);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, deleted);

        App app;
        // Removing every task of phase-roof leaves the phase empty.
        if (empty)
            app.state.commit([](ProjectDocument &d) {
                d.tasks.removeIf([](const Task &t) { return t.phaseId == "phase-roof"_L1; });
            });
        // Kept to show that a refused deletion leaves the file exactly as it was.
        const ProjectDocument before = app.state.file();
        app.ui.answers.append(answer);
        app.select(SelectionKind::Phase, u"phase-roof"_s);
        app.focusPlanner();
        app.key(Qt::Key_Delete);

        // At most one question is asked, and only when the phase held tasks.
        QCOMPARE(app.ui.questions,
                 asked ? QStringList{msg(MessageKey::deletePhase)} : QStringList());
        const bool gone =
            std::none_of(app.state.file().phases.cbegin(), app.state.file().phases.cend(),
                         [](const Phase &p) { return p.id == "phase-roof"_L1; });
        QCOMPARE(gone, deleted);
        if (deleted) {
            // A deletion also clears the selection and takes the phase's tasks with it.
            QVERIFY(!app.state.view().selection());
            QVERIFY(std::none_of(app.state.file().tasks.cbegin(), app.state.file().tasks.cend(),
                                 [](const Task &t) { return t.phaseId == "phase-roof"_L1; }));
        } else {
            QCOMPARE(app.state.file(), before);
        }
    }

    // With the log dialog open, Delete and Return reach neither the selected task nor the dialog.
    // Task "Muren" stays and the log keeps its title.
    void deleteAndEnterWaitWhileDialogOpen()
    {
        App app;
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.openLogDialog();
        app.key(Qt::Key_Delete);
        app.key(Qt::Key_Return);
        QVERIFY(app.task(u"Muren"_s));
        QCOMPARE(app.dialogTitle(), msg(MessageKey::logTitle));
        app.key(Qt::Key_Escape); // the log closes only through its button
        QVERIFY(app.chrome.modal().isModalOpen());
    }

    // Plain keys are stored as their Qt::Key value and combinations are packed with toCombined, so
    // one int column holds both.
    void keysWaitWhileABarIsDragged_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Delete") << int(Qt::Key_Delete);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Ctrl+Z") << (Qt::ControlModifier | Qt::Key_Z).toCombined();
        QTest::newRow("Ctrl+N") << (Qt::ControlModifier | Qt::Key_N).toCombined();
        QTest::newRow("Ctrl+S") << (Qt::ControlModifier | Qt::Key_S).toCombined();
    }

    void keysWaitWhileABarIsDragged()
    {
        QFETCH(int, key);
        App app;
        // A save path is scripted, so a Ctrl+S that got through would save and show up in
        // saveTitles.
        app.ui.savePaths.append(app.appData.filePath(u"Plan"_s));
        // This commit leaves one undo snapshot before the drag.
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        const ProjectDocument before = app.state.file();
        PlannerView *planner = app.chrome.planner();
        const QString id = u"task-planning"_s; // the first task of the list
        planner->scrollToDate(app.task(u"Planning"_s)->startDate);
        // Scrolled to the top, so the first task's bar is on screen.
        planner->verticalScrollBar()->setValue(0);
        const QRectF bar = planner->barRect(id);
        const QPoint from = bar.center().toPoint();
        // The bar is pressed at its centre and moved 60 px, so the drag is under way when the key
        // arrives.
        QTest::mousePress(planner->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(planner->viewport(), from + QPoint(60, 0));
        const QKeyCombination pressed = QKeyCombination::fromCombined(key);
        app.key(pressed.key(), pressed.keyboardModifiers());
        QTest::qWait(50); // what a key starts may take a turn of the event loop
        // The drag goes on to 160 px from its start, with the key pressed in between.
        QTest::mouseMove(planner->viewport(), from + QPoint(160, 0));
        QTest::mouseRelease(planner->viewport(), Qt::LeftButton, {}, from + QPoint(160, 0));
        QTest::qWait(50);

        // Only the drag happened: eight days later, one step, nothing asked, opened or saved.
        ProjectDocument expected = before;
        // tasks[0] is task-planning. Both dates shift by the same eight days, so the bar moves and
        // keeps its length.
        expected.tasks[0].startDate = before.tasks[0].startDate + 8;
        expected.tasks[0].endDate = before.tasks[0].endDate + 8;
        QCOMPARE(app.state.file(), expected);
        // Two snapshots: one from the name commit and one from the drag. A key that acted would
        // have added another.
        QCOMPARE(app.state.document().undoSnapshots().size(), 2);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QVERIFY(app.ui.questions.isEmpty());
        QVERIFY(app.ui.saveTitles.isEmpty());
    }

    // Each row selects something, presses the key that asks the question, then presses the given
    // keys inside the box. Escape follows once the keys run out. Delete and Ctrl+Z rows check that
    // those keys stay in the box. Enter rows pass only if Enter in the box refuses.
    void questionBoxKeepsItsKeys_data()
    {
        QTest::addColumn<QString>("selected");  // a phase or task id
        QTest::addColumn<int>("command");       // the key that asks the question
        QTest::addColumn<QList<int>>("answer"); // keys pressed in the box
        const int del = int(Qt::Key_Delete);
        const int enter = int(Qt::Key_Return);
        const int undo = (Qt::ControlModifier | Qt::Key_Z).toCombined();
        const int newProject = (Qt::ControlModifier | Qt::Key_N).toCombined();
        QTest::newRow("Enter answers the delete question")
            << u"phase-roof"_s << del << QList<int>{enter};
        QTest::newRow("Delete inside the delete question")
            << u"phase-roof"_s << del << QList<int>{del};
        QTest::newRow("Ctrl+Z inside the delete question")
            << u"phase-roof"_s << del << QList<int>{undo};
        QTest::newRow("Enter answers the new-project question")
            << u"task-walls"_s << newProject << QList<int>{enter};
    }

    void questionBoxKeepsItsKeys()
    {
        QFETCH(QString, selected);
        QFETCH(int, command);
        QFETCH(QList<int>, answer);
        App app;
        // The test relies on a real modal box here, since KeyboardAnswers only answers a
        // QMessageBox.
        app.ui.askInBox = true;
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        const ProjectDocument before = app.state.file();
        // An id starting with "phase" selects a phase; any other id selects a task.
        app.select(selected.startsWith("phase"_L1) ? SelectionKind::Phase : SelectionKind::Task,
                   selected);
        app.focusPlanner();

        // Built before the key, so its poll is already scheduled when the box opens.
        KeyboardAnswers answers(answer);
        const QKeyCombination key = QKeyCombination::fromCombined(command);
        app.key(key.key(), key.keyboardModifiers());
        // The test waits in order: the question is asked, then the box is gone, then one more turn
        // for anything the answer started.
        QTRY_VERIFY(!app.ui.questions.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(50);

        // One question, answered "Nee"; the window behind it did nothing.
        QCOMPARE(app.ui.questions.size(), 1);
        QCOMPARE(app.state.file(), before);
        // One snapshot, from the name commit: nothing was deleted or replaced.
        QCOMPARE(app.state.document().undoSnapshots().size(), 1);
        QVERIFY(!app.chrome.modal().isModalOpen());
        // No key started a rename in the chart either.
        QVERIFY(!app.chrome.planner()->renameField());
    }

    // In the window, Ctrl+Z undoes and both Ctrl+Y and Ctrl+Shift+Z redo. In a dialog's text
    // field, the field keeps Ctrl+Z.
    void undoRedoInsideAndOutsideFields()
    {
        App app;
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.focusPlanner();
        app.key(Qt::Key_Delete);
        QVERIFY(!app.task(u"Muren"_s));
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.task(u"Muren"_s));
        app.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!app.task(u"Muren"_s));
        app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing left to redo
        // Ctrl+Z brings Muren back, so the Ctrl+Shift+Z after it has a deletion to redo.
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.task(u"Muren"_s));
        app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!app.task(u"Muren"_s));

        // In a text field of a dialog, Ctrl+Z undoes the typing and leaves the project alone.
        app.select(SelectionKind::Task, u"task-floors"_s);
        app.chrome.commands().editSelectionCommand();
        auto *name = app.field<QLineEdit>(u"task-name"_s);
        QTest::keyClicks(name, u"xyz"_s);
        QCOMPARE(name->text(), u"Vloerenxyz"_s);
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), u"Vloeren"_s);
        QVERIFY(!app.task(u"Muren"_s));
        // A project undo would have restored Muren and left a redo snapshot. Zero redo snapshots
        // show the field kept the key.
        QCOMPARE(app.state.document().redoSnapshots().size(), 0);
    }

    void ctrlPOpensPrintAndPdf()
    {
        App app;
        app.key(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(app.dialogTitle(), msg(MessageKey::exportSettings));
        // Over an open dialog the key leaves it be.
        app.click(msg(MessageKey::close));
        app.chrome.openLogDialog();
        app.key(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(app.dialogTitle(), msg(MessageKey::logTitle));
        // Neither the dialog nor the ignored key added to the undo history.
        QCOMPARE(app.state.document().undoSnapshots().size(), 0);
    }

    void newProjectKeyClosesOpenDialog()
    {
        App app;
        // Two true answers are scripted, enough for any question on the way to a new project.
        app.ui.answers = {true, true}; // replace the work, whatever is asked
        // Opens the milestone editor as a modal dialog.
        app.chrome.commands().addMilestoneCommand();
        QVERIFY(app.chrome.modal().isModalOpen());
        app.key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(!app.chrome.modal().isModalOpen());
        QTRY_VERIFY(app.state.file().tasks.isEmpty());
        // The editor's pending save went with it.
        QVERIFY(app.chrome.modal().submitOpenDialog());
        // No milestone reaches the new document.
        QVERIFY(app.state.file().milestones.isEmpty());
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
