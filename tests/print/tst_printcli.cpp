/*
 * Runs the command-line tool as a separate process through runCli and checks its layout, csv and
 * pdf commands against the in-process engine. The layout JSON must equal printLayoutJson of
 * computePrintLayout, the CSV must equal csvText, and the PDF page sizes must follow the computed
 * layout. initTestCase writes the one shared project file, stored with large margins, and every
 * test reads it, so expected settings are built over a PrintSettings with large margins. Failure
 * rows check the exit status, the exact message on standard error and an empty standard output.
 */
#include "clirun.h"
#include "document/projectfile.h"
#include "pdfreader.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"
#include "print/engine/printsettingsentry.h"
#include "printfixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

using namespace wendra;
using wendra::testing::planFixture;
using wendra::testing::Run;
using wendra::testing::runCli;
using wendra::testing::runWithPaths;
using wendra::testing::settingsFrom;

namespace {

// The member names of an object in the order in which the text lists them.
QStringList memberOrder(const QByteArray &objectText)
{
    QStringList names;
    // Nesting depth, counting braces and brackets alike; names are taken only at depth 1, the
    // object's own members.
    int depth = 0;
    bool inString = false;
    QString current;
    // True between a ':' and the next ',' or opening bracket, so a string read there is a value,
    // not a name.
    bool afterColon = false;
    for (qsizetype i = 0; i < objectText.size(); ++i) {
        const char c = objectText.at(i);
        if (inString) {
            if (c == '\\') {
                // A backslash skips the escaped character, so an escaped quote does not end the
                // string; neither character is added to current.
                ++i;
            } else if (c == '"') {
                inString = false;
                // For example, in {"a": "x", "b": ["c"]} the names are a and b: "x" follows a
                // colon, and "c" lies at depth 2.
                if (depth == 1 && !afterColon)
                    names.append(current);
            } else {
                current += QLatin1Char(c);
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
            // Reset on opening, so the first key of a nested object is read as a name at its own
            // depth.
            afterColon = false;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':') {
            afterColon = true;
        } else if (c == ',') {
            afterColon = false;
        }
    }
    return names;
}

} // namespace

class TestPrintCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutMatchesTheEngine_data();
    void layoutMatchesTheEngine();
    void layoutMembersInOrder();
    void legendSheetsInTheLayout();
    void badOptions_data();
    void badOptions();
    void notAProject_data();
    void notAProject();
    void csvToStandardOutputAndFile();
    void settingsEntries_data();
    void settingsEntries();
    void pdfWithStoredAndGivenSettings_data();
    void pdfWithStoredAndGivenSettings();
    void pdfRefusals_data();
    void pdfRefusals();

private:
    QTemporaryDir m_dir;
    QString m_plan; // 120 days, two phases and two milestones, large margins stored
};

void TestPrintCli::initTestCase()
{
    // Fixes the footer's print date; pdfWithStoredAndGivenSettings looks for it on page 1.
    qputenv("WENDRA_TODAY", "2000-01-01");
    QVERIFY(m_dir.isValid());
    ProjectDocument document = planFixture(120, {8, 10}, 2, 1);
    // Notes with a semicolon, quotes and a line break, for the CSV quoting check.
    document.tasks[0].notes = u"Eerst; dan \"daarna\"\nklaar"_s;
    // Stored large margins; every expected layout starts from these.
    document.print.margins = MarginSize::Large;
    m_plan = m_dir.filePath(u"plan.wdproj"_s);
    QFile file(m_plan);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(serializeProject(document).toUtf8());
}

void TestPrintCli::layoutMatchesTheEngine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected"); // settings on top of the stored ones, as applied

    QTest::newRow("stored settings") << QStringList{} << "";
    QTest::newRow("paper and orientation")
        << QStringList{"--paper", "A3", "--orientation", "portrait"}
        << "paper=A3 orientation=portrait";
    // Both option forms are read, and a repeated option keeps its last value, so --fit custom
    // overrides --fit=actual.
    QTest::newRow("equals form, last value wins")
        << QStringList{"--fit=actual", "--margins", "small", "--fit", "custom", "--scale=150"}
        << "fit=custom margins=small scale=150";
    QTest::newRow("manual split without full page")
        << QStringList{"--split", "manual", "--pages", "3", "--full-page", "off"}
        << "split=manual pages=3 full=off";
    // Out-of-range numbers are accepted and adjusted rather than refused: a scale of 0 reads as
    // the default 100, 1000 is clamped to 400 and 10 is raised to 25.
    QTest::newRow("scale 0 reads as 100")
        << QStringList{"--fit", "custom", "--scale", "0"} << "fit=custom scale=100";
    QTest::newRow("scale 1000 reads as 400")
        << QStringList{"--fit", "custom", "--scale", "1000"} << "fit=custom scale=400";
    QTest::newRow("scale 10 reads as 25")
        << QStringList{"--fit", "custom", "--scale", "10"} << "fit=custom scale=25";
    // Page counts are rounded half up and clamped, so 2.5 becomes 3 and 30 becomes 24.
    QTest::newRow("pages 2.5 reads as 3")
        << QStringList{"--split", "manual", "--pages", "2.5"} << "split=manual pages=3";
    QTest::newRow("pages 30 reads as 24")
        << QStringList{"--split", "manual", "--pages", "30"} << "split=manual pages=24";
    // The same options as other rows; only this data tag makes the test put the file path after
    // them.
    QTest::newRow("file after the options")
        << QStringList{"--split", "off", "--full-page", "on"} << "split=off full=on";
}

