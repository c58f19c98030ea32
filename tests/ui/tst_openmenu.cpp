// The Openen menu: the templates' entries and the recent projects, with missing files greyed
// out and removable, and the list read only when the menu opens.

#include "appfixture.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/recentlist.h"
#include "ui/dropdownmenu.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

// Each test builds its own App fixture and drives the window's drop-down menus by clicking entries
// found by their visible text.
class TestOpenMenu : public QObject
{
    Q_OBJECT

    static QStringList shownEntries(const DropDownMenu *menu)
    {
        QStringList texts;
        // Only visible buttons count, in findChildren order. Disabled ones get " [uit]" appended,
        // so one list comparison checks both the labels and whether each entry is enabled.
        for (const QPushButton *entry : menu->popup()->findChildren<QPushButton *>()) {
            if (entry->isVisible())
                texts.append(entry->text() + (entry->isEnabled() ? QString() : u" [uit]"_s));
        }
        return texts;
    }

    static QPushButton *entry(const DropDownMenu *menu, const QString &text)
    {
        // Returns the first visible button with exactly this text, or null. Hidden buttons are
        // skipped, so only entries a user could click are found.
        for (QPushButton *button : menu->popup()->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == text)
                return button;
        }
        return nullptr;
    }

    // The project "Dak" at `project`, and a recent list of `paths` in the app-data folder.
    static bool writeRecentProjects(const App &app, const QString &project,
                                    const QStringList &paths)
    {
        // The && chain stops at the first failed open or write, so false means a file may be
        // missing or only partly written. The recent list goes raw into recent.json before any
        // menu opens, so the menu has to read the file itself.
        QFile file(project);
        QFile recent(app.appData.filePath(u"recent.json"_s));
        return file.open(QIODevice::WriteOnly) &&
               file.write(serializeProject(namedProjectForMenu(u"Dak"_s)).toUtf8()) > 0 &&
               recent.open(QIODevice::WriteOnly) && recent.write(recentListJson(paths)) > 0;
    }

