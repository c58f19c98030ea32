/*
 * Checks the planner's text helpers against exact strings: task tooltips, drag tips, the cells of
 * task, milestone and phase rows, tooltip texts by subject, baseline slip notes and the shortening
 * of huge names and notes. Each data-driven test pairs a `_data` table with a function that builds
 * a Task or a ProjectDocument, calls a wendra function and compares the result. A default
 * WorkCalendar counts calendar days and writes "d". A WorkCalendar built from a ProjectCalendar in
 * working days writes "wd" and names the days that are not worked. chartDocument and chartToday
 * from the fixture supply the shared plan for the subject-based tooltips.
 */
#include "chartfixture.h"

#include "document/baselineedits.h"
#include "document/showntext.h"
#include "planner/plannertext.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestPlannerText : public QObject
{
    Q_OBJECT

private slots:
    // Each row sets one task; the expected tooltip joins name, party, long dates, duration and
    // progress with " · ". Durations count both ends: 19-10 to 06-11 is 13 October days (19..31)
    // plus 6 November days, giving 19 d.
    void taskTooltip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("partyId");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("expected");
        // The document's party has a whitespace-only second field and a third field padded with
        // spaces; the expected text carries the third field trimmed.
        QTest::newRow("with a party, by its display name")
            << "Muren"
            << "party-mason"
            << "2026-10-19"
            << "2026-11-06" << 40
            << "Muren \u00b7 Metselbedrijf Hoekstra \u00b7 19-10-2026 \u2013 06-11-2026 \u00b7 19 "
               "d \u00b7 40%";
        QTest::newRow("without a party")
            << "Muren"
            << ""
            << "2026-10-19"
            << "2026-10-19" << 0
            << "Muren \u00b7 19-10-2026 \u2013 19-10-2026 \u00b7 1 d \u00b7 0%";
        // The id "gone" matches no party, so the whole party segment is dropped rather than left
        // empty between separators.
        QTest::newRow("a party that no longer exists is left out")
            << "Muren"
            << "gone"
            << "2026-10-19"
            << "2026-10-20" << 100
            << "Muren \u00b7 19-10-2026 \u2013 20-10-2026 \u00b7 2 d \u00b7 100%";
        // An empty name is not replaced by a placeholder here, so the text opens with the
        // separator; 31-12 to 01-01 counts 2 d across the year end.
        QTest::newRow("an empty name stays empty")
            << ""
            << ""
            << "2026-12-31"
            << "2027-01-01" << 5 << " \u00b7 31-12-2026 \u2013 01-01-2027 \u00b7 2 d \u00b7 5%";
    }

    void taskTooltip()
    {
        QFETCH(QString, name);
        QFETCH(QString, partyId);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, progress);
        QFETCH(QString, expected);
        // Only the fields set below matter; the task has no status, notes or priority set.
        Task task;
        task.name = name;
        task.partyId = partyId;
        task.startDate = Day::fromIso(start);
        task.endDate = Day::fromIso(end);
        task.progress = progress;
        ProjectDocument document;
        // One party is enough: the first row finds it by id, the third row misses it.
        document.parties.append(
            {u"party-mason"_s, u"  "_s, u" Metselbedrijf Hoekstra "_s, {}, {}, {}});
        // A default WorkCalendar counts every calendar day, which is why all rows here end their
        // length in "d".
        QCOMPARE(wendra::taskTooltip(document, task, WorkCalendar()), expected);
    }

    void dragTipText_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expected");
        // A span of one day is written once in long form with no length; any longer span gets
        // short dates and its length.
        QTest::newRow("one day in long form") << "2026-10-20"
                                              << "2026-10-20"
                                              << "20-10-2026";
        // 12-10 to 20-10 counted inclusively is 9 d.
        QTest::newRow("a span in short form with its length") << "2026-10-12"
                                                              << "2026-10-20"
                                                              << "12-10 \u2013 20-10 \u00b7 9 d";
        // The short form drops the year even across the year end: 30 and 31 December plus 1 and 2
        // January give 4 d.
        QTest::newRow("across the year") << "2026-12-30"
                                         << "2027-01-02"
                                         << "30-12 \u2013 02-01 \u00b7 4 d";
    }

    void dragTipText()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, expected);
        QCOMPARE(wendra::dragTipText(Day::fromIso(start), Day::fromIso(end), WorkCalendar()),
                 expected);
    }

    // A project counted in working days shows "wd" wherever a duration appears, and names a
    // start or an end on a day that is not worked.
    void workingDays_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("dragTip");
        // 19-04-2027 is a Monday and 30-04 a Friday: ten weekdays, less Koningsdag on 27-04, give
        // 9 wd; no day-off line is added because both ends are worked.
        QTest::newRow("two weeks over Koningsdag") << "2027-04-19"
                                                   << "2027-04-30"
                                                   << "Muren · 19-04-2027 – 30-04-2027 · 9 wd · 0%"
                                                   << "19-04 – 30-04 · 9 wd";
        // Tuesday 27-04 and Wednesday 28-04 are two weekdays, one of them Koningsdag, so 1 wd, and
        // a second line names the holiday the start falls on.
        QTest::newRow("starts on Koningsdag") << "2027-04-27"
                                              << "2027-04-28"
                                              << "Muren · 27-04-2027 – 28-04-2027 · 1 wd · 0%\n"
                                                 "Begint op een niet-werkdag: Koningsdag"
                                              << "27-04 – 28-04 · 1 wd";
        // Friday 16-07 is the only worked day: 19-07 to 23-07 lie in the closure and 24-07 is a
        // Saturday inside it, so the end line names the closure rather than the weekday.
        QTest::newRow("ends on a Saturday in the closure")
            << "2027-07-16"
            << "2027-07-24"
            << "Muren · 16-07-2027 – 24-07-2027 · 1 wd · 0%\n"
               "Eindigt op een niet-werkdag: Bouwvak 2027"
            << "16-07 – 24-07 · 1 wd";
        // Saturday 01-05 is neither holiday nor closure, so the reason is the day abbreviation
        // with its date, and a span with both ends off gives both lines and 0 wd.
        QTest::newRow("one weekend day, both ends off")
            << "2027-05-01"
            << "2027-05-01"
            << "Muren · 01-05-2027 – 01-05-2027 · 0 wd · 0%\n"
               "Begint op een niet-werkdag: za 01-05-2027\n"
               "Eindigt op een niet-werkdag: za 01-05-2027"
            << "01-05 – 01-05 · 0 wd";
    }
    void workingDays()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, tooltip);
        QFETCH(QString, dragTip);
        ProjectDocument document;
        ProjectCalendar calendar;
        calendar.durationUnit = DurationUnit::Workdays;
        // The closure runs from 19-07 to 06-08, so it covers the Saturday end of the third row.
        calendar.closures = {{u"Bouwvak 2027"_s, "2027-07-19"_day, "2027-08-06"_day}};
        document.calendar = calendar;
        // The same calendar feeds the document and the WorkCalendar, so tooltip, drag tip and
        // cells count the same days.
        const WorkCalendar work(calendar);
        Task task;
        task.name = u"Muren"_s;
        task.startDate = Day::fromIso(start);
        task.endDate = Day::fromIso(end);
        QCOMPARE(wendra::taskTooltip(document, task, work), tooltip);
        QCOMPARE(wendra::dragTipText(Day::fromIso(start), Day::fromIso(end), work), dragTip);
        // The drag tip's text after its first " · " is the duration, e.g. "9 wd", and the duration
        // cell must give the same text.
        QCOMPARE(taskCells(task, work).duration, dragTip.section(u" · "_s, 1));
        // For the DayOff subject the record field carries a day number instead of a list index,
        // and the tooltip must equal what dayOffName gives for the start day.
        QCOMPARE(wendra::tooltipText(document, {TipSubject::DayOff, Day::fromIso(start).number()},
                                     false, work),
                 work.dayOffName(Day::fromIso(start)));
    }

    // Checks the cells beside the chart for a task, a milestone and a phase, and which cells stay
    // empty for each.
    void rowCells()
    {
        Task task;
        task.startDate = "2026-10-12"_day;
        task.endDate = "2026-10-20"_day;
        task.progress = 35;
        task.status = TaskStatus::InProgress;
        // The task has no name; its cells carry status text, short dates, the inclusive length,
        // the progress and a combined date line.
        const RowCells cells = taskCells(task, WorkCalendar());
        QCOMPARE(cells.status, u"In uitvoering"_s);
        QCOMPARE(cells.start, u"12-10"_s);
        QCOMPARE(cells.end, u"20-10"_s);
        QCOMPARE(cells.duration, u"9 d"_s);
        QCOMPARE(cells.progress, u"35%"_s);
        QCOMPARE(cells.dateLine, u"12-10 \u2013 20-10"_s);
        // Unlike taskTooltip, taskDisplayName gives a fallback text for an empty name.
        QCOMPARE(taskDisplayName(task), u"Naamloze taak"_s);

        // The milestone is built from an empty id, its name, its date and empty notes.
        const RowCells milestone =
            milestoneCells({QString(), u"Oplevering"_s, "2026-12-22"_day, QString()});
        QCOMPARE(milestone.status, u"Mijlpaal"_s);
        QCOMPARE(milestone.start, u"22-12"_s);
        // A milestone has one date, so end, duration and progress stay empty and its date line is
        // the single short date.
        QVERIFY(milestone.end.isEmpty() && milestone.duration.isEmpty() &&
                milestone.progress.isEmpty());
        QCOMPARE(milestone.dateLine, u"22-12"_s);

        // A phase without tasks shows nothing in its cells and no date line.
        const RowCells empty = phaseCells(std::nullopt, WorkCalendar());
        QVERIFY(empty.start.isEmpty() && empty.dateLine.isEmpty() && empty.progress.isEmpty());
        // A phase summary carries its first start, last end and progress; 21-09 to 20-10 is 10
        // September days plus 20 October days, giving 30 d.
        const RowCells phase =
            phaseCells(PhaseSummary{"2026-09-21"_day, "2026-10-20"_day, 41}, WorkCalendar());
        // Phases have no status cell.
        QCOMPARE(phase.status, QString());
        QCOMPARE(phase.duration, u"30 d"_s);
        QCOMPARE(phase.progress, u"41%"_s);
        QCOMPARE(phase.dateLine, u"21-09 \u2013 20-10"_s);
    }

    // The record column indexes chartDocument's phases, tasks or milestones, as the subject
    // implies; -1 marks subjects tied to no record.
    void tooltipText_data()
    {
        QTest::addColumn<TipSubject>("subject");
        QTest::addColumn<qsizetype>("record");
        QTest::addColumn<bool>("columnsCollapsed");
        QTest::addColumn<QString>("expected");
        // The fold button's text depends only on whether the columns are folded.
        QTest::newRow("fold button, columns shown")
            << TipSubject::FoldButton << qsizetype(-1) << false
            << "Status, start, einde, duur en % invouwen";
        QTest::newRow("fold button, columns folded")
            << TipSubject::FoldButton << qsizetype(-1) << true << "Kolommen tonen";
        // Phase records 0 and 1 of chartDocument differ in being open or collapsed, and the
        // chevron names the action a click would take.
        QTest::newRow("open phase's chevron")
            << TipSubject::Chevron << qsizetype(0) << false << "Inklappen";
        QTest::newRow("collapsed phase's chevron")
            << TipSubject::Chevron << qsizetype(1) << false << "Uitklappen";
        // A task label adds the task's notes on a new line; the same task's bar in the row below
        // leaves them out.
        QTest::newRow("task label adds the notes")
            << TipSubject::TaskLabel << qsizetype(0) << false
            << "a1 · 05-10-2026 – 09-10-2026 · 5 d · 50%\nEerst uitzetten.";
        QTest::newRow("task label without notes") << TipSubject::TaskLabel << qsizetype(1) << false
                                                  << "a2 · 12-10-2026 – 16-10-2026 · 5 d · 0%";
        QTest::newRow("bar leaves the notes out") << TipSubject::TaskBar << qsizetype(0) << false
                                                  << "a1 · 05-10-2026 – 09-10-2026 · 5 d · 50%";
        // A milestone label shows only its notes, while its diamond gives the kind and long date.
        QTest::newRow("milestone label shows only its notes")
            << TipSubject::MilestoneLabel << qsizetype(0) << false << "Oplevering ruwbouw";
        QTest::newRow("diamond") << TipSubject::Milestone << qsizetype(0) << false
                                 << "Mijlpaal · 23-10-2026";
        QTest::newRow("priority dot")
            << TipSubject::PriorityDot << qsizetype(0) << false << "Normaal";
        // No subject gives an empty string rather than a placeholder.
        QTest::newRow("nothing") << TipSubject::None << qsizetype(-1) << false << "";
    }

    void tooltipText()
    {
        QFETCH(TipSubject, subject);
        QFETCH(qsizetype, record);
        QFETCH(bool, columnsCollapsed);
        QFETCH(QString, expected);
        QCOMPARE(wendra::tooltipText(chartDocument(), {subject, record}, columnsCollapsed,
                                     WorkCalendar()),
                 expected);
    }

    // While a baseline is shown the bar and the diamond say where they stood and the slip.
    void baselineTooltips_data()
    {
        // The baseline is taken from chartDocument before the test moves dates, so each row
        // compares the moved plan with the fixture's own dates.
        QTest::addColumn<TipSubject>("subject");
        QTest::addColumn<qsizetype>("record");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("workdays");
        QTest::addColumn<QString>("expected");
        // Task 0's end moves from 09-10 to 12-10: it now spans 8 d and slips +3 d against its
        // baseline of 05-10 to 09-10.
        QTest::newRow("task moved later")
            << TipSubject::TaskBar << qsizetype(0) << true << false
            << "a1 · 05-10-2026 – 12-10-2026 · 8 d · 50% · Basis: 05-10 – 09-10 (+3 d)";
        // Task 1's end moves from 16-10 to 14-10: 3 d long, and an earlier end is written with a
        // minus sign, −2 d.
        QTest::newRow("task moved earlier")
            << TipSubject::TaskBar << qsizetype(1) << true << false
            << "a2 · 12-10-2026 – 14-10-2026 · 3 d · 0% · Basis: 12-10 – 16-10 (\u22122 d)";
        // Task 2 is not moved, so its baseline is shown without a slip in parentheses.
        QTest::newRow("task in place: no slip")
            << TipSubject::TaskBar << qsizetype(2) << true << false
            << "b1 · 20-10-2026 – 21-10-2026 · 2 d · 100% · Basis: 20-10 – 21-10";
        // The milestone moves from 23-10 to 26-10, a slip of +3 d.
        QTest::newRow("milestone moved") << TipSubject::Milestone << qsizetype(0) << true << false
                                         << "Mijlpaal · 26-10-2026 · Basis: 23-10 (+3 d)";
        // With the baseline hidden the bar's tooltip has no baseline part, although the baseline
        // exists.
        QTest::newRow("hidden") << TipSubject::TaskBar << qsizetype(0) << false << false
                                << "a1 · 05-10-2026 – 12-10-2026 · 8 d · 50%";
        // A plan counted in working days counts its slip the same way: a weekend is no slip.
        QTest::newRow("task moved over a weekend, working days")
            << TipSubject::TaskBar << qsizetype(0) << true << true
            << "a1 · 05-10-2026 – 12-10-2026 · 6 wd · 50% · Basis: 05-10 – 09-10 (+1 wd)";
        // Friday 23-10 to Monday 26-10 passes only a weekend, so the slip is one working day; task
        // 0's Monday 05-10 to Monday 12-10 likewise counts 6 wd and slips +1 wd.
        QTest::newRow("milestone moved over a weekend, working days")
            << TipSubject::Milestone << qsizetype(0) << true << true
            << "Mijlpaal · 26-10-2026 · Basis: 23-10 (+1 wd)";
    }

    void baselineTooltips()
    {
        QFETCH(TipSubject, subject);
        QFETCH(qsizetype, record);
        QFETCH(bool, shown);
        QFETCH(bool, workdays);
        QFETCH(QString, expected);
        ProjectDocument document = chartDocument();
        // A default calendar is put in place and only its unit changed, so weekends are the days
        // not worked.
        if (workdays) {
            document.calendar.emplace();
            document.calendar->durationUnit = DurationUnit::Workdays;
        }
        // The baseline is taken before the edits below, so it holds the fixture's dates.
        takeBaseline(document, chartToday);
        setBaselineShown(document, shown);
        // These edits change the live plan after the baseline and so make the slips in the
        // expected texts.
        document.tasks[0].endDate = "2026-10-12"_day;
        document.tasks[1].endDate = "2026-10-14"_day;
        document.milestones[0].date = "2026-10-26"_day;
        // WorkCalendar::of reads the document's calendar, so the working-day rows count their slip
        // in working days.
        QCOMPARE(
            wendra::tooltipText(document, {subject, record}, false, WorkCalendar::of(document)),
            expected);
    }

    // A tooltip shows a name or notes of any length shortened, never megabytes of them.
    void tooltipsShortenHugeTexts_data()
    {
        QTest::addColumn<TipSubject>("subject");
        QTest::newRow("task label") << TipSubject::TaskLabel;
        QTest::newRow("task bar") << TipSubject::TaskBar;
        QTest::newRow("milestone") << TipSubject::Milestone;
        QTest::newRow("milestone label") << TipSubject::MilestoneLabel;
    }
    void tooltipsShortenHugeTexts()
    {
        QFETCH(TipSubject, subject);
        ProjectDocument document = chartDocument();
        // Three million characters, far above the shown-text limit, are set into both names and
        // notes of task 0 and milestone 0.
        const QString huge(3000000, u'x');
        document.tasks[0].name = huge;
        document.tasks[0].notes = huge;
        document.milestones[0].name = huge;
        document.milestones[0].notes = huge;
        const QString tip = wendra::tooltipText(document, {subject, 0}, false, WorkCalendar());
        // The tooltip must hold the shortened form that shownText gives, not the full text.
        QVERIFY(tip.contains(shownText(huge)));
        // Below three times the limit leaves room for a shortened name and shortened notes plus
        // the fixed parts; on failure the message prints the actual size.
        QVERIFY2(tip.size() < 3 * kShownTextLimit, qPrintable(QString::number(tip.size())));
    }
};

// No widget is needed for these pure text functions, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestPlannerText)
#include "tst_plannertext.moc"
