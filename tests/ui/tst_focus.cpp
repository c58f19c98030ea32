// Where the keyboard focus goes after a click, and when the focus ring shows.

#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/dialogform.h"
#include "ui/dropdownmenu.h"
#include "ui/legend.h"
#include "ui/milestoneeditor.h"
#include "ui/partywidgets.h"
#include "ui/taskeditor.h"

namespace {

// Whether the keyboard focus is inside the open dialog.
bool focusInDialog(App &app)
{
    return app.window.modalLayer()->isAncestorOf(QApplication::focusWidget());
}

// Opens one of the window's dialogs: "settings", "task", "milestone" or "parties".
void openDialogNamed(App &app, const QString &dialog)
{
    if (dialog == u"settings"_s)
        app.chrome.openProjectSettings();
    else if (dialog == u"task"_s)
        openTaskEditor(app.state, app.chrome.modal(), QString());
    else if (dialog == u"milestone"_s)
        openMilestoneEditor(app.state, app.chrome.modal());
    else
        app.chrome.openPartiesDialog();
    QVERIFY(app.chrome.modal().isModalOpen());
}

} // namespace

namespace {

QPushButton *chromeButton(App &app, const QString &text)
{
    for (QPushButton *b : app.chrome.toolbar()->findChildren<QPushButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

} // namespace

class TestFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void toolbarClickLeavesFocusOnTheChart_data()
    {
        QTest::addColumn<QString>("control"); // a button text, or an object name after '#'
        QTest::newRow("zoom") << msg(MessageKey::zoomDay);
        QTest::newRow("today") << msg(MessageKey::today);
        QTest::newRow("export menu") << msg(MessageKey::export_);
        QTest::newRow("header fold") << u"#chrome-fold"_s;
    }

    void toolbarClickLeavesFocusOnTheChart()
    {
        QFETCH(QString, control);
        App app;
        app.focusPlanner();
        QPushButton *button =
            control.startsWith(u'#') ? app.field<QPushButton>(control.mid(1)) : app.button(control);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());

        // Space belongs to the chart now, not to a button that happened to get the focus.
        DropDownMenu::closeAll();
        const ProjectDocument before = app.state.file();
        app.key(Qt::Key_Space);
        QTest::qWait(50);
        QCOMPARE(app.state.file(), before);
        QVERIFY(!app.chrome.modal().isModalOpen());
    }

