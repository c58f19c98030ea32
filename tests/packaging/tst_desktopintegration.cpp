// The running window and the installed desktop files must agree: task bars group a window
// under the desktop entry named by the application's desktop file name, and show the icon
// that entry names.

#include "ui/application.h"

#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString packagingDir = QString::fromUtf8(WENDRA_PACKAGING_DIR);
constexpr QRgb accent = 0xff1f4e79;

} // namespace

class DesktopIntegrationTest : public QObject
{
    Q_OBJECT

private slots:
    void desktopEntryMatchesTheWindow();
    void windowIconIsDrawn_data();
    void windowIconIsDrawn();
};

void DesktopIntegrationTest::desktopEntryMatchesTheWindow()
{
    const QString id = QGuiApplication::desktopFileName();
    const QString entryPath = packagingDir + u"/linux/"_s + id + u".desktop"_s;
    QVERIFY2(QFile::exists(entryPath), qPrintable(entryPath));
    QSettings entry(entryPath, QSettings::IniFormat);
    entry.beginGroup(u"Desktop Entry"_s);
    QCOMPARE(entry.value(u"Icon"_s).toString(), id);
    QVERIFY(QFile::exists(packagingDir + u"/icons/"_s + id + u".svg"_s));

    QFile metainfo(packagingDir + u"/linux/"_s + id + u".metainfo.xml"_s);
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metainfo.readAll());
    QVERIFY(text.contains(u"<id>%1</id>"_s.arg(id)));
    QVERIFY(text.contains(u">%1.desktop</launchable>"_s.arg(id)));

    // A Dutch planner searches the menu with the words of the trade.
    QFile entryFile(entryPath);
    QVERIFY(entryFile.open(QIODevice::ReadOnly));
    QStringList keywords;
    for (const QByteArray &line : entryFile.readAll().split('\n')) {
        if (line.startsWith("Keywords[nl]="))
            keywords = QString::fromUtf8(line.mid(13)).split(u';', Qt::SkipEmptyParts);
    }
    for (const char *word :
         {"strokenplanning", "balkenplanning", "bouwplanning", "planning", "planner"})
        QVERIFY2(keywords.contains(QLatin1String(word)), word);
}

void DesktopIntegrationTest::windowIconIsDrawn_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("menu") << 16;
    QTest::newRow("task bar") << 32;
    QTest::newRow("switcher") << 256;
}

void DesktopIntegrationTest::windowIconIsDrawn()
{
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // Left of the bars the mark is solid accent blue; the corners stay transparent.
    QCOMPARE(image.pixel(size / 8, size / 2), accent);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

int main(int argc, char *argv[])
{
    wendra::Application app(argc, argv);
    DesktopIntegrationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopintegration.moc"
