/*
 * Tests the host command bridge three ways: runHostCommand called directly for argument checks,
 * callHost called asynchronously with a context object and a callback, and runHostCommandLine as a
 * command-line front end writing to text streams. Each test points WENDRA_APPDATA into its own
 * temporary folder. Cleanup first waits until every queued command has answered, so that nothing
 * still writes while the folder is deleted. The asynchronous tests check that answers arrive
 * later, on the context's thread, in the order they were issued, and not at all once the context
 * is gone.
 */
#include "host/hostbridge.h"
#include "host/hostcli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

using namespace wendra;

class TestHostBridge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksArguments_data();
    void checksArguments();
    void deliversOnTheContextThread();
    void deliversFailures();
    void dropsResultForDestroyedContext();
    void acceptsCallsFromOtherThreads();
    void runsCommandsOneAtATimeInOrder();
    void commandLine_data();
    void commandLine();
    void compactJson_data();
    void compactJson();

private:
    // Waits until every command issued so far has run: they run in order, so a last one
    // answering means all the earlier ones have finished.
    void finishHostCommands();
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    // Each test gets a new folder from init; cleanup resets it only after the command queue has
    // drained.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostBridge::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before any command runs, so the app-data commands write inside the test folder.
    qputenv("WENDRA_APPDATA", path("appdata").toUtf8());
}

void TestHostBridge::finishHostCommands()
{
    // A file_exists query on a path that is never created touches nothing; its answer only marks
    // the end of the queue.
    QObject context;
    bool answered = false;
    callHost(u"file_exists"_s, {{u"path"_s, path("none")}}, &context,
             [&answered](const HostResult &) { answered = true; });
    // QTRY keeps the event loop running, which the callback needs in order to be delivered at all.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
}

void TestHostBridge::cleanup()
{
    // Commands still queued by the test would otherwise write into a folder that is being removed.
    finishHostCommands();
    qunsetenv("WENDRA_APPDATA");
    m_dir.reset();
}

void TestHostBridge::checksArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QStringList>("named"); // what the failure text must name

    const QString p = u"path"_s;
    const QString target = u"written.txt"_s;
    const QString write = u"write_text_file"_s;
    QTest::newRow("path missing") << u"read_text_file"_s << QJsonObject()
                                  << QStringList{p, u"read_text_file"_s};
    QTest::newRow("path is a number")
        << u"file_exists"_s << QJsonObject{{p, 3}} << QStringList{p, u"file_exists"_s};
    QTest::newRow("contents missing")
        << write << QJsonObject{{p, target}} << QStringList{u"contents"_s, write};
    QTest::newRow("contents null")
        << write << QJsonObject{{p, target}, {u"contents"_s, QJsonValue()}}
        << QStringList{u"contents"_s, write};
    QTest::newRow("contents is an object")
        << write << QJsonObject{{p, target}, {u"contents"_s, QJsonObject()}}
        << QStringList{u"contents"_s, write};
    QTest::newRow("data is an array")
        << u"write_base64_file"_s << QJsonObject{{p, target}, {u"data"_s, QJsonArray{u"QQ=="_s}}}
        << QStringList{u"data"_s, u"write_base64_file"_s};
    QTest::newRow("line is a boolean") << u"append_log"_s << QJsonObject{{u"line"_s, true}}
                                       << QStringList{u"line"_s, u"append_log"_s};
    // "Path" with a capital letter is not "path", so the command reports 'path' as missing.
    QTest::newRow("argument name is case-sensitive")
        << write << QJsonObject{{u"Path"_s, target}, {u"contents"_s, target}}
        << QStringList{p, write};
    QTest::newRow("unknown command")
        << u"delete_file"_s << QJsonObject{{p, target}} << QStringList{u"delete_file"_s};
    QTest::newRow("command name is case-sensitive")
        << u"App_Paths"_s << QJsonObject() << QStringList{u"App_Paths"_s};
}

void TestHostBridge::checksArguments()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, args);
    QFETCH(QStringList, named);

    // Only string paths are made absolute inside the test folder; a number or a missing path is
    // passed through unchanged, so it stays invalid.
    const QJsonObject withPaths = [&] {
        QJsonObject resolved = args;
        if (resolved.value(u"path"_s).isString())
            resolved.insert(u"path"_s, m_dir->filePath(resolved.value(u"path"_s).toString()));
        return resolved;
    }();
    const HostResult result = runHostCommand(command, withPaths);
    QVERIFY(!result.ok);
    QVERIFY(result.value.isNull());
    // Each named part must appear in single quotes, for example 'contents' and 'write_text_file'.
    for (const QString &name : named)
        QVERIFY2(result.error.contains(QLatin1Char('\'') + name + QLatin1Char('\'')),
                 qPrintable(result.error));
    // The body did not run: nothing was written, not even the app-data folder.
    QVERIFY(!QFile::exists(path("written.txt")));
    QVERIFY(!QFile::exists(path("appdata")));
}

