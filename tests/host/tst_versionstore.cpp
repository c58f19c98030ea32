/*
 * Tests the store that keeps copies of project files, and the lock records kept beside projects.
 * Naming, pruning, lock judging and lock text are tested as pure functions on built values.
 * keepVersion and listVersions work on real files under a temporary app data folder, which init
 * sets through WENDRA_APPDATA and cleanup deletes. The pruning rows describe a whole store as
 * short specs that the versions helper expands, and the expected pruned entries are named by their
 * place in the list.
 */
#include "host/projectlock.h"
#include "host/versionstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

using namespace wendra;

// Registering LockOwner lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(wendra::LockOwner)

namespace {

// A whole-hour UTC moment, used both as the save time and as the clock for pruning.
const QDateTime now(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
constexpr qint64 MB = 1024 * 1024;

// "<project>:<days old>:<MB>" for every version, named by its place in the list; later
// versions of one day are older.
QList<KeptVersion> versions(const QStringList &specs)
{
    QList<KeptVersion> all;
    for (qsizetype n = 0; n < specs.size(); ++n) {
        const QStringList parts = specs.at(n).split(u':');
        KeptVersion version;
        version.project = parts.at(0);
        // Subtracting n seconds makes entries of the same age order by place. "a:0:1" at place 3
        // lies 3 seconds before now, so it is older than the one at place 2.
        version.time = now.addDays(-parts.at(1).toInt()).addSecs(-n);
        version.size = parts.at(2).toLongLong() * MB;
        // The place in the list, as text, stands in the path field so that pruned versions can be
        // named by position.
        version.path = QString::number(n);
        all.append(version);
    }
    return all;
}

QStringList pathsOf(const QList<KeptVersion> &list)
{
    QStringList paths;
    for (const KeptVersion &version : list)
        paths.append(version.path);
    // Sorted so that the comparison ignores the order in which versionsToPrune returns versions.
    paths.sort();
    return paths;
}

QStringList repeated(const QString &entry, int count)
{
    return QStringList(count, entry);
}

} // namespace

class TestVersionStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void names_data();
    void names();
    void refusesOtherNames_data();
    void refusesOtherNames();
    void limits_data();
    void limits();
    void keepsPrivateCopiesOfOneProject();
    void locksBelongToTheirProcess_data();
    void locksBelongToTheirProcess();
    void lockRecordRoundTrips();

private:
    std::unique_ptr<QTemporaryDir> m_appData;
};

void TestVersionStore::init()
{
    m_appData = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appData->isValid());
    qputenv("WENDRA_APPDATA", QFile::encodeName(m_appData->path()));
}

void TestVersionStore::cleanup()
{
    // Deleting the temporary folder removes every copy the test kept, so no test sees another's
    // versions.
    m_appData.reset();
}

void TestVersionStore::names_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<QString>("name");
    // The name is the UTC date, the time down to milliseconds, and the task count, followed by
    // .wdproj. A time of 23:59:58.007 becomes "235958007".
    QTest::newRow("morning") << now << 42 << u"20261217-090000000-42.wdproj"_s;
    QTest::newRow("milliseconds") << QDateTime(QDate(2026, 1, 2), QTime(23, 59, 58, 7), Qt::UTC)
                                  << 0 << u"20260102-235958007-0.wdproj"_s;
    // Local times are named in UTC, so that names sort as the moments do across a DST change.
    QTest::newRow("other zone") << QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone(2 * 3600))
                                << 260000 << u"20260701-100000000-260000.wdproj"_s;
}

// Names are checked both ways. The parsed time equals the UTC moment, so only the moment survives
// the round trip and the original zone does not.
void TestVersionStore::names()
{
    QFETCH(QDateTime, time);
    QFETCH(int, tasks);
    QFETCH(QString, name);
    QCOMPARE(versionFileName(time, tasks), name);
    const auto parsed = parseVersionFileName(name);
    QVERIFY(parsed);
    QCOMPARE(parsed->time, time.toUTC());
    QCOMPARE(parsed->tasks, tasks);
}

