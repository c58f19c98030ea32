// What a script author relies on, command by command: the exit status, the exact message on
// standard error ("wendra-cli: FILE: text", in Dutch) and the files left on disk, for getopt
// option forms, outputs into missing folders, standard streams and file names that are not
// UTF-8.

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "programrun.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

using CliRun = testing::ProgramRun;

// The folder is passed as the last argument to runProgram; every row names its files relative to
// the fixture folder that commands() builds, so the run depends on that folder.
CliRun runCliIn(const QString &folder, const QStringList &arguments, const QByteArray &input = {})
{
    return testing::runProgram(QString::fromUtf8(WENDRA_CLI), arguments, input, {}, folder);
}

// Builds a 40 by 30 picture filled with one colour and encodes it as PNG in memory; it is used
// both as logo.png on disk and as standard input when a row's input is "PNG".
QByteArray pngBytes()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Succeeds only if the file opens and every byte is written; a short write counts as failure, so
// the QVERIFY around each call ends the case.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file and folder below the root (folders with a trailing "/"), sorted.
QStringList entriesBelow(const QString &root)
{
    // Hidden entries are included so that any dot file the tool leaves behind also fails the
    // comparison; paths are made relative to root so rows can write "nodir/a/b/x.csv".
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        entries << relative + (it.fileInfo().isDir() ? u"/"_s : QString());
    }
    // Sorting removes any dependence on the iteration order of the file system.
    entries.sort();
    return entries;
}

// The files every case starts with.
const QStringList fixture = {u"-plan.wdproj"_s, u"list.wdproj"_s, u"logo.png"_s, u"map/"_s,
                             u"plan.wdproj"_s};

// Sorted in the same way as entriesBelow so the two lists compare equal; fixtureWith({"x.csv"})
// places x.csv after plan.wdproj.
QStringList fixtureWith(const QStringList &more)
{
    QStringList entries = fixture + more;
    entries.sort();
    return entries;
}

} // namespace

class TestCliConventions : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void helpLayout_data();
    void helpLayout();
    void namesThatAreNotUtf8();
};