void TestPrintCli::layoutMatchesTheEngine()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);

    PrintSettings stored;
    stored.margins = MarginSize::Large;
    const PrintSettings settings = settingsFrom(expected, stored);
    const bool fileLast = QTest::currentDataTag() == "file after the options"_L1;
    // The subcommand comes first in both orders; only the place of the plan path changes.
    const QStringList args = QStringList{u"layout"_s} + (fileLast ? options + QStringList{m_plan}
                                                                  : QStringList{m_plan} + options);
    const Run run = runCli(args);
    // Success means an empty standard error and status 0.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);

    QFile file(m_plan);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ProjectDocument document = parseProject(QString::fromUtf8(file.readAll())).value();
    // The output must match the engine's JSON character for character.
    QCOMPARE(QString::fromUtf8(run.out), printLayoutJson(computePrintLayout(document, settings)));

    // Numbers are written so that they read back to the very same doubles.
    const PrintLayout layout = computePrintLayout(document, settings);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonArray pages = json.value("pages"_L1).toArray();
    QCOMPARE(pages.size(), layout.pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QJsonObject page = pages.at(i).toObject();
        QCOMPARE(page.value("dayWidth"_L1).toDouble(), layout.pages.at(i).dayWidth);
        QCOMPARE(page.value("rowHeight"_L1).toDouble(), layout.pages.at(i).rowHeight);
        QCOMPARE(page.value("labelWidth"_L1).toDouble(), layout.pages.at(i).labelWidth);
    }
}

void TestPrintCli::layoutMembersInOrder()
{
    const Run run = runCli({u"layout"_s, m_plan, u"--fit"_s, u"actual"_s});
    QCOMPARE(run.status, 0);
    // Top-level member order of the layout output, in the order a reader of the text meets it.
    QCOMPARE(memberOrder(run.out),
             (QStringList{"orientation", "paperWidth", "paperHeight", "readable", "warning",
                          "dayCount", "rowCount", "monthSpan", "scalePercent", "columns",
                          "rowBands", "settings", "recommendation", "pages"}));
    // Ten is the length of the searched text, so pageStart lands just after the array's opening
    // bracket.
    const qsizetype pageStart = run.out.indexOf("\"pages\": [") + 10;
    // Six is the length of a newline, four spaces and '}', the indentation at which a page object
    // closes in this output, so pageEnd lands just after the first page's closing brace.
    const qsizetype pageEnd = run.out.indexOf("\n    }", pageStart) + 6;
    // memberOrder runs on the first page object alone, starting from its opening brace.
    QCOMPARE(
        memberOrder(run.out.mid(run.out.indexOf('{', pageStart), pageEnd - pageStart)),
        (QStringList{"number",       "pageCount",   "paperWidth",   "paperHeight",  "margin",
                     "headerHeight", "scaleHeight", "footerHeight", "legendHeight", "labelWidth",
                     "chartLeft",    "chartWidth",  "dayWidth",     "rowHeight",    "rangeStart",
                     "dayStart",     "dayCount",    "rows",         "headerMode",   "showLogo",
                     "sliceStart",   "sliceEnd",    "column",       "band"}));

    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value("orientation"_L1).toString(), u"landscape"_s);
    // The layout reports the orientation it chose, while settings keep what was asked for, here
    // auto.
    QCOMPARE(json.value("settings"_L1).toObject().value("orientation"_L1), QJsonValue(u"auto"_s));
    QCOMPARE(json.value("recommendation"_L1).toObject().keys(),
             (QStringList{"orientation", "paperSize", "reason"}));
    const QJsonObject firstRow = json.value("pages"_L1)
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value("rows"_L1)
                                     .toArray()
                                     .first()
                                     .toObject();
    // The first row of the first page is the first phase, given by kind and id only.
    QCOMPARE(firstRow, (QJsonObject{{"kind", "phase"}, {"id", "f1"}}));
}

