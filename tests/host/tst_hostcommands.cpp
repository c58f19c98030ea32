#include "hostfilefixtures.h"

#include "host/hostbridge.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace wendra;

namespace {

HostResult run(const char *command, const QJsonObject &args = {})
{
    return runHostCommand(QLatin1String(command), args);
}

HostResult writeBase64(const QString &path, const QString &data)
{
    return run("write_base64_file",
               {{QStringLiteral("path"), path}, {QStringLiteral("data"), data}});
}

HostResult appendLog(const QString &line)
{
    return run("append_log", {{QStringLiteral("line"), line}});
}

QString ioText(const char *message, int code)
{
    return QLatin1String(message) + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
}

} // namespace

class TestHostCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsText_data();
    void readsText();
    void readFailures_data();
    void readFailures();
    void readIoFailures_data();
    void readIoFailures();
    void writesText_data();
    void writesText();
    void writesBase64_data();
    void writesBase64();
    void writeFailures_data();
    void writeFailures();
    void partlyWrittenTemporaryStays();
    void contentUris_data();
    void contentUris();
    void fileExists_data();
    void fileExists();
    void refusesPathsWithNul_data();
    void refusesPathsWithNul();
    void appendsLog_data();
    void appendsLog();
    void trimsOversizedLog_data();
    void trimsOversizedLog();
    void readsLog();
    void appPathsCreateOnlyTheFolder();
    void appPathsFollowTheDataLocation();
    void appDataFolderFailures();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString appData() const { return path(QStringLiteral("data/nl.wendra.planner")); }
    QString logPath() const { return appData() + QStringLiteral("/wendra.log"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
};

void TestHostCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("WENDRA_APPDATA", appData().toUtf8());
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TestHostCommands::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
    qunsetenv("WENDRA_APPDATA");
    m_dir.reset();
}

void TestHostCommands::readsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString bom(QChar(0xFEFF));
    QTest::newRow("plain") << QByteArray("{\"a\": 1}\r\n") << QStringLiteral("{\"a\": 1}\r\n");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("dutch and emoji")
        << QByteArray("Bouwfase \xc3\xa9\xc3\xa9n \xe2\x82\xac \xf0\x9f\x8f\x97")
        << QStringLiteral("Bouwfase één € 🏗");
    QTest::newRow("one byte order mark")
        << QByteArray("\xef\xbb\xbfplan") << QStringLiteral("plan");
    QTest::newRow("two byte order marks")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfplan") << QStringLiteral("plan");
    QTest::newRow("only byte order marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << QString();
    QTest::newRow("byte order mark in the middle stays")
        << QByteArray("pl\xef\xbb\xbf"
                      "an")
        << (QStringLiteral("pl") + bom + QStringLiteral("an"));
    QTest::newRow("byte order mark after a space stays")
        << QByteArray(" \xef\xbb\xbfplan") << (QStringLiteral(" ") + bom + QStringLiteral("plan"));
}

void TestHostCommands::readsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    writeBytes(path(QStringLiteral("plan.wdproj")), bytes);
    const HostResult result = readText(path(QStringLiteral("plan.wdproj")));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.value.isString());
    QCOMPARE(result.value.toString(), text);
}

void TestHostCommands::readFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    const QString utf8 = QStringLiteral("geen geldige UTF-8");
    QTest::newRow("lone continuation byte") << QByteArray("ab\x80") << utf8;
    QTest::newRow("latin-1 text") << QByteArray("caf\xe9") << utf8;
    QTest::newRow("truncated sequence") << QByteArray("\xe2\x82") << utf8;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << utf8;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << utf8;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << utf8;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << utf8;
    QTest::newRow("byte FF") << QByteArray("\xef\xbb\xbf\xff") << utf8;
}

void TestHostCommands::readFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    writeBytes(path(QStringLiteral("plan.wdproj")), bytes);
    const HostResult result = readText(path(QStringLiteral("plan.wdproj")));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
}

void TestHostCommands::readIoFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing file") << QStringLiteral("none.wdproj")
                                  << ioText("No such file or directory", 2);
    QTest::newRow("missing folder")
        << QStringLiteral("none/plan.wdproj") << ioText("No such file or directory", 2);
#ifdef Q_OS_LINUX
    QTest::newRow("folder") << QStringLiteral("folder") << ioText("Is a directory", 21);
#endif
}

void TestHostCommands::readIoFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, error);

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const HostResult result = readText(path(name));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
}

