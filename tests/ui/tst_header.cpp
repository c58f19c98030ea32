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
        // Reads the sample project's header texts while the band is expanded, then folds and
        // unfolds it with the fold button; each fold must update the view state, the button's
        // arrow and tooltip, and the band's height.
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
        QVERIFY(app.state.view().headerCollapsed());
        // The fold button is looked up by name again after the click instead of reusing the
        // earlier pointer.
        fold = app.field<QPushButton>(u"chrome-fold"_s);
        QCOMPARE(fold->text(), u"▸"_s);
        QCOMPARE(fold->toolTip(), msg(MessageKey::showHeader));
        // Folded, no label named project-dates is found at all, not merely a hidden one.
        QVERIFY(!app.field<QLabel>(u"project-dates"_s));
        // The folded band must end up lower than 68 pixels.
        QVERIFY(app.window.projectHeaderRegion()->height() < 68);
        app.screenshot(u"header-folded"_s);
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!app.state.view().headerCollapsed());
    }

    // The band skips its rebuild when nothing it shows changed: every detail it shows must
    // still follow an edit and its undo.
    void headerFollowsEditsAndUndo_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << u"name"_s << u"project-title"_s << u"Aanbouw Jansen"_s;
        QTest::newRow("company") << u"company"_s << u"project-company"_s << u"Bouwbedrijf Kok"_s;
        QTest::newRow("number") << u"number"_s << u"project-meta"_s
                                << u"Project: K-7 · Leeuwarden"_s;
        QTest::newRow("address") << u"address"_s << u"project-meta"_s
                                 << u"Project: SB-2026-014 · Sneek"_s;
        QTest::newRow("end date") << u"end"_s << u"project-dates"_s << u"01-09-2026 – 31-01-2027"_s;
        QTest::newRow("logo removed") << u"logo"_s << u"project-logo"_s << QString();
    }

    void headerFollowsEditsAndUndo()
    {
        QFETCH(QString, detail);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        App app;
        // Gives the label's text, or "(logo)" when it shows a pixmap, or nullopt when no label by
        // that name is found, so one comparison covers text details, the logo and a removed logo.
        const auto shownText = [&app, &field]() -> std::optional<QString> {
            if (QLabel *label = app.field<QLabel>(field))
                return label->pixmap().isNull() ? label->text() : u"(logo)"_s;
            return std::nullopt;
        };
        const std::optional<QString> before = shownText();
        QVERIFY(before);
        // A task edit first, which leaves the band as it is.
        app.state.commit([](ProjectDocument &d) { d.tasks[0].progress = 40; });
        // After the task-only commit the band must show exactly what it showed before.
        QCOMPARE(shownText(), before);
        // Changes the one detail named by the row; any name not matched, here "logo", falls
        // through to clearing the logo.
        app.state.commit([&detail](ProjectDocument &d) {
            ProjectInfo &project = d.project;
            if (detail == "name"_L1)
                project.name = u"Aanbouw Jansen"_s;
            else if (detail == "company"_L1)
                project.company = u"Bouwbedrijf Kok"_s;
            else if (detail == "number"_L1)
                project.projectNumber = u"K-7"_s;
            else if (detail == "address"_L1)
                project.address = u"Sneek"_s;
            else if (detail == "end"_L1)
                project.endDate = "2027-01-31"_day;
            else
                project.logo.clear();
        });
        // A null expected text, as in the "logo removed" row, means the label must be gone; e.g.
        // the "end" row expects "01-09-2026 – 31-01-2027".
        QCOMPARE(shownText(), shown.isNull() ? std::nullopt : std::optional(shown));
        // The chart takes the focus first, so Ctrl+Z and Ctrl+Y are sent to it and not to some
        // other widget.
        app.focusPlanner();
        app.key(Qt::Key_Z, Qt::ControlModifier);
        // Undo must bring back the exact text from before the edit, and redo the edited text
        // again.
        QCOMPARE(shownText(), before);
        app.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shownText(), shown.isNull() ? std::nullopt : std::optional(shown));
    }
};

QTEST_MAIN(TestHeader)
#include "tst_header.moc"
