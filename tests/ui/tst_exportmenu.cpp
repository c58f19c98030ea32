// The Export menu and the print button: how they open, and what the PDF, CSV and scheduler
// XML entries save.

#include "appfixture.h"
#include "document/operations.h"
#include "document/vocabulary.h"
#include "exchange/mspdiwriter.h"
#include "print/engine/csvexport.h"
#include "print/engine/icalendar.h"
#include "print/pdfexport.h"
#include "ui/dropdownmenu.h"
#include "ui/partywidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTimer>

namespace {

// The rows of an export test: what the save dialog answers (relative to the app-data folder;
// empty: cancel), the file that is then written and the toast.
void addExportRows(const QString &extension)
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("toast");
    QTest::newRow("extension added")
        << u"Plan"_s << u"Plan."_s + extension << u"Opgeslagen: Plan."_s + extension;
    QTest::newRow("cancelled") << QString() << QString() << QString();
    // The toast names the export that failed, not the project file.
    QTest::newRow("write fails") << u"blocker/Plan"_s << QString()
                                 << msg(MessageKey::exportFailed).arg(u"Plan."_s + extension);
}

// Chooses an entry of the Export menu with a click (and then, when the entry opens a dialog,
// that dialog's `confirm` button) and checks the save dialog, the toast and the bytes written,
// against the rows of addExportRows.
void exportFromMenu(
    int entry, const QString &suggestedName,
    const std::function<bool(const QByteArray &, const ProjectDocument &)> &expected,
    const QString &confirm = {})
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, toast);
    App app;
    // A plain file where a folder should be makes the write fail.
    QFile blocker(app.appData.filePath(u"blocker"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app.ui.savePaths.append(chosen.isEmpty() ? std::nullopt
                                             : std::optional(app.appData.filePath(chosen)));
    app.window.toast()->hide();

    auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
    QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
    QTest::mouseClick(exportMenu->popup()->findChildren<QPushButton *>().at(entry), Qt::LeftButton);
    if (!confirm.isEmpty()) {
        QTRY_VERIFY(app.window.modalLayer()->isOpen());
        app.click(confirm);
    }
    QCOMPARE(app.ui.saveTitles, QStringList{msg(MessageKey::export_)});
    QCOMPARE(app.ui.suggestedNames, QStringList{suggestedName});

    if (toast.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(app.toast(), QString());
    } else {
        QTRY_COMPARE(app.toast(), toast);
    }
    if (!written.isEmpty()) {
        QFile file(app.appData.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(expected(file.readAll(), app.state.file()));
    }
}

} // namespace

class TestExportMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void menusOpenOneAtATime()
    {
        App app;
        auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QVERIFY(exportMenu);
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(exportMenu->isOpen());
        QVERIFY(exportMenu->toggleButton()->property("aria-expanded").toBool());
        QCOMPARE(exportMenu->property("class").toString(), u"menu open"_s);
        QVERIFY(exportMenu->popup()->isVisible());
        app.screenshot(u"toolbar-export-menu"_s);
        // A second click closes it.
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(!exportMenu->isOpen());
        // A press anywhere else closes it too, and still reaches its target.
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QVERIFY(exportMenu->isOpen());
        QTest::mouseClick(app.button(msg(MessageKey::zoomDay)), Qt::LeftButton);
        QVERIFY(!exportMenu->isOpen());
        QVERIFY(!exportMenu->toggleButton()->property("aria-expanded").toBool());
        QCOMPARE(app.state.view().zoom(), ZoomLevel::Day);
        const QList<QPushButton *> entries = exportMenu->popup()->findChildren<QPushButton *>();
        QStringList texts;
        for (const QPushButton *entry : entries)
            texts << entry->text() + (entry->isEnabled() ? QString() : u" (uit)"_s);
        // Removing a baseline is offered only once there is one.
        QCOMPARE(texts, (QStringList{u"PDF"_s, u"CSV"_s, u"Planning per betrokkene"_s,
                                     u"Microsoft Project XML"_s, u"Basisplanning vastleggen"_s,
                                     u"Basisplanning verwijderen (uit)"_s}));
    }

    void printAndPdfOpenTheExportDialog()
    {
        App app;
        app.click(msg(MessageKey::print));
        QCOMPARE(app.dialogTitle(), msg(MessageKey::exportSettings));
        app.click(msg(MessageKey::close));
        QVERIFY(!app.chrome.modal().isModalOpen());

        auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QPushButton *pdf = exportMenu->popup()->findChildren<QPushButton *>().first();
        QTest::mouseClick(pdf, Qt::LeftButton);
        // The PDF entry no longer saves at once: it opens the dialog.
        QCOMPARE(app.dialogTitle(), msg(MessageKey::exportSettings));
        QVERIFY(app.ui.saveTitles.isEmpty());
        QCOMPARE(app.state.document().undoSnapshots().size(), 0);
    }

    void csvExport_data()
    {
        addExportRows(u"csv"_s);
        QTest::newRow("extension kept")
            << u"Plan.CSV"_s << u"Plan.CSV"_s << u"Opgeslagen: Plan.CSV"_s;
    }

    void csvExport()
    {
        exportFromMenu(1, u"Voorbeeld-bouwproject.csv"_s,
                       [](const QByteArray &written, const ProjectDocument &document) {
                           return written == csvText(document).toUtf8();
                       });
    }

    void mspdiExport_data() { addExportRows(u"xml"_s); }

    void mspdiExport()
    {
        exportFromMenu(3, u"Voorbeeld-bouwproject.xml"_s,
                       [](const QByteArray &written, const ProjectDocument &document) {
                           return written == writeMspdi(document);
                       });
    }

    void pdfExport_data() { addExportRows(u"pdf"_s); }

    void pdfExport()
    {
        // The PDF entry leads through the print and PDF settings.
        exportFromMenu(
            0, u"Voorbeeld-bouwproject.pdf"_s,
            // The PDF is a function of the plan and the day, so the bytes are known.
            [](const QByteArray &written, const ProjectDocument &document) {
                return written == buildPdf(document).bytes;
            },
            msg(MessageKey::exportPdfAction));
    }

    // "Planning per betrokkene": the chosen party's rows for the chosen weeks, in the chosen
    // format; for every party, one file each, the first where the user chose and the others
    // beside it under their own names.
    void handouts_data()
    {
        QTest::addColumn<QString>("party"); // empty: every party
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("one party, CSV") << u"p2"_s << u"csv"_s << QStringList{u"Mijn.csv"_s};
        QTest::newRow("one party, calendar file")
            << u"p1"_s << u"ics"_s << QStringList{u"Mijn.ics"_s};
        QTest::newRow("every party, CSV each")
            << QString() << u"csv"_s
            << QStringList{u"Mijn.csv"_s, u"Voorbeeld-bouwproject-De-Vries-Bouw.csv"_s};
        QTest::newRow("every party, one PDF")
            << QString() << u"pdf"_s << QStringList{u"Mijn.pdf"_s};
    }
    void handouts()
    {
        QFETCH(QString, party);
        QFETCH(QString, format);
        QFETCH(QStringList, written);
        App app;
        app.state.commit([](ProjectDocument &document) {
            document.parties.append({u"p1"_s, u"Jansen Grondwerk"_s, {}, {}, {}, u"#1f4e79"_s});
            document.parties.append({u"p2"_s, u"De Vries Bouw"_s, {}, {}, {}, u"#2f7d57"_s});
            for (qsizetype i = 0; i < document.tasks.size(); ++i)
                document.tasks[i].partyId = i % 2 == 0 ? u"p1"_s : u"p2"_s;
        });
        app.ui.savePaths.append(app.appData.filePath(written.first()));
        auto *exportMenu = app.window.findChild<DropDownMenu *>(u"export-menu"_s);
        QTest::mouseClick(exportMenu->toggleButton(), Qt::LeftButton);
        QTest::mouseClick(exportMenu->popup()->findChildren<QPushButton *>().at(2), Qt::LeftButton);
        QCOMPARE(app.dialogTitle(), u"Planning per betrokkene"_s);
        auto *partyList = app.field<QComboBox>(u"handout-party"_s);
        auto *formatList = app.field<QComboBox>(u"handout-format"_s);
        auto *weeks = app.field<QComboBox>(u"handout-weeks"_s);
        QVERIFY(partyList && formatList && weeks);
        partyList->setCurrentIndex(partyList->findData(party));
        formatList->setCurrentIndex(formatList->findData(format));
        weeks->setCurrentIndex(weeks->findData(u"all"_s));
        app.screenshot(u"handout-dialog"_s);
        app.click(msg(MessageKey::export_));
        QTRY_VERIFY(!app.window.modalLayer()->isOpen());

        const ProjectDocument &document = app.state.file();
        const HandoutWindow window = wholeProjectWindow(document);
        for (qsizetype i = 0; i < written.size(); ++i) {
            QFile file(app.appData.filePath(written[i]));
            QTRY_VERIFY2(file.exists(), qPrintable(written[i]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const Party &which =
                party.isEmpty() ? document.parties.at(i) : *findParty(document, party);
            const Handout handout = handoutFor(document, which, window);
            if (format == "csv"_L1)
                QCOMPARE(bytes, handoutCsvText(document, handout).toUtf8());
            else if (format == "ics"_L1)
                QCOMPARE(bytes, handoutCalendar(document, handout, Day::today()));
            else
                QVERIFY(bytes.startsWith("%PDF-"));
        }
    }

    // One party's handout also opens from the parties dialog, on the party shown there, and
    // from the context menu of its item in the legend.
    void handoutOfOneParty_data()
    {
        QTest::addColumn<bool>("fromLegend");
        QTest::newRow("parties dialog") << false;
        QTest::newRow("legend context menu") << true;
    }
    void handoutOfOneParty()
    {
        QFETCH(bool, fromLegend);
        App app;
        app.state.commit([](ProjectDocument &document) {
            document.parties.append({u"p1"_s, u"Jansen Grondwerk"_s, {}, {}, {}, u"#1f4e79"_s});
            document.parties.append({u"p2"_s, u"De Vries Bouw"_s, {}, {}, {}, u"#2f7d57"_s});
        });
        // The chip of the second party, in the legend or in the dialog's list.
        const auto chipOf = [](const QWidget *inside) -> ChipButton * {
            for (ChipButton *chip : inside->findChildren<ChipButton *>()) {
                if (chip->lineTexts().contains(u"De Vries Bouw"_s) ||
                    chip->accessibleName() == u"De Vries Bouw"_s)
                    return chip;
            }
            return nullptr;
        };
        if (fromLegend) {
            ChipButton *item = chipOf(app.window.legendRegion());
            QVERIFY(item);
            QTimer::singleShot(0, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QCOMPARE(menu->actions().size(), 1);
                QCOMPARE(menu->actions().first()->text(), u"Planning per betrokkene"_s);
                menu->actions().first()->trigger();
                menu->close();
            });
            emit item->customContextMenuRequested(QPoint(4, 4));
        } else {
            app.click(msg(MessageKey::parties));
            ChipButton *chip = chipOf(app.window.modalLayer());
            QVERIFY(chip);
            chip->click();
            app.field<QPushButton>(u"party-handout"_s)->click();
        }
        QTRY_COMPARE(app.dialogTitle(), u"Planning per betrokkene"_s);
        QCOMPARE(app.field<QComboBox>(u"handout-party"_s)->currentData().toString(), u"p2"_s);
    }
};

QTEST_MAIN(TestExportMenu)
#include "tst_exportmenu.moc"