void TestCliConventions::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // standard input; "PNG" stands for a picture
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("expectedErr");
    QTest::addColumn<QStringList>("entries"); // what the folder holds afterwards
    QTest::addColumn<QByteArray>("outStart"); // what standard output starts with

    // Each row expects the fixture plus `more` on disk afterwards; leaving outStart empty means
    // standard output must be empty.
    const auto row = [](const char *name, const QStringList &arguments, int exitCode,
                        const QByteArray &err, const QStringList &more = {},
                        const QByteArray &input = {}, const QByteArray &outStart = {}) {
        QTest::newRow(name) << arguments << input << exitCode << err << fixtureWith(more)
                            << outStart;
    };
    // Built from msg(MessageKey::invalidProject), so the expected text follows the vocabulary;
    // list.wdproj holds "[1, 2, 3]", which is JSON but not a project.
    const QByteArray notAProject =
        "wendra-cli: list.wdproj: " + msg(MessageKey::invalidProject).toUtf8() + '\n';
    // Shared by pages with "-o -" and export with "--format png -o -", which are refused with the
    // same text.
    const QByteArray pagesToStdout =
        "wendra-cli: pages schrijft een afbeelding per pagina; die passen niet samen op de "
        "standaarduitvoer. Geef met -o een map op.\n";

    // normalize
    row("normalize: missing file", {"normalize", "weg.wdproj"}, 2,
        "wendra-cli: weg.wdproj: het bestand of de map bestaat niet (2)\n");
    row("normalize: a folder", {"normalize", "map"}, 2, "wendra-cli: map: dit is een map (21)\n");
    row("normalize: not a project", {"normalize", "list.wdproj"}, 2, notAProject);
    // "--" ends option parsing, so "-plan.wdproj" is read as the file; normalize then prints the
    // project, which starts with "{\n".
    row("normalize: -- before a name with a dash", {"normalize", "--", "-plan.wdproj"}, 0, {}, {},
        {}, "{\n");
    // Without "--" the name is parsed as bundled short options, and the first letter after the
    // dash, p, is reported as unknown.
    row("normalize: a name with a dash reads as options", {"normalize", "-plan.wdproj"}, 2,
        "wendra-cli: onbekende optie '-p' voor normalize.\n");
    row("normalize: two files", {"normalize", "plan.wdproj", "list.wdproj"}, 2,
        "wendra-cli: gebruik: wendra-cli normalize BESTAND; zie wendra-cli normalize --help.\n");
    row("normalize: stdin that is not a project", {"normalize", "-"}, 2,
        "wendra-cli: standaardinvoer: " + msg(MessageKey::invalidProject).toUtf8() + '\n', {},
        "[]");

    // sample
    row("sample: an argument", {"sample", "x"}, 2,
        "wendra-cli: gebruik: wendra-cli sample; zie wendra-cli sample --help.\n");
    row("sample: an option it does not take", {"sample", "--output=x"}, 2,
        "wendra-cli: onbekende optie '--output' voor sample.\n");

    // csv
    row("csv: missing folders are made", {"csv", "plan.wdproj", "-o", "nodir/a/b/x.csv"}, 0, {},
        {"nodir/", "nodir/a/", "nodir/a/b/", "nodir/a/b/x.csv"});
    // This row and the next two cover the forms --output FILE, --output=FILE and -oFILE, all of
    // which must give the same single file.
    row("csv: --output FILE", {"csv", "plan.wdproj", "--output", "x.csv"}, 0, {}, {"x.csv"});
    row("csv: --output=FILE", {"csv", "--output=x.csv", "plan.wdproj"}, 0, {}, {"x.csv"});
    row("csv: -oFILE", {"csv", "-ox.csv", "plan.wdproj"}, 0, {}, {"x.csv"});
    // Only b.csv may exist afterwards; a.csv is never written.
    row("csv: the last -o wins", {"csv", "plan.wdproj", "-o", "a.csv", "-o", "b.csv"}, 0, {},
        {"b.csv"});
    row("csv: -- before the file", {"csv", "-o", "x.csv", "--", "-plan.wdproj"}, 0, {}, {"x.csv"});
    // Failures while writing output exit with 1, while usage errors and unreadable input exit with
    // 2.
    row("csv: output is a folder", {"csv", "plan.wdproj", "-o", "map"}, 1,
        "wendra-cli: map: dit is een map (21)\n");
    // plan.wdproj is a file, so it cannot hold x.csv; nothing is created and the run exits with 1.
    row("csv: a file in the way of the folder", {"csv", "plan.wdproj", "-o", "plan.wdproj/x.csv"},
        1, "wendra-cli: plan.wdproj/x.csv: een deel van het pad is geen map (20)\n");
    row("csv: not a project", {"csv", "list.wdproj", "-o", "x.csv"}, 2, notAProject);
    row("csv: -o without a value", {"csv", "plan.wdproj", "-o"}, 2,
        "wendra-cli: -o verwacht een waarde.\n");

    // layout
    row("layout: --pages without a manual split", {"layout", "plan.wdproj", "--pages", "3"}, 0,
        "wendra-cli: waarschuwing: --pages heeft geen effect zonder --split manual.\n", {}, {},
        "{\n");
    row("layout: --scale without a custom fit", {"layout", "plan.wdproj", "--scale=150"}, 0,
        "wendra-cli: waarschuwing: --scale heeft geen effect zonder --fit custom.\n", {}, {},
        "{\n");
    row("layout: --pages with a manual split",
        {"layout", "plan.wdproj", "--split=manual", "--pages", "3"}, 0, {}, {}, {}, "{\n");
    row("layout: the last value wins", {"layout", "plan.wdproj", "--paper=A5", "--paper", "A3"}, 0,
        {}, {}, {}, "{\n");
    row("layout: unknown option", {"layout", "plan.wdproj", "--colour", "red"}, 2,
        "wendra-cli: onbekende optie '--colour' voor layout.\n");
    row("layout: missing file", {"layout", "weg.wdproj"}, 2,
        "wendra-cli: weg.wdproj: het bestand of de map bestaat niet (2)\n");

    // pdf
    row("pdf: missing folders are made", {"pdf", "plan.wdproj", "-o", "nodir/sub/x.pdf"}, 0, {},
        {"nodir/", "nodir/sub/", "nodir/sub/x.pdf"});
    row("pdf: the last output wins", {"pdf", "plan.wdproj", "-o", "a.pdf", "--output=b.pdf"}, 0, {},
        {"b.pdf"});
    row("pdf: output is a folder", {"pdf", "plan.wdproj", "-o", "map"}, 1,
        "wendra-cli: map: dit is een map (21)\n");
    // pdf has no default output, so leaving out -o is a usage error.
    row("pdf: no output", {"pdf", "plan.wdproj"}, 2,
        "wendra-cli: gebruik: wendra-cli pdf BESTAND -o UITVOER [OPTIES]; zie wendra-cli pdf "
        "--help.\n");
    row("pdf: not a project", {"pdf", "list.wdproj", "-o", "x.pdf"}, 2, notAProject);

    // pages
    row("pages: -o - refused", {"pages", "plan.wdproj", "-o", "-"}, 2, pagesToStdout);
    // For pages, -o names a folder; an existing file given in its place fails with exit 1.
    row("pages: a file in place of the folder", {"pages", "plan.wdproj", "-o", "plan.wdproj"}, 1,
        "wendra-cli: plan.wdproj: een deel van het pad is geen map (20)\n");
    // As the message says, --dpi accepts whole numbers from 10 to 600, so 0 is a usage error.
    row("pages: dpi out of range", {"pages", "plan.wdproj", "-o", "uit", "--dpi=0"}, 2,
        "wendra-cli: ongeldige waarde '0' voor --dpi; kies een getal van 10 tot 600.\n");

    // export
    row("export: png to standard output refused",
        {"export", "plan.wdproj", "--format", "png", "-o", "-"}, 2, pagesToStdout);
    row("export: csv into missing folders",
        {"export", "plan.wdproj", "--format=csv", "-o", "nodir/x.csv"}, 0, {},
        {"nodir/", "nodir/x.csv"});
    row("export: the last format wins",
        {"export", "plan.wdproj", "--format=pdf", "--format", "csv", "-ox.csv"}, 0, {}, {"x.csv"});
    // Print options such as --paper are refused for csv output instead of being ignored.
    row("export: print option for csv",
        {"export", "plan.wdproj", "--format", "csv", "-o", "x.csv", "--paper", "A3"}, 2,
        "wendra-cli: de optie --paper geldt niet voor export --format csv.\n");
    row("export: unknown format", {"export", "plan.wdproj", "--format", "docx", "-o", "x"}, 2,
        "wendra-cli: onbekend formaat 'docx' voor export; kies pdf, csv, png of mspdi.\n");

    // logo
    row("logo: from standard input", {"logo", "-"}, 0, {}, {}, "PNG", "data:image/png;base64,");
    row("logo: standard input that is no picture", {"logo", "-"}, 2,
        "wendra-cli: standaardinvoer: " + msg(MessageKey::logoType).toUtf8() + '\n', {}, "tekst");
    row("logo: missing file", {"logo", "weg.png"}, 2,
        "wendra-cli: weg.png: het bestand of de map bestaat niet (2)\n");
    row("logo: a folder", {"logo", "map"}, 2, "wendra-cli: map: dit is een map (21)\n");
    // --type claims PNG for a file that holds JSON text, so decoding fails with the logoRead
    // message.
    row("logo: a damaged picture", {"logo", "list.wdproj", "--type", "image/png"}, 2,
        "wendra-cli: list.wdproj: " + msg(MessageKey::logoRead).toUtf8() + '\n');
    // The later --type replaces the earlier SVG type, so the data URL says image/png.
    row("logo: the last type wins",
        {"logo", "--type=image/svg+xml", "logo.png", "--type", "image/png"}, 0, {}, {}, {},
        "data:image/png;base64,");

    // host
    row("host: arguments that are not JSON", {"host", "file_exists", "{path:"}, 2,
        "wendra-cli: host: de argumenten moeten een JSON-object zijn (fout bij teken 2).\n");
}

