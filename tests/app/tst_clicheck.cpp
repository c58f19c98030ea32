/*
 * Runs the check command of the program named by WENDRA_CLI on small projects given on standard
 * input and compares its exit status, standard output and standard error byte for byte. project()
 * builds each project's JSON from compact task strings ("id name start end") and link strings
 * ("from>to"). All tasks sit in one phase "ph" inside a fixed project span. check_data() lists the
 * rows, and check() runs the program once per row. The rows expect exit 0 when nothing is found, 1
 * for conflicts or cycles and 2 for bad input or bad usage, in both text and --json form.
 */
#include "programrun.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A project with tasks "id name start end" (one phase) and links "from>to", as a file holds it.
QByteArray project(const QStringList &tasks, const QStringList &links)
{
    // Each task string is split on single spaces and must have exactly four fields, so a name can
    // hold no space; "t2 Muren 2026-09-05 2026-09-20" gives id t2, name Muren, start 09-05 and end
    // 09-20.
    QStringList taskJson;
    for (const QString &task : tasks) {
        const QStringList f = task.split(u' ');
        // Fields are inserted without JSON escaping, so the name text Gro\tnd becomes the JSON
        // escape \t, which parses as a real tab; the tab row depends on this.
        taskJson.append(u"{\"id\":\"%1\",\"phaseId\":\"ph\",\"name\":\"%2\",\"startDate\":\"%3\","
                        "\"endDate\":\"%4\"}"_s.arg(f[0], f[1], f[2], f[3]));
    }
    QStringList linkJson;
    for (const QString &link : links) {
        // "t2>t3" gives from t2 and to t3, and the whole string is also used as the link id, which
        // is why the JSON output names the link "t2>t3".
        const QStringList ends = link.split(u'>');
        linkJson.append(u"{\"id\":\"%1\",\"fromTaskId\":\"%2\",\"toTaskId\":\"%3\"}"_s.arg(
            link, ends[0], ends[1]));
    }
    // Empty task or link lists join to empty arrays "[]".
    return (u"{\"project\":{\"name\":\"P\",\"startDate\":\"2026-09-01\",\"endDate\":"
            "\"2026-12-31\"},\"phases\":[{\"id\":\"ph\",\"name\":\"Ruwbouw\",\"order\":1}],"
            "\"tasks\":["_s +
            taskJson.join(u',') + u"],\"dependencies\":["_s + linkJson.join(u',') + u"]}"_s)
        .toUtf8();
}

// t2 starts while t1 is still running, and t3 both starts and ends before t2 does; the rows build
// their conflicts from these three date ranges.
const QStringList kTasks{u"t1 Fundering 2026-09-01 2026-09-10"_s,
                         u"t2 Muren 2026-09-05 2026-09-20"_s, u"t3 Dak 2026-09-01 2026-09-15"_s};

} // namespace

class TestCliCheck : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void TestCliCheck::check_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // "-" makes check read the project from standard input, which is how each row's input reaches
    // the program.
    const QStringList text{u"check"_s, u"-"_s};
    const QStringList json{u"check"_s, u"--json"_s, u"-"_s};
    // t2 starts on 09-05, before t1 ends on 09-10, yet this overlap alone is expected to give no
    // output and exit 0.
    QTest::newRow("overlap alone is in order")
        << text << project(kTasks, {u"t1>t2"_s}) << 0 << QByteArray() << QByteArray();
    // t3 starts 09-01 and ends 09-15, both earlier than t2 (09-05, 09-20), so t2>t3 is reported
    // with the predecessor's fields first; t1>t2 is not reported.
    QTest::newRow("a successor that starts and ends earlier")
        << text << project(kTasks, {u"t1>t2"_s, u"t2>t3"_s}) << 1
        << QByteArray("conflict\tt2\tMuren\t2026-09-05\t2026-09-20\t"
                      "t3\tDak\t2026-09-01\t2026-09-15\n")
        << QByteArray();
    // t2>t1 is a conflict because t1 starts and ends before t2, while t1>t2 is not; the two links
    // also form one cycle, listed once after the conflict.
    QTest::newRow("a cycle is reported once, with its conflict")
        << text << project(kTasks, {u"t2>t1"_s, u"t1>t2"_s}) << 1
        << QByteArray("conflict\tt2\tMuren\t2026-09-05\t2026-09-20\t"
                      "t1\tFundering\t2026-09-01\t2026-09-10\n"
                      "kring\tt1\tFundering\tt2\tMuren\n")
        << QByteArray();
    QTest::newRow("json, nothing found")
        << json << project(kTasks, {u"t1>t2"_s}) << 0
        << QByteArray("{\"conflicts\":[],\"cycles\":[]}\n") << QByteArray();
    // Inside each task object the keys come out in alphabetical order: endDate, id, name,
    // startDate.
    QTest::newRow("json, a conflict")
        << json << project(kTasks, {u"t2>t3"_s}) << 1
        << QByteArray("{\"conflicts\":[{\"link\":\"t2>t3\",\"predecessor\":{\"endDate\":"
                      "\"2026-09-20\",\"id\":\"t2\",\"name\":\"Muren\",\"startDate\":"
                      "\"2026-09-05\"},\"successor\":{\"endDate\":\"2026-09-15\",\"id\":\"t3\","
                      "\"name\":\"Dak\",\"startDate\":\"2026-09-01\"}}],\"cycles\":[]}\n")
        << QByteArray();
    // t2 lies in August, wholly before t1, so t1>t2 conflicts; in the text output the tab in the
    // name shows as a space, so the line keeps its ten fields.
    QTest::newRow("a tab in a name does not split its field")
        << text
        << project(
               {u"t1 Fundering 2026-09-01 2026-09-10"_s, u"t2 Gro\\tnd 2026-08-01 2026-08-02"_s},
               {u"t1>t2"_s})
        << 1
        << QByteArray("conflict\tt1\tFundering\t2026-09-01\t2026-09-10\t"
                      "t2\tGro nd\t2026-08-01\t2026-08-02\n")
        << QByteArray();
    // "[1]" is valid JSON but not a project, and the message puts "standaardinvoer" where a file
    // name would go.
    QTest::newRow("not a project") << text << QByteArray("[1]") << 2 << QByteArray()
                                   << QByteArray("wendra-cli: standaardinvoer: Dit bestand is "
                                                 "geen geldig Wendra-project.\n");
    QTest::newRow("no file") << QStringList{u"check"_s} << QByteArray() << 2 << QByteArray()
                             << QByteArray("wendra-cli: gebruik: wendra-cli check BESTAND "
                                           "[--json]; zie wendra-cli check --help.\n");
    // The unknown option is reported even though "-" is given with empty input, so the expected
    // message is the option error rather than a read error.
    QTest::newRow("unknown option")
        << QStringList{u"check"_s, u"--xml"_s, u"-"_s} << QByteArray() << 2 << QByteArray()
        << QByteArray("wendra-cli: onbekende optie '--xml' voor check.\n");
}

void TestCliCheck::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const wendra::testing::ProgramRun run =
        wendra::testing::runProgram(QString::fromUtf8(WENDRA_CLI), arguments, input);
    // Standard error is compared first, so a failing row shows the program's message before the
    // other two values.
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"
