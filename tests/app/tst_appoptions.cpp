// `wendra --help` and `wendra --version` answer like any program on the command line: without a
// display, within 80 columns, and with a failing status when their text went nowhere.

#include "programrun.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using AppRun = wendra::testing::ProgramRun;

// Runs wendra through the shell (for redirections) with no display to connect to.
AppRun runApp(const QString &arguments)
{
    return wendra::testing::runInShell(
        QString::fromUtf8(WENDRA_APP), arguments,
        {{u"DISPLAY"_s, {}}, {u"WAYLAND_DISPLAY"_s, {}}, {u"QT_QPA_PLATFORM"_s, {}}});
}

} // namespace

class TestAppOptions : public QObject
{
    Q_OBJECT

private slots:
    void version()
    {
        const AppRun run = runApp(u"--version"_s);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("wendra " WENDRA_VERSION "\n"));
    }

    void help_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("long") << u"--help"_s;
        QTest::newRow("short, after a file") << u"plan.wdproj -h"_s;
    }
    void help()
    {
        QFETCH(QString, arguments);
        const AppRun run = runApp(arguments);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("Gebruik: wendra [QT-OPTIES] [BESTAND]\n"));
        QVERIFY(run.out.contains("\n  --version "));
        for (const QByteArray &line : run.out.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());
    }

    void fullStandardOutput_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("help") << u"--help >/dev/full"_s;
        QTest::newRow("version") << u"--version >/dev/full"_s;
    }
    void fullStandardOutput()
    {
        QFETCH(QString, arguments);
        const AppRun run = runApp(arguments);
        QCOMPARE(run.err, QByteArray("wendra: standaarduitvoer: de schijf is vol\n"));
        QCOMPARE(run.exitCode, 1);
    }

    // After "--" every argument is a file name, even one that looks like an option; without a
    // display the window cannot open, but it was asked for.
    void fileNamedLikeAnOption()
    {
        const AppRun run = runApp(u"-- --version"_s);
        QVERIFY(run.exitCode != 0);
        QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestAppOptions)
#include "tst_appoptions.moc"
