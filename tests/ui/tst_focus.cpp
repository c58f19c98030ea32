// Where the keyboard focus goes after a click, and when the focus ring shows.

#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/dropdownmenu.h"

class TestFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void toolbarClickLeavesFocusOnTheChart_data()
    {
        QTest::addColumn<QString>("control"); // a button text, or an object name after '#'
        QTest::newRow("zoom") << msg(MessageKey::zoomDay);
        QTest::newRow("today") << msg(MessageKey::today);
        QTest::newRow("export menu") << msg(MessageKey::export_);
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
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());

        // Space belongs to the chart now, not to a button that happened to get the focus.
        DropDownMenu::closeAll();
        const ProjectDocument before = app.state.file();
        app.key(Qt::Key_Space);
        QTest::qWait(50);
        QCOMPARE(app.state.file(), before);
        QVERIFY(!app.chrome.modal().isModalOpen());
    }

    void focusRingOnlyForKeyboardFocus()
    {
        App app;
        app.chrome.openLogDialog();
        QPushButton *copy = app.button(msg(MessageKey::logCopy));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), copy);
        QVERIFY(ringColour(copy) != tokenColour(tokens::accent));
        app.key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != copy);
        app.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), copy);
        QCOMPARE(ringColour(copy), tokenColour(tokens::accent));
    }
};

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