void TestHostCommands::writesText_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("staleTemporary");
    QTest::addColumn<QString>("contents");

    const QString json = QStringLiteral("{}");
    QTest::newRow("new file") << QStringLiteral("plan.wdproj") << QByteArray() << QByteArray()
                              << json;
    QTest::newRow("missing folders")
        << QStringLiteral("a/b/c/plan.wdproj") << QByteArray() << QByteArray() << json;
    QTest::newRow("replaces a longer file")
        << QStringLiteral("plan.wdproj") << QByteArray(5000, 'x') << QByteArray()
        << QStringLiteral("kort");
    QTest::newRow("bytes kept as given, no final newline, no byte order mark")
        << QStringLiteral("plan.wdproj") << QByteArray() << QByteArray()
        << QStringLiteral("één\r\ntwee\n\ttab ") + QChar(0xFEFF);
    QTest::newRow("empty contents")
        << QStringLiteral("plan.wdproj") << QByteArray("oud") << QByteArray() << QString();
    QTest::newRow("stale temporary file is replaced")
        << QStringLiteral("plan.wdproj") << QByteArray("oud") << QByteArray(100, 'z')
        << QStringLiteral("nieuw");
}

void TestHostCommands::writesText()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, staleTemporary);
    QFETCH(QString, contents);

    const QString full = path(target);
    if (!existing.isEmpty())
        writeBytes(full, existing);
    if (!staleTemporary.isEmpty())
        writeBytes(full + QStringLiteral(".tmp"), staleTemporary);

    const HostResult result = writeText(full, contents);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.value.isNull());
    QCOMPARE(readBytes(full), contents.toUtf8());
    QVERIFY(!QFile::exists(full + QStringLiteral(".tmp")));
    QCOMPARE(readText(full).value.toString(), contents);
}

void TestHostCommands::writesBase64_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("single byte") << QStringLiteral("QQ==") << QByteArray("A");
    QTest::newRow("line breaks around") << QStringLiteral("\r\nQUJD\n") << QByteArray("ABC");
    QTest::newRow("unicode spaces around")
        << (QChar(0x3000) + QStringLiteral("QUI=") + QChar(0x2029)) << QByteArray("AB");
    QTest::newRow("binary") << QStringLiteral("AP8A/w==") << QByteArray("\x00\xff\x00\xff", 4);
    QTest::newRow("empty") << QStringLiteral("  ") << QByteArray();
}

void TestHostCommands::writesBase64()
{
    QFETCH(QString, data);
    QFETCH(QByteArray, bytes);

    const QString target = path(QStringLiteral("export/logo.png"));
    const HostResult result = writeBase64(target, data);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.value.isNull());
    QCOMPARE(readBytes(target), bytes);
    QVERIFY(!QFile::exists(target + QStringLiteral(".tmp")));
}

void TestHostCommands::writeFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("error"); // a pattern

    const QString text = QStringLiteral("write_text_file");
    const QString base64 = QStringLiteral("write_base64_file");
    QTest::newRow("base64 without padding")
        << base64 << QStringLiteral("a.bin") << QStringLiteral("QQ") << QStringLiteral("lengte");
    QTest::newRow("base64 line break inside")
        << base64 << QStringLiteral("a.bin") << QStringLiteral("QUJD\r\nQQ==")
        << QStringLiteral("teken op offset 4");
    QTest::newRow("base64 bad last symbol")
        << base64 << QStringLiteral("a.bin") << QStringLiteral("QR==") << QStringLiteral("laatste");
#ifdef Q_OS_LINUX
    // A regular file stands where a folder is needed.
    QTest::newRow("parent is a file")
        << text << QStringLiteral("blocker/plan.wdproj") << QStringLiteral("{}")
        << QStringLiteral("^Not a directory \\(20\\)$");
    // The temporary path cannot be written.
    QTest::newRow("temporary path is a folder")
        << text << QStringLiteral("tmpdir") << QStringLiteral("{}")
        << QStringLiteral("^Is a directory \\(21\\)$");
    // Neither rename nor copy can replace a folder; the copy's failure is reported.
    QTest::newRow("target is a folder")
        << base64 << QStringLiteral("folder") << QStringLiteral("QQ==")
        << QStringLiteral("^.+ \\(\\d+\\)$");
#endif
}

