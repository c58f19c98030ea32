/*
 * Checks the width thresholds that pick the phone, tablet or desktop shell, and the layout chosen
 * for a width, expanded or collapsed. Each layout is compared through its text key.
 */
#include "timeline/layoutmode.h"

#include <QTest>

using namespace wendra;

class TestLayoutMode : public QObject
{
    Q_OBJECT
private slots:
    void shellModeThresholds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("mode");
        // Below 720 px is phone, 720 to 1099 is tablet, and 1100 and up is desktop; zero falls in
        // phone.
        QTest::newRow("zero") << 0 << "phone";
        QTest::newRow("719") << 719 << "phone";
        QTest::newRow("720") << 720 << "tablet";
        QTest::newRow("1099") << 1099 << "tablet";
        QTest::newRow("1100") << 1100 << "desktop";
        QTest::newRow("3840") << 3840 << "desktop";
    }
    void shellModeThresholds()
    {
        QFETCH(int, width);
        QFETCH(QString, mode);
        QCOMPARE(toText(shellMode(width)), mode);
    }

    // The key spells out every field, so comparing it checks the whole layout at once.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QString>("key");
        // The key holds the mode, a pixel number, then three flags. The number grows with width
        // inside a mode but stops at its bounds, so 300 and −50 both give 148, and desktop stays
        // at 560.
        QTest::newRow("phone at 719") << 719 << false << "phone:210:true:true:true";
        QTest::newRow("tablet at 720") << 720 << false << "tablet:302:true:false:false";
        QTest::newRow("tablet at 1099") << 1099 << false << "tablet:462:true:false:false";
        QTest::newRow("desktop at 1100") << 1100 << false << "desktop:560:false:false:false";
        QTest::newRow("desktop at 1440") << 1440 << false << "desktop:560:false:false:false";
        QTest::newRow("phone at 400") << 400 << false << "phone:184:true:true:true";
        QTest::newRow("phone at 300, lower bound") << 300 << false << "phone:148:true:true:true";
        // 325 and 725 land on a half pixel and expect the number rounded up.
        QTest::newRow("phone half rounds up") << 325 << false << "phone:150:true:true:true";
        QTest::newRow("tablet half rounds up") << 725 << false << "tablet:305:true:false:false";
        // Collapsed rows keep the mode their width picks but always end in true:true:false. Their
        // number stops at 136 at the low end and 220 at the top.
        QTest::newRow("collapsed 500, lower bound") << 500 << true << "phone:136:true:true:false";
        QTest::newRow("collapsed 1400, upper bound")
            << 1400 << true << "desktop:220:true:true:false";
        QTest::newRow("collapsed 800") << 800 << true << "tablet:192:true:true:false";
        QTest::newRow("collapsed phone has no date line")
            << 700 << true << "phone:168:true:true:false";
        // A negative width gives the same key as the narrowest phone.
        QTest::newRow("negative width") << -50 << false << "phone:148:true:true:true";
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, collapsed);
        QFETCH(QString, key);
        QCOMPARE(layoutKey(width, collapsed), key);
    }
};

QTEST_APPLESS_MAIN(TestLayoutMode)
#include "tst_layoutmode.moc"
