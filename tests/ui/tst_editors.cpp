// The task and milestone editors: what they open with, what they refuse and what a save
// changes in the document.

#include "appfixture.h"
#include "document/operations.h"
#include "document/showntext.h"
#include "document/vocabulary.h"
#include "ui/dialogform.h"
#include "ui/partywidgets.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>

// Each slot drives the editors with the same commands, clicks and keys a user would use, then
// checks the document, the selection and the undo history.
class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void addTaskThroughEditor()
    {
        App app;
        // Selecting the phase makes it the target of the add command, so the editor's phase box
        // starts on it.
        app.select(SelectionKind::Phase, u"phase-build"_s);
        app.click(msg(MessageKey::addTask));
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.dialogTitle(), msg(MessageKey::newTask));
        // Today lies inside the project: the new task starts today and lasts five days.
        QCOMPARE(app.field<DateField>(u"task-start"_s)->value(), std::optional("2026-10-01"_day));
        // The five days count both ends: 1 up to and including 5 October.
        QCOMPARE(app.field<DateField>(u"task-end"_s)->value(), std::optional("2026-10-05"_day));
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), u"5 d"_s);
        QCOMPARE(app.field<QComboBox>(u"task-phase"_s)->currentData().toString(), u"phase-build"_s);
        // The name field has focus on opening, so the keyClicks below go straight into it.
        QCOMPARE(QApplication::focusWidget(), app.field<QLineEdit>(u"task-name"_s));

        QTest::keyClicks(QApplication::focusWidget(), u"Steigers plaatsen"_s);
        app.typeInto(app.field<QLineEdit>(u"task-progress"_s), u"75"_s);
        app.click(msg(MessageKey::saveAction));

        QVERIFY(!app.chrome.modal().isModalOpen());
        const Task *task = app.task(u"Steigers plaatsen"_s);
        QVERIFY(task);
        QCOMPARE(task->phaseId, u"phase-build"_s);
        QCOMPARE(task->progress, 75);
        QCOMPARE(task->order, 4.0); // after the phase's three tasks
        QCOMPARE(app.state.view().selection(), (Selection{SelectionKind::Task, task->id}));
        // The whole add, with name, phase and progress, is a single undo step.
        QCOMPARE(app.state.document().undoSnapshots().size(), 1);
    }

    void invalidFormKeepsDialogOpen_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("duration");

        QTest::newRow("no name") << u"task-name"_s << u"   "_s << msg(MessageKey::nameRequired)
                                 << u"11 d"_s;
        // A cleared or impossible start leaves no duration to show, hence the dash.
        QTest::newRow("start cleared")
            << u"task-start"_s << QString() << msg(MessageKey::dateInvalid) << u"—"_s;
        QTest::newRow("start not a day")
            << u"task-start"_s << u"31-02-2026"_s << msg(MessageKey::dateInvalid) << u"—"_s;
        // This end falls before Planning's start, so the duration is a dash and the save names the
        // end-before-start rule.
        QTest::newRow("end before start")
            << u"task-end"_s << u"31-08-2026"_s << msg(MessageKey::endBeforeStart) << u"—"_s;
        // Whatever the progress field lets through from these texts, the save reports the range
        // message while the dates still give 11 d.
        QTest::newRow("progress above range")
            << u"task-progress"_s << u"100.4"_s << msg(MessageKey::progressRange) << u"11 d"_s;
        QTest::newRow("progress typed as letters")
            << u"task-progress"_s << u"veel"_s << msg(MessageKey::progressRange) << u"11 d"_s;
    }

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
        // A copy taken before editing, so the check below can show that the refused save changed
        // nothing.
        const ProjectDocument before = app.state.file();

        QWidget *widget = app.window.findChild<QWidget *>(fieldName);
        QVERIFY(widget);
        // A DateField wraps a line edit, and the text has to go into that inner edit.
        if (auto *date = qobject_cast<DateField *>(widget))
            widget = date->edit();
        // Each field named in the table is now a QLineEdit, so the cast holds.
        static_cast<QLineEdit *>(widget)->clear();
        app.typeInto(widget, text);
        // The duration label follows the typing before any save.
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), duration);
        app.key(Qt::Key_Return); // Enter in a single-line field saves

        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.errorLine(), message);
        QCOMPARE(app.state.file(), before);
        // A refused save adds no undo step.
        QCOMPARE(app.state.document().undoSnapshots().size(), 0);
        if (fieldName == "task-name"_L1)
            app.screenshot(u"task-editor-error"_s);
    }

    // "Voortgang" takes digits only while typing; a value beyond the range still gets its
    // message on saving.
    void progressTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Only the digits are kept, in the order they were typed.
        QTest::newRow("letters between digits") << u"a1b2c"_s << u"12"_s << QString();
        QTest::newRow("minus sign") << u"-5"_s << u"5"_s << QString();
        QTest::newRow("decimal point and comma") << u"7.5,"_s << u"75"_s << QString();
        QTest::newRow("white space") << u" 4 0 "_s << u"40"_s << QString();
        // "veel" has no digits, so the field stays empty and only the save reports the range.
        QTest::newRow("letters only") << u"veel"_s << QString() << msg(MessageKey::progressRange);
        // 150 is all digits, so the field takes it; only the save rejects it.
        QTest::newRow("beyond the range") << u"150"_s << u"150"_s << msg(MessageKey::progressRange);
    }
    void progressTakesDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        App app;
        app.select(SelectionKind::Task, u"task-planning"_s);
        app.chrome.commands().editSelectionCommand();
        auto *progress = app.field<QLineEdit>(u"task-progress"_s);
        QVERIFY(progress);
        progress->clear();
        app.typeInto(progress, typed);
        QCOMPARE(progress->text(), shown);
        app.key(Qt::Key_Return);
        QCOMPARE(app.errorLine(), message);
        // Only an accepted value is stored, and it equals the filtered digits, e.g. 12 for
        // "a1b2c".
        if (message.isEmpty())
            QCOMPARE(app.task(u"Planning"_s)->progress, shown.toInt());
    }

    void predecessorLoopIsRefused()
    {
        App app;
        // Planning becomes Permits' predecessor first, so choosing Permits as Planning's
        // predecessor would close a loop.
        app.state.commit(
            [](ProjectDocument &d) { setPredecessor(d, u"task-permits"_s, u"task-planning"_s); });
        app.select(SelectionKind::Task, u"task-planning"_s);
        app.chrome.commands().editSelectionCommand();
        auto *predecessor = app.field<QComboBox>(u"task-predecessor"_s);
        QCOMPARE(predecessor->itemText(0), msg(MessageKey::none));
        // Index 0 is the none entry; each other entry joins a phase name and a task name.
        QCOMPARE(predecessor->itemText(1), u"Voorbereiding — Vergunningen"_s);
        QCOMPARE(predecessor->findData(u"task-planning"_s), -1); // not itself
        predecessor->setCurrentIndex(predecessor->findData(u"task-permits"_s));
        app.click(msg(MessageKey::saveAction));
        // The loop is refused with the cycle message instead of being saved.
        QCOMPARE(app.errorLine(), msg(MessageKey::cycle));

        // "Geen" removes the link of the other task instead.
        app.chrome.modal().closeModal();
        app.select(SelectionKind::Task, u"task-permits"_s);
        app.chrome.commands().editSelectionCommand();
        predecessor = app.field<QComboBox>(u"task-predecessor"_s);
        // Permits' editor opens on the predecessor it already has.
        QCOMPARE(predecessor->currentData().toString(), u"task-planning"_s);
        // Index 0 is the none entry, which removes the link when saved.
        predecessor->setCurrentIndex(0);
        app.click(msg(MessageKey::saveAction));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(predecessorOf(app.state.file(), u"task-permits"_s), QString());
    }

    void savingIntoCollapsedPhaseExpandsIt()
    {
        App app;
        // Collapses the fourth phase in the list before any editor opens.
        app.state.commit([](ProjectDocument &d) { d.phases[3].collapsed = true; });
        app.chrome.commands().addTaskCommand();
        auto *phase = app.field<QComboBox>(u"task-phase"_s);
        phase->setCurrentIndex(phase->findData(app.state.file().phases[3].id));
        app.typeInto(app.field<QLineEdit>(u"task-name"_s), u"Goten"_s);
        // Return in the single-line name field saves, as in invalidFormKeepsDialogOpen.
        app.key(Qt::Key_Return);
        QVERIFY(!app.chrome.modal().isModalOpen());
        // The save expands the phase the task went into, and the new task becomes the selection.
        QVERIFY(!app.state.file().phases[3].collapsed);
        QCOMPARE(app.state.view().selection()->id, app.task(u"Goten"_s)->id);
    }

    void dialogKeys()
    {
        App app;
        app.chrome.commands().addTaskCommand();
        auto *notes = app.field<QPlainTextEdit>(u"task-notes"_s);
        notes->setFocus();
        QTest::keyClicks(notes, u"een"_s);
        // In the multi-line notes field, Return adds a line break instead of saving.
        app.key(Qt::Key_Return);
        QTest::keyClicks(notes, u"twee"_s);
        QCOMPARE(notes->toPlainText(), u"een\ntwee"_s);
        QVERIFY(app.chrome.modal().isModalOpen());

        // Tab stays inside the dialog.
        for (int i = 0; i < 30; ++i) {
            // After each of the thirty presses, focus must still lie inside the modal layer.
            app.key(Qt::Key_Tab);
            QVERIFY(app.window.modalLayer()->isAncestorOf(QApplication::focusWidget()));
        }

        // Escape closes without saving: the typed notes leave no undo step.
        app.key(Qt::Key_Escape);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.document().undoSnapshots().size(), 0);

        // Verwijderen on a new task only closes; on an existing one it deletes without asking.
        app.chrome.commands().addTaskCommand();
        // On an unsaved task, delete only closes the dialog and leaves no undo step.
        app.click(msg(MessageKey::delete_));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.document().undoSnapshots().size(), 0);
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        app.click(msg(MessageKey::delete_));
        QVERIFY(!app.task(u"Muren"_s));
        // Nothing was asked of the user before the existing task was deleted.
        QVERIFY(app.ui.questions.isEmpty());
    }

    void editingExistingTask()
    {
        App app;
        // Emptying the name first makes the editor's title fall back to the generic task word.
        app.state.commit([](ProjectDocument &d) { d.tasks[7].name.clear(); }); // Muren
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        QCOMPARE(app.dialogTitle(), msg(MessageKey::task));
        // The name field opens empty, so the typed text is the whole new name.
        app.typeInto(app.field<QLineEdit>(u"task-name"_s), u"Binnenmuren"_s);
        auto *phase = app.field<QComboBox>(u"task-phase"_s);
        phase->setCurrentIndex(phase->findData(u"phase-roof"_s));
        app.click(msg(MessageKey::saveAction));
        // It keeps its order value in the other phase, and one undo step brings all back.
        const Task *moved = app.task(u"Binnenmuren"_s);
        QVERIFY(moved);
        QCOMPARE(moved->phaseId, u"phase-roof"_s);
        QCOMPARE(moved->order, 1.0);
        app.focusPlanner();
        app.key(Qt::Key_Z, Qt::ControlModifier);
        // One undo reverts the name and the phase together, since both changed in one save.
        QVERIFY(!app.task(u"Binnenmuren"_s));
    }

    // A project counted in working days shows them in the editor, and a number of working days
    // typed there sets the end; moving a date counts again.
    void workingDaysSetTheEnd()
    {
        App app;
        app.state.commit([](ProjectDocument &d) {
            // A fresh calendar counted in working days makes the editor show a workdays field.
            d.calendar = ProjectCalendar();
            d.calendar->durationUnit = DurationUnit::Workdays;
        });
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        auto *start = app.field<DateField>(u"task-start"_s);
        auto *end = app.field<DateField>(u"task-end"_s);
        auto *workdays = app.field<QLineEdit>(u"task-workdays"_s);
        QVERIFY(workdays);
        // 26 to 30 April 2027 runs Monday to Friday: five days, one of them a holiday.
        app.typeInto(start->edit(), u"26-04-2027"_s);
        app.typeInto(end->edit(), u"30-04-2027"_s);
        QCOMPARE(workdays->text(), u"4"_s); // Koningsdag on the Tuesday
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), u"4 wd"_s);
        app.typeInto(workdays, u"8"_s);
        // From Monday 26 April: 26, 28, 29 and 30 April make four, 3 to 5 May make seven, 6 May is
        // skipped and 7 May makes eight.
        QCOMPARE(end->value(), std::optional("2027-05-07"_day)); // past Hemelvaartsdag, 6 May
        QCOMPARE(app.field<QLabel>(u"task-duration"_s)->text(), u"8 wd"_s);
        app.click(msg(MessageKey::saveAction));
        // The end set through the workdays field is the one that is stored.
        QCOMPARE(app.task(u"Muren"_s)->endDate, "2027-05-07"_day);
    }

    void calendarDaysNeedNoWorkdaysField()
    {
        App app;
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        // Without the workday unit set as in workingDaysSetTheEnd, the editor makes no workdays
        // field.
        QVERIFY(!app.field<QLineEdit>(u"task-workdays"_s));
    }

    // A text of any length is kept whole, but shown shortened wherever it appears, so that
    // the window never lays out megabytes; a dialog field shows it whole only on demand.
    void longTextsStayWholeButShowShortened()
    {
        App app;
        // Several times the limit long, with a marker at the end, so a shortened text can never
        // equal the whole one.
        const QString name = QString(3 * kShownTextLimit, u'm') + u"-einde"_s;
        const QString notes = QString(4 * kShownTextLimit, u'n');
        app.state.commit([&](ProjectDocument &d) {
            d.tasks[7].name = name; // Muren
            d.tasks[7].notes = notes;
        });
        app.select(SelectionKind::Task, u"task-walls"_s);
        app.chrome.commands().editSelectionCommand();
        QCOMPARE(app.dialogTitle(), shownText(name));
        auto *nameField = app.field<QLineEdit>(u"task-name"_s);
        auto *notesField = app.field<QPlainTextEdit>(u"task-notes"_s);
        QCOMPARE(nameField->text(), shownText(name));
        QCOMPARE(notesField->toPlainText(), shownText(notes));
        // Shortened fields are read-only, so a save cannot store the cut text over the whole one.
        QVERIFY(nameField->isReadOnly() && notesField->isReadOnly());
        app.screenshot(u"task-editor-long-texts"_s);

        // Saved as it opened: nothing is cut from the stored texts.
        app.click(msg(MessageKey::saveAction));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().tasks[7].name, name);
        QCOMPARE(app.state.file().tasks[7].notes, notes);

        // On demand the whole text is there to edit.
        app.chrome.commands().editSelectionCommand();
        nameField = app.field<QLineEdit>(u"task-name"_s);
        // The name field's reveal is an action on the line edit; the notes field's is a tool
        // button.
        auto *reveal = nameField->findChild<QAction *>(u"show-whole-text"_s);
        QVERIFY(reveal);
        reveal->trigger();
        QCOMPARE(nameField->text(), name);
        // Once revealed, the name field is editable again.
        QVERIFY(!nameField->isReadOnly());
        auto *revealNotes = app.field<QPlainTextEdit>(u"task-notes"_s)
                                ->findChild<QToolButton *>(u"show-whole-text"_s);
        QVERIFY(revealNotes);
        QTest::mouseClick(revealNotes, Qt::LeftButton);
        QCOMPARE(app.field<QPlainTextEdit>(u"task-notes"_s)->toPlainText(), notes);
        app.typeInto(nameField, u"Binnenmuren"_s);
        app.click(msg(MessageKey::saveAction));
        QVERIFY(app.task(u"Binnenmuren"_s));
        // The notes, revealed but not edited, are stored whole again.
        QCOMPARE(app.task(u"Binnenmuren"_s)->notes, notes);
    }

    void hugeTextsShowShortenedEverywhere()
    {
        App app;
        // A million characters, placed in the project, in a party and in a phase name.
        const QString huge = QString(1000000, u'x');
        app.state.commit([&](ProjectDocument &d) {
            d.project.name = huge;
            d.project.company = huge;
            d.project.address = huge;
            d.parties.append(Party{u"p-huge"_s, huge, huge, QString(), QString(), u"#1f4e79"_s});
            d.phases[0].name = huge;
        });
        // Polls, because the title label may only show up after the commit's events are processed.
        QTRY_VERIFY(app.field<QLabel>(u"project-title"_s));
        const QList<QLabel *> labels = app.window.findChildren<QLabel *>();
        // No label anywhere in the window holds more than the shown-text limit.
        for (const QLabel *label : labels)
            QVERIFY2(label->text().size() <= kShownTextLimit, qPrintable(label->objectName()));
        QCOMPARE(app.field<QLabel>(u"project-title"_s)->text(), shownText(huge));
        QVERIFY(app.window.windowTitle().size() < 200);
        // Chip buttons are checked apart from the labels: their tooltip and each of their lines.
        for (const ChipButton *item : app.window.findChildren<ChipButton *>()) {
            QVERIFY(item->toolTip().size() <= kShownTextLimit);
            for (const QString &line : item->lineTexts())
                QVERIFY(line.size() <= kShownTextLimit);
        }
        app.screenshot(u"huge-texts"_s);
    }

    void milestoneEditor()
    {
        App app;
        // A new milestone is dated today, the fixed day from initTestCase.
        app.click(msg(MessageKey::addMilestone));
        QCOMPARE(app.dialogTitle(), msg(MessageKey::newMilestone));
        QCOMPARE(app.field<DateField>(u"milestone-date"_s)->value(),
                 std::optional("2026-10-01"_day));
        app.click(msg(MessageKey::saveAction));
        // Saving with an empty name is refused.
        QCOMPARE(app.errorLine(), msg(MessageKey::nameRequired));
        app.screenshot(u"milestone-editor-error"_s);

        // The blanks around the name are trimmed on saving.
        app.typeInto(app.field<QLineEdit>(u"milestone-name"_s), u"  Sleuteloverdracht  "_s);
        // The date field also takes the ISO form.
        app.typeInto(app.field<DateField>(u"milestone-date"_s)->edit(), u"2026-12-18"_s);
        app.click(msg(MessageKey::saveAction));
        QVERIFY(!app.chrome.modal().isModalOpen());
        const Milestone &added = app.state.file().milestones.last();
        QCOMPARE(added.name, u"Sleuteloverdracht"_s);
        QCOMPARE(added.date, "2026-12-18"_day);
        QCOMPARE(app.state.view().selection(), (Selection{SelectionKind::Milestone, added.id}));

        // The saved milestone is the selection, so the edit command opens it.
        app.chrome.commands().editSelectionCommand();
        QCOMPARE(app.dialogTitle(), u"Sleuteloverdracht"_s);
        // Delete removes the milestone directly from its editor.
        app.click(msg(MessageKey::delete_));
        QVERIFY(std::none_of(app.state.file().milestones.cbegin(),
                             app.state.file().milestones.cend(),
                             [&](const Milestone &m) { return m.name == "Sleuteloverdracht"_L1; }));
    }

    void readTypedDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("date");
        QTest::newRow("iso") << u"2026-09-01"_s << u"2026-09-01"_s;
        QTest::newRow("dutch") << u"01-09-2026"_s << u"2026-09-01"_s;
        QTest::newRow("short parts") << u"1-9-2026"_s << u"2026-09-01"_s;
        // Blanks are trimmed, slashes are allowed, and 29 February exists in 2028.
        QTest::newRow("slashes, blanks") << u" 29/02/2028 "_s << u"2028-02-29"_s;
        // 2026 has no 29 February, so nothing is read.
        QTest::newRow("no such day") << u"29-02-2026"_s << QString();
        // The day comes before the month, so 13 is read as a month and refused.
        QTest::newRow("month 13") << u"01-13-2026"_s << QString();
        // A two-digit year is refused.
        QTest::newRow("incomplete") << u"01-09-20"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("text") << u"morgen"_s << QString();
    }

    void readTypedDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        const std::optional<Day> expected =
            date.isEmpty() ? std::nullopt : std::optional(Day::fromIso(date));
        // The free function and DateField must read each text the same way.
        QCOMPARE(wendra::readTypedDate(typed), expected);
        DateField field;
        field.edit()->setText(typed);
        QCOMPARE(field.value(), expected);
    }
};

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