private slots:
    // The date is fixed through the environment once, before any App exists, so plans made from
    // templates start on a known day.
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void listsRecentProjectsWhenItOpens()
    {
        App app;
        const QString here = app.appData.filePath(u"Dak.wdproj"_s);
        const QString gone = app.appData.filePath(u"Weg.wdproj"_s);
        // The list names one file that exists and one that was never written.
        QVERIFY(writeRecentProjects(app, here, {here, gone}));

        auto *menu = app.window.findChild<DropDownMenu *>(u"open-menu"_s);
        QVERIFY(menu);
        // Opening the menu is what reads the list, so the entries may appear after the click.
        // Hence QTRY_COMPARE below.
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QVERIFY(menu->isOpen());
        const QStringList fixed{u"Openen"_s, u"Nieuw uit sjabloon"_s, u"Opslaan als sjabloon"_s,
                                u"Eerdere versies"_s};
        // The missing file is listed disabled, with a suffix, and gets its own × remove button;
        // the existing file gets none. The clear action ends the list.
        QTRY_COMPARE(shownEntries(menu),
                     (fixed + QStringList{u"Dak.wdproj"_s, u"Weg.wdproj (niet gevonden) [uit]"_s,
                                          u"×"_s, u"Lijst wissen"_s}));
        // The entry shows only the file name, and its tooltip carries the full path.
        QCOMPARE(entry(menu, u"Dak.wdproj"_s)->toolTip(), here);
        // A list that fits shows whole, without a scroll bar taking room from its entries.
        QVERIFY(!menu->popup()->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
        app.screenshot(u"open-menu-recent"_s);

        // The missing file goes from the list; the menu stays open for the next.
        QTest::mouseClick(entry(menu, u"×"_s), Qt::LeftButton);
        // After the removal only the existing file remains, and the remove button did not close
        // the menu.
        QTRY_COMPARE(shownEntries(menu), (fixed + QStringList{u"Dak.wdproj"_s, u"Lijst wissen"_s}));
        QVERIFY(menu->isOpen());

        // A click opens the file as Openen does, and the menu closes first.
        QTest::mouseClick(entry(menu, u"Dak.wdproj"_s), Qt::LeftButton);
        // The menu closes at once on the click, and the file then loads, which QTRY waits for.
        QVERIFY(!menu->isOpen());
        QTRY_COMPARE(app.state.document().filePath(), here);
        QCOMPARE(app.state.file().project.name, u"Dak"_s);

        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        // Reopening reads the list again, so the clear button can appear only after that read.
        QTRY_VERIFY(entry(menu, u"Lijst wissen"_s));
        QTest::mouseClick(entry(menu, u"Lijst wissen"_s), Qt::LeftButton);
        QTRY_COMPARE(shownEntries(menu),
                     (fixed + QStringList{u"Nog geen recente projecten [uit]"_s}));
        // Clearing also empties the stored file: parsing it back gives an empty list, not just a
        // hidden one.
        QCOMPARE(parseRecentList(readAllOf(app.appData.filePath(u"recent.json"_s))), QStringList());
    }

    // At phone width the file entries live in the one menu; the recent projects end it, and
    // a list longer than the window scrolls within it.
    void phoneMenuListsRecentProjects()
    {
        App app;
        const QString here = app.appData.filePath(u"Dak.wdproj"_s);
        QVERIFY(writeRecentProjects(app, here, {here}));

        // Dropping the minimum size lets the window shrink to a phone width. There the file
        // entries move into a phone-menu, and the QTRY waits for that menu to exist.
        app.window.setMinimumSize(0, 0);
        app.window.resize(640, 560);
        QTRY_VERIFY(app.window.findChild<DropDownMenu *>(u"phone-menu"_s));
        auto *menu = app.window.findChild<DropDownMenu *>(u"phone-menu"_s);
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QVERIFY(menu->isOpen());
        QTRY_VERIFY(entry(menu, u"Dak.wdproj"_s));
        const QStringList shown = shownEntries(menu);
        // The last two entries are the recent file and the clear action, so the recent projects
        // end the menu.
        QCOMPARE(shown.mid(shown.size() - 2), (QStringList{u"Dak.wdproj"_s, u"Lijst wissen"_s}));

        // The popup ends inside its parent, and a visible scroll bar shows the rest is reached by
        // scrolling.
        QVERIFY(menu->popup()->geometry().bottom() < menu->popup()->parentWidget()->height());
        QVERIFY(menu->popup()->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
        QPushButton *dak = entry(menu, u"Dak.wdproj"_s);
        // An empty visible region means the entry starts scrolled out of view. Tab focus must then
        // scroll it into view.
        QVERIFY(dak->visibleRegion().isEmpty());
        dak->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!dak->visibleRegion().isEmpty());
        app.screenshot(u"phone-menu-recent"_s);

        QTest::mouseClick(entry(menu, u"Dak.wdproj"_s), Qt::LeftButton);
        QVERIFY(!menu->isOpen());
        QTRY_COMPARE(app.state.document().filePath(), here);
        QCOMPARE(app.state.file().project.name, u"Dak"_s);
    }

    void templateDialogMakesANewPlan()
    {
        App app;
        auto *menu = app.window.findChild<DropDownMenu *>(u"open-menu"_s);
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QTest::mouseClick(entry(menu, u"Nieuw uit sjabloon"_s), Qt::LeftButton);
        QCOMPARE(app.dialogTitle(), u"Nieuw uit sjabloon"_s);
        auto *list = app.field<QListWidget>(u"templates-list"_s);
        QVERIFY(list);
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names.append(list->item(row)->text());
        QCOMPARE(names, (QStringList{u"Meegeleverde sjablonen"_s, u"Vrijstaande woning"_s,
                                     u"Aanbouw/uitbouw"_s, u"Renovatie badkamer"_s}));
        // Row 0 is a heading, so the first real template is preselected.
        QCOMPARE(list->currentRow(), 1);
        // With a built-in template selected, removal is disabled.
        QVERIFY(!app.button(u"Sjabloon verwijderen"_s)->isEnabled());
        list->setCurrentRow(3);
        app.screenshot(u"template-dialog"_s);
        app.click(u"Project maken"_s);
        QTRY_COMPARE(app.state.file().project.name, u"Renovatie badkamer"_s);
        // A plan made from a template is not tied to any file path.
        QVERIFY(!app.state.document().filePath());
        QVERIFY(!app.window.modalLayer()->isOpen());
        // Thursday 1 October 2026: the plan starts on Monday the 5th.
        QCOMPARE(app.state.file().project.startDate, "2026-10-05"_day);
    }

    void ownTemplateIsNamedSavedAndRemoved()
    {
        App app;
        auto *menu = app.window.findChild<DropDownMenu *>(u"open-menu"_s);
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QTest::mouseClick(entry(menu, u"Opslaan als sjabloon"_s), Qt::LeftButton);
        QCOMPARE(app.dialogTitle(), u"Opslaan als sjabloon"_s);
        auto *name = app.field<QLineEdit>(u"template-name"_s);
        QCOMPARE(name->text(), app.state.file().project.name);
        // Typing " / " gives a name that the dialog refuses with its error line.
        app.typeInto(name, u" / "_s);
        app.click(u"Opslaan"_s);
        QCOMPARE(app.errorLine(), u"Geef het sjabloon een naam."_s);
        app.typeInto(name, u"Mijn woning"_s);
        app.click(u"Opslaan"_s);
        // Saved as the template name plus .wdproj, in the sjablonen folder under app data.
        const QString saved = app.appData.filePath(u"sjablonen/Mijn woning.wdproj"_s);
        QTRY_VERIFY(QFile::exists(saved));
        QTRY_COMPARE(app.toast(), u"Sjabloon opgeslagen: Mijn woning"_s);

        // The same name again asks first; "no" keeps the one there.
        const QByteArray before = readAllOf(saved);
        app.state.commit([](ProjectDocument &d) { d.project.name = u"Anders"_s; });
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QTest::mouseClick(entry(menu, u"Opslaan als sjabloon"_s), Qt::LeftButton);
        app.typeInto(app.field<QLineEdit>(u"template-name"_s), u"Mijn woning"_s);
        // Scripted answers for the fixture's questions, in order; false answers the replace
        // question.
        app.ui.answers = {false};
        app.click(u"Opslaan"_s);
        QTRY_COMPARE(app.ui.questions.size(), 1);
        QCOMPARE(app.ui.questions.last(),
                 u"Er is al een sjabloon met de naam Mijn woning. Vervangen?"_s);
        // Answering no leaves the file byte for byte as it was.
        QCOMPARE(readAllOf(saved), before);

        // Listed among the own templates, and removed from there after a question.
        QTest::mouseClick(menu->toggleButton(), Qt::LeftButton);
        QTest::mouseClick(entry(menu, u"Nieuw uit sjabloon"_s), Qt::LeftButton);
        auto *list = app.field<QListWidget>(u"templates-list"_s);
        // Six rows: the built-in heading and its three templates, then the own-templates heading
        // and the one saved template.
        QTRY_COMPARE(list->count(), 6);
        QCOMPARE(list->item(4)->text(), u"Eigen sjablonen"_s);
        // Row 5 is the own template, directly below its heading at row 4.
        list->setCurrentRow(5);
        app.ui.answers = {true};
        app.click(u"Sjabloon verwijderen"_s);
        // Removing it drops both the template and its now-empty heading, back to four rows, and
        // deletes the file.
        QTRY_COMPARE(list->count(), 4);
        QVERIFY(!QFile::exists(saved));
    }

private:
    // A new project under another name, so loading it from the menu can be recognised by that
    // name.
    static ProjectDocument namedProjectForMenu(const QString &name)
    {
        ProjectDocument document = newProject();
        document.project.name = name;
        return document;
    }
    static QByteArray readAllOf(const QString &path)
    {
        QFile file(path);
        // An unreadable file gives an empty array rather than failing the helper.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_MAIN(TestOpenMenu)
#include "tst_openmenu.moc"
