/*
 * Tests hit-testing of the chart without a widget: a PlannerModel is rebuilt from the chart
 * fixture at week zoom for a 1440 px window, and hitTest, nameBox and tipTargetAt are asked what
 * lies at a viewport point for a given scroll offset. Chart keeps document and model together, and
 * at() pairs them with a scroll offset into a frame. The expected coordinates follow from the
 * layout numbers in the fixture and in the comment below: row tops at 52, 86, 122, 158, 192 and
 * 226, ending at 262.
 */
#include "chartfixture.h"

#include "planner/plannerhits.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// The fixture at week zoom in a 1440 px desktop window: the label column is 560 wide, the
// header 52 high; phase rows are 34 high, task and milestone rows 36.
struct Chart
{
    // The model is rebuilt once, for a 1440 px layout, week zoom and the fixed chart today, before
    // any frame is taken from it.
    explicit Chart(const ProjectDocument &document = chartDocument()) : document(document)
    {
        model.rebuild(document, layoutMode(1440), ZoomLevel::Week, chartToday);
    }

    // Width 1440 matches the layout the model was rebuilt for.
    PlannerFrame at(QPoint scroll) const { return {model, document, scroll, 1440}; }

    ProjectDocument document;
    PlannerModel model;
};

// Gives a2 a party, so its row carries a party mark before the name.
ProjectDocument withPartyOnA2()
{
    ProjectDocument document = chartDocument();
    document.parties.append({u"p1"_s, u"Bakker Dakwerken"_s, {}, {}, {}, u"#2f7d57"_s});
    document.tasks[1].partyId = u"p1"_s;
    return document;
}

} // namespace

