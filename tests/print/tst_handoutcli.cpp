/*
 * Runs the wendra-cli handout command as a separate process and checks that its output equals what
 * the engine functions produce for the same plan, party and window. initTestCase writes a
 * two-party sample to a project file in a temporary directory that lasts for the whole run. Each
 * case runs the command on that file with -o - and compares stdout with handoutCsvText or
 * handoutCalendar, or, for PDF, checks only the header. The refusal cases check that bad arguments
 * end with status 2, an empty stdout and a prefixed message on stderr.
 */
#include "document/projectfile.h"
#include "print/engine/csvexport.h"
#include "print/engine/handout.h"
#include "print/engine/icalendar.h"

#include "clirun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace wendra;
using namespace wendra::testing;

class TestHandoutCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_document = sampleProject();
        m_document.parties.append({u"p1"_s, u"Jansen Grondwerk"_s, {}, {}, {}, u"#1f4e79"_s});
        m_document.parties.append({u"p2"_s, u"De Vries Bouw"_s, {}, {}, {}, u"#1f4e79"_s});
        // Even-indexed tasks go to p1 and odd ones to p2.
        for (qsizetype i = 0; i < m_document.tasks.size(); ++i)
            m_document.tasks[i].partyId = i % 2 == 0 ? u"p1"_s : u"p2"_s;
        m_plan = m_dir.filePath(u"plan.wdproj"_s);
        QFile file(m_plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // m_document stays the in-memory reference for the expected output; only the serialized
        // copy is read by the command.
        file.write(serializeProject(m_document).toUtf8());
    }

    // The command gives what the engine gives, for the party named by id or by name.
    void outputIsTheEngines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("from"); // empty: the whole project
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("format");
        QTest::newRow("csv by id")
            << QStringList{"--party", "p1", "--from", "2026-09-28", "--format", "csv"} << "p1"
            << "2026-09-28" << 3 << "csv";
        // The lower-case name in the --party= form resolves to p2, and the day-month-year date
        // 28-9-2026 is read as 2026-09-28.
        QTest::newRow("csv by name, Dutch date, 6 weeks")
            << QStringList{"--party=de vries bouw", "--from", "28-9-2026", "--weeks", "6",
                           "--format=csv"}
            << "p2"
            << "2026-09-28" << 6 << "csv";
        QTest::newRow("ics, whole project")
            << QStringList{"--party", "p2", "--whole-project", "--format", "ics"} << "p2"
            << "" << 0 << "ics";
        // Without --format, a PDF is written, and for a PDF only the header is checked.
        QTest::newRow("pdf, the default") << QStringList{"--party", "p1"} << "p1"
                                          << "1999-12-27" << 3 << "pdf";
        // The expectations treat 2000-01-01 as the command's current day. Its Monday, 1999-12-27,
        // starts the default three-week window, and the same day is passed to handoutCalendar
        // below.
        QTest::newRow("default window: this week's Monday, 3 weeks")
            << QStringList{"--party", "p1", "--format", "csv"} << "p1"
            << "1999-12-27" << 3 << "csv";
    }
    void outputIsTheEngines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, party);
        QFETCH(QString, from);
        QFETCH(int, weeks);
        QFETCH(QString, format);
        // With -o -, the output goes to stdout, where run.out captures it; a successful run must
        // leave stderr empty.
        const Run run = runCli(QStringList{u"handout"_s, m_plan, u"-o"_s, u"-"_s} + args);
        QCOMPARE(run.status, 0);
        QVERIFY(run.err.isEmpty());
        const HandoutWindow window =
            from.isEmpty() ? wholeProjectWindow(m_document) : weeksFrom(Day::fromIso(from), weeks);
        const Handout handout = handoutFor(m_document, *partyNamed(m_document, party), window);
        // PDF bytes are not compared with the engine's output; only the %PDF- header is checked.
        if (format == "pdf"_L1) {
            QVERIFY(run.out.startsWith("%PDF-"));
            return;
        }
        QCOMPARE(run.out, format == "ics"_L1
                              ? handoutCalendar(m_document, handout, "2000-01-01"_day)
                              : handoutCsvText(m_document, handout).toUtf8());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // PLAN stands for the plan file path and is replaced in both the arguments and the
        // expected message. Leaving out --party prints the usage line.
        QTest::newRow("no party") << QStringList{"PLAN", "-o", "-"}
                                  << "gebruik: wendra-cli handout";
        QTest::newRow("unknown party") << QStringList{"PLAN", "--party", "Loodgieter", "-o", "-"}
                                       << "PLAN: het project heeft geen betrokkene 'Loodgieter'.";
        QTest::newRow("day that does not exist")
            << QStringList{"PLAN", "--party", "p1", "--from", "2026-02-30", "-o", "-"}
            << "ongeldige datum '2026-02-30' voor --from";
        // --weeks accepts 1 through 12, so 13 is refused.
        QTest::newRow("13 weeks") << QStringList{"PLAN", "--party", "p1", "--weeks",
                                                 "13",   "-o",      "-"}
                                  << "--weeks verwacht een aantal weken van 1 tot en met 12";
        // --whole-project cannot be combined with --from or --weeks.
        QTest::newRow("whole project and weeks")
            << QStringList{"PLAN", "--party", "p1", "--whole-project", "--weeks", "2", "-o", "-"}
            << "--whole-project gaat niet samen met --from of --weeks.";
        QTest::newRow("unknown format")
            << QStringList{"PLAN", "--party", "p1", "--format", "pdf2", "-o", "-"}
            << "onbekend formaat 'pdf2' voor handout";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        args.replaceInStrings(u"PLAN"_s, m_plan);
        const Run run = runCli(QStringList{u"handout"_s} + args);
        // A refused call exits with status 2 and writes nothing to stdout. Its message follows the
        // wendra-cli: prefix on stderr.
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith(u"wendra-cli: "_s), qPrintable(err));
        QVERIFY2(err.contains(QString(message).replace(u"PLAN"_s, m_plan)), qPrintable(err));
    }

private:
    // Held as a member so that the plan file exists until the last test has run.
    QTemporaryDir m_dir;
    ProjectDocument m_document;
    QString m_plan;
};

QTEST_GUILESS_MAIN(TestHandoutCli)
#include "tst_handoutcli.moc"
