/*
 * Tests the recent-projects list, which is kept as a JSON file of paths in the app data folder,
 * and the desktop's shared recently-used list, where an add also registers the file. In init, both
 * folders are pointed through environment variables at fresh temporary folders, so
 * updateRecentList reads and writes only there. The tests drive updateRecentList with add, read,
 * remove and clear changes and check the returned entries, its error text and the bytes left on
 * disk. withRecentlyUsed is tested on bytes alone, to show that other programs' bookmarks survive
 * and that files it cannot understand are refused.
 */
#include "host/recentlist.h"
#include "host/recentlyused.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::StringLiterals;
using namespace wendra;

namespace {

// The fixed clock handed to every update, so the timestamps written into the desktop list can be
// predicted. Its 250 milliseconds appear as the six fractional digits 250000 in those timestamps.
const QDateTime now(QDate(2026, 12, 17), QTime(9, 30, 5, 250), Qt::UTC);

// A file that cannot be opened gives empty bytes, so a missing file compares equal to an empty
// one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are created first, so callers can write into subfolders that do not exist yet.
// QVERIFY and QCOMPARE return only from this helper, so a failed write is recorded but the calling
// test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Keeps only the paths and their order and drops the existence flag, for tests that do not care
// whether the file is still there.
QStringList pathsOf(const RecentList &list)
{
    QStringList paths;
    for (const RecentEntry &entry : list.entries)
        paths.append(entry.path);
    return paths;
}

// Another program's entry, exactly as a desktop writes it.
const QByteArray otherEntries =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "  <bookmark href=\"file:///home/an/Brief%20aan%20Jos%C3%A9.odt\" "
    "added=\"2025-01-02T10:00:00.000000Z\" "
    "modified=\"2025-01-02T10:00:00.000000Z\" visited=\"2025-01-02T10:00:00.000000Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"application/vnd.oasis.opendocument.text\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"Tekst\" exec=\"&apos;tekst %u&apos;\" "
    "modified=\"2025-01-02T10:00:00.000000Z\" count=\"3\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

// The bookmarks of the list: href, mime type and the applications with their counts.
QStringList bookmarksOf(const QByteArray &xbel)
{
    // Each bookmark element starts a new entry, and mime-type and application elements are
    // appended to the last one. Matching uses the local name, so the bookmark: and mime: prefixes
    // are ignored, while the applications wrapper element does not match. For otherEntries the
    // result is the href, then the mime type, then "Tekst='tekst %u'*3", because the reader turns
    // &apos; into a quote.
    QStringList found;
    QXmlStreamReader reader(xbel);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        if (name == "bookmark"_L1)
            found.append(reader.attributes().value("href"_L1).toString());
        else if (name == "mime-type"_L1)
            found.last() += u' ' + reader.attributes().value("type"_L1).toString();
        else if (name == "application"_L1)
            found.last() += u' ' + reader.attributes().value("name"_L1).toString() + u'=' +
                            reader.attributes().value("exec"_L1).toString() + u'*' +
                            reader.attributes().value("count"_L1).toString();
    }
    // A parse error replaces the whole result with one "error: ..." line, so a comparison fails
    // and shows why.
    if (reader.hasError())
        return {u"error: "_s + reader.errorString()};
    return found;
}

} // namespace

