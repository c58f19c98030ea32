// The links in the window's chrome: the conflicts button of the toolbar, the "Keten tonen"
// toggle, Escape letting go of the chain, and "Opvolgers meeschuiven" in the task editor.
#include "appfixture.h"

#include "document/vocabulary.h"
#include "ui/dialogform.h"

#include <QCheckBox>

class TestLinkChrome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void conflictsButtonCountsAndWalks()
    {
        App app;
        QPushButton *conflicts = app.chrome.toolbar()->conflictsButton();
        QVERIFY(conflicts);
        QVERIFY(!conflicts->isVisible()); // the sample project keeps the order of work
        // Muren before Beton storten starts, Schilderwerk before Stucwerk.
        const auto startEarly = [&app](const QString &id) {
            app.state.commit([id](ProjectDocument &document) {
                for (Task &task : document.tasks) {
                    if (task.id == id)
                        task.startDate = "2026-09-01"_day;
                }
            });
        };
        startEarly(u"task-walls"_s);
        QVERIFY(conflicts->isVisible());
        QCOMPARE(conflicts->text(), u"1 conflict"_s);
        startEarly(u"task-paint"_s);
        QCOMPARE(conflicts->text(), u"2 conflicten"_s);
        app.screenshot(u"toolbar-conflicts"_s);
        QTest::mouseClick(conflicts, Qt::LeftButton);
        QCOMPARE(app.state.view().selection()->id, u"task-walls"_s);
        QTest::mouseClick(conflicts, Qt::LeftButton);
        QCOMPARE(app.state.view().selection()->id, u"task-paint"_s);
        app.key(Qt::Key_Z, Qt::ControlModifier);
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!conflicts->isVisible());
    }

    // A toolbar rebuilt while shown (another zoom, another set of toggles) keeps the button
    // out of sight when there is nothing to count, also after the layout's next turn.
    void conflictsButtonStaysHiddenAfterARebuild()
    {
        App app;
        app.click(msg(MessageKey::zoomMonth));
        QCOMPARE(app.state.view().zoom(), ZoomLevel::Month);
        QPushButton *conflicts = app.chrome.toolbar()->conflictsButton();
        QTest::qWait(50);
        QVERIFY(!conflicts->isVisible());
    }

    void chainToggleAndEscape()
    {
        App app;
        PlannerView *planner = app.chrome.planner();
        const auto floorsShown = [&app, planner] {
            return planner->inChain(LinkGraph(app.state.file()).indexOf(u"task-floors"_s));
        };
        app.select(SelectionKind::Task, u"task-roofing"_s);
        QVERIFY(!floorsShown());
        // The toggle beside the zoom group turns it off, and is remembered.
        const auto toggle = [&app] {
            QPushButton *button = app.field<QPushButton>(u"show-chain"_s);
            QVERIFY(button);
            QCOMPARE(button->toolTip(), msg(MessageKey::showChain));
            QTest::mouseClick(button, Qt::LeftButton);
        };
        toggle();
        QVERIFY(!app.state.view().showsChain());
        QVERIFY(floorsShown());
        toggle();
        QVERIFY(app.state.view().showsChain());
        QVERIFY(!floorsShown());
        app.focusPlanner();
        app.key(Qt::Key_Escape);
        QVERIFY(!app.state.view().selection());
        QVERIFY(floorsShown());
    }

    void editorMovesTheSuccessorsAlong_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QString>("wallsStart");
        QTest::addColumn<QString>("toast");

        QTest::newRow("checked") << true << u"2026-10-22"_s << u"11 opvolgers verschoven"_s;
        QTest::newRow("not checked") << false << u"2026-10-19"_s << QString();
    }

    void editorMovesTheSuccessorsAlong()
    {
        QFETCH(bool, follow);
        QFETCH(QString, wallsStart);
        QFETCH(QString, toast);
        App app;
        app.state.view().setMovesSuccessors(false);
        app.select(SelectionKind::Task, u"task-concrete"_s);
        app.chrome.commands().editSelectionCommand();
        auto *box = app.field<QCheckBox>(u"task-follow"_s);
        QVERIFY(box);
        QVERIFY(!box->isChecked()); // off by default
        box->setChecked(follow);
        // Beton storten ends three days later.
        app.field<DateField>(u"task-end"_s)->setValue("2026-10-23"_day);
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.task(u"Muren"_s)->startDate, Day::fromIso(wallsStart));
        QCOMPARE(app.toast(), toast);
        QCOMPARE(app.state.view().movesSuccessors(), follow);
        // One undo step for the task and its followers.
        app.focusPlanner();
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(app.task(u"Muren"_s)->startDate, "2026-10-19"_day);
        QCOMPARE(app.task(u"Beton storten"_s)->endDate, "2026-10-20"_day);
        app.state.view().setMovesSuccessors(false);
    }
};

QTEST_MAIN(TestLinkChrome)
#include "tst_linkchrome.moc"
