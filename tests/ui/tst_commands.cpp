// The add commands of the toolbar and the phase a new task goes into.

#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/commands.h"
#include "ui/modaldialog.h"

#include <QComboBox>

// Each slot that needs the application builds its own App, so documents and undo history never
// carry over from one slot to the next.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot and fixes the day the app takes as today, so anything derived
    // from today is the same on each run.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void addPhaseAndRenameInline()
    {
        App app;
        app.click(msg(MessageKey::addPhase));
        const Phase added = app.state.file().phases.last();
        QCOMPARE(added.name, msg(MessageKey::newPhase));
        // The order value the test expects for a phase added after the fixture's phases.
        QCOMPARE(added.order, 7.0);
        QCOMPARE(app.state.view().selection(), (Selection{SelectionKind::Phase, added.id}));
        QLineEdit *rename = app.chrome.planner()->renameField();
        QVERIFY(rename);
        // QTRY_VERIFY polls, because the rename field may only get focus after pending events are
        // processed.
        QTRY_VERIFY(rename->hasFocus());
        // Selecting the default name first makes the typed text replace it instead of being added
        // to it.
        rename->selectAll();
        QTest::keyClicks(rename, u"Oplevering"_s);
        QTest::keyClick(rename, Qt::Key_Return);
        QTRY_COMPARE(app.state.file().phases.last().name, u"Oplevering"_s);
    }

    void addTaskWithoutPhasesMakesOne()
    {
        App app;
        // One commit empties the document, giving the test a single known undo step to count from.
        app.state.commit([](ProjectDocument &d) {
            d.phases.clear();
            d.tasks.clear();
            d.dependencies.clear();
        });
        // Counted after the clearing commit, so the check below measures only what the add command
        // contributes.
        const qsizetype steps = app.state.document().undoSnapshots().size();
        // There is no phase to put the task in, so the command first creates a general phase,
        // selects it and opens the editor with it chosen.
        app.click(msg(MessageKey::addTask));
        QCOMPARE(app.state.file().phases.size(), 1);
        const Phase general = app.state.file().phases.first();
        QCOMPARE(general.name, msg(MessageKey::generalPhase));
        QCOMPARE(general.order, 1.0);
        QCOMPARE(app.state.view().selection(), (Selection{SelectionKind::Phase, general.id}));
        QCOMPARE(app.field<QComboBox>(u"task-phase"_s)->currentData().toString(), general.id);
        app.click(msg(MessageKey::cancel));
        QCOMPARE(app.state.file().phases.size(), 1);
        // The created phase is its own undo step and outlives the cancelled dialog: steps + 1.
        QCOMPARE(app.state.document().undoSnapshots().size(), steps + 1);
        app.focusPlanner();
        // Focus goes to the planner first, so the shortcut reaches it; the one undo step removes
        // the phase again.
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.state.file().phases.isEmpty());
    }

    void targetPhase_data()
    {
        QTest::addColumn<int>("kind"); // -1: nothing selected
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("phase");
        QTest::newRow("phase") << int(SelectionKind::Phase) << u"phase-roof"_s << u"phase-roof"_s;
        QTest::newRow("task") << int(SelectionKind::Task) << u"task-rebar"_s
                              << u"phase-foundation"_s;
        // An id that is not in the document gives no target phase at all, not a fallback.
        QTest::newRow("gone task") << int(SelectionKind::Task) << u"task-x"_s << QString();
        // A milestone selection falls back to the first phase by order, just as an empty selection
        // does.
        QTest::newRow("milestone") << int(SelectionKind::Milestone) << u"x"_s << u"phase-prep"_s;
        QTest::newRow("nothing") << -1 << QString() << u"phase-prep"_s;
    }

    void targetPhase()
    {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, phase);
        // A question of the document and the selection alone: nothing is booted or shown.
        testsupport::FreshState fresh;
        EventLog log(false);
        AppState state(log);
        MainWindow window;
        WidgetHostUi ui(window);
        ModalDialog modal(window.modalLayer());
        Commands commands(state, modal, ui);
        // The first phase by order, not by position in the list.
        state.commit([](ProjectDocument &d) { d.phases.move(0, 5); });
        // Rows with kind -1 leave the selection empty; the others select the row's kind and id.
        if (kind >= 0)
            state.view().setSelection(Selection{SelectionKind(kind), id});
        QCOMPARE(commands.targetPhase(), phase);
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
