/*
 * Drives the main window through the App fixture as a user would, with clicks, keys and drags, and
 * checks the project document, selection, undo and redo stacks, dialogs, toasts and files that
 * result. Each slot builds its own App, so the only state shared between slots is what
 * initTestCase sets: test-mode standard paths and a fixed today through WENDRA_TODAY. Each
 * data-driven slot has a matching _data function, and QFETCH reads that function's rows back by
 * column name. The fixture's ui record logs the save titles, suggested names and questions the app
 * raised, and hands out queued answers (savePaths, answers) that a test fills before it acts.
 * KeyboardAnswers and exportFromMenu, in the anonymous namespace, serve the tests that need real
 * message boxes or the export menu.
 */
#include "appfixture.h"
#include "core/appstate.h"
#include "core/eventlog.h"
#include "core/persistence.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "planner/plannerview.h"
#include "print/engine/csvexport.h"
#include "print/pdfexport.h"
#include "style/styletokens.h"
#include "ui/chrome.h"
#include "ui/dialogform.h"
#include "ui/dropdownmenu.h"
#include "ui/mainwindow.h"
#include "ui/modallayer.h"
#include "ui/projectheader.h"
#include "ui/toast.h"
#include "ui/toolbar.h"
#include "ui/widgethostui.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// Answers every question box that opens by pressing keys in it, as a user at the keyboard
// would: the given keys in turn, then Escape.
class KeyboardAnswers : public QObject
{
public:
    // Polling starts at once and goes on for the object's lifetime, because each poll schedules
    // the next; the timer uses this object as its context, so destroying the object ends the
    // chain.
    explicit KeyboardAnswers(QList<int> keys) : m_keys(std::move(keys)) { poll(); }

private:
    // Runs every 20 ms and sends at most one key per tick.
    void poll()
    {
        // Scheduled first: a box that the key below opens runs its own event loop inside it.
        QTimer::singleShot(20, this, &KeyboardAnswers::poll);
        // A null result means no modal window is open, or the modal window is not a QMessageBox;
        // nothing is pressed on this tick, but the next tick is already scheduled.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Keys go where the focus is, once the box has it, as under a window manager.
        if (QApplication::activeWindow() != box) {
            // Activation is only requested here, and the key waits for a later tick once the box
            // really is the active window, so the key never lands in the window behind it.
            box->activateWindow();
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the focused child of the box, such as its default button, when there is
        // one, and otherwise to the box itself.
        QWidget *target = focus && box->isAncestorOf(focus) ? focus : box;
        // takeFirst sends each queued key exactly once. When the list is used up, every later tick
        // that finds a box presses Escape. With keys {Enter}, for example, the first tick with
        // focus sends Enter, and any box still open afterwards gets Escape.
        const QKeyCombination key = m_keys.isEmpty()
                                        ? QKeyCombination(Qt::Key_Escape)
                                        : QKeyCombination::fromCombined(m_keys.takeFirst());
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // Keys are stored as ints from QKeyCombination::toCombined, so that a modifier travels with
    // its key, and they are consumed from the front.
    QList<int> m_keys;
};

// The colour just inside a button's left edge: the focus ring's second pixel, else the face.
QColor ringColour(QPushButton *button)
{
    // grab renders the button into a pixmap, so this reads what is painted (ring or face) at x =
    // 1, halfway down, and not a stylesheet value.
    return button->grab().toImage().pixelColor(1, button->height() / 2);
}

// The rows of an export test: what the save dialog answers (relative to the app-data folder;
// empty: cancel), the file that is then written and the toast.
void addExportRows(const QString &extension)
{
    // Each test that uses these rows calls exportFromMenu, which QFETCHes these three columns by
    // name.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("toast");
    // "Plan" has no extension, so the export is expected to add one; the written file and the
    // toast both carry the full name.
    QTest::newRow("extension added")
        << u"Plan"_s << u"Plan."_s + extension << u"Opgeslagen: Plan."_s + extension;
    // A null chosen path becomes an empty optional in savePaths, which stands for a cancelled save
    // dialog; nothing is then written and no toast appears.
    QTest::newRow("cancelled") << QString() << QString() << QString();
    // exportFromMenu creates "blocker" as a plain file, so a path beneath it cannot be written,
    // and the toast shows the write-error message.
    QTest::newRow("write fails") << u"blocker/Plan"_s << QString() << msg("fileWrite");
}

// Chooses an entry of the Export menu with a click (and then, when the entry opens a dialog,
// that dialog's `confirm` button) and checks the save dialog, the toast and the bytes written,
// against the rows of addExportRows.
void exportFromMenu(int entry, const QString &suggestedName,
                    const std::function<QByteArray(const ProjectDocument &)> &expected,
                    const QString &confirm = {})
{
    // These columns exist only when the calling slot's _data function ran addExportRows.
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, toast);
    App app;
    // A plain file where a folder should be makes the write fail.
    QFile blocker(app.appData.filePath(u"blocker"_s));
    // The blocker file is made for every row, but only the "write fails" row aims a path under it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The save dialog is answered from this queue, so nothing blocks; an empty chosen path queues
    // nullopt, which cancels.
    app.ui.savePaths.append(chosen.isEmpty() ? std::nullopt
                                             : std::optional(app.appData.filePath(chosen)));
    // Hidden before the export, so that the toast checked below comes from this export.
    app.window.toast()->hide();

    auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
    QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
    // Popup buttons are taken in creation order: index 0 is PDF and index 1 is CSV, as
    // menusOpenOneAtATime checks.
    QTest::mouseClick(exportMenu->popup()->findChildren<QPushButton *>().at(entry), Qt::LeftButton);
    if (!confirm.isEmpty()) {
        // The confirm dialog may open a turn of the event loop later, so QTRY polls for it before
        // clicking.
        QTRY_VERIFY(app.window.modalLayer()->isOpen());
        app.click(confirm);
    }
    // Exactly one save dialog is asked for, also in the cancelled and failing rows, and it
    // proposes the name derived from the project.
    QCOMPARE(app.ui.saveTitles, QStringList{msg("export")});
    QCOMPARE(app.ui.suggestedNames, QStringList{suggestedName});

    // An absent toast cannot be awaited with QTRY, so the test waits 100 ms and then checks that
    // none appeared.
    if (toast.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(app.toast(), QString());
    } else {
        QTRY_COMPARE(app.toast(), toast);
    }
    if (!written.isEmpty()) {
        QFile file(app.appData.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected bytes are computed from the current document with the same export function,
        // and the whole file must match.
        QCOMPARE(file.readAll(), expected(app.state.file()));
    }
}

} // namespace

class TestChrome : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test slot.
    void initTestCase()
    {
        // Test mode redirects QStandardPaths to test-only locations, so the user's real app-data
        // folder is never touched.
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the day the app treats as today; the default dates checked in addTaskThroughEditor
        // and milestoneEditor follow from it.
        qputenv("WENDRA_TODAY", "2026-10-01");
    }

