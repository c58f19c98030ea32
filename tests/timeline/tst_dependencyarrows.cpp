/*
 * Checks where dependency arrows between task bars start and end, which links are drawn at all,
 * and the M/L path text each arrow follows. dependencyEnds takes the laid-out rows, the chart's
 * first day and a pixel width per day. It gives the predecessor's end and the successor's start,
 * or nothing. dependencyLines applies it to each link of a document, and dependencyPath turns a
 * pair of ends into elbow or detour segments.
 */
#include "document/projectfile.h"
#include "timeline/dependencyarrows.h"
#include "timeline/timelinegeometry.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

Task taskOf(const QString &id, const QString &phaseId, double order, Day start, Day end)
{
    Task task;
    task.id = id;
    task.phaseId = phaseId;
    task.order = order;
    task.startDate = start;
    task.endDate = end;
    return task;
}

// Phase p1 holds a (1-4 Sep) and b (7-10 Sep); the collapsed phase p2 holds c. The chart
// starts on 30 Aug, so at 20 px a day a ends at x 120 and b starts at x 160.
ProjectDocument fixture()
{
    ProjectDocument document;
    document.phases = {{u"p1"_s, u"Ruwbouw"_s, 1, false}, {u"p2"_s, u"Afbouw"_s, 2, true}};
    document.tasks = {taskOf(u"a"_s, u"p1"_s, 1, "2026-09-01"_day, "2026-09-04"_day),
                      taskOf(u"b"_s, u"p1"_s, 2, "2026-09-07"_day, "2026-09-10"_day),
                      taskOf(u"c"_s, u"p2"_s, 1, "2026-09-05"_day, "2026-09-08"_day)};
    return document;
}

const Day kRangeStart = "2026-08-30"_day;

} // namespace

