// The running window and the installed desktop files must agree: task bars group a window
// under the desktop entry named by the application's desktop file name, and show the icon
// that entry names.

#include "ui/application.h"

#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QTest>

namespace {

const QString packagingDir = QStringLiteral(WENDRA_PACKAGING_DIR);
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
    const QString entryPath =
        packagingDir + QStringLiteral("/linux/") + id + QStringLiteral(".desktop");
    QVERIFY2(QFile::exists(entryPath), qPrintable(entryPath));
    QSettings entry(entryPath, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), id);
    QVERIFY(QFile::exists(packagingDir + QStringLiteral("/icons/") + id + QStringLiteral(".svg")));

    QFile metainfo(packagingDir + QStringLiteral("/linux/") + id + QStringLiteral(".metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metainfo.readAll());
    QVERIFY(text.contains(QStringLiteral("<id>%1</id>").arg(id)));
    QVERIFY(text.contains(QStringLiteral(">%1.desktop</launchable>").arg(id)));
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