void TestVersionStore::refusesOtherNames_data()
{
    QTest::addColumn<QString>("name");
    // Refused names: an ordinary project file, a name without a task count, a temporary file with
    // .tmp after .wdproj, an impossible month, and a negative count written as "--4".
    QTest::newRow("project file") << u"Plan.wdproj"_s;
    QTest::newRow("no tasks") << u"20261217-090000000.wdproj"_s;
    QTest::newRow("temporary") << u"20261217-090000000-4.wdproj.tmp"_s;
    QTest::newRow("month 13") << u"20261317-090000000-4.wdproj"_s;
    QTest::newRow("negative tasks") << u"20261217-090000000--4.wdproj"_s;
}

void TestVersionStore::refusesOtherNames()
{
    QFETCH(QString, name);
    QVERIFY(!parseVersionFileName(name));
}

void TestVersionStore::limits_data()
{
    // The versions as "<project>:<days old>:<MB>"; the pruned ones by their place in the list.
    QTest::addColumn<QStringList>("store");
    QTest::addColumn<QStringList>("pruned");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("twenty stay") << repeated(u"a:0:1"_s, 20) << QStringList();
    // Within a project, the 21st and oldest entry goes. It is place 20, which lies 20 seconds
    // before now.
    QTest::newRow("the oldest of 21 goes") << repeated(u"a:0:1"_s, 21) << QStringList{u"20"_s};
    // The limit of twenty applies per project, so 40 versions across two projects all stay.
    QTest::newRow("twenty per project")
        << repeated(u"a:0:1"_s, 20) + repeated(u"b:1:1"_s, 20) << QStringList();
    QTest::newRow("59 days stay") << QStringList{u"a:59:1"_s} << QStringList();
    // 59 days stays and 61 days goes. The old versions go whatever project they belong to.
    QTest::newRow("older than 60 days go")
        << QStringList{u"a:1:1"_s, u"a:61:1"_s, u"b:400:1"_s} << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("200 MB stay") << QStringList{u"a:0:100"_s, u"b:1:100"_s} << QStringList();
    // The four versions total 240 MB. Dropping the oldest (place 3, 30 MB) leaves 210 MB, still
    // too much; dropping place 2 as well leaves 180 MB, so both go.
    QTest::newRow("over 200 MB: the oldest of all go")
        << QStringList{u"a:0:90"_s, u"b:1:90"_s, u"a:2:30"_s, u"b:3:30"_s}
        << QStringList{u"2"_s, u"3"_s};
    // A single version over the total limit is pruned even though it is the newest.
    QTest::newRow("one version over 200 MB") << QStringList{u"a:0:250"_s} << QStringList{u"0"_s};
}

void TestVersionStore::limits()
{
    QFETCH(QStringList, store);
    QFETCH(QStringList, pruned);
    // Both sides are sorted, so the comparison is by set, not by order.
    pruned.sort();
    QCOMPARE(pathsOf(versionsToPrune(versions(store), now)), pruned);
}

void TestVersionStore::keepsPrivateCopiesOfOneProject()
{
    QTemporaryDir files;
    const QString project = files.filePath(u"Plan.wdproj"_s);
    const QString other = files.filePath(u"Ander.wdproj"_s);
    // Nothing on disk yet: nothing to keep.
    QVERIFY(!keepVersion(project, 3, now));
    QVERIFY(listVersions(project).versions.isEmpty());

    for (const QString &path : {project, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"versie\":1}");
    }
    QVERIFY(!keepVersion(project, 3, now));
    QVERIFY(!keepVersion(project, 4, now)); // the same moment: the next one
    QVERIFY(!keepVersion(other, 9, now));
    // Listing is per project: Ander's copy is not counted here. Copies come newest first.
    const VersionList kept = listVersions(project);
    QVERIFY(kept.ok);
    QCOMPARE(kept.versions.size(), 2);
    QCOMPARE(kept.versions.at(0).tasks, 4); // newest first
    QCOMPARE(kept.versions.at(1).tasks, 3);
    // A second copy at the same moment is given one millisecond more, so the two file names stay
    // distinct.
    QCOMPARE(kept.versions.at(0).time, now.addMSecs(1));
    QFile copy(kept.versions.at(1).path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("{\"versie\":1}"));
    QCOMPARE(listVersions(other).versions.size(), 1);
#ifndef _WIN32
    // On POSIX systems the copy is readable by its owner only (0600), and the copy's folder and
    // that folder's parent are 0700.
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(kept.versions.at(1).path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
    const QString folder = QFileInfo(kept.versions.at(1).path).path();
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(folder).path()).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
#endif
    // Pruning runs at every keep: 21 versions of one project leave 20.
    for (int i = 0; i < 20; ++i)
        QVERIFY(!keepVersion(project, i, now.addSecs(i + 1)));
    QCOMPARE(listVersions(project).versions.size(), 20);
}