class TestDependencyArrows : public QObject
{
    Q_OBJECT
private slots:
    void ends_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<DependencyEnds>("ends");
        // The y values come from the row layout: 52 and 88 with rows unstacked, 68 and 116
        // stacked.
        QTest::newRow("forward") << "a"
                                 << "b" << false << true << DependencyEnds{120, 52, 160, 88};
        QTest::newRow("forward, stacked rows")
            << "a"
            << "b" << true << true << DependencyEnds{120, 68, 160, 116};
        // A backward link still runs from the predecessor's end to the successor's start. b ends
        // on 10 September, day 11 from 30 August, so x = (11 + 1) × 20 = 240; a starts on day 2,
        // so x = 40.
        QTest::newRow("backward") << "b"
                                  << "a" << false << true << DependencyEnds{240, 88, 40, 52};
        // An end in a collapsed phase, or an id with no task (taskById gives nullptr), yields no
        // arrow.
        QTest::newRow("into a collapsed phase") << "a"
                                                << "c" << false << false << DependencyEnds{};
        QTest::newRow("out of a collapsed phase") << "c"
                                                  << "b" << false << false << DependencyEnds{};
        QTest::newRow("missing predecessor") << "gone"
                                             << "b" << false << false << DependencyEnds{};
        QTest::newRow("missing successor") << "a"
                                           << "gone" << false << false << DependencyEnds{};
    }
    void ends()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, stacked);
        QFETCH(bool, drawn);
        QFETCH(DependencyEnds, ends);
        const ProjectDocument document = fixture();
        const RowIndex rows(layoutRows(buildRows(document), stacked));
        // Returns pointers into document.tasks, which outlives the call, or nullptr for an unknown
        // id.
        const auto taskById = [&](const QString &id) -> const Task * {
            for (const Task &task : document.tasks) {
                if (task.id == id)
                    return &task;
            }
            return nullptr;
        };
        const auto actual = dependencyEnds(rows, kRangeStart, 20, taskById(from), taskById(to));
        QCOMPARE(actual.has_value(), drawn);
        if (drawn)
            QCOMPARE(*actual, ends);
    }

    // Each line also says whether it reverses the order of work: b before a does.
    void linesKeepDocumentOrderAndSkipHiddenTasks()
    {
        ProjectDocument document = fixture();
        // The four links are a reversed b→a, one into collapsed p2, one from the unknown x, and a
        // forward a→b. Only d1 and d4 are drawn, in document order.
        document.dependencies = {{u"d1"_s, u"b"_s, u"a"_s},
                                 {u"d2"_s, u"a"_s, u"c"_s},
                                 {u"d3"_s, u"x"_s, u"b"_s},
                                 {u"d4"_s, u"a"_s, u"b"_s}};
        const RowIndex rows(layoutRows(buildRows(document), false));
        QCOMPARE(dependencyLines(document, rows, kRangeStart, 20),
                 (QList<DependencyLine>{{u"d1"_s, {240, 88, 40, 52}, true},
                                        {u"d4"_s, {120, 52, 160, 88}, false}}));
    }

    // The sample's predecessors mostly overlap their successors, so the detour is the rule.
    void sampleProjectArrows_data()
    {
        QTest::addColumn<QString>("collapsedPhase");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("firstPath");
        // The first line's predecessor ends at x 260 and its successor starts at 160, less than 10
        // px later, so the path takes the detour. It goes out 8 px, down to y 70 halfway between
        // the rows, back to 8 px before the successor, then in.
        const QString planningToPermits =
            u"M260.0 52.0 L268.0 52.0 L268.0 70.0 L152.0 70.0 L152.0 88.0 L160.0 88.0"_s;
        QTest::newRow("all phases open") << QString() << qsizetype(16) << planningToPermits;
        // Folding preparation hides three lines, the first one among them. Folding finishing hides
        // three others and leaves the first line as it was.
        QTest::newRow("preparation folded")
            << "phase-prep" << qsizetype(13)
            << "M780.0 86.0 L788.0 86.0 L788.0 104.0 L712.0 104.0 L712.0 122.0 L720.0 122.0";
        QTest::newRow("finishing folded") << "phase-finish" << qsizetype(13) << planningToPermits;
    }
    void sampleProjectArrows()
    {
        QFETCH(QString, collapsedPhase);
        QFETCH(qsizetype, count);
        QFETCH(QString, firstPath);
        ProjectDocument document = sampleProject();
        for (Phase &phase : document.phases)
            phase.collapsed = phase.id == collapsedPhase;
        const TimelineRange range = visibleRange(document, "2030-01-01"_day);
        const QList<DependencyLine> lines = dependencyLines(
            document, RowIndex(layoutRows(buildRows(document), false)), range.start, 20);
        QCOMPARE(lines.size(), count);
        QCOMPARE(dependencyPath(lines.constFirst().ends), firstPath);
    }

    void paths_data()
    {
        QTest::addColumn<DependencyEnds>("ends");
        QTest::addColumn<QString>("path");
        // The elbow is taken when the successor starts at least 10 px right of the predecessor's
        // end. The path goes across to the middle x, (100 + 140) / 2 = 120, then down, then
        // across.
        QTest::newRow("elbow") << DependencyEnds{100, 18, 140, 54}
                               << "M100.0 18.0 L120.0 18.0 L120.0 54.0 L140.0 54.0";
        // The detour is taken when the ends are less than 10 px apart. The path goes 8 px out to
        // 108, down to the middle y, (18 + 54) / 2 = 36, back to 105 − 8 = 97, then down and in.
        QTest::newRow("detour")
            << DependencyEnds{100, 18, 105, 54}
            << "M100.0 18.0 L108.0 18.0 L108.0 36.0 L97.0 36.0 L97.0 54.0 L105.0 54.0";
        QTest::newRow("exactly 10 apart takes the elbow")
            << DependencyEnds{100, 18, 110, 54}
            << "M100.0 18.0 L105.0 18.0 L105.0 54.0 L110.0 54.0";
        QTest::newRow("9 apart takes the detour")
            << DependencyEnds{100, 18, 109, 54}
            << "M100.0 18.0 L108.0 18.0 L108.0 36.0 L101.0 36.0 L101.0 54.0 L109.0 54.0";
        QTest::newRow("successor the next day")
            << DependencyEnds{100, 18, 100, 54}
            << "M100.0 18.0 L108.0 18.0 L108.0 36.0 L92.0 36.0 L92.0 54.0 L100.0 54.0";
        QTest::newRow("upwards") << DependencyEnds{100, 88, 160, 52}
                                 << "M100.0 88.0 L130.0 88.0 L130.0 52.0 L160.0 52.0";
        // Coordinates print with one decimal: the middle of 100 and 113 is 106.5.
        QTest::newRow("half-pixel middle") << DependencyEnds{100, 18, 113, 54}
                                           << "M100.0 18.0 L106.5 18.0 L106.5 54.0 L113.0 54.0";
        QTest::newRow("negative keeps its sign")
            << DependencyEnds{3.5, 18, -4.5, 54}
            << "M3.5 18.0 L11.5 18.0 L11.5 36.0 L-12.5 36.0 L-12.5 54.0 L-4.5 54.0";
        // -0.04 rounds to one decimal as 0.0, not -0.0. The middle, (−0.04 + 20) / 2 = 9.98,
        // prints as 10.0.
        QTest::newRow("no minus zero")
            << DependencyEnds{-0.04, 18, 20, 54} << "M0.0 18.0 L10.0 18.0 L10.0 54.0 L20.0 54.0";
    }
    void paths()
    {
        QFETCH(DependencyEnds, ends);
        QFETCH(QString, path);
        QCOMPARE(dependencyPath(ends), path);
    }
};

// Runs with no application object; none of these tests create one.
QTEST_APPLESS_MAIN(TestDependencyArrows)
#include "tst_dependencyarrows.moc"
