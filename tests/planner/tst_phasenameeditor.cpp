// Renaming a phase in place in the chart.
#include "plannerfixture.h"

#include <QLineEdit>
#include <QScrollBar>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestPhaseNameEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_appData.isValid());
        preparePlannerTests(m_appData);
    }

    // Each row types over the phase name and finishes in one of three ways; name is what the phase
    // holds afterwards and undoSteps how many undo snapshots that left.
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
        // Trimmed, the text equals the current name, so no step is recorded.
        QTest::newRow("unchanged name commits nothing") << " Bouw  "
                                                        << "enter"
                                                        << "Bouw" << 0;
        // Nothing is left after trimming, so the old name stays.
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
        // The window is activated so the field can hold keyboard focus and lose it again, which
        // the focus row relies on.
        planner.view.activateWindow();
        const QString id = u"phase-build"_s;
        const qsizetype row = planner.view.rowOf(RowKind::Phase, id);
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(row).center().toPoint());
        QLineEdit *field = planner.view.renameField();
        QVERIFY(field);
        QCOMPARE(field->text(), u"Bouw"_s);
        // The whole name is selected on opening, so keyClicks replaces it instead of appending to
        // it.
        QCOMPARE(field->selectedText(), u"Bouw"_s);
        QTest::keyClicks(field, typed);
        if (finish == "enter"_L1)
            QTest::keyClick(field, Qt::Key_Return);
        else if (finish == "escape"_L1)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            QTest::mouseClick(viewport(planner), Qt::LeftButton, {},
                              planner.barPoint(u"task-walls"_s, 0.5));
        // Leaving the field commits one turn later.
        QTRY_VERIFY(!planner.view.renameField());
        // Index 2 is read as the renamed phase, the one whose name starts as Bouw.
        QCOMPARE(planner.state.file().phases[2].name, name);
        QCOMPARE(planner.state.document().undoSnapshots().size(), undoSteps);
        // Lets any queued finishing run, such as a focus loss after Return; the count must not
        // rise, so one edit is committed once.
        QTest::qWait(0);
        QCOMPARE(planner.state.document().undoSnapshots().size(), undoSteps); // finished once only
    }

    // A drag that begins while the field is still open commits the typed name first, as its own
    // undo step before the drag's.
    void renameBeingTypedIsItsOwnStepBeforeADrag()
    {
        Planner planner;
        planner.view.activateWindow();
        const qsizetype row = planner.view.rowOf(RowKind::Phase, u"phase-build"_s);
        QTest::mouseDClick(viewport(planner), Qt::LeftButton, {},
                           planner.view.nameRect(row).center().toPoint());
        QVERIFY(planner.view.renameField());
        QTest::keyClicks(planner.view.renameField(), u"Ruwbouw"_s);

        const QString id = u"task-concrete"_s;
        const QPoint from = planner.barPoint(id, 0.5);
        press(planner, from);
        // Running the loop between pointer events, as a real drag does, gives the field its chance
        // to lose focus and commit.
        QCoreApplication::processEvents(); // the event loop runs while the pointer moves
        moveTo(planner, from + QPoint(60, 0));
        QCoreApplication::processEvents();
        release(planner, from + QPoint(60, 0));
        QTest::qWait(0);

        QCOMPARE(planner.state.file().phases[2].name, u"Ruwbouw"_s);
        // 60 px at 20 px a day is three days: 12-10 becomes 15-10.
        QCOMPARE(planner.task(id).startDate, "2026-10-15"_day);
        QCOMPARE(planner.state.document().undoSnapshots().size(), 2);
        planner.state.undoEdit(); // the drag only
        QCOMPARE(planner.task(id).startDate, "2026-10-12"_day);
        QCOMPARE(planner.state.file().phases[2].name, u"Ruwbouw"_s);
        // The second undo takes back the rename, proving it was a separate step.
        planner.state.undoEdit();
        QCOMPARE(planner.state.file().phases[2].name, u"Bouw"_s);
    }

    void renameFromACommandShowsThePhase()
    {
        Planner planner(1440, 400);
        // In a 400 px high window scrolled to the bottom, the phase lies out of view.
        planner.view.verticalScrollBar()->setValue(planner.view.verticalScrollBar()->maximum());
        planner.view.renamePhaseInline(u"phase-prep"_s);
        QLineEdit *field = planner.view.renameField();
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->objectName(), u"phase-input"_s);
        QCOMPARE(planner.view.verticalScrollBar()->value(), 0);
        // 52 is the header height; the field must sit below the header, not under it.
        QVERIFY(field->y() >= 52);
        saveShot(planner.view, u"planner-rename"_s);
        // An unknown id leaves the open field in place instead of closing it.
        planner.view.renamePhaseInline(u"no-such-phase"_s);
        QCOMPARE(planner.view.renameField(), field); // nothing to rename: the field stays
    }

private:
    QTemporaryDir m_appData;
};

QTEST_MAIN(TestPhaseNameEditor)
#include "tst_phasenameeditor.moc"
