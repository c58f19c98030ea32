#include "hostfilefixtures.h"

#include "host/hostfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// Waits without waitForFinished(): that would run a call still queued on the calling thread,
// ahead of the calls before it.
template<typename T> T answer(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        qFatal("the host never answered");
    return future.result();
}

} // namespace

// The typed file access: what its answers say, and that it keeps the order of the calls.
class TestHostFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void readTellsMissingFromUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("missing");
        QTest::newRow("file") << "file" << true << false;
        QTest::newRow("nothing there") << "none" << false << true;
        QTest::newRow("missing folder on the way") << "no folder" << false << true;
        QTest::newRow("link to nothing") << "dangling link" << false << true;
        QTest::newRow("folder") << "folder" << false << false;
        QTest::newRow("pipe without a writer") << "pipe" << false << false;
        QTest::newRow("file on the way") << "file as folder" << false << true;
    }
    void readTellsMissingFromUnreadable()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(bool, missing);
        QString target = path(kind + u".wdproj"_s);
        if (kind == "file"_L1) {
            writeBytes(target, "{}");
        } else if (kind == "no folder"_L1) {
            target = path(u"weg/plan.wdproj"_s);
        } else if (kind == "dangling link"_L1) {
            QCOMPARE(::symlink("nergens.wdproj", QFile::encodeName(target).constData()), 0);
        } else if (kind == "folder"_L1) {
            QVERIFY(QDir().mkpath(target));
        } else if (kind == "pipe"_L1) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (kind == "file as folder"_L1) {
            writeBytes(path(u"blok"_s), "x");
            target = path(u"blok/plan.wdproj"_s);
        }
        const TextRead read = answer(hostFiles().readText(target));
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.missing, missing);
        QCOMPARE(read.error.isEmpty(), ok);
        if (ok)
            QCOMPARE(read.text, u"{}"_s);
        const Utf8Read bytes = answer(hostFiles().readUtf8(target));
        QCOMPARE(bytes.ok, ok);
        QCOMPARE(bytes.missing, missing);
        QCOMPARE(bytes.error, read.error);
        QCOMPARE(bytes.text, ok ? QByteArray("{}") : QByteArray());
    }

    // The bytes a project file is read from are the text that readText gives, in UTF-8.
    void utf8IsTheTextsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("utf8"); // null: refused
        QTest::newRow("plain") << QByteArray("{\"a\": 1}\r\n") << QByteArray("{\"a\": 1}\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("");
        QTest::newRow("dutch and emoji") << QByteArray("\xc3\xa9\xc3\xa9n \xf0\x9f\x8f\x97")
                                         << QByteArray("\xc3\xa9\xc3\xa9n \xf0\x9f\x8f\x97");
        QTest::newRow("byte order marks at the start go")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf{}") << QByteArray("{}");
        QTest::newRow("byte order mark further on stays")
            << QByteArray(" \xef\xbb\xbf{}") << QByteArray(" \xef\xbb\xbf{}");
        QTest::newRow("latin-1 text") << QByteArray("caf\xe9") << QByteArray();
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QByteArray();
    }
    void utf8IsTheTextsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, utf8);
        const QString target = path(u"plan.wdproj"_s);
        writeBytes(target, bytes);
        const Utf8Read read = answer(hostFiles().readUtf8(target));
        const TextRead text = answer(hostFiles().readText(target));
        QCOMPARE(read.ok, !utf8.isNull());
        QCOMPARE(text.ok, read.ok);
        QCOMPARE(read.error, text.error);
        QCOMPARE(read.text, utf8.isNull() ? QByteArray() : utf8);
        QCOMPARE(read.text, text.text.toUtf8());
    }

    void typedAndNamedCallsKeepOneOrder()
    {
        // Written by name, then typed, then by name again: each sees the one before it.
        const QString target = path(u"plan.wdproj"_s);
        QObject context;
        for (int round = 0; round < 20; ++round) {
            const QString first = QString::number(round) + u'a';
            const QString second = QString::number(round) + u'b';
            callHost(u"write_text_file"_s, {{u"path"_s, target}, {u"contents"_s, first}}, &context,
                     {});
            const QFuture<TextRead> afterFirst = hostFiles().readText(target);
            const QFuture<WriteOutcome> written = hostFiles().writeText(target, second);
            QString named;
            callHost(u"read_text_file"_s, {{u"path"_s, target}}, &context,
                     [&named](const HostResult &result) { named = result.value.toString(); });
            const TextRead read = answer(afterFirst);
            QVERIFY2(read.ok, qPrintable(read.error));
            QCOMPARE(read.text, first);
            QVERIFY(answer(written).ok);
            QTRY_COMPARE(named, second);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostFiles)
#include "tst_hostfiles.moc"
