// Saving through the replacing write keeps the file what it was (links, mode, write
// protection) and cannot be redirected; reading refuses what is not a bounded regular file.

#include "hostfilefixtures.h"

#include "host/fileio.h"
#include "host/hostbridge.h"
#include "host/replacingwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// What the symbolic link says, as written; empty when the path is no link.
QString linkText(const QString &path)
{
    // readlink writes no terminating zero, so the text is built from the returned byte count; a
    // link text longer than the buffer comes back cut to 4096 bytes.
    char buffer[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(buffer, size));
}

// stat follows links, so this is the mode of the file the path resolves to. Masking with 07777
// drops the file type and keeps permissions plus setuid, setgid and sticky, so a plain 0644 file
// gives 0644, not 0100644. A failed stat, for example on a missing file, gives -1.
int modeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Restores the process's umask when a test ends, however it ends.
class UmaskScope
{
public:
    // umask sets the new mask and returns the old one in a single call, so the old value is caught
    // at construction and put back by the destructor; copying is deleted so it is restored only
    // once.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_old;
};

} // namespace

// init gives each test a new temporary folder and cleanup deletes it, so entries() sees only what
// that test and the code under test created.
class TestDurableFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesThroughLinks_data();
    void writesThroughLinks();
    void temporaryPathIsNeverFollowed_data();
    void temporaryPathIsNeverFollowed();
    void keepsMode_data();
    void keepsMode();
    void refusesFilesThatAreNotWritable_data();
    void refusesFilesThatAreNotWritable();
    void savesLongNames_data();
    void savesLongNames();
    void concurrentSavesOfOneFileAllSucceed();
    void linksOfOthersAreNotFollowed_data();
    void linksOfOthersAreNotFollowed();
    void readsOnlyBoundedRegularFiles_data();
    void readsOnlyBoundedRegularFiles();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The names in the folder, links and hidden files included.
    QStringList entries(const QString &folder = QString()) const
    {
        // Hidden adds dot-files, and System adds FIFOs, sockets and devices. Sorting by name lets
        // the results be compared against fixed lists.
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDurableFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDurableFiles::cleanup()
{
    m_dir.reset();
}

void TestDurableFiles::writesThroughLinks_data()
{
    // Each link is "name" -> "target", made in this order; the project is saved as the first
    // link's name and the last target is where the bytes must land.
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("realFile");
    QTest::addColumn<bool>("realFileExists");

    // plan.wdproj points at shared/plan.wdproj, which already holds old bytes that the save must
    // replace.
    QTest::newRow("link into another folder")
        << QStringList{u"plan.wdproj"_s, u"shared/plan.wdproj"_s} << u"shared/plan.wdproj"_s
        << true;
    // plan.wdproj points to middle.wdproj, which points to shared/real.wdproj, so the save has to
    // follow two links.
    QTest::newRow("chain of two links") << QStringList{u"plan.wdproj"_s, u"middle.wdproj"_s,
                                                       u"middle.wdproj"_s, u"shared/real.wdproj"_s}
                                        << u"shared/real.wdproj"_s << true;
    // The link sits in shared/ and its text "../real.wdproj" resolves from shared/, which lands on
    // the top-level real.wdproj.
    QTest::newRow("link from inside a folder, relative to that folder")
        << QStringList{u"shared/plan.wdproj"_s, u"../real.wdproj"_s} << u"real.wdproj"_s << true;
    QTest::newRow("dangling link creates its file")
        << QStringList{u"plan.wdproj"_s, u"shared/new.wdproj"_s} << u"shared/new.wdproj"_s << false;
}

void TestDurableFiles::writesThroughLinks()
{
    QFETCH(QStringList, links);
    QFETCH(QString, realFile);
    QFETCH(bool, realFileExists);

    QVERIFY(QDir(m_dir->path()).mkdir(u"shared"_s));
    // Only the final target is given old bytes; in the dangling row it stays absent, so the save
    // must create it.
    if (realFileExists)
        writeBytes(path(realFile), "oud");
    // The list is read in pairs: links[i] is the link's path inside the test folder and links[i+1]
    // is its text stored verbatim, so a relative text resolves from the link's own folder. symlink
    // takes the text first and the link path second.
    for (qsizetype i = 0; i + 1 < links.size(); i += 2)
        QVERIFY(::symlink(QFile::encodeName(links.at(i + 1)).constData(),
                          QFile::encodeName(path(links.at(i))).constData()) == 0);

    const HostResult result = writeText(path(links.first()), u"nieuw"_s);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(path(realFile)), QByteArray("nieuw"));
    // The real file is still a regular file and, checked below, every link keeps its original
    // text, so the bytes went through the links rather than replacing them.
    QVERIFY(!QFileInfo(path(realFile)).isSymLink());
    for (qsizetype i = 0; i + 1 < links.size(); i += 2)
        QCOMPARE(linkText(path(links.at(i))), links.at(i + 1));
    // Both the folder of the first link and the folder of the real file are checked for any name
    // containing ".tmp".
    QVERIFY(!entries().join(u' ').contains(".tmp"_L1));
    QVERIFY(!entries(u"shared"_s).join(u' ').contains(".tmp"_L1));
}

