// The chart as people see it, for looking at: each zoom level, folded columns, narrow windows
// and a bar being dragged. Saves pictures only (make screenshots); the tests check the rest.
#include "plannerfixture.h"

using namespace Qt::StringLiterals;

using namespace wendra;

// Each slot builds its own Planner, sets the view state, grabs the widget into a PNG in the test
// output folder and checks only that the save succeeds.
class PlannerShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_appData.isValid());
        // Fixes today and the application data folder before any Planner is made, so every picture
        // shows the same dates.
        preparePlannerTests(m_appData);
    }

    void chart_data()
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
    void chart()
    {
        QFETCH(int, width);
        QFETCH(ZoomLevel, zoom);
        QFETCH(bool, collapsedColumns);
        // Only width, zoom and folded columns differ between rows; the height is 700 for all of
        // them.
        Planner planner(width, 700, zoom);
        planner.state.view().setColumnsCollapsed(collapsedColumns);
        planner.state.view().setSelection(Selection{SelectionKind::Task, u"task-rebar"_s});
        planner.state.refresh();
        // The data tag names the file, e.g. the row "tablet" saves planner-tablet.png.
        saveShot(planner.view, u"planner-"_s + QString::fromUtf8(QTest::currentDataTag()));
        planner.state.view().setColumnsCollapsed(false);
    }

    void dragging()
    {
        Planner planner;
        planner.state.view().setSelection(Selection{SelectionKind::Task, u"task-walls"_s});
        planner.state.refresh();
        const QPoint from = planner.barPoint(u"task-concrete"_s, 0.5);
        // The picture is taken between the move and the release, so it shows the bar mid-drag; 62
        // px at the default week zoom of 20 px a day is a little over three days.
        press(planner, from);
        moveTo(planner, from + QPoint(62, 0));
        saveShot(planner.view, u"planner-dragging"_s);
        release(planner, from + QPoint(62, 0));
    }

private:
    QTemporaryDir m_appData;
};

QTEST_MAIN(PlannerShots)
#include "shots_planner.moc"
