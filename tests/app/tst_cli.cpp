/*
 * Drives the wendra-cli program as a separate process and checks its exact standard output,
 * standard error and exit status for each command. Data functions describe each case as a row. The
 * test functions write the row's bytes into a temporary folder, put that file's path in place of
 * the FILE placeholder in both the arguments and the expected text, run the program and compare.
 * Expected output is often built with the same library calls the program uses, such as
 * serializeProject and importLogo, so a case checks that the program and the library agree byte
 * for byte.
 */
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "logo/logoimport.h"
#include "programrun.h"

#include <QBuffer>
#include <QImage>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

using CliRun = testing::ProgramRun;

// Runs wendra-cli with the arguments, feeding input on standard input, in the given locale.
CliRun runCli(const QStringList &arguments, const QByteArray &input = {},
              const QString &locale = u"C.UTF-8"_s)
{
    // The locale goes into both LC_ALL and LANG, overriding the C.UTF-8 that runProgram sets, so a
    // row can run the program in a plain C locale.
    return testing::runProgram(QString::fromUtf8(WENDRA_CLI), arguments, input,
                               {{u"LC_ALL"_s, locale}, {u"LANG"_s, locale}});
}

// Copies up to the first zero byte, so it suits only texts without embedded zeros.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void normalize_data();
    void normalize();
    void failures_data();
    void failures();
    void hostileInput_data();
    void hostileInput();
    void logo_data();
    void logo();
    void sampleRoundTripThroughPipe();
    void helpListsCommands();
    void commandHelp_data();
    void commandHelp();
    void version();

private:
    // One temporary folder shared by all cases; a file written again under the same name replaces
    // the earlier one, since WriteOnly truncates.
    QTemporaryDir m_dir;
    QString writeFile(const QString &name, const QByteArray &bytes);
};

void TestCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Returns the written file's path, or an empty string when opening or writing fails; callers check
// it with QVERIFY before using it.
QString TestCli::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestCli::normalize_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("expectedOut");

    // The serialised sample must come back unchanged, which makes serializeProject's output a
    // fixed point of normalize.
    const QByteArray sample = serializeProject(sampleProject()).toUtf8();
    QTest::newRow("sample file") << sample << u"C.UTF-8"_s << sample;
    // Two byte order marks at the start are both dropped, and the output equals the plain sample.
    QTest::newRow("byte order marks removed")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") + sample << u"C.UTF-8"_s << sample;

    ProjectDocument accented = sampleProject();
    accented.project.name = u"Café — ëën"_s;
    const QByteArray accentedText = serializeProject(accented).toUtf8();
    // Even in the C locale the accented name must come out byte for byte as serializeProject
    // writes it.
    QTest::newRow("UTF-8 output in the C locale") << accentedText << u"C"_s << accentedText;

    // Traced through the expected text: the phase name " Bouw " is trimmed to "Bouw", the unknown
    // phaseId "x" is replaced by "p", progress given as the text "49.5" becomes 50, the unknown
    // status "klaar" becomes not_started, the missing endDate takes the startDate, the unknown key
    // extra is dropped, and every absent field is written with its default.
    const QByteArray repaired = utf8(
        "{\"project\":{\"name\":\"Huis\",\"startDate\":\"2026-04-01\",\"endDate\":\"2026-04-30\"},"
        "\"phases\":[{\"id\":\"p\",\"name\":\" Bouw \",\"order\":2}],"
        "\"tasks\":[{\"id\":\"t\",\"phaseId\":\"x\",\"startDate\":\"2026-04-03\","
        "\"progress\":\"49.5\",\"status\":\"klaar\",\"order\":1.5}],\"extra\":true}");
    QTest::newRow("repairs applied") << repaired << u"C.UTF-8"_s
                                     << utf8("{\n"
                                             "  \"version\": 1,\n"
                                             "  \"project\": {\n"
                                             "    \"name\": \"Huis\",\n"
                                             "    \"company\": \"\",\n"
                                             "    \"projectNumber\": \"\",\n"
                                             "    \"address\": \"\",\n"
                                             "    \"description\": \"\",\n"
                                             "    \"startDate\": \"2026-04-01\",\n"
                                             "    \"endDate\": \"2026-04-30\",\n"
                                             "    \"logo\": \"\"\n"
                                             "  },\n"
                                             "  \"phases\": [\n"
                                             "    {\n"
                                             "      \"id\": \"p\",\n"
                                             "      \"name\": \"Bouw\",\n"
                                             "      \"order\": 2,\n"
                                             "      \"collapsed\": false\n"
                                             "    }\n"
                                             "  ],\n"
                                             "  \"parties\": [],\n"
                                             "  \"tasks\": [\n"
                                             "    {\n"
                                             "      \"id\": \"t\",\n"
                                             "      \"phaseId\": \"p\",\n"
                                             "      \"name\": \"\",\n"
                                             "      \"startDate\": \"2026-04-03\",\n"
                                             "      \"endDate\": \"2026-04-03\",\n"
                                             "      \"progress\": 50,\n"
                                             "      \"status\": \"not_started\",\n"
                                             "      \"priority\": \"normal\",\n"
                                             "      \"notes\": \"\",\n"
                                             "      \"order\": 1.5,\n"
                                             "      \"partyId\": \"\"\n"
                                             "    }\n"
                                             "  ],\n"
                                             "  \"milestones\": [],\n"
                                             "  \"dependencies\": [],\n"
                                             "  \"print\": {\n"
                                             "    \"paperSize\": \"A4\",\n"
                                             "    \"orientation\": \"auto\",\n"
                                             "    \"fitMode\": \"auto\",\n"
                                             "    \"margins\": \"normal\",\n"
                                             "    \"multiPage\": \"auto\",\n"
                                             "    \"customScale\": 100,\n"
                                             "    \"fullPage\": true,\n"
                                             "    \"horizontalPages\": 2\n"
                                             "  }\n"
                                             "}\n");
}