void TestDurableFiles::temporaryPathIsNeverFollowed_data()
{
    QTest::addColumn<QString>("planted"); // "symlink" or "hardlink"
    QTest::addColumn<bool>("otherExists");

    QTest::newRow("symbolic link to another file") << u"symlink"_s << true;
    QTest::newRow("symbolic link to a missing file") << u"symlink"_s << false;
    QTest::newRow("hard link to another file") << u"hardlink"_s << true;
}

void TestDurableFiles::temporaryPathIsNeverFollowed()
{
    QFETCH(QString, planted);
    QFETCH(bool, otherExists);

    const QString target = path(u"plan.wdproj"_s);
    const QString other = path(u"other/colleague.wdproj"_s);
    QVERIFY(QDir(m_dir->path()).mkdir(u"other"_s));
    writeBytes(target, "oud");
    if (otherExists)
        writeBytes(other, "van een collega");
    // The entry is planted at the target's name plus ".tmp"; the test passes only if the save
    // writes neither through it nor into what it links to.
    const QByteArray temporary = QFile::encodeName(target + u".tmp"_s);
    const QByteArray otherName = QFile::encodeName(other);
    // A hard link needs an existing file, which is why the only hardlink row has otherExists set.
    if (planted == "symlink"_L1)
        QCOMPARE(::symlink(otherName.constData(), temporary.constData()), 0);
    else
        QCOMPARE(::link(otherName.constData(), temporary.constData()), 0);

    const HostResult result = writeText(target, u"nieuw"_s);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(target), QByteArray("nieuw"));
    QVERIFY(!QFileInfo(target).isSymLink());
    // The other file keeps its content, and when it did not exist, the dangling link must not have
    // brought it into being.
    QCOMPARE(readBytes(other), otherExists ? QByteArray("van een collega") : "<missing>");
    // What was planted is left alone: the save made a temporary file of its own.
    QCOMPARE(entries(), QStringList({u"other"_s, u"plan.wdproj"_s, u"plan.wdproj.tmp"_s}));
}

void TestDurableFiles::keepsMode_data()
{
    QTest::addColumn<int>("existingMode"); // -1: no file yet
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expectedMode");
    QTest::addColumn<bool>("inAppData"); // the app's own files are the user's alone

    // Existing modes are kept whatever the umask: 0640 stays 0640 even under 077.
    QTest::newRow("private file stays private") << 0600 << 022 << 0600 << false;
    QTest::newRow("group-readable file") << 0640 << 077 << 0640 << false;
    // Execute bits survive, which no umask applied to 0666 could produce, so the existing mode
    // must be copied across.
    QTest::newRow("executable bits kept") << 0755 << 022 << 0755 << false;
    // A new file gets 0666 minus the umask: 0666 & ~022 = 0644, and under 077 0666 & ~077 = 0600.
    QTest::newRow("new file follows the umask") << -1 << 022 << 0644 << false;
    QTest::newRow("new file under a strict umask") << -1 << 077 << 0600 << false;
    // Inside app data, both a new file and an existing 0644 file end at 0600, whatever the umask.
    QTest::newRow("new app-data file") << -1 << 022 << 0600 << true;
    QTest::newRow("readable app-data file") << 0644 << 022 << 0600 << true;
}

void TestDurableFiles::keepsMode()
{
    QFETCH(int, existingMode);
    QFETCH(int, mask);
    QFETCH(int, expectedMode);
    QFETCH(bool, inAppData);

    // Pointing the app-data location at the test folder makes plan.wdproj count as an app-data
    // file in those rows.
    if (inAppData)
        qputenv("WENDRA_APPDATA", QFile::encodeName(m_dir->path()));
    // The guard unsets the variable on every way out, including a failed check returning early, so
    // later rows do not inherit it.
    const auto appData = qScopeGuard([] { qunsetenv("WENDRA_APPDATA"); });
    const QString target = path(u"plan.wdproj"_s);
    if (existingMode >= 0) {
        writeBytes(target, "oud");
        // chmod sets the exact starting mode, whatever umask was in effect while the file was
        // written.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(existingMode)), 0);
    }
    // The umask is set only after the existing file is prepared, so the save is the only step that
    // runs under it.
    const UmaskScope umask(static_cast<mode_t>(mask));
    const HostResult result = writeText(target, u"nieuw"_s);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readBytes(target), QByteArray("nieuw"));
    // Both sides are compared as octal text, so a failure prints 644 against 600 rather than 420
    // against 384.
    QCOMPARE(QString::number(modeOf(target), 8), QString::number(expectedMode, 8));
}