void TestPrintCli::legendSheetsInTheLayout()
{
    // 400 parties push the legend onto sheets of its own.
    const PrintLayout layout = computePrintLayout(planFixture(120, {8, 10}, 2, 400));
    const QJsonArray pages =
        QJsonDocument::fromJson(printLayoutJson(layout).toUtf8()).object().value("pages").toArray();
    QCOMPARE(pages.size(), layout.pages.size());
    // Plan pages read as they always have; only the legend's own sheets name their kind and
    // the run of legend lines they hold.
    const QJsonObject plan = pages.first().toObject();
    QVERIFY(!plan.contains("kind"));
    QVERIFY(!plan.contains("legendLines"));
    QCOMPARE(plan.value("legendHeight").toDouble(), 0.0);
    const QJsonObject sheet = pages.last().toObject();
    QCOMPARE(sheet.value("kind").toString(), u"legend"_s);
    // Legend sheets carry the first legend line they hold and how many lines they hold, exactly as
    // in the layout.
    QCOMPARE(sheet.value("legendFirstLine").toInt(), layout.pages.last().legendFirstLine);
    QCOMPARE(sheet.value("legendLines").toInt(), layout.pages.last().legendLines);
    // A legend sheet belongs to no row band: band -1 and no rows.
    QCOMPARE(sheet.value("band").toInt(), -1);
    QCOMPARE(sheet.value("rows").toArray().size(), 0);
}

void TestPrintCli::badOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Usage errors give status 2 and one line that names the bad value and lists the accepted
    // ones.
    QTest::newRow("unknown paper") << QStringList{"--paper", "A5"} << 2
                                   << "wendra-cli: ongeldige waarde 'A5' voor --paper; kies A4, "
                                      "A3, A2 of A1.\n";
    // Values are case-sensitive, so a4 is refused.
    QTest::newRow("paper in lower case") << QStringList{"--paper=a4"} << 2
                                         << "wendra-cli: ongeldige waarde 'a4' voor --paper; "
                                            "kies A4, A3, A2 of A1.\n";
    QTest::newRow("orientation") << QStringList{"--orientation", "liggend"} << 2
                                 << "wendra-cli: ongeldige waarde 'liggend' voor --orientation; "
                                    "kies auto, portrait of landscape.\n";
    QTest::newRow("fit") << QStringList{"--fit", "page"} << 2
                         << "wendra-cli: ongeldige waarde 'page' voor --fit; kies auto, width, "
                            "height, actual of custom.\n";
    // An empty value is reported as '' rather than as a missing value.
    QTest::newRow("margins") << QStringList{"--margins", ""} << 2
                             << "wendra-cli: ongeldige waarde '' voor --margins; kies small, "
                                "normal of large.\n";
    QTest::newRow("split") << QStringList{"--split", "on"} << 2
                           << "wendra-cli: ongeldige waarde 'on' voor --split; kies off, auto "
                              "of manual.\n";
    QTest::newRow("scale not a number") << QStringList{"--scale", "veel"} << 2
                                        << "wendra-cli: ongeldige waarde 'veel' voor --scale; "
                                           "kies een getal (procent, 25 tot 400).\n";
    // inf is refused, while a finite page count that is too large, such as 30, is clamped.
    QTest::newRow("pages infinite") << QStringList{"--pages", "inf"} << 2
                                    << "wendra-cli: ongeldige waarde 'inf' voor --pages; kies "
                                       "een getal (1 tot 24).\n";
    QTest::newRow("full page") << QStringList{"--full-page", "ja"} << 2
                               << "wendra-cli: ongeldige waarde 'ja' voor --full-page; kies on "
                                  "of off.\n";
    // An option at the end of the arguments, with no value after it.
    QTest::newRow("missing value")
        << QStringList{"--paper"} << 2 << "wendra-cli: --paper verwacht een waarde.\n";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 2
                                    << "wendra-cli: onbekende optie '--colour' voor layout.\n";
}

void TestPrintCli::badOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = runCli(QStringList{u"layout"_s, m_plan} + options);
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.err), message);
    // Errors print nothing on standard output.
    QCOMPARE(run.out, QByteArray());
}

void TestPrintCli::notAProject_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("csv") << "csv";
    QTest::newRow("layout") << "layout";
}

