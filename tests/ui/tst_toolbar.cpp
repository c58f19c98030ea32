// The toolbar: its buttons in order at each width, the save status and the zoom.

#include "appfixture.h"
#include "document/baselineedits.h"
#include "document/vocabulary.h"
#include "ui/dropdownmenu.h"
#include "ui/flowlayout.h"

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void saveStatusText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("compact");
        const int saved = int(SaveStatus::Saved);
        QTest::newRow("saving") << int(SaveStatus::Saving) << u"C:\\Plannen\\Dak.wdproj"_s << true
                                << u"Opslaan..."_s << u"Opslaan..."_s;
        QTest::newRow("error") << int(SaveStatus::Error) << QString() << true
                               << u"Opslaan mislukt"_s << u"Opslaan mislukt"_s;
        QTest::newRow("unsaved") << int(SaveStatus::Unsaved) << QString() << true
                                 << u"Niet-opgeslagen wijzigingen"_s << u"Gewijzigd"_s;
        QTest::newRow("file") << saved << u"C:\\Plannen\\Dak.wdproj"_s << true
                              << u"Opgeslagen · Dak.wdproj"_s << u"Dak.wdproj"_s;
        QTest::newRow("slashes") << saved << u"/home/an/Dak.wdproj"_s << true
                                 << u"Opgeslagen · Dak.wdproj"_s << u"Dak.wdproj"_s;
        QTest::newRow("autosave") << saved << u"/data/Wendra/autosave.wdproj"_s << true
                                  << u"Opgeslagen"_s << u"Opgeslagen"_s;
        QTest::newRow("content") << saved << u"content://docs/42"_s << true << u"Opgeslagen"_s
                                 << u"Opgeslagen"_s;
        QTest::newRow("draft") << saved << QString() << true << u"Opgeslagen · concept"_s
                               << u"concept"_s;
        QTest::newRow("untouched")
            << saved << QString() << false << u"Niet-opgeslagen wijzigingen"_s
            << u"Niet-opgeslagen wijzigingen"_s;
    }

    void saveStatusText()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(bool, touched);
        QFETCH(QString, full);
        QFETCH(QString, compact);
        testsupport::FreshState fresh;
        AppState state(EventLog::instance());
        state.setSaveStatus(SaveStatus(status), StatusLog::Silent);
        // An empty path stands for no file path at all.
        state.setFilePath(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
        state.setTouched(touched);
        // true asks for the full form and false for the compact one.
        QCOMPARE(wendra::saveStatusText(state, true), full);
        QCOMPARE(wendra::saveStatusText(state, false), compact);
    }

    // Setting Error is enough for the label's text and style class to follow, and for the window
    // title to end in " •".
    void statusFollowsChromeNotifications()
    {
        App app;
        QLabel *status = app.chrome.toolbar()->saveStatus();
        app.state.setSaveStatus(SaveStatus::Error);
        QCOMPARE(status->text(), msg(MessageKey::saveFailed));
        QCOMPARE(status->property("class").toString(), u"save-status error"_s);
        QVERIFY(app.window.windowTitle().endsWith(u" •"_s));
    }

    // Lists the visible toolbar buttons in screen order and compares their labels, then checks
    // tooltips and narrows the window to 900 px.
    void toolbarOrder()
    {
        App app;
        // The order on screen: by line, then from left to right.
        QList<QPushButton *> buttons;
        // Hidden buttons are left out, so only what the current width shows is compared.
        for (QPushButton *b : app.chrome.toolbar()->findChildren<QPushButton *>()) {
            if (b->isVisible())
                buttons.append(b);
        }
        std::sort(buttons.begin(), buttons.end(), [&](QPushButton *a, QPushButton *b) {
            const QPoint pa = a->mapTo(&app.window, QPoint());
            const QPoint pb = b->mapTo(&app.window, QPoint());
            // Dividing y by 20 groups tops into 20-pixel bands. Tops at 5 and 18 share band 0 and
            // sort by x; 18 and 25 fall in bands 0 and 1 and sort by y.
            return pa.y() / 20 != pb.y() / 20 ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        QStringList texts;
        for (QPushButton *b : buttons)
            texts.append(b->text().isEmpty() ? b->accessibleName() : b->text());
        QCOMPARE(texts, (QStringList{u"Nieuw project"_s, u"Openen"_s, u"Opslaan"_s,
                                     u"Opslaan als"_s, u"Instellingen"_s, u"Betrokkenen"_s,
                                     u"Taak"_s, u"Fase"_s, u"Mijlpaal"_s, u"Dag"_s, u"Week"_s,
                                     u"Maand"_s, u"Kwartaal"_s, u"Keten tonen"_s, u"Vandaag"_s,
                                     u"Exporteren"_s, u"Afdrukken"_s, u"Log"_s}));
        QCOMPARE(app.button(u"Opslaan als"_s)->toolTip(), u"Opslaan als (Ctrl+Shift+S)"_s);
        QCOMPARE(app.button(u"Log"_s)->toolTip(), u"Logboek"_s);
        QVERIFY(app.button(u"Instellingen"_s)->isEnabled());
        QVERIFY(app.button(u"Betrokkenen"_s)->isEnabled());
        app.screenshot(u"toolbar-desktop"_s);

        app.window.setMinimumSize(0, 0); // the desktop window stops at 1100
        app.window.resize(900, 800);
        // Waits for the edit button, which the narrower layout shows.
        QTRY_VERIFY(app.button(msg(MessageKey::edit)));
        app.screenshot(u"toolbar-tablet"_s);
        // The toolbar status is expected to be the compact text in tablet mode and empty in any
        // other mode.
        QCOMPARE(app.toolbarStatus(), app.chrome.toolbar()->shellMode() == ShellMode::Tablet
                                          ? wendra::saveStatusText(app.state, false)
                                          : QString());
    }

    // At 640 px the toolbar folds into a phone menu. The test checks its entries, which buttons
    // stay outside the menu, and that picking an entry closes the menu before its action runs.
    void phoneToolbar()
    {
        App app;
        app.window.setMinimumSize(0, 0);
        app.window.resize(640, 800);
        QTRY_VERIFY(app.window.findChild<DropDownMenu *>(u"phone-menu"_s));
        auto *menu = app.window.findChild<DropDownMenu *>(u"phone-menu"_s);
        QStringList entries;
        // Entries are taken in the order findChildren returns them, with the empty recent list as
        // the last entry.
        for (QPushButton *entry : menu->popup()->findChildren<QPushButton *>())
            entries.append(entry->text());
        QCOMPARE(
            entries,
            (QStringList{u"Nieuw project"_s, u"Openen"_s, u"Nieuw uit sjabloon"_s,
                         u"Eerdere versies"_s, u"Opslaan"_s, u"Opslaan als"_s,
                         u"Opslaan als sjabloon"_s, u"Instellingen"_s, u"Betrokkenen"_s, u"PDF"_s,
                         u"CSV"_s, u"Planning per betrokkene"_s, u"Microsoft Project XML"_s,
                         u"Basisplanning vastleggen"_s, u"Basisplanning verwijderen"_s,
                         u"Afdrukken"_s, u"Log"_s, msg(MessageKey::recentEmpty)}));
        // Edit stays on the bar, export does not, and the status shows the dirty text.
        QVERIFY(app.button(msg(MessageKey::edit)));
        QVERIFY(!app.button(msg(MessageKey::export_)));
        QCOMPARE(app.toolbarStatus(), msg(MessageKey::dirty));
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QVERIFY(menu->isOpen());
        app.screenshot(u"toolbar-phone"_s);
        // An entry closes the menu before it acts.
        const QList<QPushButton *> menuEntries = menu->popup()->findChildren<QPushButton *>();
        // Finds the Log entry by its text; the check below fails if there is none.
        const auto log = std::find_if(menuEntries.begin(), menuEntries.end(), [](auto *entry) {
            return entry->text() == msg(MessageKey::log);
        });
        QVERIFY(log != menuEntries.end());
        QTest::mouseClick(*log, Qt::LeftButton);
        // The menu is already closed right after the click, and the log dialog is open.
        QVERIFY(!menu->isOpen());
        QCOMPARE(app.dialogTitle(), msg(MessageKey::logTitle));
    }

    // At the opening width the status stays on the first line whatever it says, with the
    // chain and the baseline toggles beside the zoom group: a saved file's name is shortened
    // with "…", and with no room for a letter of it the brief form shows (the whole text as
    // tooltip). The toolbar keeps its height while the status changes with each edit and save.
    void statusShortensInsteadOfWrapping_data()
    {
        // Columns: file name, whether a baseline is taken first, and the start of the saved and
        // unsaved texts expected on screen. Only a prefix is compared, so "Opgeslagen · D" holds
        // for any shortening that keeps the first letter.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("baseline");
        QTest::addColumn<QString>("savedShown");
        QTest::addColumn<QString>("unsavedShown");
        QTest::newRow("short") << u"Dak.wdproj"_s << false << u"Opgeslagen · D"_s << u"Gewijzigd"_s;
        QTest::newRow("reported") << u"Uitbouw-De-Vries.wdproj"_s << false << u"Opgeslagen · U"_s
                                  << u"Gewijzigd"_s;
        QTest::newRow("long") << u"Uitbouw en renovatie woonhuis familie De Vries.wdproj"_s << false
                              << u"Opgeslagen · U"_s << u"Gewijzigd"_s;
        QTest::newRow("with a baseline")
            << u"Dak.wdproj"_s << true << u"Opgeslagen"_s << u"Gewijzigd"_s;
    }

    void statusShortensInsteadOfWrapping()
    {
        QFETCH(QString, name);
        QFETCH(bool, baseline);
        QFETCH(QString, savedShown);
        QFETCH(QString, unsavedShown);
        App app;
        // The rows' expectations hold for the opening width of 1440.
        QCOMPARE(app.window.width(), 1440);
        if (baseline)
            app.state.commit([](ProjectDocument &d) { takeBaseline(d, "2026-09-01"_day); });
        app.state.setFilePath(QDir(app.appData.path()).filePath(name));
        SaveStatusLabel *status = app.chrome.toolbar()->saveStatus();
        QPushButton *log = app.button(msg(MessageKey::log));
        // The height is taken before any status change, and every step must keep it.
        const int toolbarHeight = app.chrome.toolbar()->height();
        // Saved, Unsaved, Saving, then Saved again, so going back to the long text is checked too.
        const struct
        {
            SaveStatus state;
            QString whole;
            QString shown;
        } steps[] = {{SaveStatus::Saved, u"Opgeslagen · "_s + name, savedShown},
                     {SaveStatus::Unsaved, msg(MessageKey::unsaved), unsavedShown},
                     {SaveStatus::Saving, msg(MessageKey::saving), msg(MessageKey::saving)},
                     {SaveStatus::Saved, u"Opgeslagen · "_s + name, savedShown}};
        for (const auto &step : steps) {
            app.state.setSaveStatus(step.state);
            QCOMPARE(status->text(), step.whole);
            // Sharing the Log button's centre y keeps the status on the first line. It is waited
            // for because the relayout follows the text change.
            QTRY_COMPARE(status->geometry().center().y(), log->geometry().center().y());
            QCOMPARE(app.chrome.toolbar()->height(), toolbarHeight);
            QVERIFY2(status->shownText().startsWith(step.shown), qPrintable(status->shownText()));
            // The tooltip is empty when the whole text shows, and holds the whole text when it is
            // shortened.
            QCOMPARE(status->toolTip(), status->shownText() == step.whole ? QString() : step.whole);
        }
        app.screenshot(u"toolbar-status-"_s + QString::fromLatin1(QTest::currentDataTag()));
    }

    // A separator stands between two controls of one line, never at a line's end or start.
    void noSeparatorAtALineEdge()
    {
        // Widths from 760 to 1440 in steps of 40, 18 widths in all.
        App app;
        app.window.setMinimumSize(0, 0);
        for (int width = 760; width <= 1440; width += 40) {
            app.window.resize(width, 800);
            // The arrangement follows the width after the resize has settled.
            QTest::qWait(200);
            const auto children = app.chrome.toolbar()->findChildren<QWidget *>(
                QString(), Qt::FindDirectChildrenOnly);
            for (const QWidget *sep : children) {
                // Skips widgets that are not separators, and separators that are hidden or have no
                // width at this width.
                if (!dynamic_cast<const FlowSeparator *>(sep) || !sep->isVisible() ||
                    sep->width() == 0)
                    continue;
                bool before = false;
                bool after = false;
                for (const QWidget *other : children) {
                    if (other == sep || !other->isVisible() || other->width() == 0 ||
                        dynamic_cast<const FlowSeparator *>(other))
                        continue;
                    // Another widget shares the line when its top-to-bottom span covers the
                    // separator's centre y.
                    const bool sameLine =
                        other->geometry().top() <= sep->geometry().center().y() &&
                        other->geometry().bottom() >= sep->geometry().center().y();
                    // Both sides need a widget wholly beyond the separator. A separator that ends
                    // a line has nothing to its right and fails.
                    before = before || (sameLine && other->geometry().right() < sep->x());
                    after = after || (sameLine && other->x() > sep->geometry().right());
                }
                QVERIFY2(before && after, qPrintable(u"width %1"_s.arg(width)));
            }
            if (width == 1000)
                app.screenshot(u"toolbar-1000"_s);
        }
    }

    // Switching zoom keeps the first visible day, marks the pressed zoom button, and clicking the
    // current zoom again emits no change.
    void zoomKeepsFirstVisibleDay()
    {
        App app;
        PlannerView *planner = app.chrome.planner();
        planner->scrollToDate("2026-09-21"_day); // reachable at day and week zoom
        const std::optional<Day> first = planner->firstVisibleDate();
        QVERIFY(first);
        // Day zoom must leave the first visible day where it was.
        app.click(msg(MessageKey::zoomDay));
        QCOMPARE(app.state.view().zoom(), ZoomLevel::Day);
        QTRY_COMPARE(planner->firstVisibleDate(), first);
        // The pressed zoom button carries "active" in its class and aria-pressed; the other zoom
        // button is not pressed.
        QVERIFY(app.button(msg(MessageKey::zoomDay))
                    ->property("class")
                    .toString()
                    .contains("active"_L1));
        QVERIFY(app.button(msg(MessageKey::zoomDay))->property("aria-pressed").toBool());
        QVERIFY(!app.button(msg(MessageKey::zoomWeek))->property("aria-pressed").toBool());
        app.click(msg(MessageKey::zoomWeek));
        QTRY_COMPARE(planner->firstVisibleDate(), first);
        // The current zoom again changes nothing, not even the notifications.
        int notifications = 0;
        // Counts every changed signal from the repeated click.
        const QMetaObject::Connection counting =
            QObject::connect(&app.state, &AppState::changed, [&](RenderScope) { ++notifications; });
        app.click(msg(MessageKey::zoomWeek));
        // Disconnected while the counter is still in scope, since the lambda holds it by
        // reference.
        QObject::disconnect(counting);
        QCOMPARE(notifications, 0);
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