void TestDurableFiles::refusesFilesThatAreNotWritable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("read-only for everyone") << 0444 << false;
    QTest::newRow("read-only for the owner alone") << 0400 << false;
    QTest::newRow("read-only file behind a link") << 0444 << true;
}

void TestDurableFiles::refusesFilesThatAreNotWritable()
{
    QFETCH(int, mode);
    QFETCH(bool, throughLink);

    const QString real = path(u"plan.wdproj"_s);
    writeBytes(real, "oud");
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
    QString saved = real;
    if (throughLink) {
        saved = path(u"link.wdproj"_s);
        // The link text is relative and resolves from the test folder, where link.wdproj sits.
        QCOMPARE(::symlink("plan.wdproj", QFile::encodeName(saved).constData()), 0);
    }

    const HostResult result = writeText(saved, u"nieuw"_s);
    QVERIFY(!result.ok);
    // The refusal reports permission denied, and its reason is the fixed text checked on the next
    // line.
    QCOMPARE(result.error, ioFailureText(std::make_error_code(std::errc::permission_denied)));
    QCOMPARE(result.reason, u"het bestand is alleen-lezen"_s);
    // The refused save changes nothing: the bytes and mode stay, the link stays a link, and no
    // temporary is left behind.
    QCOMPARE(readBytes(real), QByteArray("oud"));
    QCOMPARE(modeOf(real), mode);
    QCOMPARE(QFileInfo(saved).isSymLink(), throughLink);
    QVERIFY(!entries().join(u' ').contains(".tmp"_L1));
}

void TestDurableFiles::savesLongNames_data()
{
    QTest::addColumn<QString>("name");

    // The longest names that still leave room for ".tmp", and those that do not.
    const QString stem = u".wdproj"_s;
    // ".wdproj" is 7 bytes, so 244 p's make 251 bytes, and adding the 4 bytes of ".tmp" gives
    // exactly 255; the 252 and 255 rows leave no room for that suffix.
    QTest::newRow("251 bytes") << QString(251 - 7, u'p') + stem;
    QTest::newRow("252 bytes") << QString(252 - 7, u'p') + stem;
    QTest::newRow("255 bytes") << QString(255 - 7, u'p') + stem;
    // U+00E9 takes two bytes in UTF-8, so 124 * 2 + 7 = 255 bytes from only 131 characters; the
    // limit is met in bytes, not characters.
    QTest::newRow("255 bytes of two-byte letters") << QString(124, QChar(0xe9)) + stem;
}

void TestDurableFiles::savesLongNames()
{
    QFETCH(QString, name);
    // Guards the data: a name over 255 encoded bytes could not be created at all, so the row would
    // test nothing.
    QVERIFY(QFile::encodeName(name).size() <= 255);

    const QString target = path(name);
    // Twice: the second save meets the first one's file and must leave no temporary behind.
    for (const QString &contents : {u"eerste"_s, u"tweede"_s}) {
        const HostResult result = writeText(target, contents);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(readBytes(target), contents.toUtf8());
        // Only the target is listed, so after either save no temporary or other file is left
        // beside it.
        QCOMPARE(entries(), QStringList{name});
    }
}

void TestDurableFiles::concurrentSavesOfOneFileAllSucceed()
{
    // Two programs saving one file at once: neither takes or removes the other's temporary
    // file, so every save succeeds and the file holds one of them in full.
    const QString target = path(u"plan.wdproj"_s);
    // Distinct fill bytes make a mixed file detectable, because the final read must equal one
    // buffer entirely.
    const QByteArray first(40000, 'a');
    const QByteArray second(40000, 'b');
    // writeViaTemporary gives a value that tests false on success and carries text on failure;
    // collecting the texts makes the comparison show what went wrong.
    const auto saveMany = [&target](const QByteArray &bytes) {
        QStringList failures;
        for (int i = 0; i < 150; ++i) {
            if (auto failure = writeViaTemporary(target, bytes))
                failures.append(failure->text);
        }
        return failures;
    };
    // std::launch::async forces a real second thread while the main thread runs its own 150 saves,
    // so up to 300 saves overlap on one target.
    std::future<QStringList> other = std::async(std::launch::async, saveMany, second);
    const QStringList failures = saveMany(first);
    QCOMPARE(failures, QStringList());
    // get() waits for the other thread's loop to end before its failures are compared.
    QCOMPARE(other.get(), QStringList());
    const QByteArray saved = readBytes(target);
    QVERIFY(saved == first || saved == second);
    QCOMPARE(entries(), QStringList{u"plan.wdproj"_s});
}

