/*
 * Checks the exchange-file writer in three ways. First, a plan written with writeMspdi and read
 * back with readMspdi must match the original in every aspect the fixture helpers print. Second, a
 * plan without a calendar must come back without one. Third, the written bytes must keep the
 * schema's child order and leaf text forms. roundTripPlan builds the richest input, the line
 * helpers turn documents into comparable strings, and checkStructure walks the raw XML against the
 * tables in schemaOrder and leafPattern. The last test reads one task's bytes directly to confirm
 * it is pinned to its start.
 */
#include "planfixture.h"

#include "exchange/mspdireader.h"
#include "exchange/mspdiwriter.h"

#include "document/projectfile.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace wendra;
using namespace wendra::planfixture;

namespace {

// A plan with every kind of value the writer carries: nested text that needs escaping, a phase
// without tasks, a weekend task, parties with and without a company, and a calendar with a
// skipped holiday, a six-day week and a closure over the turn of the year.
ProjectDocument roundTripPlan()
{
    ProjectDocument document = newProject();
    // The angle brackets and ampersands in the name and company must be escaped by the writer and
    // restored by the reader, or the header row will not match.
    document.project.name = u"Renovatie <Villa> & tuin"_s;
    document.project.company = u"Bouw & Zn — Noord"_s;
    // A newline, an accented letter and double quotes show whether multi-line, non-ASCII text
    // comes back unchanged.
    document.project.description = u"Twee regels\nmet é en \"quotes\""_s;
    document.project.startDate = "2026-11-02"_day;
    document.project.endDate = "2027-02-26"_day;
    // No task below uses p3, so the phases row checks that an empty phase is still written and
    // read back in its place.
    document.phases = {{u"p1"_s, u"Voorbereiding"_s, 1, false},
                       {u"p2"_s, u"Ruwbouw"_s, 2, false},
                       {u"p3"_s, u"Reserve"_s, 3, false}};
    // Party b has an empty company, which checks that a missing company comes back empty rather
    // than dropped or filled in.
    document.parties = {{u"a"_s, u"Jan"_s, u"Jansen BV"_s, {}, {}, partyColours().at(0)},
                        {u"b"_s, u"Elektro Noord"_s, {}, {}, {}, partyColours().at(1)}};
    // t1 has notes with a newline and markup characters. t2 starts and ends on the same weekend
    // day. t3 runs across the year end and the closure. t5 has an empty name.
    document.tasks = {{u"t1"_s, u"p1"_s, u"Vergunning"_s, "2026-11-02"_day, "2026-11-13"_day, 100,
                       TaskStatus::Completed, TaskPriority::Low, u"Regel 1\nRegel 2 <b>"_s, 1,
                       u"a"_s},
                      {u"t2"_s,
                       u"p1"_s,
                       u"Zaterdagwerk"_s,
                       "2026-11-14"_day,
                       "2026-11-14"_day,
                       40,
                       TaskStatus::InProgress,
                       TaskPriority::Normal,
                       {},
                       2,
                       {}},
                      {u"t3"_s,
                       u"p2"_s,
                       u"Fundering"_s,
                       "2026-11-16"_day,
                       "2027-01-08"_day,
                       0,
                       TaskStatus::Delayed,
                       TaskPriority::High,
                       {},
                       1,
                       u"b"_s},
                      {u"t4"_s,
                       u"p2"_s,
                       u"Casco"_s,
                       "2027-01-11"_day,
                       "2027-02-26"_day,
                       0,
                       TaskStatus::NotStarted,
                       TaskPriority::Critical,
                       {},
                       2,
                       u"a"_s},
                      {u"t5"_s,
                       u"p2"_s,
                       {},
                       "2027-02-01"_day,
                       "2027-02-02"_day,
                       0,
                       TaskStatus::Planned,
                       TaskPriority::Normal,
                       {},
                       3,
                       {}}};
    // The milestones are listed m2 before m1, out of date order, which is why the milestones row
    // compares sorted lines.
    document.milestones = {{u"m2"_s, u"Wind- en waterdicht"_s, "2027-02-26"_day, u"Met <dak>"_s},
                           {u"m1"_s, u"Start"_s, "2026-11-02"_day, {}}};
    // The two links chain t1 to t3 to t4, so t3 is both a successor and a predecessor.
    document.dependencies = {{u"d1"_s, u"t1"_s, u"t3"_s}, {u"d2"_s, u"t3"_s, u"t4"_s}};
    ProjectCalendar calendar;
    // 0x3f sets six bits, the six-day week described above.
    calendar.workdays = 0x3f;
    // Only one holiday is marked as skipped. publicHolidays keeps its default and is compared as
    // it stands.
    calendar.skippedHolidays = holidayBit(PublicHoliday::Bevrijdingsdag);
    // The closure runs from 2026-12-21 to 2027-01-01, across the turn of the year.
    calendar.closures = {{u"Kerstreces"_s, "2026-12-21"_day, "2027-01-01"_day}};
    document.calendar = calendar;
    return document;
}

// Joins the five header fields with '|', with dates as ISO text, so one QCOMPARE shows every
// difference at once.
QString headerLine(const ProjectDocument &document)
{
    const ProjectInfo &info = document.project;
    return QStringList{info.name, info.company, info.description, info.startDate.iso(),
                       info.endDate.iso()}
        .join(u'|');
}

// Prints the calendar as one line: workday bits, public holiday bits, skipped holiday bits and the
// closures. With no calendar it returns "none", which has no '|', so an absent calendar cannot
// match a present one.
QString calendarLine(const ProjectDocument &document)
{
    if (!document.calendar)
        return u"none"_s;
    const ProjectCalendar &calendar = *document.calendar;
    QStringList closures;
    // Each closure becomes "name first last", and the closures are joined by commas, so their
    // order counts in the comparison.
    for (const Closure &closure : calendar.closures)
        closures << closure.name + u' ' + closure.first.iso() + u' ' + closure.last.iso();
    return QStringList{QString::number(calendar.workdays), QString::number(calendar.publicHolidays),
                       QString::number(calendar.skippedHolidays), closures.join(u',')}
        .join(u'|');
}

// Sorting makes the comparison independent of the order in which milestones come back.
QStringList sortedMilestones(const ProjectDocument &document)
{
    QStringList lines = milestoneLines(document);
    lines.sort();
    return lines;
}

// The order of each element's children in the published schema, for the elements the writer
// produces; children may be left out, but never appear out of this order or unnamed here.
const QHash<QString, QStringList> &schemaOrder()
{
    // Built once on first use and shared by every later checkStructure call. ExtendedAttribute has
    // different children under Task and under ExtendedAttributes, so it has two rows keyed with a
    // "Task/" or "Project/" prefix.
    static const QHash<QString, QStringList> order{
        {u"Project"_s,
         {u"SaveVersion"_s,
          u"UID"_s,
          u"Name"_s,
          u"Title"_s,
          u"Subject"_s,
          u"Category"_s,
          u"Company"_s,
          u"Manager"_s,
          u"Author"_s,
          u"CreationDate"_s,
          u"Revision"_s,
          u"LastSaved"_s,
          u"ScheduleFromStart"_s,
          u"StartDate"_s,
          u"FinishDate"_s,
          u"FYStartDate"_s,
          u"CriticalSlackLimit"_s,
          u"CurrencyDigits"_s,
          u"CurrencySymbol"_s,
          u"CurrencyCode"_s,
          u"CurrencySymbolPosition"_s,
          u"CalendarUID"_s,
          u"DefaultStartTime"_s,
          u"DefaultFinishTime"_s,
          u"MinutesPerDay"_s,
          u"MinutesPerWeek"_s,
          u"DaysPerMonth"_s,
          u"DefaultTaskType"_s,
          u"OutlineCodes"_s,
          u"WBSMasks"_s,
          u"ExtendedAttributes"_s,
          u"Calendars"_s,
          u"Tasks"_s,
          u"Resources"_s,
          u"Assignments"_s}},
        {u"ExtendedAttributes"_s, {u"ExtendedAttribute"_s}},
        {u"Project/ExtendedAttribute"_s,
         {u"FieldID"_s, u"FieldName"_s, u"CFType"_s, u"Guid"_s, u"ElemType"_s, u"MaxMultiValues"_s,
          u"UserDef"_s, u"Alias"_s}},
        {u"Calendars"_s, {u"Calendar"_s}},
        {u"Calendar"_s,
         {u"UID"_s, u"GUID"_s, u"Name"_s, u"IsBaseCalendar"_s, u"IsBaselineCalendar"_s,
          u"BaseCalendarUID"_s, u"WeekDays"_s, u"Exceptions"_s, u"WorkWeeks"_s}},
        {u"WeekDays"_s, {u"WeekDay"_s}},
        {u"WeekDay"_s, {u"DayType"_s, u"DayWorking"_s, u"TimePeriod"_s, u"WorkingTimes"_s}},
        {u"WorkingTimes"_s, {u"WorkingTime"_s}},
        {u"WorkingTime"_s, {u"FromTime"_s, u"ToTime"_s}},
        {u"Exceptions"_s, {u"Exception"_s}},
        {u"Exception"_s,
         {u"EnteredByOccurrences"_s, u"TimePeriod"_s, u"Occurrences"_s, u"Name"_s, u"Type"_s,
          u"PeriodType"_s, u"Period"_s, u"DaysOfWeek"_s, u"MonthItem"_s, u"MonthPosition"_s,
          u"Month"_s, u"MonthDay"_s, u"DayWorking"_s, u"WorkingTimes"_s}},
        {u"TimePeriod"_s, {u"FromDate"_s, u"ToDate"_s}},
        {u"Tasks"_s, {u"Task"_s}},
        {u"Task"_s,
         {u"UID"_s,
          u"ID"_s,
          u"Name"_s,
          u"Type"_s,
          u"IsNull"_s,
          u"CreateDate"_s,
          u"Contact"_s,
          u"WBS"_s,
          u"WBSLevel"_s,
          u"OutlineNumber"_s,
          u"OutlineLevel"_s,
          u"Priority"_s,
          u"Start"_s,
          u"Finish"_s,
          u"Duration"_s,
          u"DurationFormat"_s,
          u"Work"_s,
          u"Stop"_s,
          u"Resume"_s,
          u"ResumeValid"_s,
          u"EffortDriven"_s,
          u"Recurring"_s,
          u"OverAllocated"_s,
          u"Estimated"_s,
          u"Milestone"_s,
          u"Summary"_s,
          u"Critical"_s,
          u"IsSubproject"_s,
          u"FixedCost"_s,
          u"FixedCostAccrual"_s,
          u"PercentComplete"_s,
          u"PercentWorkComplete"_s,
          u"Cost"_s,
          u"ConstraintType"_s,
          u"CalendarUID"_s,
          u"ConstraintDate"_s,
          u"Deadline"_s,
          u"Notes"_s,
          u"PredecessorLink"_s,
          u"ExtendedAttribute"_s,
          u"Baseline"_s}},
        {u"PredecessorLink"_s,
         {u"PredecessorUID"_s, u"Type"_s, u"CrossProject"_s, u"CrossProjectName"_s, u"LinkLag"_s,
          u"LagFormat"_s}},
        {u"Task/ExtendedAttribute"_s,
         {u"FieldID"_s, u"Value"_s, u"ValueGUID"_s, u"DurationFormat"_s}},
        {u"Resources"_s, {u"Resource"_s}},
        {u"Resource"_s,
         {u"UID"_s, u"ID"_s, u"Name"_s, u"Type"_s, u"IsNull"_s, u"Initials"_s, u"Phonetics"_s,
          u"NTAccount"_s, u"MaterialLabel"_s, u"Code"_s, u"Group"_s, u"WorkGroup"_s,
          u"EmailAddress"_s}},
        {u"Assignments"_s, {u"Assignment"_s}},
        {u"Assignment"_s, {u"UID"_s, u"TaskUID"_s, u"ResourceUID"_s}},
    };
    return order;
}

// The form of each leaf's text in the schema's types.
QString leafPattern(const QString &name)
{
    // The integer form allows a leading minus. Date-times are matched to the second with no
    // fraction or zone, so 2026-11-02T08:00:00 passes but a bare 2026-11-02 fails.
    static const QString integer = u"-?\\d+"_s;
    static const QString dateTime = u"\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}"_s;
    // The lookup is by element name only, so a leaf such as Type gets the integer form under every
    // parent.
    static const QHash<QString, QString> patterns{
        {u"SaveVersion"_s, integer},
        {u"UID"_s, integer},
        {u"ID"_s, integer},
        {u"OutlineLevel"_s, integer},
        {u"Priority"_s, integer},
        {u"PercentComplete"_s, integer},
        {u"CalendarUID"_s, integer},
        {u"BaseCalendarUID"_s, integer},
        {u"DayType"_s, integer},
        {u"MinutesPerDay"_s, integer},
        {u"MinutesPerWeek"_s, integer},
        {u"DaysPerMonth"_s, integer},
        {u"ConstraintType"_s, integer},
        {u"DurationFormat"_s, integer},
        {u"PredecessorUID"_s, integer},
        {u"Type"_s, integer},
        {u"LinkLag"_s, integer},
        {u"LagFormat"_s, integer},
        {u"TaskUID"_s, integer},
        {u"ResourceUID"_s, integer},
        {u"Occurrences"_s, integer},
        {u"FieldID"_s, integer},
        {u"ScheduleFromStart"_s, u"[01]"_s},
        {u"IsBaseCalendar"_s, u"[01]"_s},
        {u"DayWorking"_s, u"[01]"_s},
        {u"Milestone"_s, u"[01]"_s},
        {u"Summary"_s, u"[01]"_s},
        {u"CrossProject"_s, u"[01]"_s},
        {u"EnteredByOccurrences"_s, u"[01]"_s},
        {u"StartDate"_s, dateTime},
        {u"FinishDate"_s, dateTime},
        {u"Start"_s, dateTime},
        {u"Finish"_s, dateTime},
        {u"ConstraintDate"_s, dateTime},
        {u"FromDate"_s, dateTime},
        {u"ToDate"_s, dateTime},
        {u"DefaultStartTime"_s, u"\\d{2}:\\d{2}:\\d{2}"_s},
        {u"DefaultFinishTime"_s, u"\\d{2}:\\d{2}:\\d{2}"_s},
        {u"FromTime"_s, u"\\d{2}:\\d{2}:\\d{2}"_s},
        {u"ToTime"_s, u"\\d{2}:\\d{2}:\\d{2}"_s},
        {u"Duration"_s, u"PT\\d+H\\d+M\\d+S"_s},
        {u"OutlineNumber"_s, u"\\d+(\\.\\d+)*"_s}};
    // Names missing from the table accept any text, newlines included, so free text such as Name
    // or Notes is never rejected for its form.
    return patterns.value(name, u"[\\s\\S]*"_s);
}

// Walks the written file and fails on the first element out of the schema's order, unknown
// where it stands, or holding text of the wrong form.
void checkStructure(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    // Stack entry for an open container element. last is the index, in the parent's child list, of
    // the latest child seen, and is -1 before the first child.
    struct Open
    {
        QString key;
        qsizetype last = -1;
    };
    QList<Open> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Every element must be in the schema's namespace, not only the root; an element in
            // another namespace, or in none, fails here. A failing macro returns from this helper
            // only, but the failure is still recorded for the calling test.
            QCOMPARE(xml.namespaceUri(), u"http://schemas.microsoft.com/project"_s);
            const QString name = xml.name().toString();
            if (!open.isEmpty()) {
                Open &parent = open.last();
                const QStringList &children = schemaOrder().value(parent.key);
                // indexOf gives -1 for a child that the parent's list does not name, and the next
                // check reports it.
                const qsizetype at = children.indexOf(name);
                QVERIFY2(at >= 0, qPrintable(name + u" in "_s + parent.key));
                // The test is >= rather than >, so repeated siblings such as several Task or
                // WeekDay elements pass. A child that goes back to an earlier slot fails: UID
                // (index 1) after Name (index 2) under Project is refused.
                QVERIFY2(at >= parent.last, qPrintable(name + u" out of order in "_s + parent.key));
                parent.last = at;
            }
            QString key = name;
            // ExtendedAttribute directly under Task takes the Task row; under ExtendedAttributes
            // it takes the Project row.
            if (name == "ExtendedAttribute"_L1)
                key = (open.constLast().key == "Task"_L1 ? u"Task/"_s : u"Project/"_s) + name;
            // Names with their own child list are pushed as containers; anything else is a leaf
            // whose whole text is checked.
            if (schemaOrder().contains(key)) {
                open.append({key});
            } else {
                // readElementText consumes the leaf through its end tag, so no end element event
                // reaches the branch below for a leaf, and the stack only pops containers. A leaf
                // that holds child elements makes the reader raise an error, which the check after
                // the loop catches.
                const QString text = xml.readElementText();
                // anchoredPattern makes the pattern cover the whole text, so "12x" fails the
                // integer form.
                QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(leafPattern(name)))
                             .match(text)
                             .hasMatch(),
                         qPrintable(name + u": "_s + text));
            }
        } else if (xml.isEndElement()) {
            open.removeLast();
        }
    }
    // Malformed XML ends the loop early without any element failing, so the reader's own error is
    // checked last.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

} // namespace

