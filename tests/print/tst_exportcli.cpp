/*
 * Drives the built CLI as a child process and compares bytes. Each command run on files is checked
 * against the same command on standard input or output. Each pdf or csv command is checked against
 * the export form with its options in another order. Each export refusal is checked for its exit
 * status, error text and lack of output. initTestCase writes one plan shared by all rows;
 * producedBytes swaps the PLAN and OUT placeholders for real paths and returns what the command
 * produced, or nothing on any failure.
 */
#include "clirun.h"
#include "document/projectfile.h"
#include "printfixtures.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace wendra;
using wendra::testing::Run;
using wendra::testing::runCli;
using wendra::testing::runWithPaths;

// The standard streams as file names and the batch export, checked against the commands that
// read and write files: the same bytes must come out either way.
class TestExportCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardStreams_data();
    void standardStreams();
    void exportMatchesCommands_data();
    void exportMatchesCommands();
    void exportRefusals_data();
    void exportRefusals();

private:
    QByteArray producedBytes(QStringList args, const QByteArray &input = {});
    // Holds the plan file and produced.out for the whole run; every call of producedBytes reuses
    // that output path.
    QTemporaryDir m_dir;
    QString m_plan;
};

void TestExportCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The PDF writer lists its fonts in the order of a hash table, which each process seeds
    // anew; with one seed for every run the bytes of two runs can be compared.
    qputenv("QT_HASH_SEED", "0");
    // 120 visible days, phases of 8 and 10 tasks, two milestones and one party.
    ProjectDocument document = testing::planFixture(120, {8, 10}, 2, 1);
    // Notes with ';', quotes and a line break, so both paths go through CSV quoting and folding.
    document.tasks[0].notes = u"Eerst; dan \"daarna\"\nklaar"_s;
    m_plan = m_dir.filePath(u"plan.wdproj"_s);
    QFile file(m_plan);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(serializeProject(document).toUtf8());
}

// The bytes a command writes to the file OUT, or to standard output with "-o -".
QByteArray TestExportCli::producedBytes(QStringList args, const QByteArray &input)
{
    const QString target = m_dir.filePath(u"produced.out"_s);
    // Removing the last output first keeps a command that writes nothing from passing with an
    // earlier row's file.
    QFile::remove(target);
    // Checked before the replacement below, which turns OUT into the real path.
    const bool toFile = args.contains(u"OUT"_s);
    // The anchors replace only whole arguments, so an option such as --fit=width is never touched.
    args.replaceInStrings(QRegularExpression(u"^OUT$"_s), target);
    args.replaceInStrings(QRegularExpression(u"^PLAN$"_s), m_plan);
    // runCli starts from this process's environment, so the QT_HASH_SEED set in initTestCase
    // reaches every run.
    const Run run = runCli(args, input);
    // A non-zero status or any text on standard error yields empty bytes.
    // QVERIFY(!expected.isEmpty()) rejects these for the reference run, and they cannot equal a
    // non-empty reference.
    if (run.status != 0 || !run.err.isEmpty()) {
        qWarning("%s: %d %s", qPrintable(args.join(' ')), run.status, run.err.constData());
        return {};
    }
    if (!toFile)
        return run.out;
    QFile file(target);
    // When the output goes to a file, standard output must stay empty; otherwise the result is
    // empty too.
    return file.open(QIODevice::ReadOnly) && run.out.isEmpty() ? file.readAll() : QByteArray();
}

void TestExportCli::standardStreams_data()
{
    // Each command run on the file and to a file, then with "-" for either or both.
    QTest::addColumn<QStringList>("onFiles");
    QTest::addColumn<QStringList>("onStreams");
    QTest::addColumn<bool>("fromStandardInput");

    // In these rows "-" stands for standard input in place of the plan, and for standard output
    // after -o.
    QTest::newRow("normalize from stdin")
        << QStringList{"normalize", "PLAN"} << QStringList{"normalize", "-"} << true;
    QTest::newRow("layout from stdin") << QStringList{"layout", "PLAN", "--paper", "A3"}
                                       << QStringList{"layout", "--paper", "A3", "-"} << true;
    QTest::newRow("csv to stdout") << QStringList{"csv", "PLAN", "-o", "OUT"}
                                   << QStringList{"csv", "PLAN", "-o", "-"} << false;
    QTest::newRow("csv through a pipe")
        << QStringList{"csv", "PLAN", "-o", "OUT"} << QStringList{"csv", "-", "-o", "-"} << true;
    QTest::newRow("pdf to stdout") << QStringList{"pdf", "PLAN", "-o", "OUT", "--fit", "width"}
                                   << QStringList{"pdf", "PLAN", "--fit=width", "-o", "-"} << false;
    QTest::newRow("pdf through a pipe")
        << QStringList{"pdf", "PLAN", "-o", "OUT"} << QStringList{"pdf", "-", "-o", "-"} << true;
}