void TestHostCommands::writeFailures()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, data);
    QFETCH(QString, error);

    writeBytes(path(QStringLiteral("blocker")), "file");
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("tmpdir.tmp")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder/inside")));

    const QString full = path(target);
    const QString argument = command == QLatin1String("write_text_file")
                                 ? QStringLiteral("contents")
                                 : QStringLiteral("data");
    const HostResult result =
        runHostCommand(command, {{QStringLiteral("path"), full}, {argument, data}});
    QVERIFY(!result.ok);
    QVERIFY2(QRegularExpression(error).match(result.error).hasMatch(), qPrintable(result.error));
    // Only a failure while writing the temporary file may leave one behind.
    QVERIFY(!QFileInfo(full + QStringLiteral(".tmp")).isFile());
    QVERIFY(!QFileInfo(full).isFile());
    QCOMPARE(readBytes(path(QStringLiteral("blocker"))), QByteArray("file"));
}

void TestHostCommands::partlyWrittenTemporaryStays()
{
#ifdef Q_OS_LINUX
    // A file size limit makes the write stop part of the way, as a full disk would.
    const QString target = path(QStringLiteral("plan.wdproj"));
    writeBytes(target, "oud");
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const HostResult result = writeText(target, QString(100000, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok);
    QCOMPARE(result.error, ioText("File too large", 27));
    QCOMPARE(readBytes(target), QByteArray("oud"));
    QCOMPARE(QFileInfo(target + QStringLiteral(".tmp")).size(), 1000);
#else
    QSKIP("needs a file size limit");
#endif
}

void TestHostCommands::contentUris_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("error");

    const QString uri = QStringLiteral("content://com.android.providers/document/12");
    const QString read = QStringLiteral("Een content-URI kan alleen op Android worden gelezen.");
    const QString write =
        QStringLiteral("Een content-URI kan alleen op Android worden geschreven.");
    const QString p = QStringLiteral("path");
    QTest::newRow("read") << QStringLiteral("read_text_file") << QJsonObject{{p, uri}} << false
                          << QJsonValue() << read;
    QTest::newRow("write text") << QStringLiteral("write_text_file")
                                << QJsonObject{{p, uri},
                                               {QStringLiteral("contents"), QStringLiteral("x")}}
                                << false << QJsonValue() << write;
    QTest::newRow("write base64 with invalid data")
        << QStringLiteral("write_base64_file")
        << QJsonObject{{p, uri}, {QStringLiteral("data"), QStringLiteral("no base64!")}} << false
        << QJsonValue() << write;
    QTest::newRow("write base64 with valid data")
        << QStringLiteral("write_base64_file")
        << QJsonObject{{p, uri}, {QStringLiteral("data"), QStringLiteral("QQ==")}} << false
        << QJsonValue() << write;
    QTest::newRow("exists") << QStringLiteral("file_exists") << QJsonObject{{p, uri}} << true
                            << QJsonValue(false) << QString();
    QTest::newRow("exactly the prefix")
        << QStringLiteral("read_text_file") << QJsonObject{{p, QStringLiteral("content://")}}
        << false << QJsonValue() << read;
    QTest::newRow("without slashes is an ordinary path")
        << QStringLiteral("write_text_file")
        << QJsonObject{{p, QStringLiteral("content:plan.txt")},
                       {QStringLiteral("contents"), QStringLiteral("x")}}
        << true << QJsonValue() << QString();
    QTest::newRow("upper case is an ordinary path")
        << QStringLiteral("write_base64_file")
        << QJsonObject{{p, QStringLiteral("Content:plan.bin")},
                       {QStringLiteral("data"), QStringLiteral("QQ==")}}
        << true << QJsonValue() << QString();
    QTest::newRow("ordinary path missing")
        << QStringLiteral("read_text_file") << QJsonObject{{p, QStringLiteral("content:/x")}}
        << false << QJsonValue() << ioText("No such file or directory", 2);
}

void TestHostCommands::contentUris()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, args);
    QFETCH(bool, ok);
    QFETCH(QJsonValue, value);
    QFETCH(QString, error);

    const HostResult result = runHostCommand(command, args);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.value, value);
    QCOMPARE(result.error, error);
    if (ok && command.startsWith(QLatin1String("write")))
        QVERIFY(QFileInfo(args.value(QStringLiteral("path")).toString()).isFile());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             ok && command.startsWith(QLatin1String("write")) ? 1 : 0);
}

void TestHostCommands::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("regular file") << QStringLiteral("plan.wdproj") << true;
    QTest::newRow("empty file") << QStringLiteral("empty.wdproj") << true;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("missing") << QStringLiteral("nothing.wdproj") << false;
    QTest::newRow("below a file") << QStringLiteral("plan.wdproj/x") << false;
    QTest::newRow("empty path") << QString() << false;
#ifdef Q_OS_UNIX
    QTest::newRow("link to a file") << QStringLiteral("link") << true;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << false;
    QTest::newRow("link to a folder") << QStringLiteral("folderlink") << false;
#endif
}

