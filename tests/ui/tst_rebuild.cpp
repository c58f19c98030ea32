// The chrome is rebuilt after every change: what the user was looking at and where the
// keyboard was must survive it.

#include "appfixture.h"
#include "document/vocabulary.h"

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
        planner->scrollToDate(u"2026-12-08"_s);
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
            const QPoint from = planner->barRect(u"task-paint"_s).center().toPoint();
            QVERIFY(planner->viewport()->rect().contains(from));
            QTest::mousePress(planner->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(planner->viewport(), from + QPoint(40, 0));
            QTest::mouseRelease(planner->viewport(), Qt::LeftButton, {}, from + QPoint(40, 0));
            QCOMPARE(app.state.undoSnapshots().size(), 2);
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
        QCOMPARE(app.state.zoom(), ZoomLevel::Day);
        QTest::qWait(0);
        QPushButton *rebuilt = app.button(msg(MessageKey::zoomDay));
        QVERIFY(rebuilt != day);
        QCOMPARE(QApplication::focusWidget(), rebuilt);
        QCOMPARE(ringColour(rebuilt), tokenColour(tokens::accent));
    }
};

QTEST_MAIN(TestRebuild)
#include "tst_rebuild.moc"