void TestCliConventions::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, expectedErr);
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, outStart);

    // Every row gets a fresh folder, so files written by one row cannot affect the next.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray plan = serializeProject(sampleProject()).toUtf8();
    QVERIFY(writeFile(dir.filePath(u"plan.wdproj"_s), plan));
    // The dash-named copy holds the same project, so the rows that use "--" succeed.
    QVERIFY(writeFile(dir.filePath(u"-plan.wdproj"_s), plan));
    QVERIFY(writeFile(dir.filePath(u"list.wdproj"_s), "[1, 2, 3]"));
    QVERIFY(writeFile(dir.filePath(u"logo.png"_s), pngBytes()));
    QVERIFY(QDir(dir.path()).mkdir(u"map"_s));

    // The literal input "PNG" marks rows that need the picture on standard input.
    const CliRun run = runCliIn(dir.path(), arguments, input == "PNG" ? pngBytes() : input);
    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, exitCode);
    // The folder is listed after the run, which proves failing rows leave the fixture untouched
    // and succeeding rows write only what they name.
    QCOMPARE(entriesBelow(dir.path()), entries);
    // Only the start of standard output is checked; on failure its first 200 bytes are shown.
    if (outStart.isEmpty())
        QCOMPARE(run.out, QByteArray());
    else
        QVERIFY2(run.out.startsWith(outStart), run.out.left(200).constData());
}