void TestPrintCli::notAProject()
{
    QFETCH(QString, command);
    const QString path = m_dir.filePath(u"list.wdproj"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Valid JSON, but an array rather than a project object.
    file.write("[1, 2, 3]");
    file.close();
    const Run run = runCli({command, path});
    QCOMPARE(run.status, 2);
    QCOMPARE(QString::fromUtf8(run.err),
             u"wendra-cli: %1: Dit bestand is geen geldig Wendra-project.\n"_s.arg(path));
    QCOMPARE(run.out, QByteArray());

    // A missing file also ends with status 2, and its message names the path.
    const Run missing = runCli({command, m_dir.filePath(u"nergens.wdproj"_s)});
    QCOMPARE(missing.status, 2);
    QVERIFY(missing.err.contains("nergens.wdproj"));
}

void TestPrintCli::csvToStandardOutputAndFile()
{
    QFile file(m_plan);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected =
        csvText(parseProject(QString::fromUtf8(file.readAll())).value()).toUtf8();
    // csvText's output carries these three leading bytes, and both outputs below must keep them.
    QVERIFY(expected.startsWith("\xEF\xBB\xBF"));
    // The notes field is quoted for its semicolon and quotes, its inner quotes are doubled, its
    // line break becomes a space and the record ends in CR LF.
    QVERIFY(expected.contains("\"Eerst; dan \"\"daarna\"\" klaar\"\r\n"));

    const Run toStdout = runCli({u"csv"_s, m_plan});
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.out, expected);

    const QString target = m_dir.filePath(u"taken.csv"_s);
    // With -o the table goes to the file and standard output stays empty.
    const Run toFile = runCli({u"csv"_s, m_plan, u"-o"_s, target});
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.out, QByteArray());
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);

    // A folder cannot be replaced by the table.
    const Run onFolder = runCli({u"csv"_s, m_plan, u"-o"_s, m_dir.path()});
    // Write failures end with status 1; the message gives the path, the system's text and the
    // error number.
    QCOMPARE(onFolder.status, 1);
    QCOMPARE(onFolder.err, "wendra-cli: " + m_dir.path().toUtf8() + ": dit is een map (21)\n");
    QVERIFY(QFileInfo(m_dir.path()).isDir());

    // -x is not an option of csv, so this is a usage error with status 2.
    const Run usage = runCli({u"csv"_s, m_plan, u"-x"_s, target});
    QCOMPARE(usage.status, 2);
}

void TestPrintCli::settingsEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("pages");

    // Each text is read once as a number and mapped by both functions. The scale is kept to 25 to
    // 400, with 100 for a missing or zero entry, and the page count to 1 to 24, with 1 as its
    // default.
    QTest::newRow("empty") << "" << 100 << 1;
    QTest::newRow("not a number") << "abc" << 100 << 1;
    QTest::newRow("zero") << "0" << 100 << 1;
    // 2.5 gives 3 pages; as a scale it is below 25 and becomes 25.
    QTest::newRow("half rounds up") << "2.5" << 25 << 3;
    // A negative entry is raised to the minimum of each range, not to the default.
    QTest::newRow("negative") << "-7" << 25 << 1;
    // Spaces around the number are ignored. 150 is a valid scale but clamps to 24 pages.
    QTest::newRow("in range") << " 150 " << 150 << 24;
    // 1e300 clamps to the maximum of both ranges.
    QTest::newRow("too large") << "1e300" << 400 << 24;
    // 12.49 rounds down to 12 pages; as a scale it is below 25 and becomes 25.
    QTest::newRow("just below a half") << "12.49" << 25 << 12;
}

void TestPrintCli::settingsEntries()
{
    QFETCH(QString, text);
    QFETCH(int, scale);
    QFETCH(int, pages);
    QCOMPARE(customScaleFromEntry(numberEntry(text)), scale);
    QCOMPARE(horizontalPagesFromEntry(numberEntry(text)), pages);
}

void TestPrintCli::pdfWithStoredAndGivenSettings_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected"); // settings on top of the stored ones

    QTest::newRow("stored settings") << QStringList{} << "";
    QTest::newRow("A3 portrait") << QStringList{"--paper", "A3", "--orientation=portrait"}
                                 << "paper=A3 orientation=portrait";
    QTest::newRow("manual split") << QStringList{"--split", "manual", "--pages", "3"}
                                  << "split=manual pages=3";
}