    // Selecting a phase first makes it the phase the new task is placed in.
    void addTaskThroughEditor()
    {
        App app;
        app.select(SelectionKind::Phase, u"phase-build"_s);
        app.click(msg("addTask"));
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.dialogTitle(), msg("newTask"));
        // Today lies inside the project: the new task starts today and lasts five days.
        QCOMPARE(app.field<DateField>(u"task-start"_s)->value(), u"2026-10-01"_s);
        QCOMPARE(app.field<DateField>(u"task-end"_s)->value(), u"2026-10-05"_s);
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), u"5 d"_s);
        QCOMPARE(app.field<QComboBox>(u"task-phase"_s)->currentData().toString(), u"phase-build"_s);
        QCOMPARE(QApplication::focusWidget(), app.field<QLineEdit>(u"task-name"_s));

        QTest::keyClicks(QApplication::focusWidget(), u"Steigers plaatsen"_s);
        // 99.6 is accepted and stored rounded to 100, while 100.4 is refused in
        // invalidFormKeepsDialogOpen, so the range check runs on the typed number before rounding.
        app.typeInto(app.field<QLineEdit>(u"task-progress"_s), u"99.6"_s);
        app.click(msg("saveAction"));

        QVERIFY(!app.chrome.modal().isModalOpen());
        const Task *task = app.task(u"Steigers plaatsen"_s);
        QVERIFY(task);
        QCOMPARE(task->phaseId, u"phase-build"_s);
        QCOMPARE(task->progress, 100);
        QCOMPARE(task->order, 4.0); // after the phase's three tasks
        QCOMPARE(app.state.selection(), (Selection{SelectionKind::Task, task->id}));
        // Creating and saving the task adds a single undo step.
        QCOMPARE(app.state.undoSnapshots().size(), 1);
    }

    // Each row clears one field, types text into it and expects an error line. The duration label
    // reads "—" whenever start and end no longer form a valid range; for name and progress errors
    // it keeps the 11 days of the edited task.
    void invalidFormKeepsDialogOpen_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("duration");

        QTest::newRow("no name") << u"task-name"_s << u"   "_s << msg("nameRequired") << u"11 d"_s;
        QTest::newRow("start cleared")
            << u"task-start"_s << QString() << msg("dateInvalid") << u"—"_s;
        QTest::newRow("start not a day")
            << u"task-start"_s << u"31-02-2026"_s << msg("dateInvalid") << u"—"_s;
        QTest::newRow("end before start")
            << u"task-end"_s << u"31-08-2026"_s << msg("endBeforeStart") << u"—"_s;
        QTest::newRow("progress above range")
            << u"task-progress"_s << u"100.4"_s << msg("progressRange") << u"11 d"_s;
        QTest::newRow("progress not a number")
            << u"task-progress"_s << u"veel"_s << msg("progressRange") << u"11 d"_s;
    }

    // Return on the chart with a task selected opens that task's editor, titled with the task's
    // name.
    void invalidFormKeepsDialogOpen()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, duration);

        App app;
        app.select(SelectionKind::Task, u"task-planning"_s);
        app.focusPlanner();
        app.key(Qt::Key_Return);
        QCOMPARE(app.dialogTitle(), u"Planning"_s);
        const ProjectDocument before = app.state.file();

        QWidget *widget = app.window.findChild<QWidget *>(fieldName);
        QVERIFY(widget);
        // A DateField wraps a line edit, so the cast below assumes every field named in the rows
        // is, or wraps, a QLineEdit.
        if (auto *date = qobject_cast<DateField *>(widget))
            widget = date->edit();
        static_cast<QLineEdit *>(widget)->clear();
        app.typeInto(widget, text);
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), duration);
        app.key(Qt::Key_Return); // Enter in a single-line field saves

        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.errorLine(), message);
        // A refused save leaves the document as it was and adds no undo step.
        QCOMPARE(app.state.file(), before);
        QCOMPARE(app.state.undoSnapshots().size(), 0);
        // Only the no-name row saves a screenshot.
        if (fieldName == "task-name"_L1)
            app.screenshot(u"task-editor-error"_s);
    }

    // The commit makes planning the predecessor of permits, so choosing permits as planning's
    // predecessor would close a loop.
    void predecessorLoopIsRefused()
    {
        App app;
        app.state.commit(
            [](ProjectDocument &d) { setPredecessor(d, u"task-permits"_s, u"task-planning"_s); });
        app.select(SelectionKind::Task, u"task-planning"_s);
        app.chrome.commands().editSelectionCommand();
        auto *predecessor = app.field<QComboBox>(u"task-predecessor"_s);
        QCOMPARE(predecessor->itemText(0), msg("none"));
        // Entries are labelled as phase name, dash, task name.
        QCOMPARE(predecessor->itemText(1), u"Voorbereiding — Vergunningen"_s);
        QCOMPARE(predecessor->findData(u"task-planning"_s), -1); // not itself
        predecessor->setCurrentIndex(predecessor->findData(u"task-permits"_s));
        app.click(msg("saveAction"));
        QCOMPARE(app.errorLine(), msg("cycle"));

        // "Geen" removes the link of the other task instead.
        app.chrome.modal().closeModal();
        app.select(SelectionKind::Task, u"task-permits"_s);
        app.chrome.commands().editSelectionCommand();
        predecessor = app.field<QComboBox>(u"task-predecessor"_s);
        QCOMPARE(predecessor->currentData().toString(), u"task-planning"_s);
        // Index 0 is the "none" entry, and saving with it clears the link.
        predecessor->setCurrentIndex(0);
        app.click(msg("saveAction"));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(predecessorOf(app.state.file(), u"task-permits"_s), QString());
    }

    // phases[3] is chosen by list position.
    void savingIntoCollapsedPhaseExpandsIt()
    {
        App app;
        app.state.commit([](ProjectDocument &d) { d.phases[3].collapsed = true; });
        app.chrome.commands().addTaskCommand();
        auto *phase = app.field<QComboBox>(u"task-phase"_s);
        phase->setCurrentIndex(phase->findData(app.state.file().phases[3].id));
        app.typeInto(app.field<QLineEdit>(u"task-name"_s), u"Goten"_s);
        app.key(Qt::Key_Return);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QVERIFY(!app.state.file().phases[3].collapsed);
        // After the save, the new task is selected.
        QCOMPARE(app.state.selection()->id, app.task(u"Goten"_s)->id);
    }

    // Return in the multi-line notes field inserts a line break and does not save, unlike in
    // single-line fields.
    void dialogKeys()
    {
        App app;
        app.chrome.commands().addTaskCommand();
        auto *notes = app.field<QPlainTextEdit>(u"task-notes"_s);
        notes->setFocus();
        QTest::keyClicks(notes, u"een"_s);
        app.key(Qt::Key_Return);
        QTest::keyClicks(notes, u"twee"_s);
        QCOMPARE(notes->toPlainText(), u"een\ntwee"_s);
        QVERIFY(app.chrome.modal().isModalOpen());

        // Tab stays inside the dialog.
        for (int i = 0; i < 30; ++i) {
            app.key(Qt::Key_Tab);
            QVERIFY(app.window.modalLayer()->isAncestorOf(QApplication::focusWidget()));
        }

        app.key(Qt::Key_Escape);
        QVERIFY(!app.chrome.modal().isModalOpen());
        // Escape closes without committing anything.
        QCOMPARE(app.state.undoSnapshots().size(), 0);

        // Verwijderen on a new task only closes; on an existing one it deletes without asking.
        app.chrome.commands().addTaskCommand();
        app.click(msg("delete"));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.undoSnapshots().size(), 0);
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        app.click(msg("delete"));
        QVERIFY(!app.task(u"Muren"_s));
        // An empty questions list means the delete ran with no confirmation asked.
        QVERIFY(app.ui.questions.isEmpty());
    }

    // A new milestone defaults to the fixed today set in initTestCase.
    void milestoneEditor()
    {
        App app;
        app.click(msg("addMilestone"));
        QCOMPARE(app.dialogTitle(), msg("newMilestone"));
        QCOMPARE(app.field<DateField>(u"milestone-date"_s)->value(), u"2026-10-01"_s);
        app.click(msg("saveAction"));
        QCOMPARE(app.errorLine(), msg("nameRequired"));
        app.screenshot(u"milestone-editor-error"_s);

        // Surrounding spaces are trimmed when the name is stored.
        app.typeInto(app.field<QLineEdit>(u"milestone-name"_s), u"  Sleuteloverdracht  "_s);
        app.typeInto(app.field<DateField>(u"milestone-date"_s)->edit(), u"2026-12-18"_s);
        app.click(msg("saveAction"));
        QVERIFY(!app.chrome.modal().isModalOpen());
        const Milestone &added = app.state.file().milestones.last();
        QCOMPARE(added.name, u"Sleuteloverdracht"_s);
        QCOMPARE(added.date, u"2026-12-18"_s);
        QCOMPARE(app.state.selection(), (Selection{SelectionKind::Milestone, added.id}));

        app.chrome.commands().editSelectionCommand();
        // When an existing milestone is edited, its name is the dialog title.
        QCOMPARE(app.dialogTitle(), u"Sleuteloverdracht"_s);
        app.click(msg("delete"));
        QVERIFY(std::none_of(app.state.file().milestones.cbegin(),
                             app.state.file().milestones.cend(),
                             [&](const Milestone &m) { return m.name == "Sleuteloverdracht"_L1; }));
    }

    // With a valid form, Ctrl+S saves the dialog and then the file; with an invalid form it stops
    // at the error line.
    void saveShortcutSavesDialogFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("valid form") << u"Hekwerk"_s << true;
        QTest::newRow("invalid form") << QString() << false;
    }

    void saveShortcutSavesDialogFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);

        App app;
        const QString target = app.appData.filePath(u"Plan"_s);
        // The save dialog answers "Plan" without an extension, and the app appends ".wdproj".
        app.ui.savePaths.append(target);
        app.chrome.commands().addTaskCommand();
        // Focus starts in the name field, so these clicks type the name there; the empty row types
        // nothing.
        QTest::keyClicks(QApplication::focusWidget(), name);
        app.key(Qt::Key_S, Qt::ControlModifier);

        if (saved) {
            QTRY_COMPARE(app.state.saveStatus(), SaveStatus::Saved);
            QVERIFY(!app.chrome.modal().isModalOpen());
            QCOMPARE(app.state.filePath(), target + u".wdproj"_s);
            QFile file(target + u".wdproj"_s);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(file.readAll()).contains(name));
            QCOMPARE(app.toolbarStatus(), u"Opgeslagen · Plan.wdproj"_s);
        } else {
            QTRY_COMPARE(app.errorLine(), msg("nameRequired"));
            // A short wait lets a late save show up before the negative checks below.
            QTest::qWait(50);
            QVERIFY(app.chrome.modal().isModalOpen());
            QVERIFY(app.ui.saveTitles.isEmpty());
            QVERIFY(!QFile::exists(target + u".wdproj"_s));
        }
    }
    // empty removes the phase's tasks first; answer is the queued reply; asked says whether the
    // question is expected; deleted says whether the phase must be gone. An empty phase goes
    // without a question, so its answer is never used.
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
        if (empty)
            app.state.commit([](ProjectDocument &d) {
                d.tasks.removeIf([](const Task &t) { return t.phaseId == "phase-roof"_L1; });
            });
        const ProjectDocument before = app.state.file();
        // The queued reply is consumed by the delete question, if one is asked.
        app.ui.answers.append(answer);
        app.select(SelectionKind::Phase, u"phase-roof"_s);
        app.focusPlanner();
        app.key(Qt::Key_Delete);

        QCOMPARE(app.ui.questions, asked ? QStringList{msg("deletePhase")} : QStringList());
        const bool gone =
            std::none_of(app.state.file().phases.cbegin(), app.state.file().phases.cend(),
                         [](const Phase &p) { return p.id == "phase-roof"_L1; });
        QCOMPARE(gone, deleted);
        if (deleted) {
            // Once the phase is gone, nothing is selected.
            QVERIFY(!app.state.selection());
            // The phase's tasks are deleted with it.
            QVERIFY(std::none_of(app.state.file().tasks.cbegin(), app.state.file().tasks.cend(),
                                 [](const Task &t) { return t.phaseId == "phase-roof"_L1; }));
        } else {
            QCOMPARE(app.state.file(), before);
        }
    }

    // While the log dialog is open, Delete and Return must act neither on the selected task nor on
    // the dialog.
    void deleteAndEnterWaitWhileDialogOpen()
    {
        App app;
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.openLogDialog();
        app.key(Qt::Key_Delete);
        app.key(Qt::Key_Return);
        QVERIFY(app.task(u"Muren"_s));
        QCOMPARE(app.dialogTitle(), msg("logTitle"));
        app.key(Qt::Key_Escape); // the log closes only through its button
        QVERIFY(app.chrome.modal().isModalOpen());
    }

    void keysWaitWhileABarIsDragged_data()
    {
        // Holds a plain key code, or a key with its modifier packed by toCombined; the test
        // unpacks it with fromCombined.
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
        // A save path is queued so that a Ctrl+S that got through would save without blocking; the
        // empty saveTitles check then shows that none did.
        app.ui.savePaths.append(app.appData.filePath(u"Plan"_s));
        // This commit gives Ctrl+Z a step it could undo, so an undo during the drag would show in
        // the document.
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        const ProjectDocument before = app.state.file();
        PlannerView *planner = app.chrome.planner();
        const QString id = u"task-planning"_s; // the first task of the list
        planner->scrollToDate(app.task(u"Planning"_s)->startDate);
        // Scrolling to the task's start and to the top keeps the first bar inside the viewport,
        // where the press lands.
        planner->verticalScrollBar()->setValue(0);
        const QRectF bar = planner->barRect(id);
        const QPoint from = bar.center().toPoint();
        QTest::mousePress(planner->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(planner->viewport(), from + QPoint(60, 0));
        const QKeyCombination pressed = QKeyCombination::fromCombined(key);
        app.key(pressed.key(), pressed.keyboardModifiers());
        QTest::qWait(50); // what a key starts may take a turn of the event loop
        // The move totals 160 pixels from the press point, and it must come out at exactly eight
        // days.
        QTest::mouseMove(planner->viewport(), from + QPoint(160, 0));
        QTest::mouseRelease(planner->viewport(), Qt::LeftButton, {}, from + QPoint(160, 0));
        QTest::qWait(50);

        // Only the drag happened: eight days later, one step, nothing asked, opened or saved.
        ProjectDocument expected = before;
        // tasks[0] is the dragged task-planning, the first task of the list.
        expected.tasks[0].startDate = addDays(before.tasks[0].startDate, 8);
        expected.tasks[0].endDate = addDays(before.tasks[0].endDate, 8);
        QCOMPARE(app.state.file(), expected);
        // Two steps: the name commit and the drag; the key pressed mid-drag added none.
        QCOMPARE(app.state.undoSnapshots().size(), 2);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QVERIFY(app.ui.questions.isEmpty());
        QVERIFY(app.ui.saveTitles.isEmpty());
    }

    void questionBoxKeepsItsKeys_data()
    {
        // Each row selects an item, presses the key that raises a question, and then presses the
        // given keys inside the question box.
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
        // Questions now come as real modal boxes, which KeyboardAnswers presses keys into.
        app.ui.askInBox = true;
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        const ProjectDocument before = app.state.file();
        app.select(selected.startsWith("phase"_L1) ? SelectionKind::Phase : SelectionKind::Task,
                   selected);
        app.focusPlanner();

        // Lives on the stack, so it keeps answering boxes until this slot returns.
        KeyboardAnswers answers(answer);
        const QKeyCombination key = QKeyCombination::fromCombined(command);
        app.key(key.key(), key.keyboardModifiers());
        // The test first waits until the question is logged, then until no modal window is left.
        QTRY_VERIFY(!app.ui.questions.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(50);

        // One question, answered "Nee"; the window behind it did nothing.
        QCOMPARE(app.ui.questions.size(), 1);
        QCOMPARE(app.state.file(), before);
        // The single step is the name commit; neither a delete nor an undo went through.
        QCOMPARE(app.state.undoSnapshots().size(), 1);
        QVERIFY(!app.chrome.modal().isModalOpen());
        // No inline rename field was opened on the chart by a key that leaked out of the box.
        QVERIFY(!app.chrome.planner()->renameField());
    }

    void rebuildKeepsScrollOffsets_data()
    {
        // Nine rows: each of the three widths combined with undo, drag and refresh.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("action");
        // At these widths the toolbar takes two lines with some fonts and one with others.
        for (int width : {1100, 1280, 1440}) {
            QTest::addRow("undo at %d", width) << width << u"undo"_s;
            QTest::addRow("drag at %d", width) << width << u"drag"_s;
            QTest::addRow("refresh at %d", width) << width << u"refresh"_s;
        }
    }

    void rebuildKeepsScrollOffsets()
    {
        QFETCH(int, width);
        QFETCH(QString, action);
        App app;
        app.window.resize(width, 700);
        // The window system may apply the resize later, so the width is polled.
        QTRY_COMPARE(app.window.width(), width);
        QTest::qWait(200); // the chart follows a resize after a pause
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        PlannerView *planner = app.chrome.planner();
        QScrollBar *vertical = planner->verticalScrollBar();
        QScrollBar *horizontal = planner->horizontalScrollBar();
        planner->scrollToDate(u"2026-12-08"_s);
        vertical->setValue(vertical->maximum());
        // The chart must be tall enough to scroll, or the vertical check below would prove
        // nothing.
        QVERIFY(vertical->value() > 0);
        const int left = horizontal->value();
        const int top = vertical->value();
        const int toolbarHeight = app.chrome.toolbar()->height();

        if (action == "undo"_L1) {
            app.focusPlanner();
            app.key(Qt::Key_Z, Qt::ControlModifier);
            // The sample name coming back shows that the undo really rebuilt the view.
            QCOMPARE(app.state.file().project.name, u"Voorbeeld bouwproject"_s);
        } else if (action == "drag"_L1) {
            const QPoint from = planner->barRect(u"task-paint"_s).center().toPoint();
            QVERIFY(planner->viewport()->rect().contains(from));
            QTest::mousePress(planner->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(planner->viewport(), from + QPoint(40, 0));
            QTest::mouseRelease(planner->viewport(), Qt::LeftButton, {}, from + QPoint(40, 0));
            // Two steps: the name commit and the drag.
            QCOMPARE(app.state.undoSnapshots().size(), 2);
        } else {
            app.state.refresh();
        }
        // Offsets are checked once at once and again after qWait(0), which runs deferred layout
        // work; an unchanged toolbar height means its line count did not change and push the
        // chart.
        QCOMPARE(horizontal->value(), left);
        QCOMPARE(vertical->value(), top);
        QTest::qWait(0);
        QCOMPARE(app.chrome.toolbar()->height(), toolbarHeight);
        QCOMPARE(horizontal->value(), left);
        QCOMPARE(vertical->value(), top);
    }

    void toolbarClickLeavesFocusOnTheChart_data()
    {
        // Controls starting with '#' are found by object name; the others by button text.
        QTest::addColumn<QString>("control"); // a button text, or an object name after '#'
        QTest::newRow("zoom") << msg("zoomDay");
        QTest::newRow("today") << msg("today");
        QTest::newRow("export menu") << msg("export");
        QTest::newRow("header fold") << u"#chrome-fold"_s;
    }

    void toolbarClickLeavesFocusOnTheChart()
    {
        QFETCH(QString, control);
        App app;
        app.focusPlanner();
        QPushButton *button =
            control.startsWith(u'#') ? app.field<QPushButton>(control.mid(1)) : app.button(control);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // One turn of the event loop lets focus be handed back to the chart after the click.
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());

        // Space belongs to the chart now, not to a button that happened to get the focus.
        DropDownMenu::closeAll();
        const ProjectDocument before = app.state.file();
        app.key(Qt::Key_Space);
        QTest::qWait(50);
        // Space on the chart must change nothing and open nothing.
        QCOMPARE(app.state.file(), before);
        QVERIFY(!app.chrome.modal().isModalOpen());
    }

    void keyboardFocusSurvivesTheRebuild()
    {
        App app;
        // Tab from the chart into the toolbar, up to the day zoom button.
        app.focusPlanner();
        // Stops after 40 presses or when focus is lost, so the loop cannot run forever; the
        // comparison below then shows whether the day button was reached.
        for (int i = 0; i < 40 && QApplication::focusWidget() &&
                        QApplication::focusWidget()->property("text") != msg("zoomDay");
             ++i)
            app.key(Qt::Key_Tab);
        QPushButton *day = app.button(msg("zoomDay"));
        QCOMPARE(QApplication::focusWidget(), day);
        // Space presses the focused button, which sets day zoom.
        app.key(Qt::Key_Space);
        QCOMPARE(app.state.zoom(), ZoomLevel::Day);
        // After the event loop turns, the toolbar has been rebuilt: the day button is a new
        // object, yet focus moved to it and it still draws the keyboard focus ring in the accent
        // colour.
        QTest::qWait(0);
        QPushButton *rebuilt = app.button(msg("zoomDay"));
        QVERIFY(rebuilt != day);
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QCOMPARE(ringColour(rebuilt), tokenColour(tokens::accent));
    }

    void focusRingOnlyForKeyboardFocus()
    {
        App app;
        app.chrome.openLogDialog();
        QPushButton *copy = app.button(msg("logCopy"));
        // A mouse click gives focus but must draw no accent ring.
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), copy);
        QVERIFY(ringColour(copy) != tokenColour(tokens::accent));
        app.key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != copy);
        // Tab away and Backtab back is focus by keyboard, which draws the ring.
        app.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), copy);
        QCOMPARE(ringColour(copy), tokenColour(tokens::accent));
    }

    void addPhaseAndRenameInline()
    {
        App app;
        app.click(msg("addPhase"));
        // The new phase is appended with the default name and order 7.0, after the sample's
        // phases, and is selected.
        const Phase added = app.state.file().phases.last();
        QCOMPARE(added.name, msg("newPhase"));
        QCOMPARE(added.order, 7.0);
        QCOMPARE(app.state.selection(), (Selection{SelectionKind::Phase, added.id}));
        QLineEdit *rename = app.chrome.planner()->renameField();
        QVERIFY(rename);
        // The inline rename field gets focus asynchronously, so the test polls before typing.
        QTRY_VERIFY(rename->hasFocus());
        // Selecting all lets the typed name replace the default name; Return commits it.
        rename->selectAll();
        QTest::keyClicks(rename, u"Oplevering"_s);
        QTest::keyClick(rename, Qt::Key_Return);
        QTRY_COMPARE(app.state.file().phases.last().name, u"Oplevering"_s);
    }

    void addTaskWithoutPhasesMakesOne()
    {
        App app;
        // Leaves a project with no phases at all.
        app.state.commit([](ProjectDocument &d) {
            d.phases.clear();
            d.tasks.clear();
            d.dependencies.clear();
        });
        const qsizetype steps = app.state.undoSnapshots().size();
        app.click(msg("addTask"));
        QCOMPARE(app.state.file().phases.size(), 1);
        // With no phase to put the task in, the app creates a general phase with order 1.0,
        // selects it and preselects it in the editor.
        const Phase general = app.state.file().phases.first();
        QCOMPARE(general.name, msg("generalPhase"));
        QCOMPARE(general.order, 1.0);
        QCOMPARE(app.state.selection(), (Selection{SelectionKind::Phase, general.id}));
        QCOMPARE(app.field<QComboBox>(u"task-phase"_s)->currentData().toString(), general.id);
        app.click(msg("cancel"));
        QCOMPARE(app.state.file().phases.size(), 1);
        // Cancelling the editor keeps the created phase as its own undo step, which one Ctrl+Z
        // removes again.
        QCOMPARE(app.state.undoSnapshots().size(), steps + 1);
        app.focusPlanner();
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.state.file().phases.isEmpty());
    }

    void targetPhase_data()
    {
        // -1 means no selection. A selected phase is its own target; a task gives its phase, and
        // an unknown task id gives an empty result; a milestone, or no selection, gives the first
        // phase.
        QTest::addColumn<int>("kind"); // -1: nothing selected
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("phase");
        QTest::newRow("phase") << int(SelectionKind::Phase) << u"phase-roof"_s << u"phase-roof"_s;
        QTest::newRow("task") << int(SelectionKind::Task) << u"task-rebar"_s
                              << u"phase-foundation"_s;
        QTest::newRow("gone task") << int(SelectionKind::Task) << u"task-x"_s << QString();
        QTest::newRow("milestone") << int(SelectionKind::Milestone) << u"x"_s << u"phase-prep"_s;
        QTest::newRow("nothing") << -1 << QString() << u"phase-prep"_s;
    }

    void targetPhase()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, phase);
        App app;
        // The first phase by order, not by position in the list.
        app.state.commit([](ProjectDocument &d) { d.phases.move(0, 5); });
        if (kind >= 0)
            app.state.setSelection(Selection{SelectionKind(kind), id});
        QCOMPARE(app.chrome.commands().targetPhase(), phase);
    }

    void zoomKeepsFirstVisibleDay()
    {
        App app;
        PlannerView *planner = app.chrome.planner();
        planner->scrollToDate(u"2026-09-21"_s); // reachable at day and week zoom
        // Records the first date in view before zooming, to compare after each zoom change.
        const std::optional<IsoDate> first = planner->firstVisibleDate();
        QVERIFY(first);
        app.click(msg("zoomDay"));
        QCOMPARE(app.state.zoom(), ZoomLevel::Day);
        QTRY_COMPARE(planner->firstVisibleDate(), first);
        // The active zoom button carries the "active" class and aria-pressed, and the other zoom
        // buttons drop aria-pressed.
        QVERIFY(app.button(msg("zoomDay"))->property("class").toString().contains("active"_L1));
        QVERIFY(app.button(msg("zoomDay"))->property("aria-pressed").toBool());
        QVERIFY(!app.button(msg("zoomWeek"))->property("aria-pressed").toBool());
        app.click(msg("zoomWeek"));
        QTRY_COMPARE(planner->firstVisibleDate(), first);
        // The current zoom again changes nothing, not even the notifications.
        int notifications = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&app.state, &AppState::changed, [&](RenderScope) { ++notifications; });
        app.click(msg("zoomWeek"));
        QObject::disconnect(counting);
        QCOMPARE(notifications, 0);
    }

    void undoRedoInsideAndOutsideFields()
    {
        App app;
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.focusPlanner();
        app.key(Qt::Key_Delete);
        QVERIFY(!app.task(u"Muren"_s));
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.task(u"Muren"_s));
        // Ctrl+Y redoes the delete and leaves the redo stack empty.
        app.key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!app.task(u"Muren"_s));
        app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing left to redo
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.task(u"Muren"_s));
        // Ctrl+Shift+Z also redoes, once there is something to redo.
        app.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!app.task(u"Muren"_s));

        // In a text field of a dialog, Ctrl+Z undoes the typing and leaves the project alone.
        app.select(SelectionKind::Task, u"task-floors"_s);
        app.chrome.commands().editSelectionCommand();
        auto *name = app.field<QLineEdit>(u"task-name"_s);
        QTest::keyClicks(name, u"xyz"_s);
        QCOMPARE(name->text(), u"Vloerenxyz"_s);
        // Sent straight to the line edit, Ctrl+Z runs the field's own undo and removes the typed
        // "xyz".
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), u"Vloeren"_s);
        QVERIFY(!app.task(u"Muren"_s));
        // The redo stack was already empty after the last redo; had the project been undone, it
        // would hold one step.
        QCOMPARE(app.state.redoSnapshots().size(), 0);
    }

    void saveStatusText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("compact");
        const int saved = int(SaveStatus::Saved);
        QTest::newRow("saving") << int(SaveStatus::Saving) << u"C:\\Plannen\\Dak.wdproj"_s << true
                                << u"Opslaan..."_s << u"Opslaan..."_s;
        QTest::newRow("error") << int(SaveStatus::Error) << QString() << true
                               << u"Opslaan mislukt"_s << u"Opslaan mislukt"_s;
        QTest::newRow("unsaved") << int(SaveStatus::Unsaved) << QString() << true
                                 << u"Niet-opgeslagen wijzigingen"_s << u"Gewijzigd"_s;
        QTest::newRow("file") << saved << u"C:\\Plannen\\Dak.wdproj"_s << true
                              << u"Opgeslagen · Dak.wdproj"_s << u"Dak.wdproj"_s;
        QTest::newRow("slashes") << saved << u"/home/an/Dak.wdproj"_s << true
                                 << u"Opgeslagen · Dak.wdproj"_s << u"Dak.wdproj"_s;
        QTest::newRow("autosave") << saved << u"/data/Wendra/autosave.wdproj"_s << true
                                  << u"Opgeslagen"_s << u"Opgeslagen"_s;
        QTest::newRow("content") << saved << u"content://docs/42"_s << true << u"Opgeslagen"_s
                                 << u"Opgeslagen"_s;
        QTest::newRow("draft") << saved << QString() << true << u"Opgeslagen · concept"_s
                               << u"concept"_s;
        QTest::newRow("untouched")
            << saved << QString() << false << u"Niet-opgeslagen wijzigingen"_s
            << u"Niet-opgeslagen wijzigingen"_s;
    }

    void saveStatusText()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(bool, touched);
        QFETCH(QString, full);
        QFETCH(QString, compact);
        // A standalone AppState with no window, enough for the pure text function.
        AppState state(EventLog::instance());
        state.setSaveStatus(SaveStatus(status), StatusLog::Silent);
        state.setFilePath(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
        state.setTouched(touched);
        // true asks for the long text and false for the compact text.
        QCOMPARE(wendra::saveStatusText(state, true), full);
        QCOMPARE(wendra::saveStatusText(state, false), compact);
    }

    void statusFollowsChromeNotifications()
    {
        App app;
        QLabel *status = app.chrome.toolbar()->saveStatus();
        // An error status updates the label text, its class for styling, and adds a trailing
        // bullet to the window title.
        app.state.setSaveStatus(SaveStatus::Error);
        QCOMPARE(status->text(), msg("saveFailed"));
        QCOMPARE(status->property("class").toString(), u"save-status error"_s);
        QVERIFY(app.window.windowTitle().endsWith(u" •"_s));
    }

    void menusOpenOneAtATime()
    {
        App app;
        auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QVERIFY(exportMenu);
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(exportMenu->isOpen());
        QVERIFY(exportMenu->toggleButton()->property("aria-expanded").toBool());
        QCOMPARE(exportMenu->property("class").toString(), u"menu open"_s);
        QVERIFY(exportMenu->popup()->isVisible());
        app.screenshot(u"toolbar-export-menu"_s);
        // A second click closes it.
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(!exportMenu->isOpen());
        // A press anywhere else closes it too, and still reaches its target.
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(exportMenu->isOpen());
        // The click that closes the menu also reaches its target, so day zoom is set.
        QTest::mouseClick(app.button(msg("zoomDay")), Qt::LeftButton);
        QVERIFY(!exportMenu->isOpen());
        QVERIFY(!exportMenu->toggleButton()->property("aria-expanded").toBool());
        QCOMPARE(app.state.zoom(), ZoomLevel::Day);
        const QList<QPushButton *> entries = exportMenu->popup()->findChildren<QPushButton *>();
        // The export menu holds exactly two entries, PDF and CSV, both enabled.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), u"PDF"_s);
        QVERIFY(entries[0]->isEnabled());
        QCOMPARE(entries[1]->text(), u"CSV"_s);
        QVERIFY(entries[1]->isEnabled());
    }

    void printAndPdfOpenTheExportDialog()
    {
        App app;
        // Print opens the export settings dialog.
        app.click(msg("print"));
        QCOMPARE(app.dialogTitle(), msg("exportSettings"));
        app.click(msg("close"));
        QVERIFY(!app.chrome.modal().isModalOpen());

        auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QPushButton *pdf = exportMenu->popup()->findChildren<QPushButton *>().first();
        QTest::mouseClick(pdf, Qt::LeftButton);
        // The PDF entry no longer saves at once: it opens the dialog.
        QCOMPARE(app.dialogTitle(), msg("exportSettings"));
        // No save dialog is asked for, and nothing is committed.
        QVERIFY(app.ui.saveTitles.isEmpty());
        QCOMPARE(app.state.undoSnapshots().size(), 0);
    }

    void toolbarOrder()
    {
        App app;
        // The order on screen: by line, then from left to right.
        QList<QPushButton *> buttons;
        for (QPushButton *b : app.chrome.toolbar()->findChildren<QPushButton *>()) {
            // Hidden buttons are left out, so only what is on screen is compared.
            if (b->isVisible())
                buttons.append(b);
        }
        std::sort(buttons.begin(), buttons.end(), [&](QPushButton *a, QPushButton *b) {
            const QPoint pa = a->mapTo(&app.window, QPoint());
            const QPoint pb = b->mapTo(&app.window, QPoint());
            // Tops are grouped in 20-pixel bands, and buttons in the same band count as one line,
            // ordered by x. For example, tops at 45 and 52 fall in band 2 and sort by x.
            return pa.y() / 20 != pb.y() / 20 ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList texts;
        for (QPushButton *b : buttons)
            texts.append(b->text());
        QCOMPARE(texts,
                 (QStringList{u"Nieuw project"_s, u"Openen"_s, u"Opslaan"_s, u"Opslaan als"_s,
                              u"Instellingen"_s, u"Betrokkenen"_s, u"Taak"_s, u"Fase"_s,
                              u"Mijlpaal"_s, u"Dag"_s, u"Week"_s, u"Maand"_s, u"Kwartaal"_s,
                              u"Vandaag"_s, u"Exporteren"_s, u"Afdrukken"_s, u"Log"_s}));
        QCOMPARE(app.button(u"Opslaan als"_s)->toolTip(), u"Opslaan als (Ctrl+Shift+S)"_s);
        QCOMPARE(app.button(u"Log"_s)->toolTip(), u"Logboek"_s);
        QVERIFY(app.button(u"Instellingen"_s)->isEnabled());
        QVERIFY(app.button(u"Betrokkenen"_s)->isEnabled());
        app.screenshot(u"toolbar-desktop"_s);

        app.window.setMinimumSize(0, 0); // the desktop window stops at 1100
        app.window.resize(900, 800);
        // At this width the toolbar switches layout and an edit button appears; the relayout is
        // deferred, so the test polls for it.
        QTRY_VERIFY(app.button(msg("edit")));
        app.screenshot(u"toolbar-tablet"_s);
        // In tablet mode the toolbar shows the compact save text; otherwise it shows none.
        QCOMPARE(app.toolbarStatus(), app.chrome.toolbar()->shellMode() == ShellMode::Tablet
                                          ? wendra::saveStatusText(app.state, false)
                                          : QString());
    }

    void headerFoldsAndShowsProject()
    {
        App app;
        auto *title = app.field<QLabel>(u"project-title"_s);
        QCOMPARE(title->text(), u"Voorbeeld bouwproject"_s);
        QCOMPARE(app.field<QLabel>(u"project-meta"_s)->text(),
                 u"Project: SB-2026-014 · Leeuwarden"_s);
        QCOMPARE(app.field<QLabel>(u"project-dates"_s)->text(), u"01-09-2026 – 22-12-2026"_s);
        QVERIFY(app.field<QLabel>(u"project-logo"_s));
        app.screenshot(u"header-expanded"_s);

        auto *fold = app.field<QPushButton>(u"chrome-fold"_s);
        QCOMPARE(fold->toolTip(), msg("hideHeader"));
        // Folding sets headerCollapsed in the state, and the header is rebuilt.
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(app.state.headerCollapsed());
        // Fetched again because the fold button is rebuilt; it now offers to show the header.
        fold = app.field<QPushButton>(u"chrome-fold"_s);
        QCOMPARE(fold->text(), u"▸"_s);
        QCOMPARE(fold->toolTip(), msg("showHeader"));
        QVERIFY(!app.field<QLabel>(u"project-dates"_s));
        // The folded header drops its date line and shrinks below 68 pixels.
        QVERIFY(app.window.projectHeaderRegion()->height() < 68);
        app.screenshot(u"header-folded"_s);
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!app.state.headerCollapsed());
    }

    void logDialog()
    {
        App app;
        // Cleared so that the clipboard comparison below cannot pass on earlier contents.
        QApplication::clipboard()->clear();
        // The dialog shows the log file once this run's lines have reached it.
        QTRY_VERIFY(!EventLog::instance().appendsPending());
        app.click(msg("log"));
        auto *view = app.window.findChild<QPlainTextEdit *>(u"log-view"_s);
        QVERIFY(view);
        QTRY_VERIFY(view->toPlainText().contains(u" boot {}"_s));
        // The view opens scrolled to its end.
        QTRY_COMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        // The view grows with its text and pushes the buttons down.
        QWidget *panel = app.chrome.modal().panel();
        // The bottom of the view must sit above the copy button, both measured in panel
        // coordinates.
        QTRY_VERIFY(view->mapTo(panel, QPoint(0, view->height())).y() <
                    app.button(msg("logCopy"))->mapTo(panel, QPoint()).y());
        app.screenshot(u"log-dialog"_s);
        app.click(msg("logCopy"));
        // Copy puts the whole text of the view on the clipboard and shows a toast.
        QCOMPARE(QApplication::clipboard()->text(), view->toPlainText());
        QCOMPARE(app.toast(), msg("logCopied"));
        app.click(msg("close"));
        QVERIFY(!app.chrome.modal().isModalOpen());
    }

    void csvExport_data()
    {
        addExportRows(u"csv"_s);
        // An uppercase extension counts as present and is not added a second time.
        QTest::newRow("extension kept")
            << u"Plan.CSV"_s << u"Plan.CSV"_s << u"Opgeslagen: Plan.CSV"_s;
    }

    void csvExport()
    {
        // Entry 1 is CSV; the suggested name comes from the project name, and the expected bytes
        // are the CSV text in UTF-8.
        exportFromMenu(1, u"Voorbeeld-bouwproject.csv"_s,
                       [](const ProjectDocument &document) { return csvText(document).toUtf8(); });
    }

    // The PDF export uses only the three shared rows.
    void pdfExport_data() { addExportRows(u"pdf"_s); }

    void pdfExport()
    {
        // The PDF entry leads through the print and PDF settings.
        exportFromMenu(
            0, u"Voorbeeld-bouwproject.pdf"_s,
            [](const ProjectDocument &document) { return buildPdf(document).bytes; },
            msg("exportPdfAction"));
    }

    void newProjectKeyClosesOpenDialog()
    {
        App app;
        // Two yes answers, so the new project goes ahead whichever questions Ctrl+N asks.
        app.ui.answers = {true, true}; // replace the work, whatever is asked
        app.chrome.commands().addMilestoneCommand();
        QVERIFY(app.chrome.modal().isModalOpen());
        // Ctrl+N closes the open milestone editor and starts an empty project.
        app.key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(!app.chrome.modal().isModalOpen());
        QTRY_VERIFY(app.state.file().tasks.isEmpty());
        // The editor's pending save went with it.
        QVERIFY(app.chrome.modal().submitOpenDialog());
        QVERIFY(app.state.file().milestones.isEmpty());
    }

    void phoneToolbar()
    {
        App app;
        app.window.setMinimumSize(0, 0);
        // At phone width the toolbar folds its commands into a single phone menu, built after the
        // relayout.
        app.window.resize(640, 800);
        QTRY_VERIFY(app.window.findChild<DropDownMenu *>(u"phone-menu"_s));
        auto *menu = app.window.findChild<DropDownMenu *>(u"phone-menu"_s);
        QStringList entries;
        for (QPushButton *entry : menu->popup()->findChildren<QPushButton *>())
            entries.append(entry->text());
        QCOMPARE(entries, (QStringList{u"Nieuw project"_s, u"Openen"_s, u"Opslaan"_s,
                                       u"Opslaan als"_s, u"Instellingen"_s, u"Betrokkenen"_s,
                                       u"PDF"_s, u"CSV"_s, u"Afdrukken"_s, u"Log"_s}));
        QVERIFY(app.button(msg("edit")));
        QVERIFY(!app.button(msg("export")));
        // The phone toolbar's status shows the dirty-state message.
        QCOMPARE(app.toolbarStatus(), msg("dirty"));
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QVERIFY(menu->isOpen());
        app.screenshot(u"toolbar-phone"_s);
        // An entry closes the menu before it acts.
        QTest::mouseClick(menu->popup()->findChildren<QPushButton *>().last(), Qt::LeftButton);
        QVERIFY(!menu->isOpen());
        QCOMPARE(app.dialogTitle(), msg("logTitle"));
    }
    void editingExistingTask()
    {
        App app;
        // Clearing the name makes the editor fall back to the generic task title.
        app.state.commit([](ProjectDocument &d) { d.tasks[7].name.clear(); }); // Muren
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        QCOMPARE(app.dialogTitle(), msg("task"));
        app.typeInto(app.field<QLineEdit>(u"task-name"_s), u"Binnenmuren"_s);
        auto *phase = app.field<QComboBox>(u"task-phase"_s);
        phase->setCurrentIndex(phase->findData(u"phase-roof"_s));
        app.click(msg("saveAction"));
        // It keeps its order value in the other phase, and one undo step brings all back.
        const Task *moved = app.task(u"Binnenmuren"_s);
        QVERIFY(moved);
        QCOMPARE(moved->phaseId, u"phase-roof"_s);
        // The moved task keeps its order value of 1.0 in the roof phase.
        QCOMPARE(moved->order, 1.0);
        app.focusPlanner();
        app.key(Qt::Key_Z, Qt::ControlModifier);
        // After the undo, no task by the new name is left.
        QVERIFY(!app.task(u"Binnenmuren"_s));
    }

    void readTypedDate_data()
    {
        // Day-first and ISO forms are accepted, with one-digit parts, slashes and surrounding
        // blanks; a day missing from its month, a month over 12, a two-digit year, empty input and
        // words give an empty result.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date");
        QTest::newRow("iso") << u"2026-09-01"_s << u"2026-09-01"_s;
        QTest::newRow("dutch") << u"01-09-2026"_s << u"2026-09-01"_s;
        QTest::newRow("short parts") << u"1-9-2026"_s << u"2026-09-01"_s;
        // A leap day is accepted in a leap year, while the row below refuses it in a common year.
        QTest::newRow("slashes, blanks") << u" 29/02/2028 "_s << u"2028-02-29"_s;
        QTest::newRow("no such day") << u"29-02-2026"_s << QString();
        QTest::newRow("month 13") << u"01-13-2026"_s << QString();
        QTest::newRow("incomplete") << u"01-09-20"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("text") << u"morgen"_s << QString();
    }

    void readTypedDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        // The free function and DateField::value must agree, including the empty result for
        // unreadable input.
        QCOMPARE(wendra::readTypedDate(typed), date);
        DateField field;
        field.edit()->setText(typed);
        QCOMPARE(field.value(), date);
    }
};

// Creates the QApplication and runs every private slot in order; the moc include is needed because
// TestChrome, a Q_OBJECT class, is declared in this .cpp file.
QTEST_MAIN(TestChrome)
#include "tst_chrome.moc"
