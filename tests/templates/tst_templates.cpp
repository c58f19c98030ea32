/*
 * Checks how a project template becomes a new plan. planFromTemplate moves every date so work
 * starts on the Monday after a given day, counting in working days, with or without the template's
 * holiday calendar. It keeps links, names and calendar, and drops the baseline. smallPlan builds a
 * two-task template and datesOf flattens a plan's dates for comparison. The last test checks that
 * the three shipped templates read back byte for byte and keep every task's length in working days
 * after the move.
 */
#include "document/projectfile.h"
#include "document/workcalendar.h"
#include "templates/templates.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace wendra;

namespace {

// Two tasks, the second after the first, and a milestone at the first one's end: a week of
// work from Monday 4 January 2027, then three days from the next Monday.
ProjectDocument smallPlan(bool withCalendar)
{
    ProjectDocument document = newProject();
    document.project.startDate = "2027-01-04"_day;
    document.project.endDate = "2027-01-13"_day;
    const QString phase = document.phases.at(0).id;
    Task first;
    first.id = u"a"_s;
    first.phaseId = phase;
    first.startDate = "2027-01-04"_day;
    first.endDate = "2027-01-08"_day;
    Task second = first;
    second.id = u"b"_s;
    second.startDate = "2027-01-11"_day;
    second.endDate = "2027-01-13"_day;
    document.tasks = {first, second};
    document.milestones = {{u"m"_s, u"Fundering klaar"_s, "2027-01-08"_day, {}}};
    document.dependencies = {{u"d"_s, u"a"_s, u"b"_s}};
    // With nullopt, holidays such as Easter Monday and Ascension Day count as working days in the
    // rows below.
    document.calendar = withCalendar ? std::optional(ProjectCalendar{}) : std::nullopt;
    // A baseline is set only so the tests can check that the new plan drops it.
    document.baseline = Baseline{};
    return document;
}

QStringList datesOf(const ProjectDocument &document)
{
    // The order is the project span first, then each task's span, then each milestone's date; the
    // expected lists follow this order.
    QStringList dates{document.project.startDate.iso() + u'/' + document.project.endDate.iso()};
    for (const Task &task : document.tasks)
        dates.append(task.startDate.iso() + u'/' + task.endDate.iso());
    for (const Milestone &milestone : document.milestones)
        dates.append(milestone.date.iso());
    return dates;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTheComingMonday_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("start");
        // Any day from Tuesday to Sunday starts on the next Monday. A Monday itself moves a full
        // week on, so the start always lies after today.
        QTest::newRow("Wednesday") << u"2027-06-09"_s << false << u"2027-06-14"_s;
        QTest::newRow("Sunday") << u"2027-06-13"_s << false << u"2027-06-14"_s;
        QTest::newRow("Monday: the next one") << u"2027-06-14"_s << false << u"2027-06-21"_s;
        QTest::newRow("across the year") << u"2027-12-29"_s << false << u"2028-01-03"_s;
        // Easter Monday 2027 is 29 March: a calendar that observes it starts on Tuesday.
        QTest::newRow("Easter Monday off") << u"2027-03-24"_s << true << u"2027-03-30"_s;
        QTest::newRow("Easter Monday without calendar")
            << u"2027-03-24"_s << false << u"2027-03-29"_s;
    }
    void startsOnTheComingMonday()
    {
        QFETCH(QString, today);
        QFETCH(bool, calendar);
        QFETCH(QString, start);
        const ProjectDocument plan = smallPlan(calendar);
        QCOMPARE(templateStart(plan, Day::fromIso(today)).iso(), start);
        // The start computed on its own and the first day of the plan that is made must agree.
        QCOMPARE(firstPlannedDay(planFromTemplate(plan, Day::fromIso(today))).iso(), start);
    }