void TestPrintCli::pdfWithStoredAndGivenSettings()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const QString target = m_dir.filePath(u"plan.pdf"_s);
    // Removes the PDF from the previous data row, so the checks below read only this run's file.
    QFile::remove(target);
    const Run run = runCli(QStringList{u"pdf"_s, m_plan, u"-o"_s, target} + options);
    // A successful pdf run prints nothing on either stream.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(testing::passesQpdfCheck(target));

    PrintSettings stored;
    stored.margins = MarginSize::Large;
    QFile file(m_plan);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ProjectDocument document = parseProject(QString::fromUtf8(file.readAll())).value();
    // The stored large margins plus the row's settings give the layout the file must follow.
    const PrintLayout layout = computePrintLayout(document, settingsFrom(expected, stored));
    const QList<QSizeF> sizes = testing::pdfPageSizes(target);
    QCOMPARE(sizes.size(), layout.pages.size());
    // The writer gives a sheet whole points.
    QVERIFY(std::abs(sizes.first().width() - layout.paperWidth * testing::pointsPerMm) < 1);
    QVERIFY(std::abs(sizes.first().height() - layout.paperHeight * testing::pointsPerMm) < 1);
    // The title is read back from the file's metadata.
    QCOMPARE(testing::pdfInfo(target, u"Title"_s), u"Proef"_s);
    // WENDRA_TODAY is the print date of the footer.
    QVERIFY(testing::pdfText(target, 1).contains(u"01-01-2000"_s));
}

void TestPrintCli::pdfRefusals_data()
{
    QTest::addColumn<QStringList>("args"); // PLAN, OUT and FOLDER stand for the paths
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // the start of standard error

    QTest::newRow("bad value") << QStringList{"PLAN", "-o", "OUT", "--paper", "A5"} << 2
                               << "wendra-cli: ongeldige waarde 'A5' voor --paper; kies A4, A3, "
                                  "A2 of A1.\n";
    QTest::newRow("unknown option") << QStringList{"PLAN", "-o", "OUT", "--kleur", "rood"} << 2
                                    << "wendra-cli: onbekende optie '--kleur' voor pdf.\n";
    QTest::newRow("option without value") << QStringList{"PLAN", "-o", "OUT", "--fit"} << 2
                                          << "wendra-cli: --fit verwacht een waarde.\n";
    QTest::newRow("no output") << QStringList{"PLAN"} << 2
                               << "wendra-cli: gebruik: wendra-cli pdf BESTAND -o UITVOER "
                                  "[OPTIES]; zie wendra-cli pdf --help.\n";
    QTest::newRow("-o without a path")
        << QStringList{"PLAN", "-o"} << 2 << "wendra-cli: -o verwacht een waarde.\n";
    QTest::newRow("not a project") << QStringList{"LIST", "-o", "OUT"} << 2
                                   << "wendra-cli: LIST: Dit bestand is geen geldig "
                                      "Wendra-project.\n";
    // A missing input gives the path, the system's message and the error number.
    QTest::newRow("missing file") << QStringList{"NOWHERE", "-o", "OUT"} << 2
                                  << "wendra-cli: NOWHERE: het bestand of de map bestaat niet "
                                     "(2)\n";
    // A folder as the target gives status 1, as it does for csv.
    QTest::newRow("target is a folder")
        << QStringList{"PLAN", "-o", "FOLDER"} << 1 << "wendra-cli: FOLDER: dit is een map (21)\n";
}

void TestPrintCli::pdfRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString list = dir.filePath(u"list.wdproj"_s);
    QFile listFile(list);
    QVERIFY(listFile.open(QIODevice::WriteOnly));
    listFile.write("[1, 2, 3]");
    listFile.close();
    const QString folder = dir.filePath(u"folder"_s);
    // A folder to name as the target; it must still be empty afterwards.
    QVERIFY(QDir().mkdir(folder));
    // An earlier PDF stays as it was when the new one cannot be made.
    const QString out = dir.filePath(u"plan.pdf"_s);
    QFile earlier(out);
    // The earlier PDF holds a marker text that must survive every refusal.
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    const std::map<QString, QString> paths = {{u"PLAN"_s, m_plan},
                                              {u"LIST"_s, list},
                                              {u"NOWHERE"_s, dir.filePath(u"nergens.wdproj"_s)},
                                              {u"OUT"_s, out},
                                              {u"FOLDER"_s, folder}};
    for (const auto &[name, path] : paths)
        message.replace(name, path);
    const Run run = runWithPaths(u"pdf"_s, args, paths);
    QCOMPARE(run.status, status);
    // Only the start of standard error is compared, and the whole of it is shown when the check
    // fails.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err.constData());
    QCOMPARE(run.out, QByteArray());

    QFile kept(out);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
    QVERIFY(QFileInfo(folder).isDir());
    // Nothing half-written is left anywhere.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"list.wdproj"_s, u"plan.pdf"_s}));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestPrintCli)
#include "tst_printcli.moc"