// A script must learn that its output went nowhere: help and version too.
void TestCliConventions::fullStandardOutput_data()
{
    // A single string, because it is passed to the shell together with the redirection.
    QTest::addColumn<QString>("arguments");
    QTest::newRow("help") << u"--help"_s;
    QTest::newRow("version") << u"--version"_s;
    QTest::newRow("command help") << u"pdf --help"_s;
    QTest::newRow("sample") << u"sample"_s;
}

void TestCliConventions::fullStandardOutput()
{
    QFETCH(QString, arguments);
    // Every write to /dev/full fails as if the disk were full, so help, version and sample must
    // report the failed write on standard error and exit with 1.
    const CliRun run =
        testing::runInShell(QString::fromUtf8(WENDRA_CLI), arguments + u" >/dev/full"_s);
    QCOMPARE(run.err, QByteArray("wendra-cli: standaarduitvoer: de schijf is vol (28)\n"));
    QCOMPARE(run.exitCode, 1);
}

void TestCliConventions::helpLayout_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("wendra-cli") << QStringList{u"--help"_s};
    // host is included here, so its -h must also keep the layout even though it is left out of the
    // top-level help.
    for (const char *command :
         {"normalize", "sample", "csv", "layout", "pdf", "pages", "export", "logo", "host"})
        QTest::newRow(command) << QStringList{QString::fromUtf8(command), u"-h"_s};
}

