/*
 * Checks the CSV export through exact text: csvField on single cells, and csvText on whole plans
 * for the header-only table, row values, formula prefixes, row order, a strict read-back and the
 * optional working-days and baseline columns. Each test builds a plan from documentWithPhases plus
 * tasks from taskOf. It then either compares csvText with the byte order mark, the header and the
 * expected rows, or drops that mark with mid(1) and parses the rest with readCsv to check fields
 * and their order.
 */
#include "print/engine/csvexport.h"

#include "document/baselineedits.h"

#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Ten columns ending in CR LF like every row; whole outputs are compared against QChar(0xFEFF)
// followed by this header.
const QString header =
    u"Taak;Fase;Betrokkene;Start;Einde;Duur;Status;Prioriteit;Voortgang;Notities\r\n"_s;

// A strict reader of the format as spreadsheet programs take it (RFC 4180 with ";" between
// fields): quoted fields may hold separators, doubled quotes and line breaks; a quote inside an
// unquoted field, text after a closing quote or an unterminated quote is an error. Every row
// must end in CR LF.
std::optional<QList<QStringList>> readCsv(const QString &text)
{
    // rows holds finished rows, row the fields of the current row and field the text read so far;
    // each pass of the loop reads one field and then the separator or line break after it.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // A field that opens with a quote runs to its closing quote; any other field runs to the
        // next ';', CR or LF.
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                // Text that ends inside quotes is an unterminated field.
                if (i >= n)
                    return std::nullopt;
                if (text.at(i) == QLatin1Char('"')) {
                    // Two quotes stand for one literal quote, so "a""b" reads as a"b; a single
                    // quote closes the field.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Inside quotes ';', CR and LF are kept as text, which is how a quoted lone CR
                // survives.
                field += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != QLatin1Char(';') && text.at(i) != QLatin1Char('\r') &&
                   text.at(i) != QLatin1Char('\n')) {
                if (text.at(i) == QLatin1Char('"'))
                    return std::nullopt;
                field += text.at(i++);
            }
        }
        // After a field only ';' or CR LF may follow; a lone CR or LF, text after a closing quote,
        // or the end of the text without CR LF fails, since text.mid(n, 2) is empty there.
        if (i < n && text.at(i) == QLatin1Char(';')) {
            row.append(field);
            field.clear();
            ++i;
        } else if (text.mid(i, 2) == "\r\n"_L1) {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    // Leftovers remain only when the text ends right after a ';', as in "a;"; empty text gives
    // zero rows.
    if (!row.isEmpty() || !field.isEmpty())
        return std::nullopt;
    return rows;
}

// Phases are stored out of their order values (Afbouw 2, Ruwbouw 1, Oplevering 2) so the export's
// sorting shows; only Ruwbouw has its flag set. The party's name has spaces on both sides, yet
// rows show it as Jan.
ProjectDocument documentWithPhases()
{
    ProjectDocument document;
    document.phases = {{u"b"_s, u"Afbouw"_s, 2, false},
                       {u"a"_s, u"Ruwbouw"_s, 1, true},
                       {u"c"_s, u"Oplevering"_s, 2, false}};
    document.parties = {{u"p1"_s, u"  Jan  "_s, u"Bouw BV"_s, {}, {}, u"#1f4e79"_s}};
    return document;
}

// The id equals the name, and start and end are both 2026-09-01, so Duur is 1 unless a test moves
// the dates; the order is a double so ties and fractions such as 1.5 can be placed.
Task taskOf(const QString &phaseId, const QString &name, double order)
{
    Task task;
    task.id = name;
    task.phaseId = phaseId;
    task.name = name;
    task.startDate = "2026-09-01"_day;
    task.endDate = "2026-09-01"_day;
    task.order = order;
    return task;
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void field_data();
    void field();
    void emptyPlan();
    void rowValues_data();
    void rowValues();
    void formulaCells_data();
    void formulaCells();
    void phaseThenTaskOrder();
    void readsBackWithColumnsIntact();
    void workdaysColumn_data();
    void workdaysColumn();
    void baselineColumns();
};

void TestCsvExport::field_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << "Fundering"
                           << "Fundering";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("semicolon") << "Ruwbouw; fase 2"
                               << "\"Ruwbouw; fase 2\"";
    QTest::newRow("double quote") << "Kozijn \"A\""
                                  << "\"Kozijn \"\"A\"\"\"";
    // CR LF and a lone LF each fold to one space and need no quotes; a lone CR is kept and quotes
    // the field, and in a\r\r\nb only the CR LF folds, giving a, CR, space, b inside quotes.
    QTest::newRow("CR LF is one break") << "regel 1\r\nregel 2"
                                        << "regel 1 regel 2";
    QTest::newRow("lone LF") << "a\nb\n"
                             << "a b ";
    QTest::newRow("two breaks, two spaces") << "a\r\n\nb"
                                            << "a  b";
    QTest::newRow("lone CR stays, quoted") << "a\rb"
                                           << "\"a\rb\"";
    QTest::newRow("CR before CR LF") << "a\r\r\nb"
                                     << "\"a\r b\"";
    QTest::newRow("break and semicolon") << "a;\nb"
                                         << "\"a; b\"";
    QTest::newRow("comma is no separator") << "1,5 m"
                                           << "1,5 m";
}