void TestHostCommands::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    writeBytes(path(QStringLiteral("plan.wdproj")), "{}");
    writeBytes(path(QStringLiteral("empty.wdproj")), "");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(path(QStringLiteral("plan.wdproj")), path(QStringLiteral("link"))));
    QVERIFY(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("dangling"))));
    QVERIFY(QFile::link(path(QStringLiteral("folder")), path(QStringLiteral("folderlink"))));

    const HostResult result =
        run("file_exists", {{QStringLiteral("path"), name.isEmpty() ? name : path(name)}});
    QVERIFY(result.ok);
    QCOMPARE(result.value, QJsonValue(exists));
}

void TestHostCommands::refusesPathsWithNul_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("extra");  // the second argument's name, if any
    QTest::addColumn<QString>("suffix"); // what follows the NUL in the path

    QTest::newRow("write text") << QStringLiteral("write_text_file") << QStringLiteral("contents")
                                << QStringLiteral(".bak");
    QTest::newRow("write base64") << QStringLiteral("write_base64_file") << QStringLiteral("data")
                                  << QStringLiteral(".bak");
    QTest::newRow("read") << QStringLiteral("read_text_file") << QString()
                          << QStringLiteral(".bak");
    QTest::newRow("exists") << QStringLiteral("file_exists") << QString() << QStringLiteral(".bak");
    QTest::newRow("nul at the end")
        << QStringLiteral("write_text_file") << QStringLiteral("contents") << QString();
}

void TestHostCommands::refusesPathsWithNul()
{
    QFETCH(QString, command);
    QFETCH(QString, extra);
    QFETCH(QString, suffix);

    // The path up to the NUL names an existing file, which the command must not reach.
    const QString keep = path(QStringLiteral("keep"));
    writeBytes(keep, "oud");
    QJsonObject args{{QStringLiteral("path"), QString(keep + QChar(u'\0') + suffix)}};
    if (!extra.isEmpty())
        args.insert(extra, QStringLiteral("QQ=="));

    const HostResult result = runHostCommand(command, args);
    QVERIFY(!result.ok);
    QCOMPARE(result.error,
             QStringLiteral("Het pad bevat een nulteken (U+0000) en wordt daarom geweigerd."));
    QCOMPARE(readBytes(keep), QByteArray("oud"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("keep")});
}

void TestHostCommands::appendsLog_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("log");

    QTest::newRow("first line creates the log")
        << QByteArray() << QStringList{QStringLiteral("12:00:00.000 boot {}")}
        << QByteArray("12:00:00.000 boot {}\n");
    QTest::newRow("appends in order")
        << QByteArray("a\n") << QStringList{QStringLiteral("b"), QStringLiteral("c")}
        << QByteArray("a\nb\nc\n");
    QTest::newRow("line taken unchanged")
        << QByteArray() << QStringList{QStringLiteral("twee\r\nregels é")}
        << QByteArray("twee\r\nregels \xc3\xa9\n");
    QTest::newRow("empty line") << QByteArray("x") << QStringList{QString()} << QByteArray("x\n");
    QTest::newRow("exactly the limit is left alone")
        << QByteArray(400000, 'a') << QStringList{QStringLiteral("z")}
        << QByteArray(400000, 'a') + "z\n";
}

void TestHostCommands::appendsLog()
{
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, log);

    if (!existing.isEmpty()) {
        QVERIFY(QDir().mkpath(appData()));
        writeBytes(logPath(), existing);
    }
    for (const QString &line : lines) {
        const HostResult result = appendLog(line);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.value.isNull());
    }
    QCOMPARE(readBytes(logPath()), log);
}

void TestHostCommands::trimsOversizedLog_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("kept");

    // The cut for a 400001-byte log lies at byte 200001.
    const QByteArray head(199999, 'h');
    const QByteArray tail(199999, 't');
    QTest::newRow("one byte over the limit")
        << QByteArray(200001, 'h') + QByteArray(200000, 't') << QByteArray(200000, 't');
    QTest::newRow("cut inside a two-byte character") << head + "x\xc3\xa9" + tail << tail;
    QTest::newRow("cut after a two-byte character") << head +
                                                           "\xc3\xa9"
                                                           "x" +
                                                           tail
                                                    << "x" + tail;
    QTest::newRow("cut inside a three-byte character")
        << QByteArray(200000, 'h') + "\xe2\x82\xac" + QByteArray(199998, 't')
        << QByteArray(199998, 't');
    QTest::newRow("cut inside a four-byte character")
        << QByteArray(199999, 'h') + "\xf0\x9f\x8f\x97" + QByteArray(199998, 't')
        << QByteArray(199998, 't');
    QTest::newRow("unreadable text is dropped")
        << QByteArray(200000, 'h') + "\xff" + QByteArray(200000, 't') << QByteArray();
    QTest::newRow("far over the limit")
        << QByteArray(900000, 'h') + QByteArray(200000, 't') << QByteArray(200000, 't');
}

