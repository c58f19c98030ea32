/*
 * Runs the host commands through runHostCommand and the readText and writeText helpers, with one
 * data-driven slot for each behaviour. QtTest calls init and cleanup around every data row, so
 * each row starts in a fresh TemporaryAppData folder and leaves nothing for the next one. The rows
 * cover several behaviours. Reads strip leading byte order marks and refuse invalid UTF-8. Writes
 * go through a ".tmp" file next to the target. Base64 data is checked before it is written.
 * Content URIs are refused, file_exists handles links and folders, and a path holding a NUL is
 * refused before any file is touched. Rows that depend on the platform sit behind Q_OS_LINUX or
 * Q_OS_UNIX.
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

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Takes the command name as a Latin-1 C string, so rows can pass literals; args defaults to an
// empty object.
HostResult run(const char *command, const QJsonObject &args = {})
{
    return runHostCommand(QLatin1String(command), args);
}

// Packs path and data into the argument names that write_base64_file expects.
HostResult writeBase64(const QString &path, const QString &data)
{
    return run("write_base64_file", {{u"path"_s, path}, {u"data"_s, data}});
}

// Builds the expected form of an I/O error, the message followed by its code in parentheses:
// ioText("x", 2) gives "x (2)".
QString ioText(const char *message, int code)
{
    return QString::fromUtf8(message) + u" ("_s + QString::number(code) + QLatin1Char(')');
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

private:
    QString path(const QString &name) const { return m_folder.path(name); }
    QString appData() const { return m_folder.appData(); }
    QString logPath() const { return m_folder.logPath(); }

    // Recreated for every row by init; root() is the folder whose entries some tests count to
    // prove that nothing extra was created.
    TemporaryAppData m_folder;
};

void TestHostCommands::init()
{
    m_folder.setUp();
}

void TestHostCommands::cleanup()
{
    m_folder.tearDown();
}

void TestHostCommands::readsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The character U+FEFF as a string, used to build expected texts where a mark must survive.
    const QString bom(QChar(0xFEFF));
    QTest::newRow("plain") << QByteArray("{\"a\": 1}\r\n") << u"{\"a\": 1}\r\n"_s;
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("dutch and emoji")
        << QByteArray("Bouwfase \xc3\xa9\xc3\xa9n \xe2\x82\xac \xf0\x9f\x8f\x97")
        << u"Bouwfase één € 🏗"_s;
    // Only marks at the very start are stripped, and repeatedly: two leading marks both go, and a
    // file of nothing but marks reads as empty.
    QTest::newRow("one byte order mark") << QByteArray("\xef\xbb\xbfplan") << u"plan"_s;
    QTest::newRow("two byte order marks")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfplan") << u"plan"_s;
    QTest::newRow("only byte order marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << QString();
    // The literal is split in two because "a" is a hex digit, and a single literal would extend
    // the last escape instead of starting the text "an".
    QTest::newRow("byte order mark in the middle stays") << QByteArray("pl\xef\xbb\xbf"
                                                                       "an")
                                                         << (u"pl"_s + bom + u"an"_s);
    // A space in front means the mark is no longer leading, so it stays in the text.
    QTest::newRow("byte order mark after a space stays")
        << QByteArray(" \xef\xbb\xbfplan") << (u" "_s + bom + u"plan"_s);
}

void TestHostCommands::readsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    writeBytes(path(u"plan.wdproj"_s), bytes);
    const HostResult result = readText(path(u"plan.wdproj"_s));
    QVERIFY2(result.ok, qPrintable(result.error));
    // Even an empty file must give a JSON string, not null.
    QVERIFY(result.value.isString());
    QCOMPARE(result.value.toString(), text);
}

void TestHostCommands::readFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Every row shares this substring; readFailures only checks that the error contains it, so the
    // message may carry more detail.
    const QString utf8 = u"geen geldige UTF-8"_s;
    QTest::newRow("lone continuation byte") << QByteArray("ab\x80") << utf8;
    QTest::newRow("latin-1 text") << QByteArray("caf\xe9") << utf8;
    QTest::newRow("truncated sequence") << QByteArray("\xe2\x82") << utf8;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << utf8;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << utf8;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << utf8;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << utf8;
    // A leading byte order mark does not excuse the invalid byte after it.
    QTest::newRow("byte FF") << QByteArray("\xef\xbb\xbf\xff") << utf8;
}

void TestHostCommands::readFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    writeBytes(path(u"plan.wdproj"_s), bytes);
    const HostResult result = readText(path(u"plan.wdproj"_s));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
}

void TestHostCommands::readIoFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing file") << u"none.wdproj"_s
                                  << ioText("Het bestand of de map bestaat niet", 2);
    QTest::newRow("missing folder")
        << u"none/plan.wdproj"_s << ioText("Het bestand of de map bestaat niet", 2);
#ifdef Q_OS_LINUX
    // Reading a folder is only checked on Linux, where its code is known.
    QTest::newRow("folder") << u"folder"_s << ioText("Dit is een map", 21);
#endif
}

void TestHostCommands::readIoFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, error);

    // The folder is made in every row, but only the "folder" row names it.
    QVERIFY(QDir(m_folder.root()).mkdir(u"folder"_s));
    const HostResult result = readText(path(name));
    QVERIFY(!result.ok);
    // An exact comparison, unlike readFailures, so the message and its code must match completely.
    QCOMPARE(result.error, error);
}

void TestHostCommands::writesText_data()
{
    QTest::addColumn<QString>("target");
    // Empty means no file is placed at the target beforehand.
    QTest::addColumn<QByteArray>("existing");
    // When not empty, these bytes are placed at target + ".tmp" before the write.
    QTest::addColumn<QByteArray>("staleTemporary");
    QTest::addColumn<QString>("contents");

    const QString json = u"{}"_s;
    QTest::newRow("new file") << u"plan.wdproj"_s << QByteArray() << QByteArray() << json;
    QTest::newRow("missing folders")
        << u"a/b/c/plan.wdproj"_s << QByteArray() << QByteArray() << json;
    // Checks that the old file is truncated and not overwritten in place, which would leave its
    // tail of x's.
    QTest::newRow("replaces a longer file")
        << u"plan.wdproj"_s << QByteArray(5000, 'x') << QByteArray() << u"kort"_s;
    // The string's UTF-8 must reach the disk unchanged: line endings kept, no newline added and
    // the trailing U+FEFF kept.
    QTest::newRow("bytes kept as given, no final newline, no byte order mark")
        << u"plan.wdproj"_s << QByteArray() << QByteArray()
        << u"één\r\ntwee\n\ttab "_s + QChar(0xFEFF);
    QTest::newRow("empty contents")
        << u"plan.wdproj"_s << QByteArray("oud") << QByteArray() << QString();
    QTest::newRow("stale temporary file is replaced")
        << u"plan.wdproj"_s << QByteArray("oud") << QByteArray(100, 'z') << u"nieuw"_s;
}

void TestHostCommands::writesText()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, staleTemporary);
    QFETCH(QString, contents);

    const QString full = path(target);
    // An empty value skips the setup, so the "empty contents" row replaces "oud" with an empty
    // file.
    if (!existing.isEmpty())
        writeBytes(full, existing);
    if (!staleTemporary.isEmpty())
        writeBytes(full + u".tmp"_s, staleTemporary);

    const HostResult result = writeText(full, contents);
    QVERIFY2(result.ok, qPrintable(result.error));
    // A successful write answers with a null value.
    QVERIFY(result.value.isNull());
    QCOMPARE(readBytes(full), contents.toUtf8());
    // After success no temporary file is left, not even the stale one the last row planted.
    QVERIFY(!QFile::exists(full + u".tmp"_s));
    // The round trip holds even with the trailing U+FEFF, because only leading marks are stripped
    // on reading.
    QCOMPARE(readText(full).value.toString(), contents);
}

void TestHostCommands::writesBase64_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("single byte") << u"QQ=="_s << QByteArray("A");
    // Whitespace around the data is ignored, but only around it; a break inside is refused, as
    // shown in writeFailures_data.
    QTest::newRow("line breaks around") << u"\r\nQUJD\n"_s << QByteArray("ABC");
    QTest::newRow("unicode spaces around")
        << (QChar(0x3000) + u"QUI="_s + QChar(0x2029)) << QByteArray("AB");
    QTest::newRow("binary") << u"AP8A/w=="_s << QByteArray("\x00\xff\x00\xff", 4);
    // Data that is only whitespace decodes to nothing and gives an empty file.
    QTest::newRow("empty") << u"  "_s << QByteArray();
}

void TestHostCommands::writesBase64()
{
    QFETCH(QString, data);
    QFETCH(QByteArray, bytes);

    const QString target = path(u"export/logo.png"_s);
    const HostResult result = writeBase64(target, data);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.value.isNull());
    QCOMPARE(readBytes(target), bytes);
    QVERIFY(!QFile::exists(target + u".tmp"_s));
}

void TestHostCommands::writeFailures_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("data");
    // Matched as a regular expression against the whole error text.
    QTest::addColumn<QString>("error"); // a pattern

    const QString text = u"write_text_file"_s;
    const QString base64 = u"write_base64_file"_s;
    // Two symbols without padding are refused for their length.
    QTest::newRow("base64 without padding") << base64 << u"a.bin"_s << u"QQ"_s << u"lengte"_s;
    // The first break character follows the four symbols "QUJD", so the reported offset is 4.
    QTest::newRow("base64 line break inside")
        << base64 << u"a.bin"_s << u"QUJD\r\nQQ=="_s << u"teken op offset 4"_s;
    // The symbol before the padding carries leftover bits that must be zero; R sets one, so the
    // data is refused.
    QTest::newRow("base64 bad last symbol") << base64 << u"a.bin"_s << u"QR=="_s << u"laatste"_s;
#ifdef Q_OS_LINUX
    // A regular file stands where a folder is needed.
    QTest::newRow("parent is a file") << text << u"blocker/plan.wdproj"_s << u"{}"_s
                                      << u"^Een deel van het pad is geen map \\(20\\)$"_s;
    // The temporary path cannot be written.
    QTest::newRow("temporary path is a folder")
        << text << u"tmpdir"_s << u"{}"_s << u"^Dit is een map \\(21\\)$"_s;
    // Neither rename nor copy can replace a folder; the copy's failure is reported.
    QTest::newRow("target is a folder")
        << base64 << u"folder"_s << u"QQ=="_s << u"^.+ \\(\\d+\\)$"_s;
#endif
}

// The command under test comes from the row, together with its target and data.
void TestHostCommands::writeFailures()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, data);
    QFETCH(QString, error);

    // Puts in place what the Linux rows rely on: a file named blocker, a folder at tmpdir's
    // temporary path, and a folder that has content.
    writeBytes(path(u"blocker"_s), "file");
    QVERIFY(QDir(m_folder.root()).mkpath(u"tmpdir.tmp"_s));
    QVERIFY(QDir(m_folder.root()).mkpath(u"folder/inside"_s));

    const QString full = path(target);
    // write_text_file takes its payload as "contents", while write_base64_file takes it as "data".
    const QString argument = command == "write_text_file"_L1 ? u"contents"_s : u"data"_s;
    // The path and payload go into one argument object, keyed by the names chosen above.
    const HostResult result = runHostCommand(command, {{u"path"_s, full}, {argument, data}});
    QVERIFY(!result.ok);
    QVERIFY2(QRegularExpression(error).match(result.error).hasMatch(), qPrintable(result.error));
    // Only a failure while writing the temporary file may leave one behind.
    QVERIFY(!QFileInfo(full + u".tmp"_s).isFile());
    // No regular file may appear at the target; in the "target is a folder" row it is still a
    // folder.
    QVERIFY(!QFileInfo(full).isFile());
    // The file standing in the way of the path must keep its bytes.
    QCOMPARE(readBytes(path(u"blocker"_s)), QByteArray("file"));
}

void TestHostCommands::partlyWrittenTemporaryStays()
{
#ifdef Q_OS_LINUX
    // A file size limit makes the write stop part of the way, as a full disk would.
    const QString target = path(u"plan.wdproj"_s);
    writeBytes(target, "oud");
    // Saved so the limit can be restored whatever the write does.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, to 1000 bytes.
    small.rlim_cur = 1000;
    // Ignoring SIGXFSZ turns going past the limit into a failed write instead of the signal's
    // default action, so the command can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes is well past the 1000-byte limit.
    const HostResult result = writeText(target, QString(100000, QLatin1Char('x')));
    // Restored before any check, because a failing QCOMPARE returns from the function and would
    // leave the limit and handler in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok);
    QCOMPARE(result.error, ioText("Het bestand is te groot", 27));
    // The target keeps its old contents because the failed write never replaced it.
    QCOMPARE(readBytes(target), QByteArray("oud"));
    // The temporary file is left holding exactly the 1000 bytes that fitted under the limit.
    QCOMPARE(QFileInfo(target + u".tmp"_s).size(), 1000);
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

    const QString uri = u"content://com.android.providers/document/12"_s;
    const QString read = u"Een content-URI kan alleen op Android worden gelezen."_s;
    const QString write = u"Een content-URI kan alleen op Android worden geschreven."_s;
    const QString p = u"path"_s;
    QTest::newRow("read") << u"read_text_file"_s << QJsonObject{{p, uri}} << false << QJsonValue()
                          << read;
    QTest::newRow("write text") << u"write_text_file"_s
                                << QJsonObject{{p, uri}, {u"contents"_s, u"x"_s}} << false
                                << QJsonValue() << write;
    // Invalid base64 still gets the content-URI refusal, so the URI is checked before the data is
    // decoded.
    QTest::newRow("write base64 with invalid data")
        << u"write_base64_file"_s << QJsonObject{{p, uri}, {u"data"_s, u"no base64!"_s}} << false
        << QJsonValue() << write;
    QTest::newRow("write base64 with valid data")
        << u"write_base64_file"_s << QJsonObject{{p, uri}, {u"data"_s, u"QQ=="_s}} << false
        << QJsonValue() << write;
    // file_exists answers without error and says false.
    QTest::newRow("exists") << u"file_exists"_s << QJsonObject{{p, uri}} << true
                            << QJsonValue(false) << QString();
    // The prefix alone already counts as a content URI.
    QTest::newRow("exactly the prefix") << u"read_text_file"_s << QJsonObject{{p, u"content://"_s}}
                                        << false << QJsonValue() << read;
    // Without the two slashes the text is a relative path, and the write succeeds; the entry count
    // in contentUris expects it to land in the folder's root.
    QTest::newRow("without slashes is an ordinary path")
        << u"write_text_file"_s << QJsonObject{{p, u"content:plan.txt"_s}, {u"contents"_s, u"x"_s}}
        << true << QJsonValue() << QString();
    // The prefix is matched case-sensitively, so this is an ordinary path too.
    QTest::newRow("upper case is an ordinary path")
        << u"write_base64_file"_s << QJsonObject{{p, u"Content:plan.bin"_s}, {u"data"_s, u"QQ=="_s}}
        << true << QJsonValue() << QString();
    // A single slash is an ordinary path, so the error is the plain missing-file error.
    QTest::newRow("ordinary path missing")
        << u"read_text_file"_s << QJsonObject{{p, u"content:/x"_s}} << false << QJsonValue()
        << ioText("Het bestand of de map bestaat niet", 2);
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
    // Refusals and successful writes both carry a null value.
    QCOMPARE(result.value, value);
    QCOMPARE(result.error, error);
    // A successful write must leave a regular file at the path exactly as given.
    if (ok && command.startsWith("write"_L1))
        QVERIFY(QFileInfo(args.value(u"path"_s).toString()).isFile());
    // The root holds that one file after a successful write and nothing otherwise, so refused
    // commands create nothing.
    QCOMPARE(QDir(m_folder.root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             ok && command.startsWith("write"_L1) ? 1 : 0);
}

void TestHostCommands::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("regular file") << u"plan.wdproj"_s << true;
    // An empty file still counts as existing.
    QTest::newRow("empty file") << u"empty.wdproj"_s << true;
    QTest::newRow("folder") << u"folder"_s << false;
    QTest::newRow("missing") << u"nothing.wdproj"_s << false;
    // A path that goes through a regular file as if it were a folder does not exist.
    QTest::newRow("below a file") << u"plan.wdproj/x"_s << false;
    // An empty path gives false instead of an error.
    QTest::newRow("empty path") << QString() << false;
#ifdef Q_OS_UNIX
    // Links are followed: only a link that ends at a regular file counts.
    QTest::newRow("link to a file") << u"link"_s << true;
    QTest::newRow("dangling link") << u"dangling"_s << false;
    QTest::newRow("link to a folder") << u"folderlink"_s << false;
#endif
}

// One setup serves every row; the row only picks which of these entries to ask about.
void TestHostCommands::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    writeBytes(path(u"plan.wdproj"_s), "{}");
    writeBytes(path(u"empty.wdproj"_s), "");
    QVERIFY(QDir(m_folder.root()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(path(u"plan.wdproj"_s), path(u"link"_s)));
    QVERIFY(QFile::link(path(u"gone"_s), path(u"dangling"_s)));
    QVERIFY(QFile::link(path(u"folder"_s), path(u"folderlink"_s)));

    // The empty name is passed unchanged, so the command really receives an empty path.
    const HostResult result = run("file_exists", {{u"path"_s, name.isEmpty() ? name : path(name)}});
    // The command succeeds even when the answer is false.
    QVERIFY(result.ok);
    QCOMPARE(result.value, QJsonValue(exists));
}

void TestHostCommands::refusesPathsWithNul_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("extra");  // the second argument's name, if any
    QTest::addColumn<QString>("suffix"); // what follows the NUL in the path

    QTest::newRow("write text") << u"write_text_file"_s << u"contents"_s << u".bak"_s;
    QTest::newRow("write base64") << u"write_base64_file"_s << u"data"_s << u".bak"_s;
    QTest::newRow("read") << u"read_text_file"_s << QString() << u".bak"_s;
    QTest::newRow("exists") << u"file_exists"_s << QString() << u".bak"_s;
    // The NUL as the very last character must be refused as well.
    QTest::newRow("nul at the end") << u"write_text_file"_s << u"contents"_s << QString();
}

void TestHostCommands::refusesPathsWithNul()
{
    QFETCH(QString, command);
    QFETCH(QString, extra);
    QFETCH(QString, suffix);

    // The path up to the NUL names an existing file, which the command must not reach.
    const QString keep = path(u"keep"_s);
    writeBytes(keep, "oud");
    // Built as a QString so the NUL stays a character inside the path instead of ending it.
    QJsonObject args{{u"path"_s, QString(keep + QChar(u'\0') + suffix)}};
    if (!extra.isEmpty())
        args.insert(extra, u"QQ=="_s);

    const HostResult result = runHostCommand(command, args);
    QVERIFY(!result.ok);
    // All commands give the same message, word for word.
    QCOMPARE(result.error, u"Het pad bevat een nulteken (U+0000) en wordt daarom geweigerd."_s);
    QCOMPARE(readBytes(keep), QByteArray("oud"));
    // Nothing besides keep may appear: no file named after the suffix and no temporary file.
    QCOMPARE(QDir(m_folder.root()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"keep"_s});
}

QTEST_GUILESS_MAIN(TestHostCommands)
#include "tst_hostcommands.moc"