void TestCsvExport::field()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QCOMPARE(csvField(value), written);
}

void TestCsvExport::emptyPlan()
{
    // Three phases and a party but no tasks still give the header alone: phases and parties
    // produce no rows of their own.
    ProjectDocument document = documentWithPhases();
    QCOMPARE(csvText(document), QChar(0xFEFF) + header);
    // Milestones and links are not part of the table.
    document.milestones.append({u"m"_s, u"Oplevering"_s, "2026-12-01"_day, {}});
    QCOMPARE(csvText(document), QChar(0xFEFF) + header);
}

void TestCsvExport::workdaysColumn_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<bool>("workdays");
    QTest::addColumn<QString>("expected");
    // Duur is the inclusive calendar count, 12 days from 19 to 30 April plus 7 in May, and stays
    // 19 in every row; only DurationUnit::Workdays adds the Werkdagen column, here 12.
    const QString row = u"Metselen;Afbouw;;2027-04-19;2027-05-07;19;Niet gestart;Normaal;0;\r\n"_s;
    QTest::newRow("no calendar: the table as it always was") << false << false << header + row;
    QTest::newRow("counted in calendar days: the same bytes") << true << false << header + row;
    QTest::newRow("counted in working days: their column after the duration")
        << true << true
        << u"Taak;Fase;Betrokkene;Start;Einde;Duur;Werkdagen;Status;Prioriteit;Voortgang;"
           "Notities\r\nMetselen;Afbouw;;2027-04-19;2027-05-07;19;12;Niet gestart;Normaal;0;\r\n"_s;
}

void TestCsvExport::workdaysColumn()
{
    QFETCH(bool, calendar);
    QFETCH(bool, workdays);
    QFETCH(QString, expected);
    ProjectDocument document = documentWithPhases();
    Task task = taskOf(u"b"_s, u"Metselen"_s, 1);
    // 19 April 2027 is a Monday, so the range is three whole Monday-to-Friday weeks; of the three
    // days taken off, only the closure on 7 May is set by this test.
    task.startDate = "2027-04-19"_day;
    task.endDate = "2027-05-07"_day; // 15 weekdays less Koningsdag, Hemelvaartsdag and 7 May
    document.tasks.append(task);
    if (calendar) {
        ProjectCalendar projectCalendar;
        projectCalendar.closures = {{u"Brug"_s, "2027-05-07"_day, "2027-05-07"_day}};
        if (workdays)
            projectCalendar.durationUnit = DurationUnit::Workdays;
        document.calendar = projectCalendar;
    }
    QCOMPARE(csvText(document), QChar(0xFEFF) + expected);
}

void TestCsvExport::rowValues_data()
{
    QTest::addColumn<QString>("partyId");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("row");

    // Duur counts both ends: 1 to 14 September gives 14, and 30 December to 2 January gives 4
    // across the year end.
    QTest::newRow("one day, no party")
        << ""
        << "2026-09-01"
        << "2026-09-01" << int(TaskStatus::NotStarted) << int(TaskPriority::Low) << 0 << ""
        << "Metselen;Afbouw;;2026-09-01;2026-09-01;1;Niet gestart;Laag;0;\r\n";
    QTest::newRow("party by display name")
        << "p1"
        << "2026-09-01"
        << "2026-09-14" << int(TaskStatus::InProgress) << int(TaskPriority::Critical) << 45
        << "Let op"
        << "Metselen;Afbouw;Jan;2026-09-01;2026-09-14;14;In uitvoering;Kritiek;45;Let op\r\n";
    // A party id that matches no party leaves Betrokkene empty without failing the row.
    QTest::newRow("deleted party")
        << "weg"
        << "2026-12-30"
        << "2027-01-02" << int(TaskStatus::Delayed) << int(TaskPriority::High) << 100 << ""
        << "Metselen;Afbouw;;2026-12-30;2027-01-02;4;Vertraagd;Hoog;100;\r\n";
    QTest::newRow("other statuses")
        << ""
        << "2026-09-01"
        << "2026-09-02" << int(TaskStatus::Completed) << int(TaskPriority::Normal) << 7 << ""
        << "Metselen;Afbouw;;2026-09-01;2026-09-02;2;Gereed;Normaal;7;\r\n";
    // The line breaks fold to spaces, and the quotes are doubled and force the whole field into
    // quotes.
    QTest::newRow("notes over lines with a quote")
        << ""
        << "2026-09-01"
        << "2026-09-01" << int(TaskStatus::Planned) << int(TaskPriority::Normal) << 0
        << "Eerst \"droog\"\r\ndan\nverven"
        << "Metselen;Afbouw;;2026-09-01;2026-09-01;1;Gepland;Normaal;0;"
           "\"Eerst \"\"droog\"\" dan verven\"\r\n";
}

