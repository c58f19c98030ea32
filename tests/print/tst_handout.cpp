/*
 * Tests the per-party handout engine, its CSV table and its iCalendar export against reference
 * results built directly from the document. A sample project gets three parties with tasks dealt
 * out in turn. handoutFor then filters it for one party and one window, and the tests rebuild the
 * expected rows from phases, tasks and milestones and compare the two. Text escaping and 75-octet
 * line folding are checked directly. Whole calendars are then written and read back by the Python
 * icalendar package in a subprocess, so a parser that shares no code with the export checks it.
 * Those tests fail outright when no python3 with icalendar is found.
 */
#include "document/operations.h"
#include "document/projectfile.h"
#include "print/engine/csvexport.h"
#include "print/engine/handout.h"
#include "print/engine/icalendar.h"

#include "pdfreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace wendra;
using namespace wendra::testing;

namespace {

// The sample project with its tasks shared out over three parties in turn.
ProjectDocument sampleWithParties()
{
    ProjectDocument document = sampleProject();
    const QStringList names = {u"Jansen Grondwerk"_s, u"De Vries Bouw"_s, u"Elektro Bakker"_s};
    for (qsizetype i = 0; i < names.size(); ++i)
        document.parties.append({u"p%1"_s.arg(i + 1), names[i], {}, {}, {}, u"#1f4e79"_s});
    // Task i goes to party i % 3 + 1, so task 0 goes to p1, task 4 to p2 and task 5 to p3.
    for (qsizetype i = 0; i < document.tasks.size(); ++i)
        document.tasks[i].partyId = u"p%1"_s.arg(i % 3 + 1);
    return document;
}

// Lists the ids behind the handout rows of one kind, in row order. Milestone rows index
// document.milestones; every other kind indexes document.tasks.
QStringList ids(const ProjectDocument &document, const Handout &handout, HandoutRow::Kind kind)
{
    QStringList out;
    for (const HandoutRow &row : handout.rows) {
        if (row.kind == kind)
            out << (kind == HandoutRow::Kind::Milestone ? document.milestones.at(row.index).id
                                                        : document.tasks.at(row.index).id);
    }
    return out;
}

// An interpreter that has the independent iCalendar parser.
QString pythonWithCalendarParser()
{
    // The fixed path is tried before a PATH lookup. The first interpreter whose 'import icalendar'
    // exits with status 0 is returned, and an empty string means none has the package.
    for (const QString &candidate : {u"/usr/bin/python3"_s, u"python3"_s}) {
        if (runTool(candidate, {u"-c"_s, u"import icalendar"_s}).status == 0)
            return candidate;
    }
    return {};
}

// The events of a calendar file as the parser reads them: uid, summary, description, start,
// end (exclusive) and sequence.
QJsonArray parsedEvents(const QByteArray &calendar)
{
    // The directory and the file in it are removed when dir goes out of scope, which happens after
    // the script has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plan.ics"_s);
    QFile file(path);
    // A file that cannot be written gives an empty array, and the parser is not run.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(calendar);
    file.close();
    // The script prints one JSON object per VEVENT. decoded() turns all-day DTSTART and DTEND
    // values into dates, so isoformat gives a plain yyyy-mm-dd that compares directly with
    // Day::iso().
    const QString script =
        u"import icalendar, json, sys\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "print(json.dumps([{'uid': str(e['UID']), 'summary': str(e['SUMMARY']),\n"
        "  'description': str(e.get('DESCRIPTION', '')),\n"
        "  'start': e.decoded('DTSTART').isoformat(), 'end': e.decoded('DTEND').isoformat(),\n"
        "  'sequence': int(e['SEQUENCE'])} for e in cal.walk('VEVENT')]))\n"_s;
    const ToolRun run = runTool(pythonWithCalendarParser(), {u"-c"_s, script, path});
    // Output that is not a JSON array, such as an empty stdout, yields an empty QJsonArray.
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

} // namespace

class TestHandout : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a day with the Monday of its ISO week. The last row crosses the year:
    // Saturday 2027-01-02 still belongs to the week starting 2026-12-28.
    void windows_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("monday");
        QTest::newRow("a Monday") << "2026-12-14"
                                  << "2026-12-14";
        QTest::newRow("a Thursday") << "2026-12-17"
                                    << "2026-12-14";
        QTest::newRow("a Sunday, end of the ISO week") << "2026-12-20"
                                                       << "2026-12-14";
        QTest::newRow("across the year") << "2027-01-02"
                                         << "2026-12-28";
    }
    void windows()
    {
        QFETCH(QString, day);
        QFETCH(QString, monday);
        QCOMPARE(mondayOf(Day::fromIso(day)).iso(), monday);
        // Three weeks from a Monday cover 21 days counted inclusively, from first through last.
        const HandoutWindow three = weeksFrom(Day::fromIso(monday), 3);
        QCOMPARE(inclusiveDays(three.first, three.last), 21);
        // Asking for 40 weeks yields only 84 days, so weeksFrom holds a window to at most 12
        // weeks.
        QCOMPARE(inclusiveDays(weeksFrom(three.first, 40).first, weeksFrom(three.first, 40).last),
                 84);
    }

    // Each party's rows are the plan's rows of that party that overlap the window, in the
    // plan's order, each after the task of another party it follows.
    void rowsAreTheFilteredPlan_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("weeks");
        // Each party is checked over the whole plan, a three-week window and a one-week window. An
        // empty from together with weeks 0 selects wholeProjectWindow.
        for (const char *party : {"p1", "p2", "p3"}) {
            QTest::addRow("%s, whole plan", party) << party << QString() << 0;
            QTest::addRow("%s, 3 weeks of October", party) << party << "2026-10-05" << 3;
            QTest::addRow("%s, 1 week in December", party) << party << "2026-12-14" << 1;
        }
    }
    void rowsAreTheFilteredPlan()
    {
        QFETCH(QString, party);
        QFETCH(QString, from);
        QFETCH(int, weeks);
        const ProjectDocument document = sampleWithParties();
        const HandoutWindow window =
            weeks == 0 ? wholeProjectWindow(document) : weeksFrom(Day::fromIso(from), weeks);
        const Handout handout = handoutFor(document, *findParty(document, party), window);

        // The expected task rows are the party's tasks, walked phase by phase in plan order. A
        // task is kept when its closed range [startDate, endDate] meets [window.first,
        // window.last], so a task ending on window.first still counts.
        QStringList expected;
        const QHash<QString, QList<Task>> byPhase = tasksInOrderByPhase(document);
        for (const Phase &phase : phasesInOrder(document)) {
            for (const Task &task : byPhase.value(phase.id)) {
                if (task.partyId == party && task.startDate <= window.last &&
                    task.endDate >= window.first)
                    expected << task.id;
            }
        }
        QCOMPARE(ids(document, handout, HandoutRow::Kind::Task), expected);

        // Every Preceding row must belong to another party and carry that party's display name. It
        // must also be followed directly by a Task row whose predecessor it is.
        QStringList preceding;
        for (qsizetype i = 0; i < handout.rows.size(); ++i) {
            const HandoutRow &row = handout.rows.at(i);
            const Task &task = document.tasks.at(row.index);
            if (row.kind == HandoutRow::Kind::Preceding) {
                QVERIFY(task.partyId != party);
                QCOMPARE(row.party, partyDisplayName(*findParty(document, task.partyId)));
                QVERIFY(i + 1 < handout.rows.size());
                const HandoutRow &next = handout.rows.at(i + 1);
                QCOMPARE(next.kind, HandoutRow::Kind::Task);
                QCOMPARE(predecessorOf(document, document.tasks.at(next.index).id), task.id);
                preceding << task.id;
            }
        }
        // If any task appears as a context row twice in one handout, the set becomes smaller than
        // the list and the comparison fails.
        QCOMPARE(QSet<QString>(preceding.cbegin(), preceding.cend()).size(), preceding.size());

        // Milestones are not filtered by party: every milestone dated inside the window is
        // expected. They are compared as a set, so their position among the rows is left open.
        QStringList milestones;
        for (const Milestone &milestone : document.milestones) {
            const Day day = milestone.date;
            if (day >= window.first && day <= window.last)
                milestones << milestone.id;
        }
        const QStringList shown = ids(document, handout, HandoutRow::Kind::Milestone);
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()),
                 QSet<QString>(milestones.cbegin(), milestones.cend()));
    }