// Columns: the owner found in the lock, the lock's age in seconds, whether the found process runs,
// and the expected judgement, stored as an int. On the same host the process check decides between
// a running window and a stale lock. On another host only age counts: 12 hours is still someone
// else's lock, and one second more makes it stale.
void TestVersionStore::locksBelongToTheirProcess_data()
{
    const LockOwner me{u"anna"_s, u"kantoor-1"_s, 100, now};
    QTest::addColumn<LockOwner>("found");
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<int>("holder");
    const auto other = [me](QString user, QString host, qint64 pid) {
        return LockOwner{user, host, pid, now};
    };
    QTest::newRow("ours") << me << qint64(0) << true << int(LockHolder::Us);
    QTest::newRow("our other window") << other(u"anna"_s, u"kantoor-1"_s, 200) << qint64(0) << true
                                      << int(LockHolder::RunningHere);
    QTest::newRow("our window that crashed")
        << other(u"anna"_s, u"kantoor-1"_s, 200) << qint64(0) << false << int(LockHolder::Stale);
    QTest::newRow("colleague on this computer")
        << other(u"bram"_s, u"kantoor-1"_s, 300) << qint64(0) << true
        << int(LockHolder::SomeoneElse);
    QTest::newRow("colleague here, gone") << other(u"bram"_s, u"kantoor-1"_s, 300)
                                          << qint64(20 * 3600) << false << int(LockHolder::Stale);
    QTest::newRow("other computer") << other(u"anna"_s, u"laptop"_s, 100) << qint64(3600) << false
                                    << int(LockHolder::SomeoneElse);
    QTest::newRow("other computer, 12 hours")
        << other(u"bram"_s, u"laptop"_s, 5) << qint64(12 * 3600) << false
        << int(LockHolder::SomeoneElse);
    QTest::newRow("other computer, over 12 hours")
        << other(u"bram"_s, u"laptop"_s, 5) << qint64(12 * 3600 + 1) << false
        << int(LockHolder::Stale);
}

void TestVersionStore::locksBelongToTheirProcess()
{
    const LockOwner me{u"anna"_s, u"kantoor-1"_s, 100, now};
    QFETCH(LockOwner, found);
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, alive);
    QFETCH(int, holder);
    QCOMPARE(int(judgeLock(found, me, ageSeconds, alive)), holder);
}

void TestVersionStore::lockRecordRoundTrips()
{
    // The user name holds a comma and quotes, so the JSON escaping is exercised. Text that is not
    // JSON, and a user given as a number, are refused.
    const LockOwner owner{u"Jan de Vries, \"uitvoerder\""_s, u"kantoor-1"_s, 4242, now};
    QVERIFY(parseLock(lockText(owner)) == owner);
    QVERIFY(!parseLock("niet-json"));
    QVERIFY(!parseLock("{\"user\":1,\"host\":\"x\",\"pid\":2}"));
    // The lock sits beside the project as ".~lock." plus the file name plus "#".
    QCOMPARE(lockPathFor(u"/map/Plan.wdproj"_s), u"/map/.~lock.Plan.wdproj#"_s);
}

QTEST_GUILESS_MAIN(TestVersionStore)
#include "tst_versionstore.moc"
