/*
 * Tests the app-data commands run through runHostCommand: appending to the log and trimming it,
 * reading it back, reporting the autosave and session paths, and the permissions of that folder
 * and its files. Each test starts from a TemporaryAppData fixture that init sets up and cleanup
 * tears down. WENDRA_APPDATA and XDG_DATA_HOME decide where the folder lives. Each test calls
 * commands by name with JSON arguments, checks the HostResult's ok, value and error, and then
 * checks the bytes and modes left on disk.
 */
#include "hostfilefixtures.h"

#include "host/hostbridge.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Command names here are plain ASCII literals, so QLatin1String is enough; args default to an
// empty object for commands that take none.
HostResult run(const char *command, const QJsonObject &args = {})
{
    return runHostCommand(QLatin1String(command), args);
}

HostResult appendLog(const QString &line)
{
    return run("append_log", {{u"line"_s, line}});
}

} // namespace

class TestHostAppData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void appendsLog_data();
    void appendsLog();
    void trimsOversizedLog_data();
    void trimsOversizedLog();
    void readsLog();
    void appPathsCreateOnlyTheFolder();
    void appPathsFollowTheDataLocation();
    void appDataFolderFailures();
    void appDataIsPrivate_data();
    void appDataIsPrivate();

private:
    QString path(const QString &name) const { return m_folder.path(name); }
    QString appData() const { return m_folder.appData(); }
    QString logPath() const { return m_folder.logPath(); }

    // Gives the folder, app-data and log paths; setUp and tearDown run around every test, so no
    // state carries from one test to the next.
    TemporaryAppData m_folder;
};

void TestHostAppData::init()
{
    m_folder.setUp();
}

void TestHostAppData::cleanup()
{
    m_folder.tearDown();
}

void TestHostAppData::appendsLog_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("log");

    QTest::newRow("first line creates the log")
        << QByteArray() << QStringList{u"12:00:00.000 boot {}"_s}
        << QByteArray("12:00:00.000 boot {}\n");
    QTest::newRow("appends in order")
        << QByteArray("a\n") << QStringList{u"b"_s, u"c"_s} << QByteArray("a\nb\nc\n");
    // The line is stored byte for byte as UTF-8, its own CR LF included, and the one "\n" is added
    // only at the end.
    QTest::newRow("line taken unchanged") << QByteArray() << QStringList{u"twee\r\nregels é"_s}
                                          << QByteArray("twee\r\nregels \xc3\xa9\n");
    // An existing log without a final newline is not repaired: "x" followed by an empty line and
    // its "\n" gives "x\n".
    QTest::newRow("empty line") << QByteArray("x") << QStringList{QString()} << QByteArray("x\n");
    // A 400000-byte log does not count as oversized, so nothing is trimmed before the append.
    QTest::newRow("exactly the limit is left alone")
        << QByteArray(400000, 'a') << QStringList{u"z"_s} << QByteArray(400000, 'a') + "z\n";
}

void TestHostAppData::appendsLog()
{
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, log);

    // Rows with no existing log start without the folder, so the first append has to create both
    // the folder and the file.
    if (!existing.isEmpty()) {
        QVERIFY(QDir().mkpath(appData()));
        writeBytes(logPath(), existing);
    }
    for (const QString &line : lines) {
        const HostResult result = appendLog(line);
        QVERIFY2(result.ok, qPrintable(result.error));
        // A successful append answers with a null value, not with the text it wrote.
        QVERIFY(result.value.isNull());
    }
    QCOMPARE(readBytes(logPath()), log);
}

void TestHostAppData::trimsOversizedLog_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("kept");

    // The cut for a 400001-byte log lies at byte 200001.
    const QByteArray head(199999, 'h');
    const QByteArray tail(199999, 't');
    // The total is 200001 + 200000 = 400001 bytes; in every row the cut keeps at most the last
    // 200000 bytes, here exactly the t's.
    QTest::newRow("one byte over the limit")
        << QByteArray(200001, 'h') + QByteArray(200000, 't') << QByteArray(200000, 't');
    // 199999 h's, x at 199999, 0xC3 at 200000 and 0xA9 at 200001 make 400001 bytes. The cut falls
    // on the continuation byte 0xA9, so that byte is dropped too and only the tail is kept.
    QTest::newRow("cut inside a two-byte character") << head + "x\xc3\xa9" + tail << tail;
    // Here the two-byte sequence sits at 199999 and 200000 and x at 200001, which is a character
    // start, so x survives the cut.
    QTest::newRow("cut after a two-byte character") << head +
                                                           "\xc3\xa9"
                                                           "x" +
                                                           tail
                                                    << "x" + tail;
    // 200000 + 3 + 199998 = 400001 bytes; the cut at 200001 lands inside the three-byte sequence,
    // so the whole sequence goes.
    QTest::newRow("cut inside a three-byte character")
        << QByteArray(200000, 'h') + "\xe2\x82\xac" + QByteArray(199998, 't')
        << QByteArray(199998, 't');
    // 199999 + 4 + 199998 = 400001 bytes; the four-byte sequence spans 199999 to 200002, so the
    // cut again drops it whole.
    QTest::newRow("cut inside a four-byte character")
        << QByteArray(199999, 'h') + "\xf0\x9f\x8f\x97" + QByteArray(199998, 't')
        << QByteArray(199998, 't');
    // The 200000 t's after the cut are valid on their own, yet the expected result keeps nothing
    // of an old log that holds a byte that is not UTF-8.
    QTest::newRow("unreadable text is dropped")
        << QByteArray(200000, 'h') + "\xff" + QByteArray(200000, 't') << QByteArray();
    // A 1100000-byte log is cut to its last 200000 bytes as well, so the cut depends on the log's
    // size and is not a fixed offset.
    QTest::newRow("far over the limit")
        << QByteArray(900000, 'h') + QByteArray(200000, 't') << QByteArray(200000, 't');
}