    // Ctrl+S lets the focused field hand in its value by taking the focus away; a dialog whose
    // form is refused then must not be left without focus, or Tab walks into the toolbar.
    void refusedSaveFocusesTheFieldNamed_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field"); // cleared or given `text`
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused"); // object name of the field (or its date field)
        QTest::newRow("settings, no name")
            << u"settings"_s << u"project-name"_s << QString()
            << msg(MessageKey::projectNameRequired) << u"project-name"_s;
        QTest::newRow("settings, end before start")
            << u"settings"_s << u"project-end"_s << u"01-01-2020"_s
            << msg(MessageKey::endBeforeStart) << u"project-end"_s;
        QTest::newRow("settings, broken start")
            << u"settings"_s << u"project-start"_s << u"41-01-2026"_s
            << msg(MessageKey::dateInvalid) << u"project-start"_s;
        QTest::newRow("task, no name") << u"task"_s << u"task-start"_s << u"02-10-2026"_s
                                       << msg(MessageKey::nameRequired) << u"task-name"_s;
        QTest::newRow("milestone, no name")
            << u"milestone"_s << u"milestone-date"_s << u"31-02-2026"_s
            << msg(MessageKey::nameRequired) << u"milestone-name"_s;
    }

    void refusedSaveFocusesTheFieldNamed()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        App app;
        openDialogNamed(app, dialog);
        QWidget *control = app.field<QWidget>(field);
        QVERIFY(control);
        auto *edit = qobject_cast<QLineEdit *>(control);
        if (auto *date = qobject_cast<DateField *>(control))
            edit = date->edit();
        QVERIFY(edit);
        edit->setFocus();
        edit->setText(text);
        app.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(app.errorLine(), message);
        QWidget *expected = app.field<QWidget>(focused);
        if (auto *date = qobject_cast<DateField *>(expected))
            expected = date->edit();
        QTRY_COMPARE(QApplication::focusWidget(), expected);

        // Escape still reaches the dialog, and the focus comes back to the chart.
        app.key(Qt::Key_Escape);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());
    }

    void partiesRefusalFocusesName()
    {
        App app;
        app.chrome.openPartiesDialog();
        app.click(msg(MessageKey::addParty));
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.errorLine(), msg(MessageKey::partyRequired));
        QCOMPARE(QApplication::focusWidget(), app.field<QWidget>(u"party-name"_s));
    }

    // Tab and Shift+Tab go round the dialog's own controls, also from a window whose focus was
    // taken away; nothing behind the overlay takes the focus, not even when asked to.
    void focusStaysInsideTheDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("settings") << u"settings"_s;
        QTest::newRow("task") << u"task"_s;
        QTest::newRow("parties") << u"parties"_s;
    }

    void focusStaysInsideTheDialog()
    {
        QFETCH(QString, dialog);
        App app;
        openDialogNamed(app, dialog);
        for (const bool forward : {true, false}) {
            QSet<QWidget *> visited;
            for (int i = 0; i < 40; ++i) {
                app.key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
                QVERIFY2(focusInDialog(app), qPrintable(QString::number(i)));
                visited.insert(QApplication::focusWidget());
            }
            QVERIFY(visited.size() > 3);
        }
        QApplication::focusWidget()->clearFocus();
        app.key(Qt::Key_Tab);
        QVERIFY(focusInDialog(app));
        chromeButton(app, msg(MessageKey::saveAs))->setFocus(Qt::OtherFocusReason);
        QVERIFY(focusInDialog(app));
    }

    // The dialog gives the focus back to the control that opened it: a toolbar button reached
    // with the keyboard, else the chart. A legend item opens the parties dialog without taking
    // the focus, and rebuilding the legend leaves it on the chart, never on "Nieuw project".
    void closingGivesTheFocusBack()
    {
        App app;
        app.focusPlanner();
        QPushButton *settings = chromeButton(app, msg(MessageKey::settings));
        settings->setFocus(Qt::TabFocusReason);
        app.key(Qt::Key_Space);
        QVERIFY(app.chrome.modal().isModalOpen());
        app.key(Qt::Key_Escape);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(QApplication::focusWidget(), settings);

        app.state.commit([](ProjectDocument &d) {
            d.parties.append(
                Party{u"p1"_s, u"Jan"_s, u"Bouw BV"_s, QString(), QString(), u"#2f7d57"_s});
            d.parties.append(
                Party{u"p2"_s, u"Els"_s, QString(), QString(), QString(), u"#c4554e"_s});
        });
        app.focusPlanner();
        ChipButton *item = nullptr;
        for (ChipButton *chip : app.chrome.legend()->findChildren<ChipButton *>()) {
            if (chip->isVisible() && !item)
                item = chip;
        }
        QVERIFY(item);
        QTest::mouseClick(item, Qt::LeftButton);
        QVERIFY(app.chrome.modal().isModalOpen());
        app.click(msg(MessageKey::close));
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());
        QTest::mouseClick(app.chrome.legend()->findChild<QPushButton *>(u"chrome-fold"_s),
                          Qt::LeftButton);
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), app.chrome.planner());

        // A fold button with keyboard focus hands it to its successor.
        for (QWidget *region : {app.window.legendRegion(), app.window.projectHeaderRegion()}) {
            const auto shownFold = [region] {
                for (QPushButton *b : region->findChildren<QPushButton *>(u"chrome-fold"_s)) {
                    if (b->isVisible())
                        return b;
                }
                return static_cast<QPushButton *>(nullptr);
            };
            QPushButton *fold = shownFold();
            fold->setFocus(Qt::TabFocusReason);
            app.key(Qt::Key_Space);
            QTest::qWait(0);
            QVERIFY(shownFold() != fold);
            QCOMPARE(QApplication::focusWidget(), shownFold());
        }
    }

    // The twelve swatches are one stop of the Tab key; the arrow keys move between them and
    // Space chooses. The focused swatch carries the focus outline, the chosen one only its ring.
    void swatchesAreOneTabStop()
    {
        App app;
        app.chrome.openPartiesDialog();
        QWidget *name = app.field<QWidget>(u"party-name"_s);
        QCOMPARE(QApplication::focusWidget(), name);
        QStringList stops;
        for (int i = 0; i < 8; ++i) {
            app.key(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            stops.append(qobject_cast<SwatchButton *>(focus) ? u"swatch"_s : focus->objectName());
        }
        QCOMPARE(stops.count(u"swatch"_s), 1);
        QCOMPARE(stops.mid(0, 5), (QStringList{u"party-company"_s, u"party-contact"_s,
                                               u"party-phone"_s, u"swatch"_s, u"color-picker"_s}));

        while (!qobject_cast<SwatchButton *>(QApplication::focusWidget()))
            app.key(Qt::Key_Tab);
        auto *chosen = static_cast<SwatchButton *>(QApplication::focusWidget());
        QVERIFY(chosen->isSelected());
        app.key(Qt::Key_Right);
        auto *next = qobject_cast<SwatchButton *>(QApplication::focusWidget());
        QVERIFY(next && next != chosen);
        QVERIFY(!next->isSelected());
        QCOMPARE(ringColour(next), tokenColour(tokens::accent));
        QVERIFY(ringColour(chosen) != tokenColour(tokens::accent));
        app.screenshot(u"swatch-focus"_s);
        app.key(Qt::Key_Space);
        QVERIFY(next->isSelected());
        QVERIFY(!chosen->isSelected());
        // Tab away and back: the stop is where the focus was.
        app.key(Qt::Key_Tab);
        app.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // Every button shows the one outline with keyboard focus, the primary one too, and no
    // native focus box of its own inside.
    void keyboardFocusShowsTheOutline_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("primary") << msg(MessageKey::saveAction);
        QTest::newRow("plain") << msg(MessageKey::cancel);
    }

    void keyboardFocusShowsTheOutline()
    {
        QFETCH(QString, button);
        const bool plain = button == msg(MessageKey::cancel);
        App app;
        app.chrome.openProjectSettings();
        QPushButton *target = app.button(button);
        QVERIFY(target);
        while (QApplication::focusWidget() != target)
            app.key(Qt::Key_Backtab);
        QCOMPARE(ringColour(target), tokenColour(tokens::accent));
        const QImage face = target->grab().toImage();
        for (int y = 3; plain && y < face.height() - 3; ++y) {
            for (int x = 3; x < face.width() - 3; ++x) {
                const QColor c = face.pixelColor(x, y);
                // Qt's own focus box is a pale blue fill behind the text.
                QVERIFY2(!(c.blue() - c.red() > 30 && c.red() > 120),
                         qPrintable(u"%1,%2 %3"_s.arg(x).arg(y).arg(c.name())));
            }
        }
        app.screenshot(u"focus-"_s + QString::fromLatin1(QTest::currentDataTag()));
    }

    void focusRingOnlyForKeyboardFocus()
    {
        App app;
        app.chrome.openLogDialog();
        QPushButton *copy = app.button(msg(MessageKey::logCopy));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), copy);
        QVERIFY(ringColour(copy) != tokenColour(tokens::accent));
        app.key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != copy);
        app.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), copy);
        QCOMPARE(ringColour(copy), tokenColour(tokens::accent));
    }
};

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