void TestHostBridge::deliversOnTheContextThread()
{
    QFile file(path("plan.wdproj"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark, yet read_text_file must answer just "{}", so
    // the mark is dropped on reading.
    file.write("\xef\xbb\xbf{}");
    file.close();

    QObject context;
    QList<HostResult> results;
    QList<QThread *> threads;
    for (const char *command : {"read_text_file", "file_exists"}) {
        callHost(QLatin1String(command), {{u"path"_s, path("plan.wdproj")}}, &context,
                 [&](const HostResult &result) {
                     results.append(result);
                     threads.append(QThread::currentThread());
                 });
    }
    QVERIFY(results.isEmpty()); // never synchronous
    QTRY_COMPARE(results.size(), 2);
    // Both calls were made on the main thread, where the context lives, and both answers must
    // arrive there.
    QCOMPARE(threads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
    for (const HostResult &result : results) {
        QVERIFY(result.ok);
        QVERIFY(result.value == QJsonValue(u"{}"_s) || result.value == QJsonValue(true));
    }
    QCOMPARE(context.children().size(), 0); // nothing left behind per call
}

void TestHostBridge::deliversFailures()
{
    QObject context;
    QList<HostResult> results;
    const auto collect = [&](const HostResult &result) { results.append(result); };
    callHost(u"read_text_file"_s, {{u"path"_s, path("missing")}}, &context, collect);
    // This write has no contents, so it fails on the argument check rather than on the file.
    callHost(u"write_text_file"_s, {{u"path"_s, path("x")}}, &context, collect);
    callHost(u"no_such_command"_s, {}, &context, collect);
    QTRY_COMPARE(results.size(), 3);
    for (const HostResult &result : results) {
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }
}

void TestHostBridge::dropsResultForDestroyedContext()
{
    auto context = std::make_unique<QObject>();
    bool called = false;
    callHost(u"append_log"_s, {{u"line"_s, u"x"_s}}, context.get(),
             [&](const HostResult &) { called = true; });
    // Answers are never synchronous, so the context is gone before this call can answer.
    context.reset();
    finishHostCommands();
    // A short extra wait lets any late queued delivery run before checking that it never came.
    QTest::qWait(50);
    QVERIFY(!called);
    // The command itself still ran to completion.
    QFile log(path("appdata/wendra.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("x\n"));
}

void TestHostBridge::acceptsCallsFromOtherThreads()
{
    QObject context;
    QThread *deliveredOn = nullptr;
    // A thread made with QThread::create runs the lambda with no event loop of its own and has
    // ended before the answer comes; the callback must still run on the context's thread.
    std::unique_ptr<QThread> caller(QThread::create([&] {
        callHost(u"app_paths"_s, {}, &context, [&](const HostResult &result) {
            QVERIFY(result.ok);
            deliveredOn = QThread::currentThread();
        });
    }));
    caller->start();
    QVERIFY(caller->wait(5000));
    QTRY_VERIFY(deliveredOn != nullptr);
    QCOMPARE(deliveredOn, QThread::currentThread());
}

void TestHostBridge::runsCommandsOneAtATimeInOrder()
{
    // Two large writes to one target with a read after each, issued back to back. Side by side
    // the writes would share the target's temporary file (one failing, or a mix of both
    // landing), and a read could see the target before, during or after either write.
    const QString target = path("plan.wdproj");
    // 4 Mi characters each, which makes each write large enough that overlapping work would show.
    const QString first(4 * 1024 * 1024, QLatin1Char('a'));
    const QString second(4 * 1024 * 1024, QLatin1Char('b'));
    const QString p = u"path"_s;
    const QString contents = u"contents"_s;
    const QList<std::pair<QString, QJsonObject>> calls = {
        {u"write_text_file"_s, {{p, target}, {contents, first}}},
        {u"read_text_file"_s, {{p, target}}},
        {u"write_text_file"_s, {{p, target}, {contents, second}}},
        {u"read_text_file"_s, {{p, target}}},
    };

    QObject context;
    QList<std::pair<int, HostResult>> answers;
    // Each callback records its call index, so the order of answers can be checked against the
    // order of issue.
    for (int i = 0; i < calls.size(); ++i) {
        callHost(calls.at(i).first, calls.at(i).second, &context,
                 [&answers, i](const HostResult &result) {
                     answers.append({i, result});
                 });
    }
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), calls.size(), 20000);
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(answers.at(i).first, i);
        QVERIFY2(answers.at(i).second.ok, qPrintable(answers.at(i).second.error));
    }
    // QVERIFY is used here rather than QCOMPARE, which would print two 4 MiB strings when it
    // fails.
    QVERIFY(answers.at(1).second.value.toString() == first);
    QVERIFY(answers.at(3).second.value.toString() == second);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == second.toUtf8());
    // Both writes went through one target, and no temporary may be left beside it.
    QVERIFY(!QFile::exists(target + u".tmp"_s));
}

void TestHostBridge::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of standard error

    // "%dir" stands for the test folder, both in the arguments and in the expected output.
    QTest::newRow("base64 write prints null")
        << QStringList{u"write_base64_file"_s, uR"({"path":"%dir/a.bin","data":"QQ=="})"_s} << 0
        << u"null\n"_s << QString();
    QTest::newRow("boolean result") << QStringList{u"file_exists"_s, uR"({"path":"%dir/none"})"_s}
                                    << 0 << u"false\n"_s << QString();
    // With no JSON argument the command gets no arguments; an empty log prints as the JSON string
    // "".
    QTest::newRow("text result as a JSON string, arguments default to none")
        << QStringList{u"read_log"_s} << 0 << u"\"\"\n"_s << QString();
    // The members print in the order shown, with no spaces, followed by one newline.
    QTest::newRow("object result, compact, in member order")
        << QStringList{u"app_paths"_s, u"{}"_s} << 0
        << uR"({"autosave":"%dir/appdata/autosave.wdproj","session":"%dir/appdata/session.json"})"
           "\n"_s
        << QString();
    // A failing command exits with 1 and writes its text to standard error; this row checks only
    // that the text ends with "(2)" and a newline.
    QTest::newRow("failure text on standard error")
        << QStringList{u"read_text_file"_s, uR"({"path":"%dir/none"})"_s} << 1 << QString()
        << u"(2)\n"_s;
    QTest::newRow("content uri") << QStringList{u"write_base64_file"_s,
                                                uR"({"path":"content://x","data":"!"})"_s}
                                 << 1 << QString()
                                 << u"Een content-URI kan alleen op Android worden geschreven.\n"_s;
    QTest::newRow("missing argument")
        << QStringList{u"file_exists"_s} << 1 << QString() << u"'path'"_s;
    QTest::newRow("unknown command") << QStringList{u"remove"_s} << 1 << QString() << u"'remove'"_s;
    // Argument JSON that is malformed or is not an object exits with 2, like a usage error, and
    // not with the 1 of a failing command.
    QTest::newRow("arguments not an object")
        << QStringList{u"file_exists"_s, uR"(["a"])"_s} << 2 << QString() << u"JSON-object"_s;
    QTest::newRow("arguments not JSON")
        << QStringList{u"file_exists"_s, u"{path:"_s} << 2 << QString() << u"JSON-object"_s;
    QTest::newRow("no command") << QStringList() << 2 << QString() << u"gebruik: wendra-cli host"_s;
    QTest::newRow("too many arguments") << QStringList{u"read_log"_s, u"{}"_s, u"{}"_s} << 2
                                        << QString() << u"gebruik: wendra-cli host"_s;
}

void TestHostBridge::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const QString dir = m_dir->path();
    // The placeholder is replaced in place in the fetched copy, so the data rows stay unchanged.
    for (QString &arg : args)
        arg.replace("%dir"_L1, dir);
    QString outText;
    QString errText;
    // QTextStream buffers its writes, so both streams are flushed before their strings are
    // compared.
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    QCOMPARE(runHostCommandLine(args, outStream, errStream), status);
    outStream.flush();
    errStream.flush();
    QCOMPARE(outText, QString(out).replace("%dir"_L1, dir));
    if (err.isEmpty())
        QCOMPARE(errText, QString());
    else
        QVERIFY2(errText.contains(err), qPrintable(errText));
}

void TestHostBridge::compactJson_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("json");

    QTest::newRow("null") << QJsonValue() << u"null"_s;
    QTest::newRow("true") << QJsonValue(true) << u"true"_s;
    // The quotes and the line break are escaped, so the JSON stays on one line.
    QTest::newRow("text with quotes and line break")
        << QJsonValue(u"a \"b\"\nc"_s) << uR"("a \"b\"\nc")"_s;
    QTest::newRow("non-ascii stays unescaped") << QJsonValue(u"één"_s) << u"\"één\""_s;
    // An empty QString prints as the JSON string "", not as null.
    QTest::newRow("empty text") << QJsonValue(QString()) << u"\"\""_s;
    QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << uR"({"a":1})"_s;
}

void TestHostBridge::compactJson()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, json);

    QCOMPARE(wendra::compactJson(value), json);
}

QTEST_GUILESS_MAIN(TestHostBridge)
#include "tst_hostbridge.moc"