void TestCsvExport::rowValues()
{
    QFETCH(QString, partyId);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, status);
    QFETCH(int, priority);
    QFETCH(int, progress);
    QFETCH(QString, notes);
    QFETCH(QString, row);

    ProjectDocument document = documentWithPhases();
    Task task = taskOf(u"b"_s, u"Metselen"_s, 1);
    task.partyId = partyId;
    task.startDate = Day::fromIso(start);
    task.endDate = Day::fromIso(end);
    task.status = TaskStatus(status);
    task.priority = TaskPriority(priority);
    task.progress = progress;
    task.notes = notes;
    document.tasks.append(task);
    QCOMPARE(csvText(document), QChar(0xFEFF) + header + row);
}

// A project file from someone else must not turn into formulas in a spreadsheet: every text
// the user typed that a spreadsheet would evaluate gets an apostrophe in front, the export's own
// dates and numbers stay as they are.
void TestCsvExport::formulaCells_data()
{
    // Cells starting with =, +, -, @, tab or CR get the apostrophe; only the first character
    // counts, as the last row shows with a leading space.
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("row");

    const QString dates = u";2026-09-01;2026-09-01;1;Niet gestart;Normaal;0;"_s;
    // The apostrophe comes first, then the usual quoting: the quotes and ';' inside wrap the
    // prefixed text in quotes, with each quote doubled.
    QTest::newRow("link in a task name")
        << "=HYPERLINK(\"http://x\";\"klik\")"
        << "Afbouw"
        << "Jan"
        << ""
        << "\"'=HYPERLINK(\"\"http://x\"\";\"\"klik\"\")\";Afbouw;Jan" + dates + "\r\n";
    QTest::newRow("phone number as a party") << "Metselen"
                                             << "Afbouw"
                                             << "+31 6 1234"
                                             << ""
                                             << "Metselen;Afbouw;'+31 6 1234" + dates + "\r\n";
    QTest::newRow("minus and at in phase and notes")
        << "Metselen"
        << "-2+3"
        << "Jan"
        << "@SUM(A1)"
        << "Metselen;'-2+3;Jan" + dates + "'@SUM(A1)\r\n";
    // The leading tab needs no quotes, while the leading lone CR is kept and quotes the field,
    // with the apostrophe inside.
    QTest::newRow("tab and carriage return first")
        << "\tMetselen"
        << "Afbouw"
        << "Jan"
        << "\r=1+1"
        << "'\tMetselen;Afbouw;Jan" + dates + "\"'\r=1+1\"\r\n";
    QTest::newRow("signs later in the text stay")
        << "Metselen = 2 + 2"
        << "Af-bouw"
        << "Jan @ Bouw BV"
        << " =1"
        << "Metselen = 2 + 2;Af-bouw;Jan @ Bouw BV" + dates + " =1\r\n";
}

void TestCsvExport::formulaCells()
{
    QFETCH(QString, task);
    QFETCH(QString, phase);
    QFETCH(QString, party);
    QFETCH(QString, notes);
    QFETCH(QString, row);

    ProjectDocument document = documentWithPhases();
    // phases[0] is phase b, the one the task belongs to, and parties[0] is p1, the task's party.
    document.phases[0].name = phase;
    document.parties[0].name = party;
    Task record = taskOf(u"b"_s, task, 1);
    record.partyId = u"p1"_s;
    record.notes = notes;
    document.tasks.append(record);
    QCOMPARE(csvText(document), QChar(0xFEFF) + header + row);
}