void TestCliConventions::helpLayout()
{
    QFETCH(QStringList, arguments);
    // Help needs no files, so any existing folder will do as the working folder.
    const CliRun run = runCliIn(QDir::tempPath(), arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString text = QString::fromUtf8(run.out);
    // Every description starts in one column, whether its term is short or long.
    static const QRegularExpression termAndDescription(u"^  (\\S.*?)  +(\\S)"_s);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Lines may be at most 80 characters long.
        QVERIFY2(line.size() <= 80, qPrintable(line));
        const QRegularExpressionMatch match = termAndDescription.match(line);
        // Continuation lines indented more than two spaces never match, because a non-space must
        // follow the first two spaces; the first description character must then sit at index 32.
        if (line.startsWith(u"  "_s) && match.hasMatch())
            QVERIFY2(match.capturedStart(2) == 32, qPrintable(line));
    }
    QVERIFY(text.contains(u"\nOpties:\n"_s));
    QVERIFY(text.contains(u"\n  -h, --help "_s));
    // The section checks below apply only to the top-level help.
    if (arguments.constFirst() != "--help"_L1)
        return;
    // Commands and options apart; the developers' command is not listed.
    const qsizetype commands = text.indexOf(u"\nOpdrachten:\n"_s);
    const qsizetype options = text.indexOf(u"\nOpties:\n"_s);
    // Both headings must be present, with the commands section before the options.
    QVERIFY(commands > 0 && options > commands);
    QVERIFY(text.mid(options).contains(u"\n  --version "_s));
    // No line in the commands section may start with a dash, so options cannot end up among the
    // commands.
    QVERIFY(!text.mid(commands, options - commands).contains(u"\n  -"_s));
    // "host" must not appear anywhere in the top-level help, although "host -h" works.
    QVERIFY(!text.contains(u"host"_s));
}

// A name written in Latin-1 is a valid file name on Linux; it reads, writes and shows in a
// message byte for byte.
void TestCliConventions::namesThatAreNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Encoding the folder path as local bytes means the raw name byte can be appended to form a
    // path for the system calls.
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray plan = serializeProject(sampleProject()).toUtf8();
    // 0xE9 on its own is not valid UTF-8, so this name cannot pass through a QString unchanged.
    const QByteArray name = folder + "/caf\xe9.wdproj";
    // POSIX open takes the bytes as they are, and O_EXCL makes creation fail if the name already
    // exists.
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, plan.constData(), size_t(plan.size())), ssize_t(plan.size()));
    ::close(file);

    // The names reach the tool as bytes through the shell: QProcess would send them as UTF-8.
    const QString script = uR"sh(exec "$0" "$1" "$(printf "$2")" -o "$(printf "$3")")sh"_s;
    // Inside the script, $0 is the tool, $1 the command, $2 the input name and $3 the output name;
    // printf turns an escape such as \351 into the single raw byte.
    const auto run = [&dir, &script](const QStringList &arguments) {
        return testing::runProgram(
            u"/bin/sh"_s, QStringList{u"-c"_s, script, QString::fromUtf8(WENDRA_CLI)} + arguments,
            {}, {}, dir.path());
    };
    // The input name matches the file created above, and the output name contains the same byte.
    const CliRun csv = run({u"csv"_s, u"caf\\351.wdproj"_s, u"taken-\\351.csv"_s});
    QCOMPARE(csv.err, QByteArray());
    QCOMPARE(csv.exitCode, 0);
    const QByteArray written = folder + "/taken-\xe9.csv";
    // The output is checked by its byte name, which confirms the tool wrote the name exactly as it
    // received it.
    QCOMPARE(::access(written.constData(), F_OK), 0);

    // The message must repeat the unreadable name byte for byte, with exit 2 because the input is
    // missing.
    const CliRun missing = run({u"pdf"_s, u"w\\351g.wdproj"_s, u"x.pdf"_s});
    QCOMPARE(missing.err,
             QByteArray("wendra-cli: w\xe9g.wdproj: het bestand of de map bestaat niet (2)\n"));
    QCOMPARE(missing.exitCode, 2);
    // QTemporaryDir cannot name these files to remove them.
    ::unlink(name.constData());
    ::unlink(written.constData());
}

QTEST_GUILESS_MAIN(TestCliConventions)
#include "tst_cliconventions.moc"
