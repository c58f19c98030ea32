/*
 * Tests the event log: how each line is written (a time stamp, the event name, then the fields as
 * compact JSON), how text lists are cut, the in-memory ring of recent lines, the asynchronous
 * appends to a log file in the folder that WENDRA_APPDATA names, reading the log back, and the
 * helpers that turn exceptions, rejections and reported errors into events. The local helpers move
 * the app-data folder for a while, wait for pending appends through the appendsSettled signal, and
 * check and strip the time stamp so that lines can be compared exactly. initTestCase points the
 * application-wide log at a temporary folder and turns the console category off before any test
 * logs.
 */
#include "core/eventlog.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace wendra;
using namespace Qt::StringLiterals;

// Lets std::exception_ptr be a data column in exceptionTexts_data, because QTest::addColumn only
// takes declared metatypes.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Points the host's app-data folder at `path` for the lifetime of the guard.
class AppDataGuard
{
public:
    // Keeps the variable's current value before overwriting it, so the destructor can put that
    // same value back when the guard goes out of scope.
    explicit AppDataGuard(const QString &path) : m_previous(qgetenv("WENDRA_APPDATA"))
    {
        qputenv("WENDRA_APPDATA", QFile::encodeName(path));
    }
    ~AppDataGuard() { qputenv("WENDRA_APPDATA", m_previous); }

private:
    QByteArray m_previous;
};

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns at once when nothing is pending, because a spy created at that point would wait for an
// appendsSettled that never comes. Otherwise the signal must arrive within ten seconds.
void waitForAppends(EventLog &log)
{
    if (!log.appendsPending())
        return;
    QSignalSpy settled(&log, &EventLog::appendsSettled);
    QVERIFY(settled.wait(10000));
}

// Turns the callback-based readLogText into a blocking call: the callback fills the optional and
// the event loop runs until it is set. On a timeout a marker text is returned, so the caller's
// comparison fails and shows the reason.
QString readLogTextNow(const EventLog &log)
{
    QObject context;
    std::optional<QString> text;
    log.readLogText(&context, [&text](const QString &result) { text = result; });
    if (!QTest::qWaitFor([&text] { return text.has_value(); }, 10000))
        return u"<readLogText never completed>"_s;
    return *text;
}

// The line without its time stamp, after checking that the stamp is HH:MM:SS.mmm.
QString withoutTimestamp(const QString &line)
{
    // Anchored at the start of the line and includes the single space after the milliseconds;
    // hours run 00–23, minutes and seconds 00–59. Example: "09:05:07.123 boot {}" gives "boot {}".
    // A line with no valid stamp gets a marker prefix, so it can never equal an expected text.
    static const QRegularExpression stamp(
        u"^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\\.[0-9]{3} "_s);
    const QRegularExpressionMatch match = stamp.match(line);
    if (!match.hasMatch())
        return u"<no time stamp> "_s + line;
    return line.mid(match.capturedLength());
}

// Throws for QEvent::User and returns true for any other type, so dispatchReportingErrors can be
// driven through both the throwing path and the returning path.
class ThrowingReceiver : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("kapot in de handler");
        return true;
    }
};

} // namespace

class TestEventLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The application-wide log writes through the host: keep it out of the user's folder.
        QVERIFY(m_appData.isValid());
        // Set once for the whole run and not restored. Tests that use AppDataGuard put this value
        // back when they finish, so later uses of the application-wide log still write here.
        qputenv("WENDRA_APPDATA", QFile::encodeName(m_appData.path()));
        // Thousands of lines are logged below; the console is checked once, on its own.
        QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
    }

    void consoleGetsEveryLine()
    {
        // The category is on only while this test runs. Each ignoreMessage marks one info line as
        // expected and fails the test if it does not appear. The first pattern matches the whole
        // line with its empty field object; the second shows that é reaches the console unescaped.
        QLoggingCategory::setFilterRules(u"wendra.events.info=true"_s);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} boot \\{\\}$"_s));
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(u" rejection \\{\"message\":\"é\"\\}$"_s));
        // Built with false, the same flag readLogText_data calls hostPresent, so this test only
        // looks at the ring.
        EventLog log(false);
        log.log(u"boot"_s);
        log.log(u"rejection"_s, {{u"message"_s, u"é"_s}});
        QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
    }

    void lineFormat_data()
    {
        // Each row logs one event and compares its line after the time stamp. The rows show that
        // fields keep the order they were given in, that non-ASCII text stays as it is, and that a
        // QJsonValue() becomes null.
        QTest::addColumn<QString>("event");
        QTest::addColumn<LogFields>("fields");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no fields") << "boot" << LogFields{} << "boot {}";
        QTest::newRow("members keep their order")
            << "status"
            << LogFields{{u"from"_s, u"unsaved"_s}, {u"to"_s, u"saving"_s}} +
                   logTextList(u"tasks"_s, {u"Dak"_s})
            << R"(status {"from":"unsaved","to":"saving","tasks":["Dak"]})";
        QTest::newRow("non-ASCII as itself")
            << "commit"
            << logTextList(u"before"_s, {}) + logTextList(u"after"_s, {u"Café-inrichting €"_s})
            << u"commit {\"before\":[],\"after\":[\"Café-inrichting €\"]}"_s;
        // The path C:\Projecten\"A".wdproj comes out with each backslash doubled and each quote
        // escaped, as JSON requires.
        QTest::newRow("path escaped, missing path null")
            << "load"
            << LogFields{{u"path"_s, u"C:\\Projecten\\\"A\".wdproj"_s}} +
                   logTextList(u"tasks"_s, {}) + LogFields{{u"status"_s, u"saved"_s}}
            << "load "
               "{\"path\":\"C:\\\\Projecten\\\\\\\"A\\\".wdproj\",\"tasks\":[],\"status\":"
               "\"saved\"}";
        QTest::newRow("null path")
            << "save-ok" << LogFields{{u"target"_s, QJsonValue()}} << R"(save-ok {"target":null})";
        QTest::newRow("numbers and booleans")
            << "save-start"
            << LogFields{{u"force"_s, true},
                         {u"rev"_s, 12},
                         {u"path"_s, QJsonValue()},
                         {u"scrollTop"_s, 40.5}}
            << R"(save-start {"force":true,"rev":12,"path":null,"scrollTop":40.5})";
        QTest::newRow("line breaks stay on one line")
            << "save-failed" << LogFields{{u"message"_s, u"eerste\nregel\ttab\x01"_s}}
            << "save-failed {\"message\":\"eerste\\nregel\\ttab\\u0001\"}";
    }
    void lineFormat()
    {
        QFETCH(QString, event);
        QFETCH(LogFields, fields);
        QFETCH(QString, expected);
        EventLog log(false);
        log.log(event, fields);
        // One log call adds exactly one ring line.
        QCOMPARE(log.ring().size(), 1);
        QCOMPARE(withoutTimestamp(log.ring().constFirst()), expected);
    }

    void textListsAreCut_data()
    {
        // logTextList keeps at most twenty texts. Extra texts, or the caller's leftOutBefore
        // count, show up as a "<name>Omitted" member, which is absent when nothing was left out. A
        // text of up to 200 UTF-16 units stays whole; a longer one keeps 199 units followed by an
        // ellipsis.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<qsizetype>("leftOutBefore");
        QTest::addColumn<QString>("expected");
        QStringList twenty;
        for (int i = 1; i <= 20; ++i)
            twenty.append(QString::number(i));
        const QString listed = u"[\"%1\"]"_s.arg(twenty.join(u"\",\""_s));
        QTest::newRow("empty") << QStringList() << qsizetype(0) << uR"({"tasks":[]})"_s;
        QTest::newRow("twenty, all listed")
            << twenty << qsizetype(0) << uR"({"tasks":%1})"_s.arg(listed);
        QTest::newRow("one more is counted") << twenty + QStringList{u"21"_s} << qsizetype(0)
                                             << uR"({"tasks":%1,"tasksOmitted":1})"_s.arg(listed);
        QTest::newRow("left out by the caller")
            << twenty << qsizetype(9980) << uR"({"tasks":%1,"tasksOmitted":9980})"_s.arg(listed);
        QTest::newRow("200 characters stay whole")
            << QStringList{QString(200, u'a')} << qsizetype(0)
            << uR"({"tasks":["%1"]})"_s.arg(QString(200, u'a'));
        QTest::newRow("longer is cut") << QStringList{QString(201, u'a')} << qsizetype(0)
                                       << uR"({"tasks":["%1…"]})"_s.arg(QString(199, u'a'));
        // Never half a surrogate pair: the cut moves one unit earlier.
        const QString emoji = u"\U0001F3D7"_s;
        // 198 'a' plus the two-unit emoji plus 'b' makes 201 units, so the text must be cut.
        // Cutting at 199 units would keep only the emoji's high surrogate, so 198 units are kept.
        QTest::newRow("surrogate pair at the cut")
            << QStringList{QString(198, u'a') + emoji + u"b"_s} << qsizetype(0)
            << uR"({"tasks":["%1…"]})"_s.arg(QString(198, u'a'));
    }
    void textListsAreCut()
    {
        QFETCH(QStringList, texts);
        QFETCH(qsizetype, leftOutBefore);
        QFETCH(QString, expected);
        // compactJson shows the fields object on its own, without an event name or time stamp.
        QCOMPARE(compactJson(logTextList(u"tasks"_s, texts, leftOutBefore)), expected);
    }

    void timestampIsLocalTime()
    {
        const QTime before = QTime::currentTime();
        // Compared with QTime::currentTime, which reads the local clock, so the stamp must be
        // local time and not UTC.
        const QTime stamped = QTime::fromString(logTimestamp(), u"HH:mm:ss.zzz"_s);
        const QTime after = QTime::currentTime();
        QVERIFY(stamped.isValid());
        // Around midnight the clock may wrap between the readings.
        QVERIFY((before <= stamped && stamped <= after) || after < before);
    }

    void ringKeepsTheLast400_data()
    {
        // The ring keeps the newest 400 lines. For 1000 events it keeps rows 601 to 1000, since
        // 1000 − 400 + 1 = 601.
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("firstKept");
        QTest::newRow("below the limit") << 399 << 1;
        QTest::newRow("at the limit") << 400 << 1;
        QTest::newRow("one more") << 401 << 2;
        QTest::newRow("far beyond") << 1000 << 601;
    }
    void ringKeepsTheLast400()
    {
        QFETCH(int, events);
        QFETCH(int, firstKept);
        EventLog log(false);
        for (int i = 1; i <= events; ++i)
            log.log(u"paint"_s, {{u"rows"_s, i}});
        const QStringList ring = log.ring();
        QCOMPARE(ring.size(), qMin(events, 400));
        QCOMPARE(withoutTimestamp(ring.constFirst()), u"paint {\"rows\":%1}"_s.arg(firstKept));
        QCOMPARE(withoutTimestamp(ring.constLast()), u"paint {\"rows\":%1}"_s.arg(events));
    }

    void appendsReachTheFileInOrder()
    {
        QTemporaryDir folder;
        AppDataGuard guard(folder.path());
        // Built with true, so the log also appends each line to wendra.log in the app-data folder
        // that the guard sets.
        EventLog log(true);
        // More than the ring holds: the file keeps everything.
        for (int i = 1; i <= 450; ++i)
            log.log(u"commit"_s, logTextList(u"before"_s, {u"taak %1"_s.arg(i)}));
        // Appends run asynchronously, so some are still pending right after the last log call
        // returns.
        QVERIFY(log.appendsPending());
        waitForAppends(log);
        QVERIFY(!log.appendsPending());

        const QStringList lines =
            QString::fromUtf8(readFile(folder.filePath(u"wendra.log"_s))).split(u'\n');
        // Splitting 450 lines on '\n' gives 451 parts, because the text ends with a line feed and
        // leaves an empty last part.
        QCOMPARE(lines.size(), 451);
        QCOMPARE(lines.constLast(), QString()); // every line ends with a line feed
        for (int i = 1; i <= 450; ++i)
            QCOMPARE(withoutTimestamp(lines.at(i - 1)),
                     u"commit {\"before\":[\"taak %1\"]}"_s.arg(i));
        // Parts 50 to 449 hold events 51 to 450, the same 400 lines the ring kept, time stamps
        // included, so the ring and the file carry the same text.
        QCOMPARE(lines.mid(50, 400), log.ring());
    }

    void failedAppendsDoNotStopLaterOnes()
    {
        QTemporaryDir folder;
        // A folder cannot be created below a regular file, whoever runs the test.
        const QString blocker = folder.filePath(u"blocker"_s);
        // Creates an empty regular file, so any app-data folder below it cannot be created.
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        const QString good = folder.filePath(u"good"_s);
        EventLog log(true);
        {
            AppDataGuard unwritable(blocker + u"/appdata"_s);
            // Each of the three failing appends must write one critical message whose reason is
            // not blank.
            for (int i = 0; i < 3; ++i)
                QTest::ignoreMessage(QtCriticalMsg,
                                     QRegularExpression(u"^append_log failed: \\S"_s));
            log.log(u"boot"_s);
            log.log(u"save-start"_s);
            log.log(u"save-failed"_s);
            // Waited for inside the block, so all three appends fail while the variable still
            // points below the file.
            waitForAppends(log);
        }
        // The ring keeps all three lines even though none reached the file.
        QCOMPARE(log.ring().size(), 3);

        AppDataGuard writable(good);
        // The "good" folder does not exist yet, so this append has to create it. The file then
        // holds only this line, so the three failed lines are not written again.
        log.log(u"save-ok"_s);
        waitForAppends(log);
        QCOMPARE(withoutTimestamp(QString::fromUtf8(readFile(good + u"/wendra.log"_s))),
                 u"save-ok {}\n"_s);
        QCOMPARE(log.ring().size(), 4);
    }

    void readLogText_data()
    {
        // Without a host, readLogText gives the ring lines joined by line feeds. With a host it
        // gives the file text unchanged, leading blank lines included. A missing, empty or
        // white-space-only file gives the ring instead.
        QTest::addColumn<bool>("hostPresent");
        QTest::addColumn<QByteArray>("fileContents"); // null: no log file
        QTest::addColumn<QString>("expected");        // "<ring>" stands for the ring's lines

        const QByteArray earlierRuns = "10:00:00.000 boot {}\n10:00:01.000 save-ok {}\n";
        QTest::newRow("without host: the ring") << false << earlierRuns << "<ring>";
        QTest::newRow("no log file yet") << true << QByteArray() << "<ring>";
        QTest::newRow("empty log file") << true << QByteArray("") << "<ring>";
        QTest::newRow("white space only") << true << QByteArray(" \n\t\n") << "<ring>";
        QTest::newRow("the whole file, unchanged")
            << true << earlierRuns << QString::fromUtf8(earlierRuns);
        QTest::newRow("leading blank lines kept")
            << true << QByteArray("\n\n09:59:59.999 boot {}\n") << "\n\n09:59:59.999 boot {}\n";
    }
    void readLogText()
    {
        QFETCH(bool, hostPresent);
        QFETCH(QByteArray, fileContents);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        AppDataGuard guard(folder.path());
        // QByteArray() is null and QByteArray("") is not, so the "empty log file" row really
        // writes a zero-length file.
        if (!fileContents.isNull()) {
            QFile file(folder.filePath(u"wendra.log"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContents);
        }
        EventLog log(hostPresent);
        log.log(u"boot"_s);
        log.log(u"load"_s, {{u"path"_s, QJsonValue()}});
        // With a host, the two log calls append to the file as well, so the steps below remove the
        // file or reset it to the row's contents before it is read.
        waitForAppends(log);
        if (hostPresent && fileContents.isNull()) {
            // The appends created the file; remove it to see the state before the first line.
            QVERIFY(QFile::remove(folder.filePath(u"wendra.log"_s)));
        } else if (hostPresent) {
            // Truncating removes the two lines just appended and leaves exactly the row's
            // contents.
            QFile file(folder.filePath(u"wendra.log"_s));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(fileContents);
        }
        const QString text = readLogTextNow(log);
        if (expected == u"<ring>"_s) {
            QCOMPARE(text, log.ring().join(u'\n'));
            // The ring holds two lines here, so one line feed shows they are joined with no
            // trailing line feed.
            QCOMPARE(text.count(u'\n'), 1);
        } else {
            QCOMPARE(text, expected);
        }
    }

    void unreadableLogShowsRingAndFailure()
    {
        QTemporaryDir folder;
        AppDataGuard guard(folder.path());
        EventLog log(true);
        log.log(u"boot"_s);
        log.log(u"commit"_s, logTextList(u"after"_s, {u"Fundering storten"_s}));
        waitForAppends(log);
        QFile file(folder.filePath(u"wendra.log"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes 0xFF and 0xFE cannot occur in UTF-8, so decoding the file fails.
        file.write("10:00:00.000 boot {\"x\":\"\xff\xfe\"}\n"); // not UTF-8
        file.close();

        const QString text = readLogTextNow(log);
        const QString prefix = log.ring().join(u'\n') + u"\nlogbestand niet leesbaar: "_s;
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        QVERIFY2(text.size() > prefix.size(), "the failure text is missing");
        // One line feed between the two ring lines and one before the label; the failure
        // description itself adds none.
        QCOMPARE(text.count(u'\n'), 2);
    }

    void escapedExceptionBecomesErrorEvent_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("lastEvent");
        QTest::newRow("handler throws")
            << true << false
            << R"(error {"message":"kapot in de handler","source":"QObject User","line":0})";
        QTest::newRow("handler returns") << false << true << QString();
    }
    void escapedExceptionBecomesErrorEvent()
    {
        QFETCH(bool, throws);
        QFETCH(bool, result);
        QFETCH(QString, lastEvent);
        // The application-wide ring already holds lines from earlier tests, so the check is
        // against the size before the call.
        const qsizetype linesBefore = EventLog::instance().ring().size();
        ThrowingReceiver receiver;
        // QEvent::MaxUser is a type the receiver does not throw for, so the handler returns true.
        QEvent event(throws ? QEvent::User : QEvent::MaxUser);
        const bool handled =
            dispatchReportingErrors(&receiver, &event, [&] { return receiver.event(&event); });
        QCOMPARE(handled, result);
        const QStringList ring = EventLog::instance().ring();
        if (lastEvent.isEmpty()) {
            QCOMPARE(ring.size(), linesBefore);
        } else {
            QCOMPARE(ring.size(), linesBefore + 1);
            QCOMPARE(withoutTimestamp(ring.constLast()), lastEvent);
        }
    }

    void exceptionTexts_data()
    {
        // exceptionText gives what() for standard exceptions, read as UTF-8 as the é row shows,
        // and "unknown exception" for anything else, such as a thrown int.
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("standard exception")
            << std::make_exception_ptr(std::out_of_range("index 7 buiten bereik"))
            << "index 7 buiten bereik";
        QTest::newRow("UTF-8 message")
            << std::make_exception_ptr(std::runtime_error("é mislukt")) << u"é mislukt"_s;
        QTest::newRow("not an exception object")
            << std::make_exception_ptr(42) << "unknown exception";
    }
    void exceptionTexts()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(exceptionText(error), text);
    }

    void rejectionAndReportedErrorEvents()
    {
        // Both reports go to the application-wide log; the quotes in the message come out escaped
        // in the JSON.
        reportUnhandledRejection(u"Het bestand \"a.wdproj\" bestaat niet (2)"_s);
        QCOMPARE(withoutTimestamp(EventLog::instance().ring().constLast()),
                 u"rejection {\"message\":\"Het bestand \\\"a.wdproj\\\" bestaat niet (2)\"}"_s);
        reportUncaughtError(u"null pointer"_s, u"plannerview.cpp"_s, 212);
        QCOMPARE(withoutTimestamp(EventLog::instance().ring().constLast()),
                 QString::fromUtf8(
                     R"(error {"message":"null pointer","source":"plannerview.cpp","line":212})"));
        // The application-wide log appends to the (test) app-data folder like any other.
        waitForAppends(EventLog::instance());
        // The application-wide log writes its file to the folder that initTestCase set.
        QVERIFY(QString::fromUtf8(readFile(m_appData.filePath(u"wendra.log"_s)))
                    .endsWith(u"plannerview.cpp\",\"line\":212}\n"_s));
    }

private:
    // One folder for the whole test case; it is removed when the test object is destroyed.
    QTemporaryDir m_appData;
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