void TestHostAppData::trimsOversizedLog()
{
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, kept);

    QVERIFY(QDir().mkpath(appData()));
    writeBytes(logPath(), existing);
    const HostResult result = appendLog(u"nieuw"_s);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray log = readBytes(logPath());
    // The sizes are compared first so that a mismatch prints two numbers, not two 200 KB arrays;
    // the 6 is "nieuw" plus its newline.
    QCOMPARE(log.size(), kept.size() + 6);
    QVERIFY(log == kept + "nieuw\n");
    QVERIFY(!QFile::exists(logPath() + u".tmp"_s));
    // The trimmed log must still pass read_log's UTF-8 check, so no partial character may be left
    // at its start.
    QVERIFY(run("read_log").ok);
}

void TestHostAppData::readsLog()
{
    // Reading before any log exists succeeds with empty text; it creates the folder but not the
    // log file.
    HostResult result = run("read_log");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.value, QJsonValue(QString()));
    QVERIFY(QFileInfo(appData()).isDir());
    QVERIFY(!QFile::exists(logPath()));

    QVERIFY(appendLog(u"één"_s).ok);
    QVERIFY(appendLog(u"twee"_s).ok);
    result = run("read_log");
    QCOMPARE(result.value, QJsonValue(u"één\ntwee\n"_s));

    // The log is returned as it is, byte order mark included.
    writeBytes(logPath(), "\xef\xbb\xbfregel\n");
    // A byte order mark is not stripped; it comes back as U+FEFF at the start of the text.
    QCOMPARE(run("read_log").value, QJsonValue(QChar(0xFEFF) + u"regel\n"_s));

    // A lone 0xE9 byte is not valid UTF-8, so the read fails and the error names the encoding.
    writeBytes(logPath(), "regel \xe9\n");
    result = run("read_log");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains("UTF-8"_L1), qPrintable(result.error));

    // A folder standing where the log should be reads as an empty log, not as a failure.
    QVERIFY(QFile::remove(logPath()));
    QVERIFY(QDir().mkpath(logPath()));
    QCOMPARE(run("read_log").value, QJsonValue(QString()));
}

