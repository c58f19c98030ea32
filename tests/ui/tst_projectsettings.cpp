/*
 * Drives the project settings dialog through the App test fixture and checks what reaches the
 * document. The header form only changes the project when it is saved; a failed check keeps the
 * dialog open and leaves both the file and the undo list as they were. Logo changes stay in the
 * dialog until save and are dropped on cancel. The calendar part commits each change at once as
 * its own undo step. A chart scroll happens only when the project period changes. Each test builds
 * its own App, so no state passes from one test to the next.
 */
#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/dialogform.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

// A small PNG logo as the import would store it.
QString pngDataUrl(const QColor &colour, QSize size)
{
    // Turns a solid image of the given size into the base64 PNG data URL form, so tests can
    // compare the stored logo string exactly.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// True only when the preview label exists, shows the no-logo text and holds no pixmap; a null
// preview counts as not showing that state.
bool showsNoLogo(const App &app)
{
    auto *preview = app.field<QLabel>(u"logo-preview"_s);
    return preview && preview->text() == msg(MessageKey::noLogo) && preview->pixmap().isNull();
}

} // namespace

class TestProjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Standard paths point to test locations, so saved files and settings do not touch the
        // user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // A fixed today keeps the start and end dates, and the chart's scroll range, the same on
        // every run.
        qputenv("WENDRA_TODAY", "2026-10-01");
    }

    void opensWithTheProjectHeader()
    {
        App app;
        app.click(u"Instellingen"_s);
        QCOMPARE(app.dialogTitle(), u"Projectinstellingen"_s);
        QCOMPARE(QApplication::focusWidget(), app.field<QLineEdit>(u"project-name"_s));
        QCOMPARE(app.field<QLineEdit>(u"project-name"_s)->text(), u"Voorbeeld bouwproject"_s);
        QCOMPARE(app.field<QLineEdit>(u"project-number"_s)->text(), u"SB-2026-014"_s);
        QCOMPARE(app.field<DateField>(u"project-end"_s)->value(), std::optional("2026-12-22"_day));
        QCOMPARE(app.errorLine(), QString());
        auto *preview = app.field<QLabel>(u"logo-preview"_s);
        // The label keeps a fixed 180 × 72 size, while the scaled logo must fit inside a smaller
        // 168 × 64 area.
        QCOMPARE(preview->size(), QSize(180, 72));
        QVERIFY(!preview->pixmap().isNull());
        QVERIFY(preview->pixmap().width() <= 168 && preview->pixmap().height() <= 64);
        QCOMPARE(preview->accessibleName(), u"Snelbouwen"_s);
        app.screenshot(u"project-settings"_s);
    }

    void invalidHeaderKeepsDialogOpen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << u"project-name"_s << u"   "_s << u"Vul een projectnaam in."_s;
        QTest::newRow("end before start") << u"project-end"_s << u"31-08-2026"_s
                                          << u"De einddatum kan niet vóór de startdatum liggen."_s;
        QTest::newRow("start incomplete")
            << u"project-start"_s << u"01-09"_s << u"Vul een geldige datum in."_s;
    }

    void invalidHeaderKeepsDialogOpen()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        App app;
        // A copy of the file and the undo count taken before any input lets the test prove later
        // that the failed saves changed nothing.
        const ProjectDocument before = app.state.file();
        const qsizetype undoSteps = app.state.document().undoSnapshots().size();
        app.click(u"Instellingen"_s);
        // Text in a field that is not under test must survive the failed save.
        app.typeInto(app.field<QLineEdit>(u"project-company-field"_s), u"Nieuwbouw BV"_s);
        QWidget *target = app.field<QWidget>(field);
        // A DateField takes typing through its inner edit, so the target is swapped for that edit.
        if (auto *date = qobject_cast<DateField *>(target))
            target = date->edit();
        app.typeInto(target, text);
        // Enter in a single-line field saves, like the button.
        QTest::keyClick(app.field<QLineEdit>(u"project-address"_s), Qt::Key_Return);
        QCOMPARE(app.errorLine(), message);
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.field<QLineEdit>(u"project-company-field"_s)->text(), u"Nieuwbouw BV"_s);
        // A second try through the button gives the same message as Enter, and the dialog stays
        // open.
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.errorLine(), message);
        QCOMPARE(app.state.file(), before);
        QCOMPARE(app.state.document().undoSnapshots().size(), undoSteps);
    }

    void saveWithoutProjectNameOpensSettings()
    {
        App app;
        const QString target = app.appData.filePath(u"Plan"_s);
        // Queues the path that the save chooser will return.
        app.ui.savePaths.append(target);
        // An empty name makes Save open the settings dialog with its error instead of asking where
        // to save.
        app.state.commit([](ProjectDocument &document) { document.project.name.clear(); });
        app.click(u"Opslaan"_s);
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.dialogTitle(), u"Projectinstellingen"_s);
        QCOMPARE(app.errorLine(), u"Vul een projectnaam in."_s);
        // No save chooser was asked for, since saveTitles stays empty.
        QVERIFY(app.ui.saveTitles.isEmpty());
        QCOMPARE(app.toast(), QString());

        // The save shortcut saves the dialog first, then the project.
        QTest::keyClicks(app.field<QLineEdit>(u"project-name"_s), u"Schuur"_s);
        app.key(Qt::Key_S, Qt::ControlModifier);
        // QTRY keeps the event loop running until the status reaches Saved, since the save can
        // finish after the key press returns.
        QTRY_COMPARE(app.state.document().saveStatus(), SaveStatus::Saved);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().project.name, u"Schuur"_s);
        // The file is written under the chosen name with ".wdproj" added.
        QVERIFY(QFile::exists(target + u".wdproj"_s));
    }

    void logoChangesLastUntilCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }

    void logoChangesLastUntilCancel()
    {
        QFETCH(bool, save);
        App app;
        const QString logo = app.state.file().project.logo;
        const qsizetype undoSteps = app.state.document().undoSnapshots().size();
        app.click(u"Instellingen"_s);
        app.click(msg(MessageKey::removeLogo));
        QVERIFY(showsNoLogo(app));
        // Removing the logo changes only the dialog's working copy; the document still has the old
        // logo.
        QCOMPARE(app.state.file().project.logo, logo);
        app.click(save ? msg(MessageKey::saveAction) : msg(MessageKey::cancel));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().project.logo, save ? QString() : logo);
        // Saving adds exactly one undo step and cancelling adds none; with save true and three
        // steps before, four are expected.
        QCOMPARE(app.state.document().undoSnapshots().size(), undoSteps + (save ? 1 : 0));
        if (save) {
            app.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(app.state.file().project.logo, logo);
        }
    }

    void uploadLogo()
    {
        App app;
        const QString red = pngDataUrl(Qt::red, QSize(400, 100));
        QStringList imported;
        // The stub records every path it gets, refuses any ".gif" with the logoType message and
        // accepts anything else as the red logo.
        app.chrome.setLogoImporter([&](const QString &path) {
            imported.append(path);
            if (path.endsWith(u".gif"_s))
                return LogoImport{QString(), msg(MessageKey::logoType)};
            return LogoImport{red, QString()};
        });
        app.click(u"Instellingen"_s);
        app.click(msg(MessageKey::removeLogo));

        // A refused file leaves the working logo as it was and says why.
        app.ui.openPaths.append(u"/tmp/logo.gif"_s);
        app.click(msg(MessageKey::uploadLogo));
        QCOMPARE(app.errorLine(), u"Gebruik een PNG-, JPG- of SVG-bestand."_s);
        QVERIFY(showsNoLogo(app));

        app.ui.openPaths.append(u"/tmp/logo.png"_s);
        app.click(msg(MessageKey::replaceLogo));
        QCOMPARE(imported, (QStringList{u"/tmp/logo.gif"_s, u"/tmp/logo.png"_s}));
        // The filter list of the first chooser must offer the accepted types, upper case included,
        // and leave out gif.
        const QStringList offered = app.ui.openFilters.first().first().extensions;
        for (const QString &ext : {u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s, u"PNG"_s})
            QVERIFY2(offered.contains(ext), qPrintable(ext));
        QVERIFY(!offered.contains(u"gif"_s));
        QCOMPARE(app.errorLine(), QString());
        auto *preview = app.field<QLabel>(u"logo-preview"_s);
        // Fitting takes the smaller factor: 168 / 400 = 0.42 and 64 / 100 = 0.64, so 0.42 gives
        // 168 × 42.
        QCOMPARE(preview->pixmap().size(), QSize(168, 42)); // 400 × 100 fitted into 168 × 64
        // A cancelled chooser changes nothing.
        app.click(msg(MessageKey::uploadLogo));
        // The queue is empty, so the importer is not called a third time.
        QCOMPARE(imported.size(), 2);

        app.click(msg(MessageKey::saveAction));
        // The logo reaches the document only on save, as the exact data URL the importer returned.
        QCOMPARE(app.state.file().project.logo, red);
    }

    // "Logo verwijderen" takes away the message of a refused logo file, but not the form's own
    // validation message.
    void removingTheLogoClearsItsError_data()
    {
        QTest::addColumn<bool>("logoError"); // else a validation message
        QTest::newRow("refused logo file") << true;
        QTest::newRow("validation message") << false;
    }
    void removingTheLogoClearsItsError()
    {
        QFETCH(bool, logoError);
        App app;
        // This importer refuses every file, so any upload leaves an error message.
        app.chrome.setLogoImporter([](const QString &) {
            return LogoImport{QString(), msg(MessageKey::logoExternal)};
        });
        app.click(u"Instellingen"_s);
        QString shown;
        if (logoError) {
            app.ui.openPaths.append(u"/tmp/logo.svg"_s);
            app.click(msg(MessageKey::uploadLogo));
            shown = msg(MessageKey::logoExternal);
        } else {
            // An empty name makes the save fail with the form's own message, which is not a logo
            // error.
            app.field<QLineEdit>(u"project-name"_s)->clear();
            app.click(msg(MessageKey::saveAction));
            shown = msg(MessageKey::projectNameRequired);
        }
        QCOMPARE(app.errorLine(), shown);
        app.click(msg(MessageKey::removeLogo));
        QVERIFY(showsNoLogo(app));
        // The refused-file message goes with the removal; the validation message stays.
        QCOMPARE(app.errorLine(), logoError ? QString() : shown);
    }

    // The calendar part commits each change at once, as one undo step; a project without a
    // calendar gets one with its first change and loses it again with the undo of that change.
    void calendarChangesAreEachOneUndoStep()
    {
        App app;
        QVERIFY(!app.state.file().calendar);
        app.click(u"Instellingen"_s);
        app.field<QCheckBox>(u"calendar-weekday-6"_s)->click();
        QVERIFY(app.state.file().calendar);
        // Weekday 6 adds its bit to the mask; the new calendar starts from the workdays shown in
        // the form.
        QCOMPARE(app.state.file().calendar->workdays, quint8(0x3f));
        QVERIFY(!app.state.file().calendar->publicHolidays);

        app.field<QCheckBox>(u"calendar-public-holidays"_s)->click();
        auto *bevrijdingsdag = app.field<QCheckBox>(u"calendar-holiday-bevrijdingsdag"_s);
        // A single holiday can be picked once public holidays are on, and starts unchecked.
        QVERIFY(bevrijdingsdag->isEnabled() && !bevrijdingsdag->isChecked());
        bevrijdingsdag->click();
        QVERIFY(app.state.file().calendar->observes(PublicHoliday::Bevrijdingsdag));

        auto *store = app.field<QPushButton>(u"closure-store"_s);
        // The name is stored without its outer spaces.
        app.typeInto(app.field<QLineEdit>(u"closure-name"_s), u" Kerstreces "_s);
        app.typeInto(app.field<DateField>(u"closure-first"_s)->edit(), u"21-12-2026"_s);
        app.typeInto(app.field<DateField>(u"closure-last"_s)->edit(), u"08-01-2027"_s);
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(app.state.file().calendar->closures,
                 (QList<Closure>{{u"Kerstreces"_s, "2026-12-21"_day, "2027-01-08"_day}}));
        // A stored closure empties the form for the next entry.
        QCOMPARE(app.field<QLineEdit>(u"closure-name"_s)->text(), QString());

        // The new row shows once the event loop has turned.
        QTRY_VERIFY(app.field<QPushButton>(u"closure-edit"_s));
        // Edit loads the row back into the form; storing it again replaces that closure instead of
        // adding a second one.
        QTest::mouseClick(app.field<QPushButton>(u"closure-edit"_s), Qt::LeftButton);
        QCOMPARE(app.field<QLineEdit>(u"closure-name"_s)->text(), u"Kerstreces"_s);
        app.typeInto(app.field<DateField>(u"closure-last"_s)->edit(), u"06-01-2027"_s);
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(app.state.file().calendar->closures.size(), 1);
        QCOMPARE(app.state.file().calendar->closures[0].last, "2027-01-06"_day);

        // Index 1 of the unit list gives Workdays.
        app.field<QComboBox>(u"calendar-duration-unit"_s)->setCurrentIndex(1);
        QCOMPARE(app.state.file().calendar->durationUnit, DurationUnit::Workdays);
        QTRY_VERIFY(app.field<QPushButton>(u"closure-delete"_s));
        // Each scroll area above the store button brings it into view, so it appears in the
        // screenshot.
        for (QWidget *up = store->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up))
                scroll->ensureWidgetVisible(store);
        }
        app.screenshot(u"project-settings-calendar"_s);

        QTest::mouseClick(app.field<QPushButton>(u"closure-delete"_s), Qt::LeftButton);
        QVERIFY(app.state.file().calendar->closures.isEmpty());
        QTRY_VERIFY(!app.field<QPushButton>(u"closure-delete"_s));

        // Seven changes, seven steps back to no calendar at all.
        for (int step = 0; step < 6; ++step) {
            app.state.undoEdit();
            QVERIFY(app.state.file().calendar);
        }
        // The seventh undo takes back the first change and with it the whole calendar.
        app.state.undoEdit();
        QVERIFY(!app.state.file().calendar);
    }

    void closuresAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << u"  "_s << u"01-07-2027"_s << u"02-07-2027"_s
                                 << msg(MessageKey::closureNameRequired);
        QTest::newRow("no first day")
            << u"Bouwvak"_s << u""_s << u"02-07-2027"_s << msg(MessageKey::dateInvalid);
        QTest::newRow("last before first") << u"Bouwvak"_s << u"02-07-2027"_s << u"01-07-2027"_s
                                           << msg(MessageKey::endBeforeStart);
    }
    void closuresAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, message);
        App app;
        app.click(u"Instellingen"_s);
        app.typeInto(app.field<QLineEdit>(u"closure-name"_s), name);
        app.typeInto(app.field<DateField>(u"closure-first"_s)->edit(), first);
        app.typeInto(app.field<DateField>(u"closure-last"_s)->edit(), last);
        QTest::mouseClick(app.field<QPushButton>(u"closure-store"_s), Qt::LeftButton);
        QCOMPARE(app.field<QLabel>(u"closure-error"_s)->text(), message);
        // A refused closure is not committed, so no calendar is created.
        QVERIFY(!app.state.file().calendar);
    }

    void theLastWorkingWeekdayStays()
    {
        App app;
        app.click(u"Instellingen"_s);
        // Unchecking weekdays 1 to 4 leaves only weekday 5 working.
        for (int weekday = 1; weekday <= 4; ++weekday)
            app.field<QCheckBox>(u"calendar-weekday-%1"_s.arg(weekday))->click();
        // The mask after that is 0x10, so turning off weekday 5 would leave no workday.
        QCOMPARE(app.state.file().calendar->workdays, quint8(0x10));
        auto *friday = app.field<QCheckBox>(u"calendar-weekday-5"_s);
        // That click is refused: the box stays checked, the mask keeps its value and the calendar
        // part shows the workdayRequired message.
        friday->click();
        QVERIFY(friday->isChecked());
        QCOMPARE(app.state.file().calendar->workdays, quint8(0x10));
        QCOMPARE(app.field<QLabel>(u"calendar-error"_s)->text(), msg(MessageKey::workdayRequired));
    }

    void onlyANewPeriodMovesTheChart_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moves");
        QTest::newRow("description") << u"project-description"_s << u"Verbouwing"_s << false;
        QTest::newRow("end date") << u"project-end"_s << u"31-12-2026"_s << true;
    }

    void onlyANewPeriodMovesTheChart()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, moves);
        App app;
        QScrollBar *bar = app.chrome.planner()->horizontalScrollBar();
        // Starting at the far right means any move of the chart shows up as a different value.
        bar->setValue(bar->maximum());
        const int before = bar->value();
        QVERIFY(before > 0);
        app.click(u"Instellingen"_s);
        QWidget *target = app.field<QWidget>(field);
        if (auto *date = qobject_cast<DateField *>(target))
            target = date->edit();
        // The description is a QPlainTextEdit, so it gets focus and raw key clicks instead of
        // going through typeInto.
        if (auto *notes = qobject_cast<QPlainTextEdit *>(target)) {
            notes->setFocus();
            QTest::keyClicks(notes, text);
        } else {
            app.typeInto(target, text);
        }
        app.click(msg(MessageKey::saveAction));
        QVERIFY(!app.chrome.modal().isModalOpen());
        // Only the end date change moves the bar; the description leaves it where it was.
        QCOMPARE(bar->value() != before, moves);
        // No scroll is left pending for later, so the checked value is the final one.
        QVERIFY(!app.state.view().pendingScroll());
    }
};

// Creates the application object, runs every private slot in turn and uses the moc output included
// below.
QTEST_MAIN(TestProjectSettings)
#include "tst_projectsettings.moc"