void TestDurableFiles::linksOfOthersAreNotFollowed_data()
{
    QTest::addColumn<int>("owner");
    QTest::addColumn<bool>("followed");
    // -1 leaves the link with the tester's own owner; the other rows give it to root or to a
    // different user id.
    QTest::newRow("own link") << -1 << true;
    QTest::newRow("link of the super-user") << 0 << true;
    QTest::newRow("link of another user") << 65534 << false;
}

void TestDurableFiles::linksOfOthersAreNotFollowed()
{
    QFETCH(int, owner);
    QFETCH(bool, followed);
    // lchown to another owner needs root, so only the own-link row runs for other users.
    if (owner >= 0 && ::geteuid() != 0)
        QSKIP("giving a link to another owner needs root");

    const QString secret = path(u"privé.txt"_s);
    writeBytes(secret, "geheim");
    const QString link = path(u"plan.wdproj"_s);
    QCOMPARE(::symlink("privé.txt", QFile::encodeName(link).constData()), 0);
    // lchown changes the link itself, not privé.txt, so only the link's owner differs from the
    // file's.
    if (owner >= 0)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), uid_t(owner), gid_t(owner)), 0);

    const HostResult result = writeText(link, u"nieuw"_s);
    QCOMPARE(result.ok, followed);
    QCOMPARE(readBytes(secret), followed ? QByteArray("nieuw") : QByteArray("geheim"));
    QCOMPARE(linkText(link), u"privé.txt"_s);
    // A refusal must name the link path both in its reason and in its error text.
    if (!followed) {
        QCOMPARE(
            result.reason,
            u"de symbolische koppeling %1 is van een andere gebruiker en wordt niet gevolgd"_s.arg(
                link));
        QVERIFY2(result.error.contains(link), qPrintable(result.error));
    }
    // Neither outcome leaves a temporary or a replacement file beside the two that were made.
    QCOMPARE(entries(), QStringList({u"plan.wdproj"_s, u"privé.txt"_s}));
}

void TestDurableFiles::readsOnlyBoundedRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: the read succeeds

    const QString notRegular = u"geen gewoon bestand"_s;
    // A FIFO with no writer blocks an open for reading, and /dev/zero never ends; both must be
    // refused as not regular files rather than read.
    QTest::newRow("pipe nobody writes to") << u"fifo"_s << notRegular;
    QTest::newRow("endless device") << u"/dev/zero"_s << notRegular;
    QTest::newRow("folder") << u"folder"_s << u"Dit is een map (21)"_s;
    // The size limit is checked before reading: 65 MiB and the limit plus one byte both fail.
    QTest::newRow("sparse file of 65 MiB") << u"65"_s << u"groter dan 64 MiB"_s;
    QTest::newRow("one byte over the limit") << u"over"_s << u"groter dan 64 MiB"_s;
    QTest::newRow("exactly the limit") << u"limit"_s << QString();
}

void TestDurableFiles::readsOnlyBoundedRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);

    QString target = path(u"plan.wdproj"_s);
    const QByteArray name = QFile::encodeName(target);
    if (kind == "fifo"_L1) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "folder"_L1) {
        QVERIFY(QDir(m_dir->path()).mkdir(u"plan.wdproj"_s));
    } else if (kind.startsWith(u'/')) {
        // A path starting with "/" is used as given, so the device itself is read.
        target = kind;
    } else {
        const qint64 size = kind == "65"_L1     ? 65LL * 1024 * 1024
                            : kind == "over"_L1 ? kReadSizeLimit + 1
                                                : kReadSizeLimit;
        // truncate extends the empty file without writing data, so the large rows cost almost no
        // disk space and read back as zero bytes.
        writeBytes(target, QByteArray());
        QCOMPARE(::truncate(name.constData(), off_t(size)), 0);
    }

    const HostResult result = readText(target);
    if (error.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.error));
        // Each zero byte decodes to one character, so text read from a file of exactly
        // kReadSizeLimit bytes has that many characters.
        QCOMPARE(result.value.toString().size(), kReadSizeLimit);
    } else {
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    }
}

QTEST_GUILESS_MAIN(TestDurableFiles)
#include "tst_durablefiles.moc"
