/*
 * Runs the built command-line program as a child process, with the display variables removed and a
 * fixed value for WENDRA_TODAY. initTestCase writes one sample project into a temporary folder
 * that every test function shares. The output tests first call the layout command and read its
 * JSON for the page count and paper size. They then call the pages command and check the PNG files
 * it wrote by listing the folder's file names. The refusal tests check the exit code and the error
 * text, and check that the output folder stays empty and nothing is added next to the inputs.
 */
#include "document/projectfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// The defaults are what runCli returns when the process times out or ends abnormally, so an exit
// code of -1 never matches any expected code.
struct CliRun
{
    int exitCode = -1;
    QByteArray err;
    QByteArray out;
};

// Runs wendra-cli as a script would: no display, no platform chosen.
CliRun runCli(const QStringList &arguments)
{
    // Removing the platform and display variables makes any dependence on a windowing system show
    // up as a failure or as text on stderr.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"WENDRA_TODAY"_s, u"2026-10-01"_s);
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(WENDRA_CLI), arguments);
    // Waits at most 120000 ms, that is two minutes, for the child to finish.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardError(), process.readAllStandardOutput()};
}

QStringList filesIn(const QString &folder)
{
    // Only files are listed, so subfolders are ignored, and they are sorted by name so the result
    // can be compared with a sorted list.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestPagesCli : public QObject
{
    Q_OBJECT

private:
    // This folder lives as long as the test object, so the sample project stays on disk for every
    // test function.
    QTemporaryDir m_folder;
    QString m_sample;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_sample = m_folder.filePath(u"sample.wdproj"_s);
        QFile file(m_sample);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(serializeProject(sampleProject()).toUtf8());
    }

    void writesOnePicturePerPage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("dpi");

        // Without any options the pictures are expected at 96 dpi.
        QTest::newRow("stored settings") << QStringList() << 96;
        QTest::newRow("split by hand, 48 dpi")
            << QStringList{u"--split"_s, u"manual"_s, u"--pages=3"_s, u"--dpi"_s, u"48"_s} << 48;
        QTest::newRow("A3 portrait")
            << QStringList{u"--paper=A3"_s, u"--orientation"_s, u"portrait"_s} << 96;
    }
    void writesOnePicturePerPage()
    {
        QFETCH(QStringList, options);
        QFETCH(int, dpi);

        // The layout run gets the same options without "--dpi" and its value, which are removed as
        // two separate entries. This relies on every data row passing the dpi as two words rather
        // than as "--dpi=48".
        QStringList layoutOptions = options;
        const qsizetype dpiAt = layoutOptions.indexOf(u"--dpi"_s);
        if (dpiAt >= 0)
            layoutOptions.remove(dpiAt, 2);
        const CliRun layout = runCli(QStringList{u"layout"_s, m_sample} + layoutOptions);
        QCOMPARE(layout.exitCode, 0);
        const QJsonObject model = QJsonDocument::fromJson(layout.out).object();
        const QJsonArray pages = model.value(u"pages"_s).toArray();
        QVERIFY(!pages.isEmpty());

        QTemporaryDir out;
        const QString folder = out.filePath(u"pagina's"_s); // made when missing
        const CliRun run = runCli(QStringList{u"pages"_s, m_sample, u"-o"_s, folder} + options);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.err.contains("wendra-cli"));
        QStringList expected;
        // File names carry a three-digit, zero-padded page number counted from 1, for example page
        // 7 becomes page-007.png.
        for (int i = 1; i <= pages.size(); ++i)
            expected.append(u"page-%1.png"_s.arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(filesIn(folder), expected);

        const QImage first(QDir(folder).filePath(expected.first()));
        const double width = pages.first().toObject().value(u"paperWidth"_s).toDouble();
        const double height = pages.first().toObject().value(u"paperHeight"_s).toDouble();
        // The pixel size is the paper size in mm divided by 25.4 and multiplied by the dpi, then
        // rounded. For example, 297 mm at 96 dpi gives 1122.52, which rounds to 1123.
        QCOMPARE(first.width(), qRound(width / 25.4 * dpi));
        QCOMPARE(first.height(), qRound(height / 25.4 * dpi));
        // A page, not a blank sheet.
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::white));
        // Every fourth pixel in each direction is sampled, and more than 100 non-white samples
        // counts as a drawn page.
        int inked = 0;
        for (int y = 0; y < first.height(); y += 4) {
            for (int x = 0; x < first.width(); x += 4)
                inked += first.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        }
        QVERIFY(inked > 100);
    }

    void refusesWithoutWriting_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after "pages"; OUT stands for the folder
        QTest::addColumn<int>("exitCode");

        // Rows with bad arguments or unreadable input expect exit code 2. The row that points the
        // output at an existing file expects exit code 1.
        QTest::newRow("no folder") << QStringList{u"SAMPLE"_s} << 2;
        QTest::newRow("dpi not a number")
            << QStringList{u"SAMPLE"_s, u"-o"_s, u"OUT"_s, u"--dpi"_s, u"hoog"_s} << 2;
        QTest::newRow("dpi zero") << QStringList{u"SAMPLE"_s, u"-o"_s, u"OUT"_s, u"--dpi=0"_s} << 2;
        QTest::newRow("dpi without value")
            << QStringList{u"SAMPLE"_s, u"-o"_s, u"OUT"_s, u"--dpi"_s} << 2;
        QTest::newRow("paper not allowed")
            << QStringList{u"SAMPLE"_s, u"-o"_s, u"OUT"_s, u"--paper"_s, u"A5"_s} << 2;
        QTest::newRow("not a project") << QStringList{u"BROKEN"_s, u"-o"_s, u"OUT"_s} << 2;
        QTest::newRow("missing file") << QStringList{u"NOFILE"_s, u"-o"_s, u"OUT"_s} << 2;
        QTest::newRow("folder is a file") << QStringList{u"SAMPLE"_s, u"-o"_s, u"SAMPLE"_s} << 1;
    }
    void refusesWithoutWriting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);

        QTemporaryDir scratch;
        const QString broken = scratch.filePath(u"kapot.wdproj"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content is valid JSON, but it is an array, not a project object.
        file.write("[1, 2, 3]");
        file.close();
        const QString sample = scratch.filePath(u"sample.wdproj"_s);
        // The sample is copied into the scratch folder so the final listing can require exactly
        // the two input files there and nothing else.
        QVERIFY(QFile::copy(m_sample, sample));
        const QString out = scratch.filePath(u"uit"_s);
        for (QString &argument : arguments) {
            argument.replace(u"SAMPLE"_s, sample)
                .replace(u"BROKEN"_s, broken)
                .replace(u"NOFILE"_s, scratch.filePath(u"weg.wdproj"_s))
                .replace(u"OUT"_s, out);
        }
        const CliRun run = runCli(QStringList{u"pages"_s} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!run.err.contains("\n\n"));
        // The output folder must be missing or empty, since listing a missing folder also gives an
        // empty list.
        QCOMPARE(filesIn(out), QStringList());
        QCOMPARE(filesIn(scratch.path()), (QStringList{u"kapot.wdproj"_s, u"sample.wdproj"_s}));
    }

    // A run with fewer pages than the last one leaves no pictures of the last one behind, and
    // touches nothing else in the folder.
    void removesPicturesOfALongerRun()
    {
        const CliRun layout = runCli({u"layout"_s, m_sample});
        QCOMPARE(layout.exitCode, 0);
        const qsizetype count =
            QJsonDocument::fromJson(layout.out).object().value(u"pages"_s).toArray().size();
        // Fewer than nine pages guarantees that some of the nine planted pictures lie past the new
        // run's last page.
        QVERIFY(count > 0 && count < 9);

        QTemporaryDir out;
        // These names look like page pictures but do not match the three-digit page-NNN.png form,
        // so they must survive the run.
        const QStringList own = {u"notes.txt"_s, u"page-01.png"_s, u"page-010.png.bak"_s,
                                 u"page-abc.png"_s};
        QStringList earlier = own;
        for (int i = 1; i <= 9; ++i)
            earlier.append(u"page-%1.png"_s.arg(i, 3, 10, QLatin1Char('0')));
        // page-010.png matches the form but lies past the new page count, so it must be removed.
        earlier.append(u"page-010.png"_s);
        for (const QString &name : std::as_const(earlier)) {
            QFile file(out.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }

        const CliRun run = runCli({u"pages"_s, m_sample, u"-o"_s, out.path()});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QStringList expected = own;
        for (int i = 1; i <= count; ++i) {
            const QString name = u"page-%1.png"_s.arg(i, 3, 10, QLatin1Char('0'));
            expected.append(name);
            // The planted files contain plain text, so a picture that loads proves the file was
            // rewritten.
            QVERIFY2(!QImage(out.filePath(name)).isNull(), qPrintable(name));
        }
        expected.sort();
        QCOMPARE(filesIn(out.path()), expected);
    }

    void otherCommandsNeedNoGui()
    {
        // The console commands stay console commands: no platform plugin is loaded for them.
        const CliRun run = runCli({u"layout"_s, m_sample});
        // Stderr must stay empty, so even a warning printed by the layout command fails this test.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestPagesCli)
#include "tst_pagescli.moc"
