/*
 * Tests the parties feature through the running App: the parties dialog in the modal layer with
 * its form, colour swatches and actions; the legend in the window's footer, which follows the
 * saved parties; deleting with confirmation and undo; and the folded legend as a preference that
 * survives a restart. The helpers build party lists and read results back as display names,
 * visible chips and the selected swatch. Changes go through app.state.commit or the dialog's
 * buttons, and the legend is checked after it has followed them.
 */
#include "appfixture.h"
#include "document/operations.h"
#include "document/vocabulary.h"
#include "ui/legend.h"
#include "ui/partywidgets.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// The parameter order differs from Party's: the colour comes third here but last in the aggregate,
// and company, contact and phone default to empty.
Party party(const QString &id, const QString &name, const QString &colour,
            const QString &company = {}, const QString &contact = {}, const QString &phone = {})
{
    return Party{id, name, company, contact, phone, colour};
}

// `count` parties in the default colours, in order (the thirteenth wraps to the first).
QList<Party> numberedParties(int count)
{
    // Ids count from p0 and names from 1. Colours cycle through the default list, so with twelve
    // colours the party at index 12 gets the first colour again.
    QList<Party> parties;
    for (int i = 0; i < count; ++i)
        parties.append(party(u"p%1"_s.arg(i), u"Partij %1"_s.arg(i + 1),
                             partyColours().at(i % partyColours().size())));
    return parties;
}

// A dozen parties as a contractor has them: people, firms, some with contact details.
QList<Party> realisticParties()
{
    return {
        party(u"a"_s, u"Jan de Vries"_s, u"#1f4e79"_s, u"Bouwbedrijf De Vries"_s, QString(),
              u"06 12345678"_s),
        party(u"b"_s, QString(), u"#2f7d57"_s, u"Installatietechniek Noord"_s, u"Sanne Bakker"_s),
        party(u"c"_s, u"Pieter Smit"_s, u"#c4554e"_s, u"Smit Dakwerken"_s),
        party(u"d"_s, QString(), u"#d0892b"_s, u"Elektro Hoekstra"_s, QString(), u"058 2345678"_s),
        party(u"e"_s, u"Gemeente Leeuwarden"_s, u"#6b4c9a"_s),
        party(u"f"_s, u"Architectenbureau Kuipers"_s, u"#0e7c86"_s, QString(), u"Eva Kuipers"_s),
        party(u"g"_s, u"Tegelzetter Visser"_s, u"#b85c38"_s),
        party(u"h"_s, QString(), u"#3d6b4f"_s, u"Hoveniers Groen"_s),
        party(u"i"_s, u"Klaas Mulder"_s, u"#8a4b6b"_s, u"Schilderwerken Mulder"_s),
        party(u"j"_s, u"Constructeur"_s, u"#3f6f9f"_s, u"Ingenieursbureau Dijkstra"_s),
        party(u"k"_s, u"Opdrachtgever"_s, u"#7a6a2f"_s, QString(), u"Fam. Jansen"_s),
        party(u"l"_s, u"Steigerbouw Bos"_s, u"#4a6741"_s)};
}

void setParties(App &app, const QList<Party> &parties)
{
    // Replaces the document's whole party list in one commit.
    app.state.commit([parties](ProjectDocument &document) { document.parties = parties; });
}

QStringList partyNames(const App &app)
{
    QStringList names;
    // Reads the saved state, so input still in the dialog form is not counted. partyDisplayName
    // falls back to the company when the name is empty.
    for (const Party &p : app.state.file().parties)
        names.append(partyDisplayName(p));
    return names;
}

// The visible chips of the dialog (or items of the legend), by their accessible names.
QList<ChipButton *> chips(QWidget *scope, const QString &cls)
{
    QList<ChipButton *> result;
    // Matches on a prefix of the class property, so "party-chip selected" still counts as a party
    // chip. Hidden chips are skipped.
    for (ChipButton *chip : scope->findChildren<ChipButton *>()) {
        if (chip->isVisible() && chip->property("class").toString().startsWith(cls))
            result.append(chip);
    }
    return result;
}

QString selectedSwatch(QWidget *scope)
{
    QString colour;
    for (SwatchButton *swatch : scope->findChildren<SwatchButton *>()) {
        // Returns the one selected visible swatch's colour, or an empty string when none is
        // selected, as after a colour from the picker. "several" comes back when more than one is
        // marked, so any comparison fails on a double selection.
        if (swatch->isVisible() && swatch->isSelected()) {
            if (!colour.isEmpty())
                return u"several"_s;
            colour = swatch->colour();
        }
    }
    return colour;
}

} // namespace

