#include "host/hostbridge.h"
#include "host/hostcli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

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

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostBridge::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("WENDRA_APPDATA", path("appdata").toUtf8());
}

void TestHostBridge::finishHostCommands()
{
    QObject context;
    bool answered = false;
    callHost(QStringLiteral("file_exists"), {{QStringLiteral("path"), path("none")}}, &context,
             [&answered](const HostResult &) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
}

void TestHostBridge::cleanup()
{
    finishHostCommands();
    qunsetenv("WENDRA_APPDATA");
    m_dir.reset();
}

void TestHostBridge::checksArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QStringList>("named"); // what the failure text must name

    const QString p = QStringLiteral("path");
    const QString target = QStringLiteral("written.txt");
    const QString write = QStringLiteral("write_text_file");
    QTest::newRow("path missing") << QStringLiteral("read_text_file") << QJsonObject()
                                  << QStringList{p, QStringLiteral("read_text_file")};
    QTest::newRow("path is a number") << QStringLiteral("file_exists") << QJsonObject{{p, 3}}
                                      << QStringList{p, QStringLiteral("file_exists")};
    QTest::newRow("contents missing")
        << write << QJsonObject{{p, target}} << QStringList{QStringLiteral("contents"), write};
    QTest::newRow("contents null")
        << write << QJsonObject{{p, target}, {QStringLiteral("contents"), QJsonValue()}}
        << QStringList{QStringLiteral("contents"), write};
    QTest::newRow("contents is an object")
        << write << QJsonObject{{p, target}, {QStringLiteral("contents"), QJsonObject()}}
        << QStringList{QStringLiteral("contents"), write};
    QTest::newRow("data is an array")
        << QStringLiteral("write_base64_file")
        << QJsonObject{{p, target}, {QStringLiteral("data"), QJsonArray{QStringLiteral("QQ==")}}}
        << QStringList{QStringLiteral("data"), QStringLiteral("write_base64_file")};
    QTest::newRow("line is a boolean")
        << QStringLiteral("append_log") << QJsonObject{{QStringLiteral("line"), true}}
        << QStringList{QStringLiteral("line"), QStringLiteral("append_log")};
    QTest::newRow("argument name is case-sensitive")
        << write
        << QJsonObject{{QStringLiteral("Path"), target}, {QStringLiteral("contents"), target}}
        << QStringList{p, write};
    QTest::newRow("unknown command") << QStringLiteral("delete_file") << QJsonObject{{p, target}}
                                     << QStringList{QStringLiteral("delete_file")};
    QTest::newRow("command name is case-sensitive")
        << QStringLiteral("App_Paths") << QJsonObject() << QStringList{QStringLiteral("App_Paths")};
}

void TestHostBridge::checksArguments()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, args);
    QFETCH(QStringList, named);

    const QJsonObject withPaths = [&] {
        QJsonObject resolved = args;
        if (resolved.value(QStringLiteral("path")).isString())
            resolved.insert(QStringLiteral("path"),
                            m_dir->filePath(resolved.value(QStringLiteral("path")).toString()));
        return resolved;
    }();
    const HostResult result = runHostCommand(command, withPaths);
    QVERIFY(!result.ok);
    QVERIFY(result.value.isNull());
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
    file.write("\xef\xbb\xbf{}");
    file.close();

    QObject context;
    QList<HostResult> results;
    QList<QThread *> threads;
    for (const char *command : {"read_text_file", "file_exists"}) {
        callHost(QLatin1String(command), {{QStringLiteral("path"), path("plan.wdproj")}}, &context,
                 [&](const HostResult &result) {
                     results.append(result);
                     threads.append(QThread::currentThread());
                 });
    }
    QVERIFY(results.isEmpty()); // never synchronous
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(threads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
    for (const HostResult &result : results) {
        QVERIFY(result.ok);
        QVERIFY(result.value == QJsonValue(QStringLiteral("{}")) ||
                result.value == QJsonValue(true));
    }
    QCOMPARE(context.children().size(), 0); // nothing left behind per call
}