void TestCli::normalize()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, locale);
    QFETCH(QByteArray, expectedOut);
    // The file name holds a space and an accented letter, so the path passed on the command line
    // is not plain ASCII.
    const QString path = writeFile(u"project é.wdproj"_s, input);
    QVERIFY(!path.isEmpty());
    const CliRun run = runCli({u"normalize"_s, path}, {}, locale);
    // Standard error is compared first, so a failing run shows the program's message in the test
    // output.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expectedOut);
}

void TestCli::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("fileBytes"); // written to the file named "FILE" in arguments
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("expectedErr"); // FILE stands for the file's path

    const QString file = u"FILE"_s;
    // Every case where the text is not a project gives this same message and exit status 2,
    // whatever made the JSON unacceptable.
    const QByteArray invalid =
        "wendra-cli: FILE: " + msg(MessageKey::invalidProject).toUtf8() + '\n';
    const QByteArray notUtf8 =
        "wendra-cli: FILE: de gegevens zijn geen geldige UTF-8 (ongeldige byte op offset ";
    QTest::newRow("not JSON") << QStringList{u"normalize"_s, file} << utf8("{\"project\":") << 2
                              << invalid;
    QTest::newRow("root is a list")
        << QStringList{u"normalize"_s, file} << utf8("[{\"project\":{}}]") << 2 << invalid;
    QTest::newRow("project is text")
        << QStringList{u"normalize"_s, file} << utf8("{\"project\":\"x\"}") << 2 << invalid;
    QTest::newRow("empty file") << QStringList{u"normalize"_s, file} << QByteArray() << 2
                                << invalid;
    // The offset counts bytes from 0 at the start of the file: the bad byte right after the
    // opening quote of the name value sits at offset 20.
    QTest::newRow("invalid UTF-8")
        << QStringList{u"normalize"_s, file} << utf8("{\"project\":{\"name\":\"\xff\"}}") << 2
        << notUtf8 + "20)\n";
    // The last byte starts a sequence the file never finishes; the object takes 14 bytes and the
    // space one more, so that byte is at offset 15.
    QTest::newRow("truncated UTF-8") << QStringList{u"normalize"_s, file}
                                     << utf8("{\"project\":{}} \xc3") << 2 << notUtf8 + "15)\n";
    QTest::newRow("missing file")
        << QStringList{u"normalize"_s, u"/nonexistent/plan.wdproj"_s} << QByteArray() << 2
        << utf8("wendra-cli: /nonexistent/plan.wdproj: het bestand of de map bestaat niet (2)\n");
    QTest::newRow("directory") << QStringList{u"normalize"_s, u"/"_s} << QByteArray() << 2
                               << utf8("wendra-cli: /: dit is een map (21)\n");
    // /dev/zero never ends; the program must refuse it as not a regular file instead of reading
    // it.
    QTest::newRow("endless device")
        << QStringList{u"normalize"_s, u"/dev/zero"_s} << QByteArray() << 2
        << utf8("wendra-cli: /dev/zero: dit is geen gewoon bestand (maar bijvoorbeeld een "
                "apparaat of een pipe) en wordt daarom niet gelezen\n");
    QTest::newRow("no file named")
        << QStringList{u"normalize"_s} << QByteArray() << 2
        << utf8("wendra-cli: gebruik: wendra-cli normalize BESTAND; zie wendra-cli normalize "
                "--help.\n");
    QTest::newRow("sample takes no arguments")
        << QStringList{u"sample"_s, u"x"_s} << QByteArray() << 2
        << utf8("wendra-cli: gebruik: wendra-cli sample; zie wendra-cli sample --help.\n");
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2
                                << utf8("wendra-cli: gebruik: wendra-cli OPDRACHT [ARGUMENTEN]; "
                                        "zie wendra-cli --help.\n");
    QTest::newRow("unknown command")
        << QStringList{u"print"_s} << QByteArray() << 2
        << utf8("wendra-cli: onbekende opdracht 'print'. Zie wendra-cli --help.\n");
    // "-" reads the project from standard input, which is empty here, and the message names
    // standaardinvoer instead of a path.
    QTest::newRow("stdin that is not a project")
        << QStringList{u"normalize"_s, u"-"_s} << QByteArray() << 2
        << "wendra-cli: standaardinvoer: " + msg(MessageKey::invalidProject).toUtf8() + '\n';
}

void TestCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, fileBytes);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, expectedErr);
    // Only rows whose arguments contain FILE get a file; the others pass their own paths, or none,
    // unchanged.
    const qsizetype fileIndex = arguments.indexOf(u"FILE"_s);
    if (fileIndex >= 0) {
        arguments[fileIndex] = writeFile(u"input.wdproj"_s, fileBytes);
        QVERIFY(!arguments[fileIndex].isEmpty());
        // The placeholder in the expected message becomes the real path, so the comparison stays
        // exact.
        expectedErr.replace("FILE", arguments[fileIndex].toUtf8());
    }
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // A failure must write nothing to standard output.
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, expectedErr);
}

// Files built to break a reader: each gets a clear result, the normalised project or the
// failure text with exit status 2, and never a crash or a hang.
void TestCli::hostileInput_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<qint64>("fileSize"); // the file is extended with zeros to this size
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errorPart");  // what standard error must hold
    QTest::addColumn<QByteArray>("outputPart"); // what the normalised project must hold
    QTest::addColumn<int>("dependencies");      // links kept; -1 when nothing is written

    // Without the "wendra-cli: path:" prefix, because these rows only check that standard error
    // contains the text.
    const QByteArray invalid = msg(MessageKey::invalidProject).toUtf8() + '\n';
    // A fileSize of 0 leaves the file as written; hostileInput resizes only when the size is above
    // 0.
    const qint64 asWritten = 0;
    const int deep = 100000;
    // 100 000 opening brackets, then as many closing ones: well formed but deep, and the row
    // expects exit 2 with the invalid-project message.
    QTest::newRow("arrays nested 100 000 deep")
        << "{\"project\":{},\"tasks\":" + QByteArray(deep, '[') + QByteArray(deep, ']') + '}'
        << asWritten << 2 << invalid << QByteArray() << -1;
    QTest::newRow("objects nested 100 000 deep, never closed")
        << "{\"project\":" + QByteArray("{\"a\":").repeated(deep) << asWritten << 2 << invalid
        << QByteArray() << -1;
    // 100 000 000 bytes is above the 64 MiB, that is 67 108 864 bytes, that the message names.
    QTest::newRow("100 MB file") << QByteArray("{\"project\":{}}") << qint64(100) * 1000 * 1000 << 2
                                 << QByteArray("is groter dan 64 MiB") << QByteArray() << -1;

    // 1 000 tasks and 100 000 links that run in circles: the first link into each task is
    // kept, which closes one circle through all of them.
    QByteArray cycles = "{\"project\":{},\"tasks\":[";
    const int tasks = 1000;
    for (int i = 0; i < tasks; ++i)
        cycles += QByteArray(i ? "," : "") + "{\"id\":\"t" + QByteArray::number(i) + "\"}";
    cycles += "],\"dependencies\":[";
    for (int i = 0; i < 100000; ++i) {
        // Worked for the first thousand links, where i / tasks is 0: t0 to t1, t1 to t2, up to
        // t999 to t0. From i = 1000 on the target moves one further each thousand, so i = 1000
        // links t0 to t2. Every later link is a second link into a task and is dropped, leaving
        // 1000.
        cycles += QByteArray(i ? "," : "") + "{\"fromTaskId\":\"t" + QByteArray::number(i % tasks) +
                  "\",\"toTaskId\":\"t" + QByteArray::number((i + 1 + i / tasks) % tasks) + "\"}";
    }
    cycles += "]}";
    QTest::newRow("100 000 links in cycles") << cycles << asWritten << 0 << QByteArray()
                                             << QByteArray("\"fromTaskId\": \"t999\"") << tasks;

    // 1e999 and -1e999 overflow a double, and 1.8e308 is above its largest finite value; the row
    // expects exit 0 and a task written with progress 0 and order 0.
    QTest::newRow("numbers beyond a double")
        << QByteArray("{\"project\":{},\"tasks\":[{\"progress\":1e999,\"order\":-1e999},"
                      "{\"progress\":1.8e308,\"order\":1e-400}],\"print\":{\"customScale\":1e999}}")
        << asWritten << 0 << QByteArray()
        << QByteArray("\"progress\": 0,\n      \"status\": \"not_started\",\n      \"priority\": "
                      "\"normal\",\n      \"notes\": \"\",\n      \"order\": 0,")
        << 0;
    // The escaped pair is written as the four UTF-8 bytes of one character, while each unpaired
    // escape stays an escape, in lower case.
    QTest::newRow("escaped lone surrogates")
        << QByteArray("{\"project\":{\"name\":\"a\\ud800\\udc00\\udc00b\\uD83D\"}}") << asWritten
        << 0 << QByteArray() << QByteArray("\"name\": \"a\xf0\x90\x80\x80\\udc00b\\ud83d\",") << 0;
    // \x is not a JSON escape, so the whole file is rejected.
    QTest::newRow("unknown escape") << QByteArray("{\"project\": {\"name\": \"a\\xb\"}}")
                                    << asWritten << 2 << invalid << QByteArray() << -1;
}