class TestParties : public QObject
{
    Q_OBJECT

private slots:
    // The folded legend is a stored preference: every App starts with an empty store, so
    // every test starts expanded.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void emptyProject()
    {
        App app;
        auto *empty = app.field<QLabel>(u"legend-empty"_s);
        QVERIFY(empty);
        QCOMPARE(empty->text(), u"Nog geen betrokkenen. Voeg ze toe via Betrokkenen."_s);
        QCOMPARE(app.window.legendRegion()->accessibleName(), u"Betrokkenen"_s);

        // Opening the dialog with no parties focuses an empty name field, leaves Verwijderen
        // disabled because nothing is selected, and preselects the first default colour.
        app.click(u"Betrokkenen"_s);
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.dialogTitle(), u"Personen en bedrijven"_s);
        auto *list = app.field<QWidget>(u"party-list"_s);
        QVERIFY(list);
        QCOMPARE(list->findChild<QLabel *>()->text(), msg(MessageKey::partiesEmpty));
        QCOMPARE(QApplication::focusWidget(), app.field<QLineEdit>(u"party-name"_s));
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), QString());
        QVERIFY(!app.field<QPushButton>(u"delete"_s)->isEnabled());
        QCOMPARE(selectedSwatch(app.window.modalLayer()), u"#1f4e79"_s);
        const QList<SwatchButton *> swatches =
            app.window.modalLayer()->findChildren<SwatchButton *>();
        // Twelve swatches, one per default colour, each with its hex value as tooltip.
        QCOMPARE(swatches.size(), 12);
        QCOMPARE(swatches.at(0)->toolTip(), u"#1f4e79"_s);
        QCOMPARE(swatches.at(11)->toolTip(), u"#4a6741"_s);
        // The actions in order: Nieuw, Verwijderen at the left; Sluiten, Opslaan at the right.
        const QList<QString> order{u"party-new"_s, u"delete"_s, u"close"_s, u"save"_s};
        // Strictly increasing left edges, in window coordinates, prove the order. The gap of over
        // 200 pixels between Verwijderen and Sluiten shows the two groups sit at opposite ends.
        int lastX = -1;
        for (const QString &name : order) {
            const int x = app.field<QPushButton>(name)->mapTo(&app.window, QPoint()).x();
            QVERIFY2(x > lastX, qPrintable(name));
            lastX = x;
        }
        QVERIFY(app.field<QPushButton>(u"close"_s)->mapTo(&app.window, QPoint()).x() -
                    app.field<QPushButton>(u"delete"_s)->mapTo(&app.window, QPoint()).x() >
                200);
        // "Nieuw" starts the row and "Verwijderen" follows 8 px on; "Opslaan" ends it.
        auto *actions = app.field<QWidget>(u"dialog-actions"_s);
        const auto left = [&](const QString &name) {
            return app.field<QPushButton>(name)->mapTo(actions, QPoint()).x();
        };
        // Measured within the action row: Nieuw at x 0, Verwijderen after Nieuw's width plus 8,
        // and Opslaan ending at the row's right edge. A Nieuw 100 wide, for example, puts
        // Verwijderen at 108.
        QCOMPARE(left(u"party-new"_s), 0);
        QCOMPARE(left(u"delete"_s), app.field<QPushButton>(u"party-new"_s)->width() + 8);
        QCOMPARE(left(u"save"_s) + app.field<QPushButton>(u"save"_s)->width(), actions->width());
        app.screenshot(u"parties-empty"_s);
    }

    void addAndEditParties()
    {
        App app;
        app.click(u"Betrokkenen"_s);
        // Neither a name nor a company: refused, input stays.
        app.typeInto(app.field<QLineEdit>(u"party-contact"_s), u"Henk"_s);
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.errorLine(), u"Vul een naam of een bedrijf in."_s);
        QVERIFY(app.state.file().parties.isEmpty());
        QCOMPARE(app.field<QLineEdit>(u"party-contact"_s)->text(), u"Henk"_s);

        // Input is trimmed on save: the company and phone typed with surrounding spaces are stored
        // without them.
        app.typeInto(app.field<QLineEdit>(u"party-company"_s), u"  Bouw BV  "_s);
        app.typeInto(app.field<QLineEdit>(u"party-phone"_s), u" 058 123 "_s);
        app.click(msg(MessageKey::saveAction));
        // Saving keeps the dialog open for the next party.
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().parties.size(), 1);
        const Party first = app.state.file().parties.first();
        QCOMPARE(first.company, u"Bouw BV"_s);
        QCOMPARE(first.contact, u"Henk"_s);
        QCOMPARE(first.phone, u"058 123"_s);
        QCOMPARE(first.color, u"#1f4e79"_s);
        QCOMPARE(app.errorLine(), QString());
        // The saved party is selected: its chip is marked and Verwijderen works.
        QList<ChipButton *> list = chips(app.window.modalLayer(), u"party-chip"_s);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first()->property("class").toString(), u"party-chip selected"_s);
        QVERIFY(app.field<QPushButton>(u"delete"_s)->isEnabled());
        // The legend followed the save at once: company as name, the rest as meta line.
        QList<ChipButton *> items = chips(app.window.legendRegion(), u"legend-item"_s);
        QCOMPARE(items.size(), 1);
        // The tooltip joins the display name, contact and phone with middle dots.
        QCOMPARE(items.first()->toolTip(), u"Bouw BV · Henk · 058 123"_s);

        // Nieuw: an empty form with the next free colour; a swatch changes it.
        app.click(msg(MessageKey::addParty));
        QCOMPARE(app.field<QLineEdit>(u"party-company"_s)->text(), QString());
        // The first default colour is taken, so the new form preselects the second.
        QCOMPARE(selectedSwatch(app.window.modalLayer()), u"#2f7d57"_s);
        app.typeInto(app.field<QLineEdit>(u"party-name"_s), u"Jan"_s);
        // Swatch index 4 is the fifth default colour.
        QTest::mouseClick(app.window.modalLayer()->findChildren<SwatchButton *>().at(4),
                          Qt::LeftButton);
        QCOMPARE(selectedSwatch(app.window.modalLayer()), u"#6b4c9a"_s);
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), u"Jan"_s); // only swatches redrawn
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(partyNames(app), (QStringList{u"Bouw BV"_s, u"Jan"_s}));
        QCOMPARE(app.state.file().parties.at(1).color, u"#6b4c9a"_s);
        list = chips(app.window.modalLayer(), u"party-chip"_s);
        QCOMPARE(list.at(1)->property("class").toString(), u"party-chip selected"_s);

        // A chip click drops unsaved input and shows that party; saving edits it in place.
        app.typeInto(app.field<QLineEdit>(u"party-name"_s), u"niet bewaard"_s);
        // Clicking the first chip discards the typed name and loads that party's fields.
        QTest::mouseClick(list.at(0), Qt::LeftButton);
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), QString());
        QCOMPARE(app.field<QLineEdit>(u"party-company"_s)->text(), u"Bouw BV"_s);
        app.typeInto(app.field<QLineEdit>(u"party-name"_s), u"Piet"_s);
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(partyNames(app), (QStringList{u"Piet"_s, u"Jan"_s}));
        // The id is kept, so the save replaced the party in place rather than adding one.
        QCOMPARE(app.state.file().parties.first().id, first.id);
        app.screenshot(u"parties-dialog"_s);

        // The task editor offers the parties as they are now.
        app.click(msg(MessageKey::close));
        QVERIFY(!app.chrome.modal().isModalOpen());
        // The task editor's party choice starts with the none entry, then lists the parties in
        // document order.
        app.chrome.commands().addTaskCommand();
        auto *choice = app.field<QComboBox>(u"task-party"_s);
        QStringList offered;
        for (int i = 0; i < choice->count(); ++i)
            offered.append(choice->itemText(i));
        QCOMPARE(offered, (QStringList{msg(MessageKey::none), u"Piet"_s, u"Jan"_s}));
    }

    void freeColourPicker()
    {
        App app;
        app.click(u"Betrokkenen"_s);
        app.typeInto(app.field<QLineEdit>(u"party-name"_s), u"Vrij"_s);
        // The colour dialog is modal: answer it once it shows.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setCurrentColor(QColor(u"#A0B1C2"_s));
            dialog->accept();
        });
        QTest::mouseClick(app.field<QPushButton>(u"color-picker"_s), Qt::LeftButton);
        // A colour outside the swatches leaves no swatch selected. The picker's tooltip shows it
        // in lower case, the form in which it is stored.
        QCOMPARE(selectedSwatch(app.window.modalLayer()), QString());
        QCOMPARE(app.field<QPushButton>(u"color-picker"_s)->toolTip(), u"#a0b1c2"_s);
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.state.file().parties.first().color, u"#a0b1c2"_s);
        QCOMPARE(selectedSwatch(app.window.modalLayer()), QString());
    }

    void colourOfNewParty_data()
    {
        QTest::addColumn<QList<Party>>("parties");
        QTest::addColumn<QString>("colour");
        QTest::newRow("none") << QList<Party>() << u"#1f4e79"_s;
        QTest::newRow("first two taken") << QList<Party>{party(u"x"_s, u"X"_s, u"#1f4e79"_s),
                                                         party(u"y"_s, u"Y"_s, u"#2f7d57"_s)}
                                         << u"#c4554e"_s;
        QTest::newRow("a gap") << QList<Party>{party(u"x"_s, u"X"_s, u"#2f7d57"_s)} << u"#1f4e79"_s;
        // The expected colour is the first default colour among those used least. With all twelve
        // used once, the first comes again. With thirteen, the first is used twice, so the second
        // is next.
        QTest::newRow("all twelve") << numberedParties(12) << u"#1f4e79"_s;
        QTest::newRow("thirteen") << numberedParties(13) << u"#2f7d57"_s;
    }

    void colourOfNewParty()
    {
        QFETCH(QList<Party>, parties);
        QFETCH(QString, colour);
        App app;
        setParties(app, parties);
        app.click(u"Betrokkenen"_s);
        app.click(msg(MessageKey::addParty));
        QCOMPARE(selectedSwatch(app.window.modalLayer()), colour);
        app.typeInto(app.field<QLineEdit>(u"party-name"_s), u"Nieuw"_s);
        app.click(msg(MessageKey::saveAction));
        // An untouched preselection is what gets saved.
        QCOMPARE(app.state.file().parties.last().color, colour);
    }

    void deleteParty_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }

    void deleteParty()
    {
        QFETCH(bool, confirmed);
        App app;
        const QString firstTask = app.state.file().tasks.at(0).id;
        // The tasks at index 0 and 3 both get the second party, so the delete has two assignments
        // to clear and undo has two to restore.
        const QString secondTask = app.state.file().tasks.at(3).id;
        app.state.commit([&](ProjectDocument &document) {
            document.parties = {party(u"a"_s, u"Aannemer"_s, u"#1f4e79"_s),
                                party(u"b"_s, u"Bouwer"_s, u"#2f7d57"_s)};
            for (Task &task : document.tasks) {
                if (task.id == firstTask || task.id == secondTask)
                    task.partyId = u"b"_s;
            }
        });
        // A snapshot of the whole document and of the undo depth, so the declined case can show
        // that neither changed.
        const ProjectDocument before = app.state.file();
        const qsizetype undoSteps = app.state.document().undoSnapshots().size();

        // Opened from the legend on the second party.
        QTest::mouseClick(chips(app.window.legendRegion(), u"legend-item"_s).at(1), Qt::LeftButton);
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), u"Bouwer"_s);
        // The one scripted answer, given to the delete confirmation.
        app.ui.answers.append(confirmed);
        app.click(msg(MessageKey::delete_));
        QCOMPARE(app.ui.questions,
                 QStringList{u"Deze betrokkene verwijderen? Taken blijven staan, maar zijn "
                             "niet meer toegewezen."_s});
        QVERIFY(app.chrome.modal().isModalOpen());
        // Declining leaves the document, the undo stack and the shown party exactly as they were.
        if (!confirmed) {
            QCOMPARE(app.state.file(), before);
            QCOMPARE(app.state.document().undoSnapshots().size(), undoSteps);
            QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), u"Bouwer"_s);
            return;
        }
        QCOMPARE(partyNames(app), QStringList{u"Aannemer"_s});
        // Every task that pointed at the deleted party is unassigned, while the tasks themselves
        // stay.
        for (const Task &task : app.state.file().tasks)
            QVERIFY(task.partyId.isEmpty());
        // The first remaining party is shown; the legend lost the item.
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), u"Aannemer"_s);
        QCOMPARE(chips(app.window.legendRegion(), u"legend-item"_s).size(), 1);

        // One undo step brings back the party and both assignments.
        app.click(msg(MessageKey::close));
        app.focusPlanner();
        // With focus in the planner, Ctrl+Z undoes the delete as one step, bringing back the party
        // and both assignments.
        app.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(app.state.file(), before);
        QCOMPARE(chips(app.window.legendRegion(), u"legend-item"_s).size(), 2);
    }

    void dialogKeysAndOverlay()
    {
        App app;
        const QString target = app.appData.filePath(u"Plan"_s);
        // The save path is scripted without an extension, and the save adds .wdproj, as the file
        // opened below shows.
        app.ui.savePaths.append(target);
        app.click(u"Betrokkenen"_s);
        auto *name = app.field<QLineEdit>(u"party-name"_s);
        QTest::keyClicks(name, u"Nog niet bewaard"_s);
        // Enter does not save, Escape does not close.
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Escape);
        // Neither key closed the dialog or saved the typed party.
        QVERIFY(app.chrome.modal().isModalOpen());
        QVERIFY(app.state.file().parties.isEmpty());
        QCOMPARE(app.field<QLineEdit>(u"party-name"_s)->text(), u"Nog niet bewaard"_s);
        // A click on the dimmed area beside the panel does nothing.
        QTest::mouseClick(app.window.modalLayer(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(app.chrome.modal().isModalOpen());
        // The save shortcut saves the project as it stands, without the typed party.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(app.state.document().saveStatus(), SaveStatus::Saved);
        QFile file(target + u".wdproj"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(file.readAll()).contains(u"Nog niet bewaard"_s));
        QVERIFY(app.state.file().parties.isEmpty());
    }

    void legendItems()
    {
        App app;
        // Twelve varied parties, some with only a company, some with contact or phone details.
        setParties(app, realisticParties());
        const QList<ChipButton *> items = chips(app.window.legendRegion(), u"legend-item"_s);
        QCOMPARE(items.size(), 12);
        QCOMPARE(items.at(0)->toolTip(), u"Jan de Vries · Bouwbedrijf De Vries · 06 12345678"_s);
        // Company only as name: the meta line does not repeat it.
        QCOMPARE(items.at(1)->toolTip(), u"Installatietechniek Noord · Sanne Bakker"_s);
        QCOMPARE(items.at(4)->toolTip(), u"Gemeente Leeuwarden"_s);
        // lineTexts gives the item's visible lines: only one when there is nothing beyond the
        // name.
        QCOMPARE(items.at(4)->lineTexts(),
                 QStringList{u"Gemeente Leeuwarden"_s}); // no empty meta line
        QCOMPARE(items.at(0)->lineTexts(),
                 (QStringList{u"Jan de Vries"_s, u"Bouwbedrijf De Vries · 06 12345678"_s}));
        // Expanded: the items wrap over lines, within the footer's height limit.
        QTRY_VERIFY(items.at(11)->mapTo(&app.window, QPoint()).y() >
                    items.at(0)->mapTo(&app.window, QPoint()).y());
        // The last item standing below the first shows wrapping. The region stays within the
        // maximum, yet over 60 high, so more than one line shows.
        QVERIFY(app.window.legendRegion()->height() <= MainWindow::legendMaximumHeight);
        QTRY_VERIFY(app.window.legendRegion()->height() > 60);
        // Two lines fit: nothing to scroll.
        auto *scroller = app.window.legendRegion()->findChild<QScrollArea *>();
        // Two lines fit under the maximum, so no scroll bar is needed.
        QTRY_VERIFY(!scroller->verticalScrollBar()->isVisible());
        app.screenshot(u"legend-expanded"_s);

        auto *fold = app.window.legendRegion()->findChild<QPushButton *>(u"chrome-fold"_s);
        QCOMPARE(fold->text(), u"▾"_s);
        QCOMPARE(fold->accessibleName(), u"Betrokkenen invouwen"_s);
        // Folding writes to the view state at once.
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(app.state.view().legendCollapsed());
        app.screenshot(u"legend-collapsed"_s);
    }

    // The items keep what their text measured across layout passes, but not across a change of
    // font: with a larger one an item is as wide as one made with that font.
    void legendItemsFollowTheirFont()
    {
        App app;
        setParties(app, realisticParties());
        const QList<ChipButton *> items = chips(app.window.legendRegion(), u"legend-item"_s);
        // The width measured with the original font.
        const int before = items.at(0)->sizeHint().width();

        // The style sheet reaches the items when they are polished, and processEvents lets that
        // happen before the second measurement.
        app.window.legendRegion()->setStyleSheet(u"* { font-size: 24px; }"_s);
        QApplication::processEvents();
        const int after = items.at(0)->sizeHint().width();
        QVERIFY(after > before);
        // A new item built now, in the larger font, is the reference. The old item must measure
        // the same, which shows it dropped the size it had cached.
        const LegendLooks looks = addLegendLooks(app.window.legendRegion());
        std::unique_ptr<ChipButton> fresh(
            legendItem(app.state.file().parties.constFirst(), true, looks));
        fresh->setParent(app.window.legendRegion());
        QCOMPARE(after, fresh->sizeHint().width());
    }

    // A legend line measures its text once, as the label it stands for would measure itself:
    // the same size for every kind of text and for labels with frames, padding and indents.
    void lineMeasuresAsItsLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("indent");
        const QString plain;
        const QString boxed = u"QLabel { padding: 3px 7px; border: 2px solid red; margin: 1px; "
                              "font-size: 17px; font-weight: bold; }"_s;
        QTest::newRow("name") << u"Jan de Vries"_s << plain << -1;
        QTest::newRow("accents and emoji") << u"Zoë Ün 🏗 Ĳsselbouw"_s << plain << -1;
        QTest::newRow("right to left") << u"شركة البناء"_s << plain << -1;
        QTest::newRow("ampersand") << u"Bakker & Zn"_s << plain << -1;
        QTest::newRow("long") << QString(300, u'W') << plain << -1;
        QTest::newRow("boxed") << u"Installatietechniek Noord"_s << boxed << -1;
        QTest::newRow("boxed, indented") << u"Gemeente"_s << boxed << 9;
        QTest::newRow("indented") << u"Gemeente"_s << plain << 5;
    }

    void lineMeasuresAsItsLabel()
    {
        QFETCH(QString, text);
        QFETCH(QString, sheet);
        QFETCH(int, indent);
        App app;
        const LegendLooks looks = addLegendLooks(app.window.legendRegion());
        // Both the name and the meta label get the row's sheet and indent. Each is measured before
        // setText, so the helper has only the label's own settings to go on.
        for (QLabel *look : {looks.name, looks.meta}) {
            look->setStyleSheet(sheet);
            look->setIndent(indent);
            const QSize measured = singleLineLabelSize(*look, text);
            look->setText(text);
            // Matching both hints means the line reserves exactly what the label itself would.
            QCOMPARE(measured, look->sizeHint());
            QCOMPARE(measured, look->minimumSizeHint());
        }
    }

    void legendScrollsBeyondItsLimit()
    {
        App app;
        // Sixty parties overflow the legend: it is capped at the maximum height and scrolls.
        setParties(app, numberedParties(60));
        auto *scroller = app.window.legendRegion()->findChild<QScrollArea *>();
        QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
        QTRY_COMPARE(app.window.legendRegion()->height(), MainWindow::legendMaximumHeight);
    }

    void legendFoldSurvivesRestart()
    {
        // One FreshState shared by two App lifetimes stands for the same machine across a restart.
        // The inner scope destroys the first App before the second starts.
        testsupport::FreshState machine;
        {
            App app(machine);
            setParties(app, realisticParties());
            auto *fold = app.window.legendRegion()->findChild<QPushButton *>(u"chrome-fold"_s);
            QTest::mouseClick(fold, Qt::LeftButton);
            QVERIFY(app.state.view().legendCollapsed());
        }
        App app(machine);
        setParties(app, realisticParties());
        QVERIFY(app.state.view().legendCollapsed());
        QCOMPARE(app.window.legendRegion()->property("class").toString(), u"is-collapsed"_s);
        QPushButton *fold = nullptr;
        // Several buttons may carry this object name, so the visible one is taken.
        for (auto *b : app.window.legendRegion()->findChildren<QPushButton *>(u"chrome-fold"_s)) {
            if (b->isVisible())
                fold = b;
        }
        QCOMPARE(fold->text(), u"▸"_s);
        QCOMPARE(fold->accessibleName(), u"Betrokkenen tonen"_s);
        QCOMPARE(fold->property("aria-expanded").toBool(), false);
        // Folded: one line, names only, the meta lines gone.
        const QList<ChipButton *> items = chips(app.window.legendRegion(), u"legend-item"_s);
        QCOMPARE(items.size(), 12);
        // The first and last items share a y: folded, they stay on one line.
        QCOMPARE(items.at(11)->mapTo(&app.window, QPoint()).y(),
                 items.at(0)->mapTo(&app.window, QPoint()).y());
        QCOMPARE(items.at(0)->lineTexts(), QStringList{u"Jan de Vries"_s});
        QVERIFY(app.window.legendRegion()->height() < 60);

        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!app.state.view().legendCollapsed());
        // A new AppState on the same store reads the preference back, so unfolding was stored as
        // well.
        QVERIFY(!AppState(EventLog::instance()).view().legendCollapsed());
    }
};

QTEST_MAIN(TestParties)
#include "tst_parties.moc"
