// The project header: what it shows and how it folds.

#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/projectheader.h"

class TestHeader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void headerFoldsAndShowsProject()
    {
        App app;
        auto *title = app.field<QLabel>(u"project-title"_s);
        QCOMPARE(title->text(), u"Voorbeeld bouwproject"_s);
        QCOMPARE(app.field<QLabel>(u"project-meta"_s)->text(),
                 u"Project: SB-2026-014 · Leeuwarden"_s);
        QCOMPARE(app.field<QLabel>(u"project-dates"_s)->text(), u"01-09-2026 – 22-12-2026"_s);
        QVERIFY(app.field<QLabel>(u"project-logo"_s));
        app.screenshot(u"header-expanded"_s);

        auto *fold = app.field<QPushButton>(u"chrome-fold"_s);
        QCOMPARE(fold->toolTip(), msg(MessageKey::hideHeader));
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(app.state.headerCollapsed());
        fold = app.field<QPushButton>(u"chrome-fold"_s);
        QCOMPARE(fold->text(), u"▸"_s);
        QCOMPARE(fold->toolTip(), msg(MessageKey::showHeader));
        QVERIFY(!app.field<QLabel>(u"project-dates"_s));
        QVERIFY(app.window.projectHeaderRegion()->height() < 68);
        app.screenshot(u"header-folded"_s);
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!app.state.headerCollapsed());
    }
};

QTEST_MAIN(TestHeader)
#include "tst_header.moc"