void TestCli::hostileInput()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(qint64, fileSize);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errorPart);
    QFETCH(QByteArray, outputPart);
    QFETCH(int, dependencies);
    const QString path = writeFile(u"hostile.wdproj"_s, fileBytes);
    QVERIFY(!path.isEmpty());
    if (fileSize > 0)
        QVERIFY(QFile::resize(path, fileSize)); // sparse: costs no disk space

    const CliRun run = runCli({u"normalize"_s, path});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(errorPart), run.err.constData());
    // -1 marks rows that must fail, so nothing may reach standard output.
    if (dependencies < 0) {
        QCOMPARE(run.out, QByteArray());
        return;
    }
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains(outputPart), run.out.left(2000).constData());
    // The output must parse again, keep the expected number of links and serialise back to the
    // same bytes.
    const std::optional<ProjectDocument> written = parseProject(QString::fromUtf8(run.out));
    QVERIFY(written.has_value());
    QCOMPARE(written->dependencies.size(), dependencies);
    QCOMPARE(serializeProject(*written).toUtf8(), run.out);
}

void TestCli::logo_data()
{
    QTest::addColumn<QStringList>("arguments"); // "FILE" stands for the written file's path
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("expectedOut");
    QTest::addColumn<QByteArray>("expectedErr");

    // A 400 by 300 PNG of one colour, made in memory, serves as the valid picture.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Computes the expected data URL with the library's importLogo from the same name, type and
    // bytes, so the program's output must match the library's.
    const auto stored = [](const QString &name, const QString &type,
                           const QByteArray &bytes) -> QByteArray {
        return importLogo({name, type, bytes.size(), [bytes] { return bytes; }}).dataUrl.toUtf8() +
               '\n';
    };
    const QString logo = u"logo"_s;
    const QString file = u"FILE"_s;
    const QString type = u"--type"_s;
    const QByteArray svg = utf8(R"(<svg xmlns="http://www.w3.org/2000/svg"><circle r="4"/></svg>)");
    // The stored SVG gains a width and height of 256 on its root element; the rest of the markup
    // is kept.
    const QByteArray svgStored =
        "data:image/svg+xml;base64," +
        utf8(R"(<svg width="256" height="256" xmlns="http://www.w3.org/2000/svg">)"
             R"(<circle r="4"/></svg>)")
            .toBase64() +
        '\n';
    // FILE in a message stands for the path of the file.
    const QByteArray typeError = "wendra-cli: FILE: " + msg(MessageKey::logoType).toUtf8() + '\n';
    const QByteArray readError = "wendra-cli: FILE: " + msg(MessageKey::logoRead).toUtf8() + '\n';
    const QByteArray externalError =
        "wendra-cli: FILE: " + msg(MessageKey::logoExternal).toUtf8() + '\n';
    const QByteArray usage = utf8("wendra-cli: gebruik: wendra-cli logo AFBEELDING [--type MIME]; "
                                  "zie wendra-cli logo --help.\n");

    // The extension decides the type, even when written in capitals.
    QTest::newRow("PNG by name") << QStringList{logo, file} << u"Logo.PNG"_s << png << 0
                                 << stored(u"Logo.PNG"_s, {}, png) << QByteArray();
    QTest::newRow("type given after the file")
        << QStringList{logo, file, type, u"image/png"_s} << u"beeld"_s << png << 0
        << stored(u"beeld"_s, u"image/png"_s, png) << QByteArray();
    // --type overrides the .txt name and is matched without regard to case.
    QTest::newRow("SVG by --type= before the file")
        << QStringList{logo, u"--type=IMAGE/SVG+XML"_s, file} << u"logo.txt"_s << svg << 0
        << svgStored << QByteArray();
    // "beeld" has no extension and no --type is given, so the type is unknown.
    QTest::newRow("no type given")
        << QStringList{logo, file} << u"beeld"_s << png << 2 << QByteArray() << typeError;
    QTest::newRow("GIF") << QStringList{logo, file} << u"logo.gif"_s << utf8("GIF89a") << 2
                         << QByteArray() << typeError;
    QTest::newRow("too large") << QStringList{logo, file} << u"groot.png"_s
                               << QByteArray(2097153, '\0') << 2 << QByteArray()
                               << "wendra-cli: FILE: " + msg(MessageKey::logoSize).toUtf8() + '\n';
    // Half a PNG passes the type check but cannot be read.
    QTest::newRow("damaged PNG") << QStringList{logo, file} << u"logo.png"_s
                                 << png.left(png.size() / 2) << 2 << QByteArray() << readError;
    // An SVG that refers to a file outside itself is refused.
    QTest::newRow("SVG naming a file")
        << QStringList{logo, file} << u"logo.svg"_s
        << utf8(
               R"(<svg xmlns="http://www.w3.org/2000/svg"><image href="file:///etc/passwd"/></svg>)")
        << 2 << QByteArray() << externalError;
    // An empty fileName tells logo() to write no file and to leave the arguments as they are.
    QTest::newRow("missing file")
        << QStringList{logo, u"/nonexistent/logo.gif"_s} << QString() << QByteArray() << 2
        << QByteArray()
        << utf8("wendra-cli: /nonexistent/logo.gif: het bestand of de map bestaat niet (2)\n");
    QTest::newRow("folder") << QStringList{logo, u"/"_s} << QString() << QByteArray() << 2
                            << QByteArray() << utf8("wendra-cli: /: dit is een map (21)\n");
    QTest::newRow("no file named")
        << QStringList{logo} << QString() << QByteArray() << 2 << QByteArray() << usage;
    // Both FILE arguments become the same path, yet two file arguments are still a usage error.
    QTest::newRow("two files") << QStringList{logo, file, file} << u"logo.png"_s << png << 2
                               << QByteArray() << usage;
    QTest::newRow("type without a value")
        << QStringList{logo, file, type} << u"logo.png"_s << png << 2 << QByteArray()
        << utf8("wendra-cli: --type verwacht een waarde.\n");
    QTest::newRow("unknown option")
        << QStringList{logo, u"--mime=image/png"_s, file} << u"logo.png"_s << png << 2
        << QByteArray() << utf8("wendra-cli: onbekende optie '--mime' voor logo.\n");
}

void TestCli::logo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, fileBytes);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, expectedOut);
    QFETCH(QByteArray, expectedErr);
    if (!fileName.isEmpty()) {
        const QString path = writeFile(fileName, fileBytes);
        QVERIFY(!path.isEmpty());
        // Every argument that is exactly FILE is replaced; other arguments are left alone.
        arguments.replaceInStrings(QRegularExpression(u"^FILE$"_s), path);
        expectedErr.replace("FILE", path.toUtf8());
    }
    const CliRun run = runCli(arguments);
    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, expectedOut);
}

