/*
 * Tests the typed file access from hostFiles(), where readText, readUtf8, writeBytes, writeText
 * and save each return a QFuture. The answer helper waits on those futures while spinning the
 * event loop. The rows check four things. Reads tell a missing file from an unreadable one,
 * readUtf8 gives exactly the bytes of readText's text, and bytes are written unchanged. A save
 * job's stamp, size limit and stillCurrent callback decide whether the file and then the session
 * record are written. The last test interleaves named callHost commands with typed calls to show
 * that both keep one order.
 */
#include "hostfilefixtures.h"

#include "host/fileio.h"
#include "host/filestamp.h"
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
    // qWaitFor spins the event loop for up to 10 seconds; qFatal then ends the whole run instead
    // of hanging.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 10000))
        qFatal("the host never answered");
    // The future has finished by now, so result() returns without waiting.
    return future.result();
}

} // namespace

// The typed file access: what its answers say, and that it keeps the order of the calls.
class TestHostFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_dir is one folder for the whole object, so files from earlier rows stay; each row uses its
    // own file name to avoid clashes.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void readTellsMissingFromUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        // Missing is true only when something on the path is absent; a folder or a pipe is there
        // but cannot be read as a file.
        QTest::addColumn<bool>("missing");
        QTest::newRow("file") << "file" << true << false;
        QTest::newRow("nothing there") << "none" << false << true;
        QTest::newRow("missing folder on the way") << "no folder" << false << true;
        QTest::newRow("link to nothing") << "dangling link" << false << true;
        QTest::newRow("folder") << "folder" << false << false;
        // The read must still answer within answer's timeout instead of waiting for a writer.
        QTest::newRow("pipe without a writer") << "pipe" << false << false;
        // A regular file in place of a folder on the path counts as missing.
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
            // The link points to a relative name that does not exist.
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
        // The error text is empty exactly when the read succeeded.
        QCOMPARE(read.error.isEmpty(), ok);
        if (ok)
            QCOMPARE(read.text, u"{}"_s);
        const Utf8Read bytes = answer(hostFiles().readUtf8(target));
        QCOMPARE(bytes.ok, ok);
        QCOMPARE(bytes.missing, missing);
        // readUtf8 must report the same error text as readText.
        QCOMPARE(bytes.error, read.error);
        QCOMPARE(bytes.text, ok ? QByteArray("{}") : QByteArray());
    }

    // The bytes a project file is read from are the text that readText gives, in UTF-8.
    void utf8IsTheTextsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("utf8"); // null: refused
        QTest::newRow("plain") << QByteArray("{\"a\": 1}\r\n") << QByteArray("{\"a\": 1}\r\n");
        // An empty file gives an empty but non-null array, which is what tells it apart from a
        // refusal.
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
    // Each row's file is read both ways and the two answers are compared.
    void utf8IsTheTextsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, utf8);
        const QString target = path(u"plan.wdproj"_s);
        writeBytes(target, bytes);
        const Utf8Read read = answer(hostFiles().readUtf8(target));
        const TextRead text = answer(hostFiles().readText(target));
        // A null expected value marks a refused read.
        QCOMPARE(read.ok, !utf8.isNull());
        QCOMPARE(text.ok, read.ok);
        QCOMPARE(read.error, text.error);
        QCOMPARE(read.text, utf8.isNull() ? QByteArray() : utf8);
        // Holds on failure too, since both texts are then empty.
        QCOMPARE(read.text, text.text.toUtf8());
    }

    // Bytes reach the file exactly as given, whatever they hold; a path the host refuses
    // leaves nothing behind.
    void bytesAreWrittenAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("pdf with binary bytes")
            << u"plan.pdf"_s << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n\0\xff\xfe", 20) << true;
        QTest::newRow("nothing") << u"leeg.png"_s << QByteArray("") << true;
        QTest::newRow("folder made on the way")
            << u"nieuw/page-001.png"_s << QByteArray("\x89PNG\r\n\x1a\n") << true;
        // A NUL in the path is refused.
        QTest::newRow("nul in the path") << u"a\u0000b.pdf"_s << QByteArray("x") << false;
        QTest::newRow("content uri") << u"content://media/plan.pdf"_s << QByteArray("x") << false;
    }
    void bytesAreWrittenAsTheyAre()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        // A fresh folder per row, so the listing below sees only what this row wrote.
        const QTemporaryDir folder;
        // Content URIs are passed as they are, not joined to the folder.
        const QString target = name.startsWith("content:"_L1) ? name : folder.filePath(name);
        const WriteOutcome written = answer(hostFiles().writeBytes(target, bytes));
        QCOMPARE(written.ok, ok);
        QCOMPARE(written.error.isEmpty(), ok);
        if (!ok) {
            // A refused write must leave the folder empty.
            QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList());
            return;
        }
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // A save makes its content on the worker and writes the file, then the session record,
    // in that one call; a file changed since it was stamped, content too large to open again
    // and a caller that moved on each stop it where they should.
    void saveWritesFileThenRecord_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("fileWritten");
        QTest::addColumn<bool>("recordWritten");
        QTest::newRow("plain") << "plain" << true << true;
        // A stamp is checked here, but the file is untouched, so the save goes ahead.
        QTest::newRow("unchanged since stamped") << "unchanged" << true << true;
        QTest::newRow("changed since stamped") << "changed" << false << false;
        QTest::newRow("gone since stamped") << "gone" << false << false;
        QTest::newRow("too large to open again") << "large" << false << false;
        // The file is still written, but the session record is skipped.
        QTest::newRow("another document loaded meanwhile") << "moved on" << true << false;
    }
    void saveWritesFileThenRecord()
    {
        QFETCH(QString, situation);
        QFETCH(bool, fileWritten);
        QFETCH(bool, recordWritten);
        const QTemporaryDir folder;
        const QString target = folder.filePath(u"plan.wdproj"_s);
        const QString record = folder.filePath(u"session.json"_s);
        writeBytes(target, "oud");
        // The stamp is taken before the row changes or removes the file.
        const FileStamp stamp = stampFile(target).stamp;
        if (situation == "changed"_L1)
            writeBytes(target, "van een ander");
        if (situation == "gone"_L1)
            QVERIFY(QFile::remove(target));
        // Kept to show that a save that was stopped left the file as it was.
        const QByteArray before = QFile::exists(target) ? readBytes(target) : QByteArray();

        SaveJob job;
        job.target = target;
        const QByteArray content =
            situation == "large"_L1 ? QByteArray(kReadSizeLimit + 1, 'x')
                                    : QByteArray("{\n  \"naam\": \"Bouw \xc3\xa9\xc3\xa9n\"\n}\n");
        // The content is produced by a callable when the job runs, not handed over as bytes.
        job.contents = [content] { return content; };
        // The plain and large rows have no stamp check; every other row asks for one.
        if (situation != "plain"_L1 && situation != "large"_L1)
            job.unlessChanged = stamp;
        job.sessionPath = record;
        job.sessionText = u"{\"filePath\":null}"_s;
        // Only the "moved on" row reports that the caller has moved on.
        job.stillCurrent = [situation] { return situation != "moved on"_L1; };
        const SaveOutcome saved = answer(hostFiles().save(job));

        QCOMPARE(saved.file.ok, fileWritten);
        QCOMPARE(saved.tooLarge, situation == "large"_L1);
        // Size and hash describe the content in every row, even when nothing was written.
        QCOMPARE(saved.size, content.size());
        QCOMPARE(saved.hash, contentHash(content));
        // A file that is gone also counts as changed on disk.
        QCOMPARE(saved.file.changedOnDisk, situation == "changed"_L1 || situation == "gone"_L1);
        QCOMPARE(saved.file.goneFromDisk, situation == "gone"_L1);
        // Unless the save wrote it, the file keeps its earlier bytes, or stays absent in the
        // "gone" row.
        QCOMPARE(QFile::exists(target) ? readBytes(target) : QByteArray(),
                 fileWritten ? content : before);
        QCOMPARE(saved.session.has_value(), recordWritten);
        QCOMPARE(QFile::exists(record), recordWritten);
        if (recordWritten)
            QCOMPARE(readBytes(record), QByteArray("{\"filePath\":null}"));
        // No row expects a version in the outcome.
        QVERIFY(!saved.version);
    }

    void typedAndNamedCallsKeepOneOrder()
    {
        // Written by name, then typed, then by name again: each sees the one before it.
        const QString target = path(u"plan.wdproj"_s);
        // Serves as the context object for the named calls' callbacks.
        QObject context;
        for (int round = 0; round < 20; ++round) {
            const QString first = QString::number(round) + u'a';
            const QString second = QString::number(round) + u'b';
            // No callback: only the order of this write matters.
            callHost(u"write_text_file"_s, {{u"path"_s, target}, {u"contents"_s, first}}, &context,
                     {});
            // Queued after the first named write and before the typed write, so it must see the
            // first contents.
            const QFuture<TextRead> afterFirst = hostFiles().readText(target);
            const QFuture<WriteOutcome> written = hostFiles().writeText(target, second);
            QString named;
            callHost(u"read_text_file"_s, {{u"path"_s, target}}, &context,
                     [&named](const HostResult &result) { named = result.value.toString(); });
            const TextRead read = answer(afterFirst);
            QVERIFY2(read.ok, qPrintable(read.error));
            QCOMPARE(read.text, first);
            QVERIFY(answer(written).ok);
            // QTRY_COMPARE spins the event loop until the named read's callback has run and seen
            // the second contents.
            QTRY_COMPARE(named, second);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostFiles)
#include "tst_hostfiles.moc"