void TestExportCli::standardStreams()
{
    QFETCH(QStringList, onFiles);
    QFETCH(QStringList, onStreams);
    QFETCH(bool, fromStandardInput);
    // The plan's bytes are piped in only for rows that read "-" as the plan; other rows get no
    // input.
    QFile plan(m_plan);
    QVERIFY(plan.open(QIODevice::ReadOnly));
    const QByteArray expected = producedBytes(onFiles);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(producedBytes(onStreams, fromStandardInput ? plan.readAll() : QByteArray()), expected);
}

void TestExportCli::exportMatchesCommands_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("batch");

    QTest::newRow("csv") << QStringList{"csv", "PLAN", "-o", "OUT"}
                         << QStringList{"export", "PLAN", "--format", "csv", "-o", "OUT"};
    // Options may come before or after the plan, in both --opt value and --opt=value form; every
    // form must give the same bytes.
    QTest::newRow("csv, format after the output")
        << QStringList{"csv", "PLAN", "-o", "OUT"}
        << QStringList{"export", "-o", "OUT", "PLAN", "--format=csv"};
    QTest::newRow("pdf with print options")
        << QStringList{"pdf", "PLAN",           "-o",      "OUT", "--paper",
                       "A3",  "--split=manual", "--pages", "2"}
        << QStringList{"export", "PLAN", "--paper",        "A3",      "--format", "pdf",
                       "-o",     "OUT",  "--split=manual", "--pages", "2"};
    QTest::newRow("pdf to stdout") << QStringList{"pdf", "PLAN", "-o", "OUT"}
                                   << QStringList{"export", "PLAN", "--format=pdf", "-o", "-"};
}

void TestExportCli::exportMatchesCommands()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, batch);
    const QByteArray expected = producedBytes(command);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(producedBytes(batch), expected);
}

void TestExportCli::exportRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The same usage line is expected for a missing --format and a missing -o.
    const QString usage = u"wendra-cli: gebruik: wendra-cli export BESTAND --format FORMAAT "
                          "-o UITVOER [OPTIES]; zie wendra-cli export --help.\n"_s;
    QTest::newRow("unknown format")
        << QStringList{"PLAN", "--format", "docx", "-o", "OUT"} << 2
        << "wendra-cli: onbekend formaat 'docx' voor export; kies pdf, csv, png of mspdi.\n";
    QTest::newRow("format in capitals")
        << QStringList{"PLAN", "--format=PDF", "-o", "OUT"} << 2
        << "wendra-cli: onbekend formaat 'PDF' voor export; kies pdf, csv, png of mspdi.\n";
    QTest::newRow("no format") << QStringList{"PLAN", "-o", "OUT"} << 2 << usage;
    QTest::newRow("no output") << QStringList{"PLAN", "--format", "csv"} << 2 << usage;
    QTest::newRow("format without a value") << QStringList{"PLAN", "-o", "OUT", "--format"} << 2
                                            << "wendra-cli: --format verwacht een waarde.\n";
    QTest::newRow("print option for csv")
        << QStringList{"PLAN", "--format", "csv", "-o", "OUT", "--paper", "A3"} << 2
        << "wendra-cli: de optie --paper geldt niet voor export --format csv.\n";
    QTest::newRow("bad print option for pdf")
        << QStringList{"PLAN", "--format", "pdf", "-o", "OUT", "--paper", "A5"} << 2
        << "wendra-cli: ongeldige waarde 'A5' voor --paper; kies A4, A3, A2 of A1.\n";
    QTest::newRow("missing project")
        << QStringList{"NOWHERE", "--format", "pdf", "-o", "OUT"} << 2
        << "wendra-cli: NOWHERE: het bestand of de map bestaat niet (2)\n";
    QTest::newRow("pictures to standard output")
        << QStringList{"PLAN", "--format", "png", "-o", "-"} << 2
        << "wendra-cli: pages schrijft een afbeelding per pagina; die passen niet samen op de "
           "standaarduitvoer. Geef met -o een map op.\n";
}

void TestExportCli::exportRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // A fresh directory per row, checked empty at the end, shows that a refusal creates no output
    // file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::map<QString, QString> paths = {{u"PLAN"_s, m_plan},
                                              {u"NOWHERE"_s, dir.filePath(u"nergens.wdproj"_s)},
                                              {u"OUT"_s, dir.filePath(u"uit"_s)}};
    // The expected message names the placeholders, so they become the same paths the command
    // receives; std::map visits NOWHERE, OUT and PLAN in that order.
    for (const auto &[name, path] : paths)
        message.replace(name, path);
    // runWithPaths puts export first and swaps only arguments that equal a placeholder exactly, so
    // --format=PDF reaches the CLI as written.
    const Run run = runWithPaths(u"export"_s, args, paths);
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_exportcli.moc"