void TestHostBridge::deliversFailures()
{
    QObject context;
    QList<HostResult> results;
    const auto collect = [&](const HostResult &result) { results.append(result); };
    callHost(QStringLiteral("read_text_file"), {{QStringLiteral("path"), path("missing")}},
             &context, collect);
    callHost(QStringLiteral("write_text_file"), {{QStringLiteral("path"), path("x")}}, &context,
             collect);
    callHost(QStringLiteral("no_such_command"), {}, &context, collect);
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
    callHost(QStringLiteral("append_log"), {{QStringLiteral("line"), QStringLiteral("x")}},
             context.get(), [&](const HostResult &) { called = true; });
    context.reset();
    finishHostCommands();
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
    std::unique_ptr<QThread> caller(QThread::create([&] {
        callHost(QStringLiteral("app_paths"), {}, &context, [&](const HostResult &result) {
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
    const QString first(4 * 1024 * 1024, QLatin1Char('a'));
    const QString second(4 * 1024 * 1024, QLatin1Char('b'));
    const QString p = QStringLiteral("path");
    const QString contents = QStringLiteral("contents");
    const QList<std::pair<QString, QJsonObject>> calls = {
        {QStringLiteral("write_text_file"), {{p, target}, {contents, first}}},
        {QStringLiteral("read_text_file"), {{p, target}}},
        {QStringLiteral("write_text_file"), {{p, target}, {contents, second}}},
        {QStringLiteral("read_text_file"), {{p, target}}},
    };

    QObject context;
    QList<std::pair<int, HostResult>> answers;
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
    QVERIFY(answers.at(1).second.value.toString() == first);
    QVERIFY(answers.at(3).second.value.toString() == second);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll() == second.toUtf8());
    QVERIFY(!QFile::exists(target + QStringLiteral(".tmp")));
}

void TestHostBridge::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of standard error

    QTest::newRow("base64 write prints null")
        << QStringList{QStringLiteral("write_base64_file"),
                       QStringLiteral(R"({"path":"%dir/a.bin","data":"QQ=="})")}
        << 0 << QStringLiteral("null\n") << QString();
    QTest::newRow("boolean result")
        << QStringList{QStringLiteral("file_exists"), QStringLiteral(R"({"path":"%dir/none"})")}
        << 0 << QStringLiteral("false\n") << QString();
    QTest::newRow("text result as a JSON string, arguments default to none")
        << QStringList{QStringLiteral("read_log")} << 0 << QStringLiteral("\"\"\n") << QString();
    QTest::newRow("object result, compact, in member order")
        << QStringList{QStringLiteral("app_paths"), QStringLiteral("{}")} << 0
        << QStringLiteral(
               R"({"autosave":"%dir/appdata/autosave.wdproj","session":"%dir/appdata/session.json"})"
               "\n")
        << QString();
    QTest::newRow("failure text on standard error")
        << QStringList{QStringLiteral("read_text_file"), QStringLiteral(R"({"path":"%dir/none"})")}
        << 1 << QString() << QStringLiteral("(2)\n");
    QTest::newRow("content uri")
        << QStringList{QStringLiteral("write_base64_file"),
                       QStringLiteral(R"({"path":"content://x","data":"!"})")}
        << 1 << QString()
        << QStringLiteral("Een content-URI kan alleen op Android worden geschreven.\n");
    QTest::newRow("missing argument")
        << QStringList{QStringLiteral("file_exists")} << 1 << QString() << QStringLiteral("'path'");
    QTest::newRow("unknown command")
        << QStringList{QStringLiteral("remove")} << 1 << QString() << QStringLiteral("'remove'");
    QTest::newRow("arguments not an object")
        << QStringList{QStringLiteral("file_exists"), QStringLiteral(R"(["a"])")} << 2 << QString()
        << QStringLiteral("JSON-object");
    QTest::newRow("arguments not JSON")
        << QStringList{QStringLiteral("file_exists"), QStringLiteral("{path:")} << 2 << QString()
        << QStringLiteral("JSON-object");
    QTest::newRow("no command") << QStringList() << 2 << QString() << QStringLiteral("Gebruik");
    QTest::newRow("too many arguments")
        << QStringList{QStringLiteral("read_log"), QStringLiteral("{}"), QStringLiteral("{}")} << 2
        << QString() << QStringLiteral("Gebruik");
}

void TestHostBridge::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const QString dir = m_dir->path();
    for (QString &arg : args)
        arg.replace(QLatin1String("%dir"), dir);
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    QCOMPARE(runHostCommandLine(args, outStream, errStream), status);
    outStream.flush();
    errStream.flush();
    QCOMPARE(outText, QString(out).replace(QLatin1String("%dir"), dir));
    if (err.isEmpty())
        QCOMPARE(errText, QString());
    else
        QVERIFY2(errText.contains(err), qPrintable(errText));
}

void TestHostBridge::compactJson_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("json");

    QTest::newRow("null") << QJsonValue() << QStringLiteral("null");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    QTest::newRow("text with quotes and line break")
        << QJsonValue(QStringLiteral("a \"b\"\nc")) << QStringLiteral(R"("a \"b\"\nc")");
    QTest::newRow("non-ascii stays unescaped")
        << QJsonValue(QStringLiteral("één")) << QStringLiteral("\"één\"");
    QTest::newRow("empty text") << QJsonValue(QString()) << QStringLiteral("\"\"");
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}})
                            << QStringLiteral(R"({"a":1})");
}

void TestHostBridge::compactJson()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, json);

    QCOMPARE(wendra::compactJson(value), json);
}

QTEST_GUILESS_MAIN(TestHostBridge)
#include "tst_hostbridge.moc"