class TestRecentList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointers destroys the previous test's folders, so every test starts with
        // no recent.json and no desktop list.
        m_appData = std::make_unique<QTemporaryDir>();
        m_xdg = std::make_unique<QTemporaryDir>();
        // The code under test finds recent.json under WENDRA_APPDATA and writes recently-used.xbel
        // under XDG_DATA_HOME. Both variables are set again for each test because the folders are
        // new each time.
        qputenv("WENDRA_APPDATA", QFile::encodeName(m_appData->path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_xdg->path()));
    }

    // Each row gives the raw file bytes and the list expected from them. Any malformed input
    // yields an empty list rather than a failure.
    void readsOnlyWhatItWrites_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("list") << QByteArray("{\"recent\":[\"/a.wdproj\",\"/b.wdproj\"]}")
                              << QStringList{u"/a.wdproj"_s, u"/b.wdproj"_s};
        // Numbers, null and empty texts are skipped, and only the first copy of a repeated path is
        // kept: [a, 3, null, "", a, b] gives [a, b].
        QTest::newRow("repeats and non-texts dropped")
            << QByteArray("{\"recent\":[\"/a.wdproj\",3,null,\"\",\"/a.wdproj\",\"/b.wdproj\"]}")
            << QStringList{u"/a.wdproj"_s, u"/b.wdproj"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("cut off") << QByteArray("{\"recent\":[\"/a.wd") << QStringList();
        QTest::newRow("not an object") << QByteArray("[\"/a.wdproj\"]") << QStringList();
        QTest::newRow("not a list") << QByteArray("{\"recent\":\"/a.wdproj\"}") << QStringList();
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00x", 4) << QStringList();
    }
    // The second comparison writes the accepted list back with recentListJson and parses it again,
    // so the writer and the reader must agree on every list the reader accepts.
    void readsOnlyWhatItWrites()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, paths);
        QCOMPARE(parseRecentList(json), paths);
        QCOMPARE(parseRecentList(recentListJson(paths)), paths);
    }

    // Each withRecent puts the new path at the front and keeps at most kRecentLimit paths. After
    // adding 1 to 12 the list runs from 12 down to 3, so 1 and 2 have dropped off the end. Adding
    // 7 again adds nothing new, so the size stays at the limit.
    void keepsTheLastTenMostRecentFirst()
    {
        QStringList paths;
        for (int n = 1; n <= 12; ++n)
            paths = withRecent(paths, u"/p/%1.wdproj"_s.arg(n));
        QCOMPARE(paths.size(), kRecentLimit);
        QCOMPARE(paths.first(), u"/p/12.wdproj"_s);
        QCOMPARE(paths.last(), u"/p/3.wdproj"_s);
        // Used again: to the front, listed once.
        paths = withRecent(paths, u"/p/7.wdproj"_s);
        QCOMPARE(paths.size(), kRecentLimit);
        QCOMPARE(paths.mid(0, 3),
                 (QStringList{u"/p/7.wdproj"_s, u"/p/12.wdproj"_s, u"/p/11.wdproj"_s}));
        QCOMPARE(paths.count(u"/p/7.wdproj"_s), 1);
    }

    // One file is reached three ways: directly, through an existing "sub/.." detour, and through a
    // symbolic link to its folder. Adds resolve links and dot segments, so all three collapse to
    // one canonical entry.
    void listsOneFileReachedTwoWaysOnce()
    {
        const QString folder = m_xdg->filePath(u"plans"_s);
        // The sub folder must really exist, because "sub/.." only resolves through an existing
        // folder.
        QVERIFY(QDir().mkpath(folder + u"/sub"_s));
        const QString file = folder + u"/Dak.wdproj"_s;
        writeAll(file, "{}");
        QVERIFY(QFile::link(folder, m_xdg->filePath(u"link"_s)));
        updateRecentList(RecentChange::add(file), now);
        updateRecentList(RecentChange::add(folder + u"/sub/../Dak.wdproj"_s), now);
        const RecentList list =
            updateRecentList(RecentChange::add(m_xdg->filePath(u"link/Dak.wdproj"_s)), now);
        QCOMPARE(pathsOf(list), QStringList{QFileInfo(file).canonicalFilePath()});
        // An empty error also shows that registering the file in the desktop list succeeded.
        QVERIFY(list.error.isEmpty());
    }

    // The deleted file is added first and the existing one second, so the existing file comes
    // first.
    void marksMissingFilesAndRemovesThem()
    {
        const QString here = m_xdg->filePath(u"Hier.wdproj"_s);
        const QString gone = m_xdg->filePath(u"Weg.wdproj"_s);
        writeAll(here, "{}");
        writeAll(gone, "{}");
        updateRecentList(RecentChange::add(gone), now);
        updateRecentList(RecentChange::add(here), now);
        QVERIFY(QFile::remove(gone));
        // A read keeps a missing file in its place and marks it with false instead of dropping it.
        // Only remove takes it out.
        RecentList list = updateRecentList(RecentChange::read(), now);
        QCOMPARE(list.entries, (QList<RecentEntry>{{here, true}, {gone, false}}));
        list = updateRecentList(RecentChange::remove(gone), now);
        QCOMPARE(list.entries, (QList<RecentEntry>{{here, true}}));
        // Kept on disk: a second read sees the same.
        QCOMPARE(updateRecentList(RecentChange::read(), now).entries, list.entries);
        list = updateRecentList(RecentChange::clear(), now);
        QVERIFY(list.entries.isEmpty());
        // Clearing also rewrites recent.json, and the rewritten file parses to an empty list.
        QCOMPARE(parseRecentList(readAll(m_appData->filePath(u"recent.json"_s))), QStringList());
    }

    // A cut-off file reads as an empty list. The next add writes a fresh file that holds only the
    // new path.
    void startsAgainAfterABrokenFile()
    {
        writeAll(m_appData->filePath(u"recent.json"_s), "{\"recent\":[\"/a");
        QVERIFY(updateRecentList(RecentChange::read(), now).entries.isEmpty());
        const QString file = m_xdg->filePath(u"Nieuw.wdproj"_s);
        writeAll(file, "{}");
        const RecentList list = updateRecentList(RecentChange::add(file), now);
        QCOMPARE(pathsOf(list), QStringList{file});
        QCOMPARE(parseRecentList(readAll(m_appData->filePath(u"recent.json"_s))),
                 QStringList{file});
    }

    // With no desktop list yet, the first add creates one holding a single bookmark: the file URL,
    // the project MIME type, and the application Wendra run as "wendra %f" with count 1.
    void writesAFreshDesktopList()
    {
        const QString file = m_xdg->filePath(u"Dak.wdproj"_s);
        writeAll(file, "{}");
        updateRecentList(RecentChange::add(file), now);
        const QByteArray xbel = readAll(m_xdg->filePath(u"recently-used.xbel"_s));
        QCOMPARE(
            bookmarksOf(xbel),
            QStringList{fileUrl(file) + u" application/x-wendra-project Wendra=wendra %f*1"_s});
        QVERIFY(xbel.contains("added=\"2026-12-17T09:30:05.250000Z\""));
        // Written through a temporary file that is gone again; private like the desktop's own.
        QCOMPARE(QDir(m_xdg->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"Dak.wdproj"_s, u"recently-used.xbel"_s}));
        // The mask 0x0077 covers every group and other bit of QFile::Permissions, so the file may
        // grant rights only to its owner.
        QCOMPARE(QFile::permissions(m_xdg->filePath(u"recently-used.xbel"_s)) & 0x0077, 0);
    }

    void keepsOtherProgramsEntries()
    {
        // The path holds a space, an ampersand, angle brackets, double quotes and a non-ASCII
        // letter, to test escaping in the URL and the XML.
        QByteArray xbel = otherEntries;
        const QString path = u"/home/an/Plan & <co> \"ü\".wdproj"_s;
        xbel = withRecentlyUsed(xbel, path, now).value_or(QByteArray());
        // Everything before our entry is as it was, byte for byte.
        const qsizetype ours = xbel.indexOf("  <bookmark href=\"file:///home/an/Plan");
        QVERIFY(ours > 0);
        // Everything up to the new bookmark must equal the original up to its closing xbel tag, so
        // the entry is inserted just before that tag.
        QCOMPARE(xbel.left(ours), otherEntries.left(otherEntries.indexOf("</xbel>")));
        QVERIFY(xbel.endsWith("</xbel>\n"));
        const QStringList marks = bookmarksOf(xbel);
        QCOMPARE(marks.size(), 2);
        // In the href, a space becomes %20, & becomes %26, < and > become %3C and %3E, a double
        // quote becomes %22, and ü becomes its UTF-8 bytes %C3%BC.
        QCOMPARE(marks.at(1), u"file:///home/an/Plan%20%26%20%3Cco%3E%20%22%C3%BC%22.wdproj "
                              "application/x-wendra-project Wendra=wendra %f*1"_s);

        // Used again later: one entry, counted twice, added time kept, the other untouched.
        const QByteArray again =
            withRecentlyUsed(xbel, path, now.addDays(1)).value_or(QByteArray());
        // Only the count changes from 1 to 2, which is the last character of the line.
        QCOMPARE(bookmarksOf(again).at(1), marks.at(1).chopped(1) + u'2');
        QVERIFY(again.contains("added=\"2026-12-17T09:30:05.250000Z\""));
        // The visited time moves to the new moment while the added time keeps the first one, one
        // day earlier.
        QVERIFY(again.contains("visited=\"2026-12-18T09:30:05.250000Z\""));
        QCOMPARE(again.left(ours), xbel.left(ours));
    }

    // The other program's bookmark is renamed to .wdproj, so it has the same file URL as the path
    // below. fileUrl must produce exactly the href already stored, %20 and %C3%A9 included, for
    // the two to match.
    void keepsOtherProgramsInASharedEntry()
    {
        QByteArray xbel = otherEntries;
        xbel.replace(".odt", ".wdproj");
        const QString path = u"/home/an/Brief aan José.wdproj"_s;
        const QByteArray updated = withRecentlyUsed(xbel, path, now).value_or(QByteArray());
        // Wendra is appended to the applications of the existing bookmark, and the other program
        // keeps its count of 3.
        QCOMPARE(bookmarksOf(updated),
                 QStringList{fileUrl(path) + u" application/x-wendra-project Tekst='tekst %u'*3 "
                                             "Wendra=wendra %f*1"_s});
        QVERIFY(updated.contains("added=\"2025-01-02T10:00:00.000000Z\""));
    }

    // Each row is content that withRecentlyUsed must refuse: not XML, cut off, another root
    // element, invalid UTF-8, or a document type declaring entities.
    void leavesAForeignFileAlone_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("not XML") << QByteArray("recent: a, b\n");
        QTest::newRow("cut off") << otherEntries.left(otherEntries.size() / 2);
        QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?>\n<html></html>\n");
        QTest::newRow("not UTF-8") << QByteArray("<xbel version=\"1.0\">\xff</xbel>\n");
        QTest::newRow("entity") << QByteArray("<!DOCTYPE xbel [<!ENTITY a \"b\">]>\n"
                                              "<xbel>&a;&c;</xbel>\n");
    }
    void leavesAForeignFileAlone()
    {
        QFETCH(QByteArray, existing);
        // A refusal comes back as an empty optional.
        QVERIFY(!withRecentlyUsed(existing, u"/a.wdproj"_s, now));
        // Registering fails quietly: the list is still kept and the foreign file untouched.
        const QString xbel = m_xdg->filePath(u"recently-used.xbel"_s);
        // The same content placed on disk as the desktop list must survive an add unchanged.
        writeAll(xbel, existing);
        const QString file = m_xdg->filePath(u"Dak.wdproj"_s);
        writeAll(file, "{}");
        const RecentList list = updateRecentList(RecentChange::add(file), now);
        QCOMPARE(pathsOf(list), QStringList{file});
        // The add still records the project in the recent list and reports the registration
        // failure in error.
        QVERIFY(!list.error.isEmpty());
        QCOMPARE(readAll(xbel), existing);
    }

    // The input declares no namespaces, yet the output uses the bookmark: and mime: prefixes. With
    // namespace processing on, bookmarksOf would report an error for undeclared prefixes.
    void declaresTheNamespacesItUses()
    {
        const QByteArray updated =
            withRecentlyUsed("<xbel version=\"1.0\">\n</xbel>\n", u"/a.wdproj"_s, now)
                .value_or(QByteArray());
        QCOMPARE(
            bookmarksOf(updated),
            QStringList{u"file:///a.wdproj application/x-wendra-project Wendra=wendra %f*1"_s});
        QXmlStreamReader reader(updated);
        // Moves to the root xbel element, where the two declarations are expected to have been
        // added.
        reader.readNextStartElement();
        QCOMPARE(reader.namespaceDeclarations().size(), 2);
    }

private:
    // Held for the whole test, so the folders named in the environment exist while the code under
    // test uses them.
    std::unique_ptr<QTemporaryDir> m_appData;
    std::unique_ptr<QTemporaryDir> m_xdg;
};

// A core application is enough, because these tests only touch files and XML.
QTEST_GUILESS_MAIN(TestRecentList)
#include "tst_recentlist.moc"