class TestMspdiExport : public QObject
{
    Q_OBJECT
private slots:
    // Sets WENDRA_TODAY once before any test function runs, so every row and test sees the same
    // value.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-11-20"); }

    // Each row is one aspect: a function that turns a document into strings, applied to both the
    // original plan and the read-back plan.
    void whatSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<std::function<QStringList(const ProjectDocument &)>>("aspect");
        QTest::newRow("header") << std::function(
            [](const ProjectDocument &document) { return QStringList{headerLine(document)}; });
        QTest::newRow("phases in order, the empty one too")
            << std::function([](const ProjectDocument &document) { return phaseNames(document); });
        QTest::newRow("tasks: phase, dates, progress, status, priority, party, notes")
            << std::function([](const ProjectDocument &document) { return taskLines(document); });
        QTest::newRow("milestones") << std::function(
            [](const ProjectDocument &document) { return sortedMilestones(document); });
        QTest::newRow("links") << std::function(
            [](const ProjectDocument &document) { return linkLines(document); });
        QTest::newRow("parties by name and company")
            << std::function([](const ProjectDocument &document) { return partyLines(document); });
        // Colours are compared in party order, so the read-back parties must be in the same order
        // as written.
        QTest::newRow("party colours") << std::function([](const ProjectDocument &document) {
            QStringList colours;
            for (const Party &party : document.parties)
                colours << party.color;
            return colours;
        });
        QTest::newRow("calendar: week, holidays, closures") << std::function(
            [](const ProjectDocument &document) { return QStringList{calendarLine(document)}; });
    }

    void whatSurvivesTheRoundTrip()
    {
        QFETCH(std::function<QStringList(const ProjectDocument &)>, aspect);
        const ProjectDocument original = roundTripPlan();
        // The plan is rebuilt, written and read again for each row, so rows share no state.
        const ImportResult back = readMspdi(writeMspdi(original));
        QVERIFY2(back.document, qPrintable(back.failure));
        // An empty report means the reader noted nothing as dropped or changed. A loss therefore
        // shows here before the aspect is compared.
        QCOMPARE(back.report, QStringList());
        QCOMPARE(aspect(*back.document), aspect(original));
    }

    // The read-back document must have no calendar rather than a default one, and its tasks and
    // links must still match.
    void planWithoutCalendarComesBackWithout()
    {
        ProjectDocument original = sampleProject();
        const ImportResult back = readMspdi(writeMspdi(original));
        QVERIFY2(back.document, qPrintable(back.failure));
        QVERIFY(!back.document->calendar);
        QCOMPARE(taskLines(*back.document), taskLines(original));
        QCOMPARE(linkLines(*back.document), linkLines(original));
    }

    void writtenFileFollowsTheSchema_data()
    {
        QTest::addColumn<ProjectDocument>("document");
        QTest::newRow("sample") << sampleProject();
        QTest::newRow("calendar, parties, empty phase") << roundTripPlan();
        QTest::newRow("new project") << newProject();
    }

    // Only the written bytes are checked, for a sample plan, the rich round-trip plan and a fresh
    // newProject.
    void writtenFileFollowsTheSchema()
    {
        QFETCH(ProjectDocument, document);
        checkStructure(writeMspdi(document));
    }

    // A scheduler that opens the file must not move a task: each is pinned to its start and
    // lasts the working days Wendra counts for it.
    void tasksArePinnedToTheirStart()
    {
        // The slice runs from the task's Name to the next </Task>. Name comes after UID and ID in
        // schema order, so Start, Finish, Duration and the constraint fields all fall inside it.
        const QByteArray bytes = writeMspdi(roundTripPlan());
        QVERIFY(bytes.contains("<Name>Vergunning</Name>"));
        const qsizetype at = bytes.indexOf("<Name>Vergunning</Name>");
        const QByteArray row = bytes.mid(at, bytes.indexOf("</Task>", at) - at);
        // The task's days come out as 08:00 on its first day to 17:00 on its last. The 88 hours
        // checked below are eleven days of eight hours each.
        QVERIFY(row.contains("<Start>2026-11-02T08:00:00</Start>"));
        QVERIFY(row.contains("<Finish>2026-11-13T17:00:00</Finish>"));
        // Constraint type 4, with a ConstraintDate equal to Start, is what this test accepts as
        // pinned.
        QVERIFY(row.contains("<ConstraintType>4</ConstraintType>"));
        QVERIFY(row.contains("<ConstraintDate>2026-11-02T08:00:00</ConstraintDate>"));
        // Monday 2 to Friday 13 November in a six-day week: eleven working days.
        QVERIFY2(row.contains("<Duration>PT88H0M0S</Duration>"), row.constData());
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMspdiExport)
#include "tst_mspdiexport.moc"
