// `wendra-cli import` and `wendra-cli mspdi`: what a script sees of a plan read from another
// program (the project, the report on standard error, the exit status) and of a plan written
// for one.

#include "programrun.h"

#include "document/projectfile.h"
#include "document/vocabulary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;
using namespace wendra::testing;

namespace {

// Folder of exchange files used as import input. File names are appended directly, so the value
// must end with a separator.
const QString kExchangeData = QStringLiteral(WENDRA_EXCHANGE_DATA);

// Runs the built command-line program with the given arguments and standard input, passing folder
// on to runProgram. The refusals test uses it with the relative output name uit.wdproj and then
// checks the folder.
ProgramRun runCli(const QStringList &arguments, const QByteArray &input = {},
                  const QString &folder = {})
{
    return runProgram(QStringLiteral(WENDRA_CLI), arguments, input, {}, folder);
}

// Returns the file's bytes, or an empty array when the file can't be opened, so a missing file
// compares as empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCliImport : public QObject
{
    Q_OBJECT
private slots:
    void importedPlanWithItsReport()
    {
        QTemporaryDir folder;
        const QString input = kExchangeData + u"aanbouw.xml"_s;
        const QString output = folder.filePath(u"aanbouw.wdproj"_s);
        const ProgramRun run = runCli({u"import"_s, input, u"-o"_s, output});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        // The report goes to standard error even though the import succeeds with status 0. After
        // trimming it has 17 lines, the first naming the input path and a calendar that was not
        // carried over.
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.constFirst(),
                 "wendra-cli: " + input.toUtf8() + ": Kalender 24 uur is niet overgenomen.");
        const std::optional<ProjectDocument> document = parseProjectUtf8(fileBytes(output));
        QVERIFY(document);
        QCOMPARE(document->project.name, u"Aanbouw Dijkstra"_s);
        QCOMPARE(document->tasks.size(), 9);
        QCOMPARE(document->milestones.size(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        const QString laughs = kExchangeData + u"billion-laughs.xml"_s;
        // Exit status 3 is for input that was opened but yielded no project; status 2 is for a
        // missing file or a wrong call.
        QTest::newRow("hostile XML: nothing could be read")
            << QStringList{u"import"_s, laughs, u"-o"_s, u"uit.wdproj"_s} << QByteArray() << 3
            << "wendra-cli: " + laughs.toUtf8() + ": " + msg(MessageKey::importUnsafe).toUtf8() +
                   '\n';
        QTest::newRow("a table without a known header")
            << QStringList{u"import"_s, u"-"_s} << QByteArray("a;b\n1;2\n") << 3
            << "wendra-cli: standaardinvoer: " + msg(MessageKey::importNotTable).toUtf8() + '\n';
        // Each failing row is reported with its line number, before the closing message that
        // nothing was imported.
        QTest::newRow("a table whose rows all fail")
            << QStringList{u"import"_s, u"-"_s} << QByteArray("Taak;Start\nMetselen;morgen\n") << 3
            << "wendra-cli: standaardinvoer: Regel 2: de datum 'morgen' is onleesbaar.\n"
               "wendra-cli: standaardinvoer: " +
                   msg(MessageKey::importNothing).toUtf8() + '\n';
        QTest::newRow("missing file")
            << QStringList{u"import"_s, u"weg.xml"_s} << QByteArray() << 2
            << QByteArray("wendra-cli: weg.xml: het bestand of de map bestaat niet (2)\n");
        QTest::newRow("no file")
            << QStringList{u"import"_s} << QByteArray() << 2
            << QByteArray("wendra-cli: gebruik: wendra-cli import BESTAND [-o UITVOER]; zie "
                          "wendra-cli import --help.\n");
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QTemporaryDir folder;
        const ProgramRun run = runCli(arguments, input, folder.path());
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
        // No refusal may leave a file behind in the working folder, not even a partial uit.wdproj.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // The plan a user imports is never lost to the project written from it.
    void outputOverTheInputIsRefused()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"plan.csv"_s);
        const QByteArray table = "Taak;Start;Einde\nMetselen;01-09-2026;04-09-2026\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
        file.close();
        // The output is given in the --output= form with the very path of the input. The run must
        // stop with status 2 and leave the table's bytes untouched.
        const ProgramRun run = runCli({u"import"_s, path, u"--output=" + path});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, "wendra-cli: " + path.toUtf8() +
                              ": dit is het bestand dat wordt ingelezen; kies een ander bestand "
                              "voor de uitvoer\n");
        QCOMPARE(fileBytes(path), table);
    }

    // What `export --format mspdi` writes, `import` reads back without a word of report.
    void exportedPlanImportsBack()
    {
        const ProgramRun sample = runCli({u"sample"_s});
        const ProgramRun exported =
            runCli({u"export"_s, u"-"_s, u"--format"_s, u"mspdi"_s, u"-o"_s, u"-"_s}, sample.out);
        QCOMPARE(exported.exitCode, 0);
        QVERIFY(exported.out.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
        // The mspdi command must give, byte for byte, what export --format mspdi gives for the
        // same input.
        QCOMPARE(runCli({u"mspdi"_s, u"-"_s}, sample.out).out, exported.out);
        const ProgramRun back = runCli({u"import"_s, u"-"_s}, exported.out);
        // An empty standard error shows the import had nothing to report. Tasks and dependencies
        // are then counted against sampleProject(), which the sample command's output is taken to
        // hold.
        QCOMPARE(back.err, QByteArray());
        QCOMPARE(back.exitCode, 0);
        const std::optional<ProjectDocument> document = parseProjectUtf8(back.out);
        QVERIFY(document);
        QCOMPARE(document->tasks.size(), sampleProject().tasks.size());
        QCOMPARE(document->dependencies.size(), sampleProject().dependencies.size());
    }
};

QTEST_GUILESS_MAIN(TestCliImport)
#include "tst_cliimport.moc"