    void movesEveryDateByWorkingDays_data()
    {
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("dates");
        // From Wednesday 9 June, five working days run from Monday 14 to Friday 18 June. The
        // successor takes Monday 21 to Wednesday 23, and the milestone moves to the first task's
        // new end.
        QTest::newRow("whole weeks")
            << false << u"2027-06-09"_s
            << QStringList{u"2027-06-14/2027-06-23"_s, u"2027-06-14/2027-06-18"_s,
                           u"2027-06-21/2027-06-23"_s, u"2027-06-18"_s};
        // Ascension Day, Thursday 6 May 2027, is off: the first task takes five working days
        // to Monday 10 May, and its successor follows on the working day after.
        QTest::newRow("over a holiday")
            << true << u"2027-05-01"_s
            << QStringList{u"2027-05-03/2027-05-13"_s, u"2027-05-03/2027-05-10"_s,
                           u"2027-05-11/2027-05-13"_s, u"2027-05-10"_s};
        // The same move without a calendar: 3 to 7 May, then 10 to 12 May.
        QTest::newRow("holiday ignored without calendar")
            << false << u"2027-05-01"_s
            << QStringList{u"2027-05-03/2027-05-12"_s, u"2027-05-03/2027-05-07"_s,
                           u"2027-05-10/2027-05-12"_s, u"2027-05-07"_s};
    }
    void movesEveryDateByWorkingDays()
    {
        QFETCH(bool, calendar);
        QFETCH(QString, today);
        QFETCH(QStringList, dates);
        const ProjectDocument plan = smallPlan(calendar);
        const ProjectDocument moved = planFromTemplate(plan, Day::fromIso(today));
        QCOMPARE(datesOf(moved), dates);
        // Only the dates moved: links, names and the calendar are the template's own.
        QCOMPARE(moved.dependencies, plan.dependencies);
        QCOMPARE(moved.calendar, plan.calendar);
        QCOMPARE(moved.milestones.at(0).name, plan.milestones.at(0).name);
        QVERIFY(!moved.baseline);
    }

    void shippedTemplatesAreSmallRealisticPlans()
    {
        QCOMPARE(shippedTemplates().size(), 3);
        for (const ShippedTemplate &shipped : shippedTemplates()) {
            // Empty text means the resource was not read; its name is printed with the failure.
            const QByteArray text = shippedTemplateText(shipped);
            QVERIFY2(!text.isEmpty(), qPrintable(shipped.resource));
            const std::optional<ProjectDocument> plan = parseProjectUtf8(text);
            QVERIFY(plan);
            // Read without a single repair: writing it gives the very same bytes.
            QCOMPARE(serializeProject(*plan).toUtf8(), text);
            QCOMPARE(plan->project.name, msg(shipped.name));
            QVERIFY(plan->phases.size() >= 3);
            QVERIFY(plan->tasks.size() >= 10 && plan->tasks.size() <= 30);
            QVERIFY(plan->milestones.size() >= 2);
            QVERIFY(plan->dependencies.size() >= 5);
            QVERIFY(plan->parties.size() >= 3);
            QHash<QString, Task> tasks;
            for (const Task &task : plan->tasks) {
                tasks.insert(task.id, task);
                QVERIFY(!task.startDate.isWeekend());
                QVERIFY(!task.endDate.isWeekend());
                QVERIFY(!task.partyId.isEmpty());
            }
            for (const Dependency &link : plan->dependencies)
                QVERIFY(tasks.value(link.fromTaskId).endDate <
                        tasks.value(link.toTaskId).startDate);
            QCOMPARE(plan->project.startDate.isoWeekday(), 1);

            // Made into a plan: from the coming Monday, every task as long as before.
            const ProjectDocument made = planFromTemplate(*plan, "2027-09-22"_day);
            QCOMPARE(firstPlannedDay(made), "2027-09-27"_day);
            QCOMPARE(made.dependencies, plan->dependencies);
            // Lengths are counted with the template's own calendar, and tasks are paired by index,
            // so task order must also be kept.
            const WorkCalendar calendar = WorkCalendar::of(*plan);
            for (qsizetype i = 0; i < made.tasks.size(); ++i) {
                const Task &before = plan->tasks.at(i);
                const Task &after = made.tasks.at(i);
                QCOMPARE(calendar.workingDaysBetween(after.startDate, after.endDate),
                         calendar.workingDaysBetween(before.startDate, before.endDate));
            }
        }
    }
};

// Runs without a GUI application, since no widgets are made.
QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