void TestCli::sampleRoundTripThroughPipe()
{
    const CliRun sample = runCli({u"sample"_s});
    QCOMPARE(sample.exitCode, 0);
    QCOMPARE(sample.out, serializeProject(sampleProject()).toUtf8());

    // The sample, fed in through /dev/stdin, must come back byte for byte, so normalize leaves it
    // as it is.
    const CliRun normalized = runCli({u"normalize"_s, u"/dev/stdin"_s}, sample.out);
    QCOMPARE(normalized.exitCode, 0);
    QCOMPARE(normalized.out, sample.out);
}

void TestCli::helpListsCommands()
{
    const CliRun help = runCli({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    // Each command is matched with its leading newline and two-space indent, so a match inside
    // other text does not count.
    QVERIFY(help.out.contains("\n  normalize BESTAND "));
    QVERIFY(help.out.contains("\n  sample "));
    QVERIFY(help.out.contains("\n  logo AFBEELDING [--type MIME]\n"));
    QVERIFY(help.out.contains("\n  export BESTAND --format FORMAAT -o UITVOER [OPTIES]\n"));
    QVERIFY(help.out.contains("\n  holidays JAAR [BESTAND] "));
    QVERIFY(help.out.contains("\n  --version "));
}

void TestCli::commandHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("usage");  // the first line of the help
    QTest::addColumn<QByteArray>("option"); // one option the help must explain

    const QString help = u"--help"_s;
    const QString shortHelp = u"-h"_s;
    // Adds one row; the braced lists of C strings convert to QStringList.
    const auto row = [](const char *name, const QStringList &arguments, const char *usage,
                        const char *option) {
        QTest::newRow(name) << arguments << QByteArray(usage) << QByteArray(option);
    };
    row("normalize", {"normalize", help}, "Gebruik: wendra-cli normalize BESTAND\n", "-h, --help");
    row("sample", {"sample", shortHelp}, "Gebruik: wendra-cli sample\n", "-h, --help");
    row("csv", {"csv", help}, "Gebruik: wendra-cli csv BESTAND [-o UITVOER]\n",
        "-o, --output UITVOER");
    row("layout", {"layout", shortHelp}, "Gebruik: wendra-cli layout BESTAND [OPTIES]\n",
        "--full-page on|off");
    row("logo", {"logo", help}, "Gebruik: wendra-cli logo AFBEELDING [--type MIME]\n", "--type");
    row("pdf", {"pdf", help}, "Gebruik: wendra-cli pdf BESTAND -o UITVOER [OPTIES]\n",
        "--orientation auto|portrait|landscape");
    row("export", {"export", help},
        "Gebruik: wendra-cli export BESTAND --format FORMAAT -o UITVOER [OPTIES]\n",
        "--format pdf|csv|png|mspdi");
    row("holidays", {"holidays", help}, "Gebruik: wendra-cli holidays JAAR [BESTAND]\n",
        "-h, --help");
    row("host", {"host", shortHelp}, "Gebruik: wendra-cli host OPDRACHT [JSON-ARGUMENTEN]\n",
        "-h, --help");
    // Asking for help wins over a call that would otherwise fail or write a file.
    row("after other arguments", {"pdf", "/nonexistent/plan.wdproj", "-o", "FILE", help},
        "Gebruik: wendra-cli pdf BESTAND -o UITVOER [OPTIES]\n", "--paper A4|A3|A2|A1");
    // sample with an argument is a usage error without -h; with -h it prints help and exits 0.
    row("instead of a usage error", {"sample", "x", shortHelp}, "Gebruik: wendra-cli sample\n",
        "-h, --help");
}

void TestCli::commandHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, usage);
    QFETCH(QByteArray, option);
    // FILE becomes a path in the temporary folder, and the test then checks that no file appeared
    // there, so help is given before anything is written.
    const QString target = m_dir.filePath(u"help.pdf"_s);
    arguments.replaceInStrings(QRegularExpression(u"^FILE$"_s), target);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(usage), run.out.constData());
    QVERIFY2(run.out.contains(QByteArray("\n  ").append(option)), run.out.constData());
    QVERIFY(run.out.endsWith('\n'));
    QVERIFY(!QFile::exists(target));
}

void TestCli::version()
{
    // An argument after --version is ignored, and the version is still printed.
    for (const QString &arguments : {u"--version"_s, u"--version x"_s}) {
        const CliRun run = runCli(arguments.split(QLatin1Char(' ')));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("wendra-cli " WENDRA_VERSION "\n"));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