void TestCsvExport::phaseThenTaskOrder()
{
    ProjectDocument document = documentWithPhases();
    // Within Afbouw the orders are -1, 1.5, 1.5 and 3; b1 and b2 tie at 1.5 and keep their
    // document order. The orphan sits in phase x, which does not exist.
    document.tasks = {taskOf(u"c"_s, u"c1"_s, 1),   taskOf(u"b"_s, u"b3"_s, 3),
                      taskOf(u"a"_s, u"a1"_s, 1),   taskOf(u"b"_s, u"b1"_s, 1.5),
                      taskOf(u"b"_s, u"b2"_s, 1.5), taskOf(u"x"_s, u"orphan"_s, 0),
                      taskOf(u"b"_s, u"b0"_s, -1)};
    // mid(1) drops the byte order mark, which readCsv would otherwise read into the first field;
    // rows->mid(1) then skips the header.
    const std::optional<QList<QStringList>> rows = readCsv(csvText(document).mid(1));
    QVERIFY(rows);
    QStringList names;
    for (const QStringList &row : rows->mid(1))
        names.append(row.first() + QLatin1Char('/') + row.at(1));
    // Phases by order (Afbouw before Oplevering: equal orders keep document order); the
    // collapsed phase's tasks too; a task without an existing phase has no place in the table.
    QCOMPARE(names, (QStringList{"a1/Ruwbouw", "b0/Afbouw", "b1/Afbouw", "b2/Afbouw", "b3/Afbouw",
                                 "c1/Oplevering"}));
}

void TestCsvExport::readsBackWithColumnsIntact()
{
    ProjectDocument document = documentWithPhases();
    document.phases[1].name = u"Ruwbouw; fase 2"_s;
    Task task = taskOf(u"a"_s, u"Kozijn \"B\"; plaatsen"_s, 1);
    // The notes mix CR LF, LF, a quote, a ';' and a lone CR before oud; only the lone CR survives
    // as itself.
    task.notes = u"Regel één\r\nRegel \"twee\"\nRegel;drie\roud"_s;
    task.partyId = u"p1"_s;
    document.tasks.append(task);
    // A name of two bare quotes reads back intact only if each quote was doubled inside a quoted
    // field.
    document.tasks.append(taskOf(u"a"_s, u"\"\""_s, 2));

    const QString text = csvText(document);
    QVERIFY(text.startsWith(QChar(0xFEFF)));
    QVERIFY(text.endsWith("\r\n"_L1));
    const std::optional<QList<QStringList>> rows = readCsv(text.mid(1));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 3);
    for (const QStringList &row : *rows)
        QCOMPARE(row.size(), 10);
    QCOMPARE(rows->at(1), (QStringList{"Kozijn \"B\"; plaatsen", "Ruwbouw; fase 2", "Jan",
                                       "2026-09-01", "2026-09-01", "1", "Niet gestart", "Normaal",
                                       "0", "Regel één Regel \"twee\" Regel;drie\roud"}));
    QCOMPARE(rows->at(2).first(), u"\"\""_s);
    // The bytes are UTF-8 with the byte order mark first.
    QVERIFY(text.toUtf8().startsWith("\xEF\xBB\xBF"
                                     "Taak;Fase"));
}

// With a baseline three columns follow the others: the baseline's dates and the end slip as a
// plain number; a task added after the baseline leaves them empty.
void TestCsvExport::baselineColumns()
{
    // All three tasks run on 2026-09-01 when the baseline is taken, so every baseline date is that
    // day.
    ProjectDocument document = documentWithPhases();
    document.tasks = {taskOf(u"b"_s, u"later"_s, 1), taskOf(u"b"_s, u"earlier"_s, 2),
                      taskOf(u"b"_s, u"same"_s, 3)};
    const QString without = csvText(document);
    takeBaseline(document, "2026-08-20"_day);
    // The slip is the current end minus the baseline end: 4 September gives 3, 30 August gives -2,
    // and the untouched task gives 0.
    document.tasks[0].endDate = "2026-09-04"_day;
    document.tasks[1].startDate = "2026-08-28"_day;
    document.tasks[1].endDate = "2026-08-30"_day;
    document.tasks.append(taskOf(u"b"_s, u"new"_s, 4));

    const std::optional<QList<QStringList>> rows = readCsv(csvText(document).mid(1));
    QVERIFY(rows);
    QStringList table;
    for (const QStringList &row : *rows)
        table << QStringList{row.first(), row.at(4), row.at(10), row.at(11), row.at(12)}.join(u'|');
    QCOMPARE(table,
             (QStringList{u"Taak|Einde|Basis start|Basis einde|Afwijking (dagen)"_s,
                          u"later|2026-09-04|2026-09-01|2026-09-01|3"_s,
                          u"earlier|2026-08-30|2026-09-01|2026-09-01|-2"_s,
                          u"same|2026-09-01|2026-09-01|2026-09-01|0"_s, u"new|2026-09-01|||"_s}));
    // Without a baseline the table is the one from before, to the byte.
    removeBaseline(document);
    // Removing the added task and resetting the dates returns the plan to its state before
    // takeBaseline, so any byte difference could only come from the baseline handling.
    document.tasks.removeLast();
    document.tasks[0].endDate = document.tasks[1].startDate = document.tasks[1].endDate =
        "2026-09-01"_day;
    QCOMPARE(csvText(document), without);
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