    // When one party owns every task, no predecessor belongs to another party. The whole-project
    // handout then has no context rows and lists all tasks.
    void precedingTaskOfTheSamePartyIsNoContext()
    {
        ProjectDocument document = sampleWithParties();
        for (qsizetype i = 0; i < document.tasks.size(); ++i)
            document.tasks[i].partyId = u"p1"_s;
        const Handout handout =
            handoutFor(document, *findParty(document, u"p1"_s), wholeProjectWindow(document));
        QVERIFY(ids(document, handout, HandoutRow::Kind::Preceding).isEmpty());
        QCOMPARE(ids(document, handout, HandoutRow::Kind::Task).size(), document.tasks.size());
    }

    void emptyWindow()
    {
        const ProjectDocument document = sampleWithParties();
        // The two weeks from 2030-01-07 must hold no task and no milestone of the sample, so the
        // handout has no rows at all.
        const Handout handout =
            handoutFor(document, *findParty(document, u"p2"_s), weeksFrom("2030-01-07"_day, 2));
        QVERIFY(handout.rows.isEmpty());
        QVERIFY(!handout.hasTasks());
        QCOMPARE(handoutCsvText(document, handout).count(u"\r\n"_s), 1); // the header alone
    }

    // partyNamed is expected to match an id exactly, or a whole display name after trimming and
    // ignoring letter case. A fragment of a name matches nothing, and an empty found stands for no
    // party.
    void partyByIdOrName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("id") << "p2"
                            << "p2";
        QTest::newRow("name") << "Elektro Bakker"
                              << "p3";
        QTest::newRow("name in other letter case, spaces around") << "  elektro BAKKER "
                                                                  << "p3";
        QTest::newRow("unknown") << "Loodgieter"
                                 << "";
        QTest::newRow("part of a name") << "Elektro"
                                        << "";
    }
    void partyByIdOrName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        const std::optional<Party> party = partyNamed(sampleWithParties(), typed);
        // A missing party is mapped to an empty string so that both outcomes compare in one
        // QCOMPARE.
        QCOMPARE(party ? party->id : QString(), found);
    }

    // The handout table has the plan table's columns, and a task's row is the same in both.
    void csvRowsAreThePlanRows()
    {
        const ProjectDocument document = sampleWithParties();
        const Handout handout =
            handoutFor(document, *findParty(document, u"p1"_s), wholeProjectWindow(document));
        // Both texts end in CRLF, so splitting leaves the header, then the data lines, then one
        // empty trailing piece.
        const QStringList plan = csvText(document).split(u"\r\n"_s);
        const QStringList own = handoutCsvText(document, handout).split(u"\r\n"_s);
        QCOMPARE(own.first(), plan.first());
        // The data lines are own.size() minus the header and the trailing piece. Their count must
        // equal the non-milestone rows, Preceding rows included, so milestones get no CSV line.
        QCOMPARE(own.size() - 2,
                 handout.rows.size() - ids(document, handout, HandoutRow::Kind::Milestone).size());
        // Each handout line must appear verbatim in the full plan's CSV, which requires a task's
        // cells to be formatted identically in both tables.
        for (const QString &row : own.mid(1, own.size() - 2))
            QVERIFY2(plan.contains(row), qPrintable(row));
    }

    void calendarText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Metselwerk"
                               << "Metselwerk";
        // Comma and semicolon each get a backslash before them.
        QTest::newRow("comma and semicolon") << "a,b;c"
                                             << "a\\,b\\;c";
        // The single backslash in C:\bouw is written as two.
        QTest::newRow("backslash first") << "C:\\bouw"
                                         << "C:\\\\bouw";
        // LF, CRLF and a lone CR each become the two characters backslash and n; a CRLF gives one
        // of them, not two.
        QTest::newRow("line breaks of every kind") << "a\nb\r\nc\rd"
                                                   << "a\\nb\\nc\\nd";
    }
    void calendarText()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(wendra::calendarText(text), written);
    }

    // SUMMARY: is 8 bytes, so 67 x's make exactly 75 octets and stay whole, while 68 must fold. In
    // UTF-8, ł takes 2 bytes and 👷 takes 4. With 8 and 9 byte prefixes, a plain cut at 75 octets
    // would land inside a character.
    void folding_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("short") << QByteArray("SUMMARY:kort");
        QTest::newRow("exactly 75") << ("SUMMARY:" + QByteArray(67, 'x'));
        QTest::newRow("76") << ("SUMMARY:" + QByteArray(68, 'x'));
        QTest::newRow("long ASCII") << ("DESCRIPTION:" + QByteArray(400, 'y'));
        QTest::newRow("two-byte letters across the edge")
            << ("SUMMARY:" + QString(u"ł"_s.repeated(120)).toUtf8());
        QTest::newRow("emoji across the edge")
            << ("SUMMARY:x" + QString(u"👷"_s.repeated(60)).toUtf8());
    }
    void folding()
    {
        QFETCH(QByteArray, line);
        const QByteArray folded = foldedLine(line);
        // A folded line is made of pieces joined by CRLF plus a space, so splitting on LF leaves a
        // CR on every piece except the last.
        const QList<QByteArray> parts = folded.split('\n');
        QByteArray joined;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QByteArray part = parts[i];
            if (i + 1 < parts.size()) {
                QVERIFY(part.endsWith('\r'));
                part.chop(1);
            }
            // The 75-octet limit counts the leading space of a continuation piece but not its
            // CRLF.
            QVERIFY2(part.size() <= 75, part.constData());
            if (i > 0) {
                QVERIFY(part.startsWith(' '));
                part.remove(0, 1);
            }
            // Never a piece of a character at either end.
            QVERIFY(QString::fromUtf8(part).toUtf8() == part);
            // With the CR and the leading space removed, the pieces must concatenate back to the
            // input exactly, so folding adds nothing else.
            joined += part;
        }
        QCOMPARE(joined, line);
    }

    // Names with every character the format escapes, a long one and an emoji, read back by an
    // independent parser as written; all-day events end on the day after.
    void independentParserReadsTheFile()
    {
        // The test fails, instead of being skipped, when no python3 with the icalendar package is
        // found.
        QVERIFY2(!pythonWithCalendarParser().isEmpty(),
                 "python3-icalendar is missing: run scripts/install-deps.sh");
        ProjectDocument document = sampleWithParties();
        Task &first = document.tasks[0];
        // The name holds a comma, a semicolon, a backslash, a 4-byte emoji and 200 more letters,
        // so the summary is both escaped and folded over several lines.
        first.name = u"Dak, goten; en \\ afvoer 👷 "_s + QString(u'x').repeated(200);
        first.notes = u"Eerste regel\nTweede regel, met komma"_s;
        const QByteArray calendar = projectCalendar(document, "2026-12-17"_day);
        QVERIFY(calendar.startsWith("BEGIN:VCALENDAR\r\n"));
        // A blank line or a doubled CR would mean a line break outside the CRLF pairs.
        QVERIFY(!calendar.contains("\n\n") && !calendar.contains(QByteArray("\r\r")));
        for (const QByteArray &line : calendar.split('\n'))
            QVERIFY(line.size() <= 76); // 75 octets and the CR

        const QJsonArray events = parsedEvents(calendar);
        // The calendar has one event for each task and each milestone of the whole project,
        // whatever its party.
        QCOMPARE(events.size(), document.tasks.size() + document.milestones.size());
        QJsonObject task;
        for (const QJsonValue &event : events) {
            if (event[u"summary"_s].toString().startsWith(u"Dak, goten"_s))
                task = event.toObject();
        }
        const QString phase = findPhaseName(document, first.phaseId);
        // Read back unescaped, the summary is the task name, an em dash and the phase name.
        QCOMPARE(task[u"summary"_s].toString(), first.name + u" — "_s + phase);
        QVERIFY(task[u"description"_s].toString().endsWith(first.notes));
        QCOMPARE(task[u"start"_s].toString(), first.startDate.iso());
        // All-day events carry an exclusive end, so a task whose endDate is 2026-10-02 ends on
        // 2026-10-03 in the calendar.
        QCOMPARE(task[u"end"_s].toString(), (first.endDate + 1).iso());
    }

    // Importing the file again updates events: after one task moved, only that event's days
    // and sequence number differ, and its number grew.
    void reexportChangesOnlyTheMovedEvent()
    {
        ProjectDocument document = sampleWithParties();
        const Day stamp = "2026-12-17"_day;
        const QList<QByteArray> before = projectCalendar(document, stamp).split('\n');
        // Two exports of the same document with the same day must be byte-identical; otherwise the
        // line-by-line comparison below would report differences the move did not cause.
        QCOMPARE(projectCalendar(document, stamp).split('\n'), before);
        Task &moved = document.tasks[4];
        // Moving both dates by three days keeps the duration, and with it the number of lines.
        moved.startDate = moved.startDate + 3;
        moved.endDate = moved.endDate + 3;
        const QList<QByteArray> after = projectCalendar(document, stamp).split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        // Lines are compared by position, and for each line that differs, its property name up to
        // the first colon is kept. The result must be exactly SEQUENCE, DTSTART and DTEND, in that
        // order.
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i] != after[i])
                changed << QString::fromUtf8(after[i].left(after[i].indexOf(':')));
        }
        QCOMPARE(changed,
                 (QStringList{u"SEQUENCE"_s, u"DTSTART;VALUE=DATE"_s, u"DTEND;VALUE=DATE"_s}));
        const QJsonArray events = parsedEvents(projectCalendar(document, stamp));
        // Joining with LF restores the original bytes, since splitting removed only the LFs.
        const QJsonArray earlier = parsedEvents(before.join('\n'));
        for (qsizetype i = 0; i < events.size(); ++i) {
            // The UIDs must be the same at every position, so a re-import matches the existing
            // events. Where the start moved, the sequence number must be larger.
            QCOMPARE(events[i][u"uid"_s], earlier[i][u"uid"_s]);
            if (events[i][u"start"_s] != earlier[i][u"start"_s])
                QVERIFY(events[i][u"sequence"_s].toInt() > earlier[i][u"sequence"_s].toInt());
        }
    }

private:
    // Returns the name of the phase with the given id, or an empty string when no phase has it.
    static QString findPhaseName(const ProjectDocument &document, const QString &phaseId)
    {
        for (const Phase &phase : document.phases) {
            if (phase.id == phaseId)
                return phase.name;
        }
        return {};
    }
};

QTEST_GUILESS_MAIN(TestHandout)
#include "tst_handout.moc"