void TestHostAppData::appPathsCreateOnlyTheFolder()
{
    QVERIFY(!QFileInfo::exists(appData()));
    const HostResult result = run("app_paths");
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(QFileInfo(appData()).isDir());
    // Only the folder is created: no autosave, session or log file appears in it.
    QCOMPARE(QDir(appData()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    const QJsonObject paths = result.value.toObject();
    // QJsonObject::keys() comes back sorted, so this checks that exactly these two members exist.
    QCOMPARE(paths.keys(), (QStringList{u"autosave"_s, u"session"_s}));
    QCOMPARE(paths.value(u"autosave"_s).toString(), appData() + u"/autosave.wdproj"_s);
    QCOMPARE(paths.value(u"session"_s).toString(), appData() + u"/session.json"_s);

    // A relative override is made absolute, and the folder is made again when it went missing.
    QVERIFY(QDir(appData()).removeRecursively());
    // The expected path puts "rel/wendra" under the fixture's folder, so the relative override is
    // resolved there.
    qputenv("WENDRA_APPDATA", "rel/wendra");
    QCOMPARE(run("app_paths").value.toObject().value(u"session"_s).toString(),
             path(u"rel/wendra/session.json"_s));
    QVERIFY(QFileInfo(path(u"rel/wendra"_s)).isDir());
}

void TestHostAppData::appPathsFollowTheDataLocation()
{
#ifdef Q_OS_UNIX
    // The old XDG_DATA_HOME is put back right after the call, before any check that could return
    // early.
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    // The override is removed so that the location can only come from XDG_DATA_HOME.
    qunsetenv("WENDRA_APPDATA");
    qputenv("XDG_DATA_HOME", path(u"xdg"_s).toUtf8());
    const HostResult result = run("app_paths");
    qputenv("XDG_DATA_HOME", oldXdg);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.value.toObject().value(u"autosave"_s).toString(),
             path(u"xdg/nl.wendra.planner/autosave.wdproj"_s));
    QVERIFY(QFileInfo(path(u"xdg/nl.wendra.planner"_s)).isDir());
#else
    QSKIP("the data location comes from the system here");
#endif
}

void TestHostAppData::appDataFolderFailures()
{
    // A regular file named blocker means blocker/wendra can never be created as a folder.
    writeBytes(path(u"blocker"_s), "file");
    qputenv("WENDRA_APPDATA", path(u"blocker/wendra"_s).toUtf8());
    // Matches text, a space, then digits in parentheses, and nothing after them.
    const QRegularExpression ioFailure(u"^.+ \\(\\d+\\)$"_s);
    for (const char *command : {"app_paths", "append_log", "read_log"}) {
        // The same arguments serve all three commands, so append_log has its line and fails only
        // on the folder.
        const HostResult result = run(command, {{u"line"_s, u"x"_s}});
        QVERIFY2(!result.ok, command);
        QVERIFY2(ioFailure.match(result.error).hasMatch(), qPrintable(result.error));
    }
    // The failing commands must not replace or alter the file that is in their way.
    QCOMPARE(readBytes(path(u"blocker"_s)), QByteArray("file"));
}

void TestHostAppData::appDataIsPrivate_data()
{
    QTest::addColumn<int>("folderBefore"); // -1: no folder yet
    QTest::addColumn<int>("filesBefore");  // -1: no files yet
    QTest::addColumn<int>("folderAfter");
    QTest::addColumn<int>("filesAfter");

    // A folder made from scratch ends at 0700 and its files at 0600.
    QTest::newRow("made private") << -1 << -1 << 0700 << 0600;
    // Wider modes are narrowed: 0755 becomes 0700 and 0644 becomes 0600.
    QTest::newRow("left open by an earlier version") << 0755 << 0644 << 0700 << 0600;
    // Modes that are already narrower than the target are kept as they are, not widened to 0700 or
    // 0600.
    QTest::newRow("owner's own narrowing kept") << 0500 << 0400 << 0500 << 0400;
    // The sticky-bit folder keeps 01777, while the files inside it still drop to 0600.
    QTest::newRow("folder shared on purpose left alone") << 01777 << 0644 << 01777 << 0600;
}

void TestHostAppData::appDataIsPrivate()
{
    QFETCH(int, folderBefore);
    QFETCH(int, filesBefore);
    QFETCH(int, folderAfter);
    QFETCH(int, filesAfter);
    const QStringList files{u"autosave.wdproj"_s, u"session.json"_s, u"wendra.log"_s};
    // lstat reports a link itself rather than its target, and a missing file shows as "<missing>"
    // in the comparison.
    const auto octal = [](const QString &file) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(file).constData(), &info) != 0)
            return u"<missing>"_s;
        return QString::number(info.st_mode & 07777, 8);
    };
    if (folderBefore >= 0) {
        QVERIFY(QDir().mkpath(appData()));
        for (const QString &file : files)
            writeBytes(appData() + u'/' + file, "x\n");
        if (filesBefore >= 0) {
            for (const QString &file : files)
                QCOMPARE(::chmod(QFile::encodeName(appData() + u'/' + file).constData(),
                                 mode_t(filesBefore)),
                         0);
        }
        // The folder's mode is set last, after the files are written, because 0500 would forbid
        // creating them.
        QCOMPARE(::chmod(QFile::encodeName(appData()).constData(), mode_t(folderBefore)), 0);
    }
    // For a folder that already exists, app_paths alone must bring the folder and its files to the
    // expected modes.
    QVERIFY(run("app_paths").ok);
    if (folderBefore < 0) {
        // Made by the app itself: the log it appends to, the copies it writes.
        QVERIFY(appendLog(u"regel"_s).ok);
        QVERIFY(writeText(appData() + u"/autosave.wdproj"_s, u"{}"_s).ok);
        QVERIFY(writeText(appData() + u"/session.json"_s, u"{}"_s).ok);
    }
    QCOMPARE(octal(appData()), QString::number(folderAfter, 8));
    for (const QString &file : files)
        QCOMPARE(octal(appData() + u'/' + file), QString::number(filesAfter, 8));
}

QTEST_GUILESS_MAIN(TestHostAppData)
#include "tst_hostappdata.moc"