void TestHostCommands::trimsOversizedLog()
{
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, kept);

    QVERIFY(QDir().mkpath(appData()));
    writeBytes(logPath(), existing);
    const HostResult result = appendLog(QStringLiteral("nieuw"));
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray log = readBytes(logPath());
    QCOMPARE(log.size(), kept.size() + 6);
    QVERIFY(log == kept + "nieuw\n");
    QVERIFY(!QFile::exists(logPath() + QStringLiteral(".tmp")));
    QVERIFY(run("read_log").ok);
}

void TestHostCommands::readsLog()
{
    HostResult result = run("read_log");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.value, QJsonValue(QString()));
    QVERIFY(QFileInfo(appData()).isDir());
    QVERIFY(!QFile::exists(logPath()));

    QVERIFY(appendLog(QStringLiteral("één")).ok);
    QVERIFY(appendLog(QStringLiteral("twee")).ok);
    result = run("read_log");
    QCOMPARE(result.value, QJsonValue(QStringLiteral("één\ntwee\n")));

    // The log is returned as it is, byte order mark included.
    writeBytes(logPath(), "\xef\xbb\xbfregel\n");
    QCOMPARE(run("read_log").value, QJsonValue(QChar(0xFEFF) + QStringLiteral("regel\n")));

    writeBytes(logPath(), "regel \xe9\n");
    result = run("read_log");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QLatin1String("UTF-8")), qPrintable(result.error));

    QVERIFY(QFile::remove(logPath()));
    QVERIFY(QDir().mkpath(logPath()));
    QCOMPARE(run("read_log").value, QJsonValue(QString()));
}

void TestHostCommands::appPathsCreateOnlyTheFolder()
{
    QVERIFY(!QFileInfo::exists(appData()));
    const HostResult result = run("app_paths");
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(QFileInfo(appData()).isDir());
    QCOMPARE(QDir(appData()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    const QJsonObject paths = result.value.toObject();
    QCOMPARE(paths.keys(), (QStringList{QStringLiteral("autosave"), QStringLiteral("session")}));
    QCOMPARE(paths.value(QStringLiteral("autosave")).toString(),
             appData() + QStringLiteral("/autosave.wdproj"));
    QCOMPARE(paths.value(QStringLiteral("session")).toString(),
             appData() + QStringLiteral("/session.json"));

    // A relative override is made absolute, and the folder is made again when it went missing.
    QVERIFY(QDir(appData()).removeRecursively());
    qputenv("WENDRA_APPDATA", "rel/wendra");
    QCOMPARE(run("app_paths").value.toObject().value(QStringLiteral("session")).toString(),
             path(QStringLiteral("rel/wendra/session.json")));
    QVERIFY(QFileInfo(path(QStringLiteral("rel/wendra"))).isDir());
}

void TestHostCommands::appPathsFollowTheDataLocation()
{
#ifdef Q_OS_UNIX
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("WENDRA_APPDATA");
    qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
    const HostResult result = run("app_paths");
    qputenv("XDG_DATA_HOME", oldXdg);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.value.toObject().value(QStringLiteral("autosave")).toString(),
             path(QStringLiteral("xdg/nl.wendra.planner/autosave.wdproj")));
    QVERIFY(QFileInfo(path(QStringLiteral("xdg/nl.wendra.planner"))).isDir());
#else
    QSKIP("the data location comes from the system here");
#endif
}

void TestHostCommands::appDataFolderFailures()
{
    writeBytes(path(QStringLiteral("blocker")), "file");
    qputenv("WENDRA_APPDATA", path(QStringLiteral("blocker/wendra")).toUtf8());
    const QRegularExpression ioFailure(QStringLiteral("^.+ \\(\\d+\\)$"));
    for (const char *command : {"app_paths", "append_log", "read_log"}) {
        const HostResult result = run(command, {{QStringLiteral("line"), QStringLiteral("x")}});
        QVERIFY2(!result.ok, command);
        QVERIFY2(ioFailure.match(result.error).hasMatch(), qPrintable(result.error));
    }
    QCOMPARE(readBytes(path(QStringLiteral("blocker"))), QByteArray("file"));
}

QTEST_GUILESS_MAIN(TestHostCommands)
#include "tst_hostcommands.moc"
