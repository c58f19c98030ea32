// The chrome follows every change, rebuilt or updated in place: what the user was looking at
// and where the keyboard was must survive it.

#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/dropdownmenu.h"

#include <QScrollBar>

class TestRebuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void rebuildKeepsScrollOffsets_data()
    {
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
        QTRY_COMPARE(app.window.width(), width);
        QTest::qWait(200); // the chart follows a resize after a pause
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        PlannerView *planner = app.chrome.planner();
        QScrollBar *vertical = planner->verticalScrollBar();
        QScrollBar *horizontal = planner->horizontalScrollBar();
        planner->scrollToDate("2026-12-08"_day);
        vertical->setValue(vertical->maximum());
        QVERIFY(vertical->value() > 0);
        const int left = horizontal->value();
        const int top = vertical->value();
        const int toolbarHeight = app.chrome.toolbar()->height();

        if (action == "undo"_L1) {
            app.focusPlanner();
            app.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(app.state.file().project.name, u"Voorbeeld bouwproject"_s);
        } else if (action == "drag"_L1) {
            // A little earlier, into the overlap with its predecessor: no link comes into
            // conflict, so no conflicts button claims room in the toolbar.
            const QPoint from = planner->barRect(u"task-paint"_s).center().toPoint();
            QVERIFY(planner->viewport()->rect().contains(from));
            QTest::mousePress(planner->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(planner->viewport(), from - QPoint(40, 0));
            QTest::mouseRelease(planner->viewport(), Qt::LeftButton, {}, from - QPoint(40, 0));
            QVERIFY(!app.chrome.toolbar()->conflictsButton()->isVisible());
            QCOMPARE(app.state.document().undoSnapshots().size(), 2);
        } else {
            app.state.refresh();
        }
        QCOMPARE(horizontal->value(), left);
        QCOMPARE(vertical->value(), top);
        QTest::qWait(0);
        QCOMPARE(app.chrome.toolbar()->height(), toolbarHeight);
        QCOMPARE(horizontal->value(), left);
        QCOMPARE(vertical->value(), top);
    }

    void keyboardFocusSurvivesTheRebuild()
    {
        App app;
        // Tab from the chart into the toolbar, up to the day zoom button.
        app.focusPlanner();
        for (int i = 0; i < 40 && QApplication::focusWidget() &&
                        QApplication::focusWidget()->property("text") != msg(MessageKey::zoomDay);
             ++i)
            app.key(Qt::Key_Tab);
        QPushButton *day = app.button(msg(MessageKey::zoomDay));
        QCOMPARE(QApplication::focusWidget(), day);
        app.key(Qt::Key_Space);
        QCOMPARE(app.state.view().zoom(), ZoomLevel::Day);
        QTest::qWait(0);
        QPushButton *rebuilt = app.button(msg(MessageKey::zoomDay));
        QVERIFY(rebuilt != day);
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QCOMPARE(ringColour(rebuilt), tokenColour(tokens::accent));
    }

    // An open drop-down list stays open through a change that leaves the toolbar's buttons as
    // they are (an edit, an undo, a new save status), as menus do in any desktop application,
    // and stays under its button when the button moves; a change of the buttons closes it.
    void openMenuAcrossChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("undo key") << u"undo"_s << true;
        QTest::newRow("edit") << u"edit"_s << true;
        QTest::newRow("saved under a long file name") << u"saved"_s << true;
        QTest::newRow("zoom") << u"zoom"_s << false;
    }

    void openMenuAcrossChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, staysOpen);
        App app;
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Eerst"_s; });
        app.focusPlanner();
        auto *menu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QPushButton *toggle = menu->toggleButton();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(menu->isOpen());
        QVERIFY(app.chrome.planner()->hasFocus());

        if (change == "undo"_L1) {
            app.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(app.state.file().project.name, u"Voorbeeld bouwproject"_s);
        } else if (change == "edit"_L1) {
            app.state.commit([](ProjectDocument &d) { d.tasks[0].progress = 40; });
        } else if (change == "saved"_L1) {
            app.state.setFilePath(u"/plannen/Aanbouw en renovatie woonhuis Jansen.wdproj"_s);
            app.state.setSaveStatus(SaveStatus::Saved);
        } else {
            app.state.view().setZoom(ZoomLevel::Month);
            app.state.refresh();
        }
        QCOMPARE(menu->isOpen(), staysOpen);
        QCOMPARE(menu->popup()->isVisible(), staysOpen);
        QCOMPARE(toggle->property("aria-expanded").toBool(), staysOpen);
        if (!staysOpen)
            return;
        // The menu stays under its toggle wherever the new status put it.
        const QPoint belowRight = toggle->mapTo(&app.window, QPoint(toggle->width(), 0));
        QCOMPARE(menu->popup()->geometry().right() + 1, belowRight.x());
        QVERIFY(menu->popup()->geometry().top() > belowRight.y() + toggle->height());
        // The list still acts.
        QTest::mouseClick(menu->popup()->findChildren<QPushButton *>().first(), Qt::LeftButton);
        QVERIFY(!menu->isOpen());
        QCOMPARE(app.dialogTitle(), msg(MessageKey::exportSettings));
    }
};

QTEST_MAIN(TestRebuild)
#include "tst_rebuild.moc"
