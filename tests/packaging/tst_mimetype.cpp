// The file type that the package registers with the desktop: a file manager must recognise a
// project by its extension and, without one, by how a written project starts, and must not
// claim other JSON files.

#include "document/projectfile.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

const QString projectType = u"application/x-wendra-project"_s;

} // namespace

class MimeTypeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recognisesByName_data();
    void recognisesByName();
    void recognisesByContent_data();
    void recognisesByContent();
    void isJsonWithItsOwnIcon();

private:
    QTemporaryDir m_dataDir;
};

void MimeTypeTest::initTestCase()
{
    // The database reads the type from a data folder, as after installing; the system folder
    // stays behind it for application/json. Nothing of the user's own types takes part.
    QVERIFY(m_dataDir.isValid());
    const QString packages = m_dataDir.filePath(u"mime/packages"_s);
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(QString::fromUtf8(WENDRA_PACKAGING_DIR "/linux/nl.wendra.planner.mime.xml"),
                        packages + u"/nl.wendra.planner.xml"_s));
    qputenv("XDG_DATA_HOME", m_dataDir.filePath(u"home"_s).toUtf8());
    qputenv("XDG_DATA_DIRS", m_dataDir.path().toUtf8() + "/:/usr/share/");
}

void MimeTypeTest::recognisesByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isProject");
    QTest::newRow("extension") << u"Dak.wdproj"_s << true;
    QTest::newRow("extension in capitals") << u"DAK.WDPROJ"_s << true;
    QTest::newRow("in a folder with dots") << u"/home/a.b/Plannen v1.2/Dak.wdproj"_s << true;
    QTest::newRow("temporary file of a save") << u"Dak.wdproj.tmp"_s << false;
    QTest::newRow("export beside it") << u"Dak.csv"_s << false;
}

void MimeTypeTest::recognisesByName()
{
    QFETCH(QString, name);
    QFETCH(bool, isProject);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QCOMPARE(type.name() == projectType, isProject);
}

void MimeTypeTest::recognisesByContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isProject");
    QTest::newRow("sample project as written")
        << serializeProject(sampleProject()).toUtf8() << true;
    QTest::newRow("new project as written") << serializeProject(newProject()).toUtf8() << true;
    QTest::newRow("written on one line")
        << QByteArray(R"({"version":1,"project":{"name":"x"}})") << true;
    QTest::newRow("other JSON with a version")
        << QByteArray("{\n  \"version\": \"2.0\",\n  \"dependencies\": {}\n}\n") << false;
    QTest::newRow("header without version")
        << QByteArray("{\n  \"project\": {\n    \"name\": \"x\"\n  }\n}\n") << false;
    QTest::newRow("JSON list") << QByteArray(R"(["version", "project"])") << false;
    QTest::newRow("saved by an editor with a byte order mark")
        << "\xef\xbb\xbf" + serializeProject(sampleProject()).toUtf8() << true;
    QTest::newRow("other JSON with a byte order mark")
        << QByteArray("\xef\xbb\xbf{\n  \"version\": \"2.0\",\n  \"dependencies\": {}\n}\n")
        << false;
}

void MimeTypeTest::recognisesByContent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isProject);
    QCOMPARE(QMimeDatabase().mimeTypeForData(content).name() == projectType, isProject);
}

void MimeTypeTest::isJsonWithItsOwnIcon()
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(projectType);
    QVERIFY(type.isValid());
    // Text editors and JSON tools offer themselves for a project file too.
    QVERIFY(type.inherits(u"application/json"_s));
    QCOMPARE(type.iconName(), u"application-x-wendra-project"_s);
    QVERIFY(QFile::exists(QString::fromUtf8(WENDRA_PACKAGING_DIR "/icons/") + type.iconName() +
                          u".svg"_s));
}

QTEST_GUILESS_MAIN(MimeTypeTest)

#include "tst_mimetype.moc"