class TestPlannerHits : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a scroll offset and a viewport point, and expects the part hit and its row
    // index, -1 when the point lies in no row.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<PlannerPart>("part");
        QTest::addColumn<qsizetype>("row");
        const QPoint top;
        // a1's bar lies at 600..700 in the viewport (label 560 + 40), 8 px grips at each end.
        QTest::newRow("header") << top << QPoint(10, 20) << PlannerPart::None << qsizetype(-1);
        QTest::newRow("fold button")
            << top << QPoint(180, 26) << PlannerPart::FoldButton << qsizetype(-1);
        QTest::newRow("chevron") << top << QPoint(15, 52 + 17) << PlannerPart::Chevron
                                 << qsizetype(0);
        QTest::newRow("phase name")
            << top << QPoint(100, 52 + 17) << PlannerPart::Name << qsizetype(0);
        QTest::newRow("phase cells")
            << top << QPoint(400, 52 + 17) << PlannerPart::Label << qsizetype(0);
        // 104 is 52 + 34 + 18, the middle of row 1 (a1).
        QTest::newRow("task name") << top << QPoint(100, 104) << PlannerPart::Name << qsizetype(1);
        QTest::newRow("task mark") << top << QPoint(28, 104) << PlannerPart::Label << qsizetype(1);
        QTest::newRow("task cells")
            << top << QPoint(530, 104) << PlannerPart::Label << qsizetype(1);
        QTest::newRow("bar body") << top << QPoint(650, 104) << PlannerPart::Bar << qsizetype(1);
        QTest::newRow("left grip")
            << top << QPoint(602, 104) << PlannerPart::GripStart << qsizetype(1);
        QTest::newRow("right grip")
            << top << QPoint(698, 104) << PlannerPart::GripEnd << qsizetype(1);
        QTest::newRow("right of the bar")
            << top << QPoint(701, 104) << PlannerPart::Time << qsizetype(1);
        // y 90 is inside row 1 but above the bar, so it falls on the time area.
        QTest::newRow("above the bar in its row")
            << top << QPoint(650, 52 + 34 + 4) << PlannerPart::Time << qsizetype(1);
        // Row 4 starts at 52 + 34 + 36 + 36 + 34 = 192; the section is 34 high, so 209 is its
        // middle.
        QTest::newRow("section") << top << QPoint(900, 52 + 140 + 17) << PlannerPart::Time
                                 << qsizetype(4);
        QTest::newRow("section label")
            << top << QPoint(100, 52 + 140 + 17) << PlannerPart::Label << qsizetype(4);
        // m1's centre x is 410 + 560 = 970, and row 5 starts at 226 with its middle 18 lower.
        QTest::newRow("diamond") << top << QPoint(970, 52 + 174 + 18) << PlannerPart::Milestone
                                 << qsizetype(5);
        QTest::newRow("beside the diamond")
            << top << QPoint(985, 52 + 174 + 18) << PlannerPart::Time << qsizetype(5);
        // 262 is just below the last row's end at 226 + 36.
        QTest::newRow("below all rows")
            << top << QPoint(900, 52 + 210 + 5) << PlannerPart::None << qsizetype(-1);
        // Scrolled 40 px right and one phase row down: a1's row starts right under the header
        // and its bar at the label column's edge.
        const QPoint scrolled(40, 34);
        QTest::newRow("scrolled bar")
            << scrolled << QPoint(610, 70) << PlannerPart::Bar << qsizetype(1);
        // y 54 is in row 1 but above the bar.
        QTest::newRow("scrolled row under the header")
            << scrolled << QPoint(610, 52 + 2) << PlannerPart::Time << qsizetype(1);
        // Scrolled 100 px, the bar spans 500..600; at 550 the label column covers it and wins.
        QTest::newRow("scrolled bar behind the label column")
            << QPoint(100, 34) << QPoint(550, 70) << PlannerPart::Label << qsizetype(1);
        // The header does not scroll, so the fold button stays at 180, 26.
        QTest::newRow("header stays when scrolled")
            << scrolled << QPoint(180, 26) << PlannerPart::FoldButton << qsizetype(-1);
    }

    void hitTest()
    {
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, pos);
        QFETCH(PlannerPart, part);
        QFETCH(qsizetype, row);
        const Chart chart;
        const PlannerHit hit = wendra::hitTest(chart.at(scroll), pos);
        QCOMPARE(hit.part, part);
        QCOMPARE(hit.row, row);
    }

    // A one-day bar spans 600..620; its grips shrink to 6 px so that 606..614 is still left for
    // moving it.
    void shortBarsKeepAMiddleToMove()
    {
        ProjectDocument document = chartDocument();
        document.tasks[0].endDate = document.tasks[0].startDate; // one day: 20 px, grips of 6
        const Chart chart(document);
        const PlannerFrame frame = chart.at({});
        QCOMPARE(wendra::hitTest(frame, QPoint(605, 104)).part, PlannerPart::GripStart);
        QCOMPARE(wendra::hitTest(frame, QPoint(610, 104)).part, PlannerPart::Bar);
        QCOMPARE(wendra::hitTest(frame, QPoint(615, 104)).part, PlannerPart::GripEnd);
    }

    void nameBoxMakesRoomForThePartyMark()
    {
        const Chart plain;
        const Chart marked(withPartyOnA2());
        // Indent 18 and the dot of 8 before a gap of 6; a party mark adds 4 and 8.
        QCOMPARE(nameBox(plain.at({}), 2).left(), 6.0 + 18 + 8 + 6);
        QCOMPARE(nameBox(marked.at({}), 2).left(), 6.0 + 18 + 8 + 4 + 8 + 6);
        // Row 1 is a1, which has no party, so the mark on a2 shifts only row 2.
        QCOMPARE(nameBox(marked.at({}), 1).left(), 6.0 + 18 + 8 + 6);
    }

    // record is the index within its own list (a1 is task 0, a2 task 1, m1 milestone 0), or -1
    // when nothing gives a tip.
    void tipTargets_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<TipSubject>("subject");
        QTest::addColumn<qsizetype>("record");
        // Today (2026-10-14) is day 11: its line stands at 560 + 220.
        QTest::newRow("fold button") << QPoint(180, 26) << TipSubject::FoldButton << qsizetype(-1);
        QTest::newRow("progress head")
            << QPoint(530, 26) << TipSubject::ProgressHead << qsizetype(-1);
        QTest::newRow("other column head") << QPoint(400, 26) << TipSubject::None << qsizetype(-1);
        // 14-10 is 11 days after 03-10, so today's line is at 560 + 220 = 780; the flag answers at
        // the top edge only.
        QTest::newRow("today flag") << QPoint(781, 2) << TipSubject::TodayFlag << qsizetype(-1);
        QTest::newRow("under the today flag")
            << QPoint(781, 20) << TipSubject::None << qsizetype(-1);
        QTest::newRow("chevron") << QPoint(15, 52 + 17) << TipSubject::Chevron << qsizetype(0);
        QTest::newRow("phase name") << QPoint(100, 52 + 17) << TipSubject::None << qsizetype(-1);
        QTest::newRow("bar") << QPoint(650, 104) << TipSubject::TaskBar << qsizetype(0);
        QTest::newRow("grip") << QPoint(602, 104) << TipSubject::TaskBar << qsizetype(0);
        QTest::newRow("priority dot") << QPoint(28, 104) << TipSubject::PriorityDot << qsizetype(0);
        // In row 2 the dot spans 24..32 and the party mark 36..44, so 40 is on the mark and 28
        // still on the dot.
        QTest::newRow("party mark") << QPoint(40, 140) << TipSubject::PartyMark << qsizetype(1);
        QTest::newRow("dot before a party mark")
            << QPoint(28, 140) << TipSubject::PriorityDot << qsizetype(1);
        QTest::newRow("task label") << QPoint(400, 104) << TipSubject::TaskLabel << qsizetype(0);
        QTest::newRow("milestone label")
            << QPoint(400, 52 + 174 + 18) << TipSubject::MilestoneLabel << qsizetype(0);
        QTest::newRow("diamond") << QPoint(970, 52 + 174 + 18) << TipSubject::Milestone
                                 << qsizetype(0);
        QTest::newRow("time area") << QPoint(900, 104) << TipSubject::None << qsizetype(-1);
        QTest::newRow("section") << QPoint(100, 52 + 140 + 17) << TipSubject::None << qsizetype(-1);
    }

    void tipTargets()
    {
        QFETCH(QPoint, pos);
        QFETCH(TipSubject, subject);
        QFETCH(qsizetype, record);
        const Chart chart(withPartyOnA2());
        // Subject and record are compared together as one TipTarget.
        QCOMPARE(tipTargetAt(chart.at({}), pos), (TipTarget{subject, record}));
    }
};

QTEST_GUILESS_MAIN(TestPlannerHits)
#include "tst_plannerhits.moc"
