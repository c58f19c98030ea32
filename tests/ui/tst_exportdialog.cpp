#include "core/appstate.h"
#include "core/eventlog.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "print/engine/printlayout.h"
#include "style/styletokens.h"
#include "ui/exportdialog.h"
#include "ui/mainwindow.h"
#include "ui/modallayer.h"
#include "ui/printpreview.h"
#include "ui/wheelguard.h"
#include "ui/widgethostui.h"

#include "support/freshstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// The real window services, except that the save dialog answers from a script and toasts are
// remembered.
class ScriptedUi : public WidgetHostUi
{
public:
    using WidgetHostUi::WidgetHostUi;

    // Queue of answers to the save dialog, used front first; once it is empty every further
    // question is answered with nullopt, which the code treats as a cancel.
    QList<std::optional<QString>> savePaths;
    int saveQuestions = 0;
    QStringList toasts;

    // Answers at once, inside the call, ignoring the title, suggested name and filters;
    // saveQuestions lets a test prove no save was asked for at all.
    void askSavePath(const QString &, const QString &, const QList<FileFilter> &,
                     PathAnswer done) override
    {
        ++saveQuestions;
        done(savePaths.isEmpty() ? std::nullopt : savePaths.takeFirst());
    }
    void showToast(const QString &text) override
    {
        toasts.append(text);
        // The real toast is still shown, so the window behaves as usual while the text is kept for
        // comparison.
        WidgetHostUi::showToast(text);
    }
};

// A plan of `tasks` one-week tasks in ten phases over about `days` days.
ProjectDocument plan(int tasks, int days)
{
    // The project spans `days` days inclusive, since endDate is start + days - 1. Each task starts
    // (t*7) % max(1, days-7) days in and lasts seven days, so it ends by day days-2 and stays
    // inside the project. Example: with days = 420 the modulus is 413, so task 59 (413 days in)
    // wraps back to the start. With days of 8 or fewer the modulus is 1, and every task starts on
    // the first day. Tasks go round the phases as t % 10.
    ProjectDocument document;
    document.project.name = u"Proef"_s;
    document.project.startDate = "2026-01-05"_day;
    document.project.endDate = document.project.startDate + (days - 1);
    for (int p = 0; p < 10; ++p) {
        Phase phase;
        phase.id = u"f%1"_s.arg(p);
        phase.name = u"Fase %1"_s.arg(p);
        phase.order = p;
        document.phases.append(phase);
    }
    for (int t = 0; t < tasks; ++t) {
        Task task;
        task.id = u"t%1"_s.arg(t);
        task.phaseId = u"f%1"_s.arg(t % 10);
        task.name = u"Taak %1"_s.arg(t);
        task.startDate = (document.project.startDate + ((t * 7) % std::max(1, days - 7)));
        task.endDate = task.startDate + 6;
        task.order = t;
        document.tasks.append(task);
    }
    return document;
}

// A window with the export dialog open on `document`; the print dialog is answered by
// `answerPrinter`, which counts its calls.
struct Dialog
{
    testsupport::FreshState appData; // first: the state below reads the preferences
    MainWindow window;
    AppState state{EventLog::instance()};
    // Needs `window` already built, which holds because members are initialised in declaration
    // order.
    ScriptedUi ui{window};
    ModalDialog modal{window.modalLayer()};
    int printDialogs = 0;
    std::function<bool(QPrinter &)> answerPrinter = [](QPrinter &) { return false; };

    // Loading as saved with no path gives an empty undo history, so undoSteps() starts at 0 and
    // every test counts steps from there.
    explicit Dialog(const ProjectDocument &document = sampleProject(), QSize size = {1440, 900})
    {
        state.loadDocument(document, std::nullopt, false, SaveStatus::Saved);
        // Clearing the minimum size lets the small sizes used below (1200x420, 780x700) actually
        // take effect.
        window.setMinimumSize(0, 0);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        openExportDialog(state, modal, ui, [this](QPrinter &printer) {
            ++printDialogs;
            return answerPrinter(printer);
        });
        QVERIFY(modal.isModalOpen());
        // Lets the dialog's layout settle before tests read visibility, geometry or scroll ranges.
        QCoreApplication::processEvents();
    }

    // Null when no panel is open or the panel is not an ExportDialog; find() then returns nullptr
    // too.
    ExportDialog *dialog() const { return qobject_cast<ExportDialog *>(modal.panel()); }
    template<typename T> T *find(const QString &name) const
    {
        return dialog() ? dialog()->findChild<T *>(name) : nullptr;
    }
    qsizetype undoSteps() const { return state.document().undoSnapshots().size(); }
    // Text of the form's error label; an empty string means no error is shown.
    QString errorLine() const { return find<QLabel>(u"form-error"_s)->text(); }

    void choose(const QString &list, const QString &value)
    {
        auto *combo = find<QComboBox>(list);
        QVERIFY2(combo, qPrintable(list));
        // Matches item data, not the visible text, so tests pass codes such as "A3" or "manual".
        const int index = combo->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        // The keyboard walks the list, as a user without the mouse does.
        combo->setFocus();
        // Steps one item at a time towards the target; when the target is already current no key
        // is sent and nothing is stored.
        while (combo->currentIndex() != index)
            QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // Select all, delete, type and Return: the field commits on Return, and tests expect the whole
    // edit to be a single undo step.
    void type(const QString &field, const QString &text)
    {
        auto *edit = find<QLineEdit>(field);
        QVERIFY2(edit && edit->isVisible(), qPrintable(field));
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(const QString &button)
    {
        auto *b = find<QPushButton>(button);
        QVERIFY2(b, qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

int pdfPageCount(const QByteArray &pdf)
{
    // Counts page objects: the negative lookahead leaves out the "/Type /Pages" tree node. Latin-1
    // maps each byte to one character, so binary streams cannot break the count.
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Redirects QStandardPaths to test locations so runs do not touch the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("WENDRA_TODAY", "2026-10-01");
        applyApplicationStyle(*qApp);
    }

    void closingWithoutChangeStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Sluiten") << false;
        QTest::newRow("Escape") << true;
    }
    // Closing by the button and by Escape both leave the document equal to before, with no
    // history.
    void closingWithoutChangeStoresNothing()
    {
        QFETCH(bool, escape);
        Dialog d;
        const ProjectDocument before = d.state.file();
        if (escape)
            QTest::keyClick(d.dialog(), Qt::Key_Escape);
        else
            d.click(u"close"_s);
        QVERIFY(!d.modal.isModalOpen());
        QCOMPARE(d.undoSteps(), 0);
        QVERIFY(d.state.file() == before);
    }

    void oneChangeIsOneStep()
    {
        Dialog d;
        d.choose(u"paper"_s, u"A3"_s);
        QCOMPARE(d.undoSteps(), 1);
        QCOMPARE(d.state.file().print.paperSize, PaperSize::A3);
        // The value already chosen stores nothing.
        d.find<QComboBox>(u"paper"_s)
            ->setCurrentIndex(d.find<QComboBox>(u"paper"_s)->currentIndex());
        QCOMPARE(d.undoSteps(), 1);
        // Clicks near the top-left corner, where the check box indicator sits, rather than at the
        // centre of the whole widget.
        QTest::mouseClick(d.find<QCheckBox>(u"full-page"_s), Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, 8));
        QCOMPARE(d.undoSteps(), 2);
        QCOMPARE(d.state.file().print.fullPage, false);
        // Undo reverts only the latest step: fullPage returns to true while the earlier A3 choice
        // stays.
        d.state.undoEdit();
        QCOMPARE(d.state.file().print.fullPage, true);
        QCOMPARE(d.state.file().print.paperSize, PaperSize::A3);
        // Closing keeps what was set.
        d.click(u"close"_s);
        QCOMPARE(d.state.file().print.paperSize, PaperSize::A3);
    }

    // Worked cases. Scale clamps to 25..400 (10 → 25, 1000 → 400) and rounds half up (62.5 → 63),
    // while 0, empty and non-numeric text fall back to 100. Pages clamp to 1..24 (0 and empty → 1,
    // 30 → 24) and round 2.5 → 3.
    void numberFieldsRoundAndClamp_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");

        QTest::newRow("scale 0") << u"scale"_s << u"0"_s << 100;
        QTest::newRow("scale empty") << u"scale"_s << QString() << 100;
        QTest::newRow("scale 10") << u"scale"_s << u"10"_s << 25;
        QTest::newRow("scale 1000") << u"scale"_s << u"1000"_s << 400;
        QTest::newRow("scale 62.5") << u"scale"_s << u"62.5"_s << 63;
        QTest::newRow("scale text") << u"scale"_s << u"groot"_s << 100;
        QTest::newRow("pages empty") << u"horizontal-pages"_s << QString() << 1;
        QTest::newRow("pages 0") << u"horizontal-pages"_s << u"0"_s << 1;
        QTest::newRow("pages 30") << u"horizontal-pages"_s << u"30"_s << 24;
        QTest::newRow("pages 2.5") << u"horizontal-pages"_s << u"2.5"_s << 3;
    }
    void numberFieldsRoundAndClamp()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, stored);

        ProjectDocument document = sampleProject();
        document.print.fitMode = FitMode::Custom;
        document.print.multiPage = MultiPage::Manual;
        // Starting values 150 and 5 differ from every expected result, so each row stores exactly
        // one change.
        document.print.customScale = 150;
        document.print.horizontalPages = 5;
        Dialog d(document);
        d.type(field, typed);
        const PrintSettings &print = d.state.file().print;
        QCOMPARE(field == u"scale"_s ? print.customScale : print.horizontalPages, stored);
        // However many keys it took, one step.
        QCOMPARE(d.undoSteps(), 1);
    }

    // The scale field applies only to the custom fit, and the pages field only to the manual
    // split; every other combination hides both.
    void numberFieldsShowOnlyWhenTheyApply_data()
    {
        QTest::addColumn<QString>("fit");
        QTest::addColumn<QString>("split");
        QTest::addColumn<bool>("scaleShown");
        QTest::addColumn<bool>("pagesShown");

        QTest::newRow("defaults") << u"auto"_s << u"auto"_s << false << false;
        QTest::newRow("own scale") << u"custom"_s << u"auto"_s << true << false;
        QTest::newRow("manual split") << u"actual"_s << u"manual"_s << false << true;
        QTest::newRow("both") << u"custom"_s << u"manual"_s << true << true;
        QTest::newRow("split off") << u"width"_s << u"off"_s << false << false;
    }
    void numberFieldsShowOnlyWhenTheyApply()
    {
        QFETCH(QString, fit);
        QFETCH(QString, split);
        QFETCH(bool, scaleShown);
        QFETCH(bool, pagesShown);

        Dialog d;
        d.choose(u"fit"_s, fit);
        d.choose(u"split"_s, split);
        QCOMPARE(d.find<QLineEdit>(u"scale"_s)->isVisible(), scaleShown);
        QCOMPARE(d.find<QLineEdit>(u"horizontal-pages"_s)->isVisible(), pagesShown);
    }

    // Reading the controls only reads: the document, its history and the fields shown stay as
    // they are until the change itself is handled.
    void readingTheControlsChangesNothing()
    {
        Dialog d;
        auto *fit = d.find<QComboBox>(u"fit"_s);
        auto *split = d.find<QComboBox>(u"split"_s);
        {
            // Blocking signals keeps the change handlers from running, so only chosenSettings()
            // sees the new selections.
            const QSignalBlocker quietFit(fit);
            const QSignalBlocker quietSplit(split);
            fit->setCurrentIndex(fit->findData(u"custom"_s));
            split->setCurrentIndex(split->findData(u"manual"_s));
        }
        const PrintSettings chosen = d.dialog()->chosenSettings();
        QCOMPARE(chosen.fitMode, FitMode::Custom);
        QCOMPARE(chosen.multiPage, MultiPage::Manual);
        QCOMPARE(d.state.file().print, sampleProject().print);
        QCOMPARE(d.undoSteps(), 0);
        QVERIFY(!d.find<QLineEdit>(u"scale"_s)->isVisible());
        QVERIFY(!d.find<QLineEdit>(u"horizontal-pages"_s)->isVisible());
        // The preview still lays out the stored settings, not the ones merely selected.
        QCOMPARE(d.dialog()->preview()->layout().settings, sampleProject().print);
    }

    void recommendationSetsPaperAndLandscapeOnly()
    {
        ProjectDocument document = plan(40, 420);
        // Starts on A4 portrait, so applying the recommendation changes both paper and
        // orientation; every other field must come through unchanged.
        document.print = PrintSettings{PaperSize::A4,  PrintOrientation::Portrait,
                                       FitMode::Width, MarginSize::Small,
                                       MultiPage::Off, 80,
                                       false,          4};
        Dialog d(document);
        const Recommendation expected = recommendPaper(document);
        // Guards that the recommendation differs from the current paper, else the click would
        // store nothing.
        QVERIFY(expected.paperSize != PaperSize::A4);
        QVERIFY(d.find<QLabel>(u"recommend-text"_s)
                    ->text()
                    .startsWith(toText(expected.paperSize) + u" Liggend. "_s + expected.reason));

        d.click(u"use-recommendation"_s);
        PrintSettings wanted = document.print;
        wanted.paperSize = expected.paperSize;
        wanted.orientation = PrintOrientation::Landscape;
        QVERIFY(d.state.file().print == wanted);
        QCOMPARE(d.undoSteps(), 1);
    }

    void warningFollowsReadability()
    {
        // Three years on one A4 width is below 0.28 mm a day.
        Dialog d(plan(30, 1100));
        // With the automatic split the days stay readable, so no warning shows until the split is
        // turned off.
        QCOMPARE(d.errorLine(), QString());
        d.choose(u"split"_s, u"off"_s);
        QCOMPARE(d.errorLine(), unreadableWarning());
        d.choose(u"split"_s, u"auto"_s);
        QCOMPARE(d.errorLine(), QString());
    }

    void invalidProjectStopsPrintAndExport_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Afdrukken") << u"print"_s;
        QTest::newRow("PDF exporteren") << u"export-pdf"_s;
    }
    // An empty project name stops both actions before any print dialog or save question, leaving
    // the dialog open and the history empty.
    void invalidProjectStopsPrintAndExport()
    {
        QFETCH(QString, button);
        ProjectDocument document = sampleProject();
        document.project.name.clear();
        Dialog d(document);
        d.click(button);
        QCOMPARE(d.errorLine(), msg(MessageKey::projectNameRequired));
        QCOMPARE(d.printDialogs, 0);
        QCOMPARE(d.ui.saveQuestions, 0);
        QCOMPARE(d.undoSteps(), 0);
        QVERIFY(d.modal.isModalOpen());
    }

    void printsTheStoredLayout_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }
    void printsTheStoredLayout()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        const QString output = folder.filePath(u"afdruk.pdf"_s);
        Dialog d;
        QPageLayout seen;
        bool fullPage = false;
        // Captures what the printer was set up with, then redirects it to a PDF file so an
        // accepted print leaves bytes to inspect.
        d.answerPrinter = [&](QPrinter &printer) {
            seen = printer.pageLayout();
            fullPage = printer.fullPage();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            return accept;
        };
        d.choose(u"paper"_s, u"A3"_s);
        d.choose(u"orientation"_s, u"portrait"_s);
        d.click(u"print"_s);

        QCOMPARE(d.printDialogs, 1);
        QVERIFY(d.modal.isModalOpen());
        QCOMPARE(seen.pageSize().id(), QPageSize::A3);
        QCOMPARE(seen.orientation(), QPageLayout::Portrait);
        // The printer is handed zero margins together with full-page mode.
        QCOMPARE(seen.margins(QPageLayout::Millimeter), QMarginsF());
        QVERIFY(fullPage);
        QCOMPARE(QFile::exists(output), accept);
        if (!accept)
            return;
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // The printed PDF has as many pages as the layout computed from the stored file.
        QCOMPARE(pdfPageCount(pdf), int(computePrintLayout(d.state.file()).pages.size()));
    }

    void exportsPdfAndStaysOpen()
    {
        QTemporaryDir folder;
        Dialog d;
        // The chosen path has no extension; the export adds ".pdf", hence the name checked below.
        d.ui.savePaths = {folder.filePath(u"planning"_s)};
        d.click(u"export-pdf"_s);
        const QString written = folder.filePath(u"planning.pdf"_s);
        // The file appears only after a delay, so the check polls rather than testing once.
        QTRY_VERIFY(QFile::exists(written));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        QVERIFY(d.modal.isModalOpen());
        QTRY_COMPARE(d.ui.toasts.size(), 1);
        QCOMPARE(d.ui.toasts.first(), savedLabel(u"planning.pdf"_s));
    }

    void wheelOverClosedListsScrollsTheColumn_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("notch"); // 120 up, -120 down
        // Two rows for each of the five lists, one per wheel direction.
        for (const char *list : {"paper", "orientation", "fit", "margins", "split"}) {
            QTest::addRow("%s, down", list) << QString::fromLatin1(list) << -120;
            QTest::addRow("%s, up", list) << QString::fromLatin1(list) << 120;
        }
    }

    void wheelOverClosedListsScrollsTheColumn()
    {
        QFETCH(QString, list);
        QFETCH(int, notch);
        // A low window, so that the settings column scrolls.
        Dialog d(sampleProject(), QSize(1200, 420));
        WheelGuard guard;
        // These choices are stored before the snapshot below, so only changes made by the wheel
        // would show up as differences.
        d.choose(u"orientation"_s, u"landscape"_s);
        d.choose(u"paper"_s, u"A3"_s);
        const ProjectDocument before = d.state.file();
        const qsizetype steps = d.undoSteps();
        auto *combo = d.find<QComboBox>(list);
        auto *column = qobject_cast<QScrollArea *>(
            d.find<QWidget>(u"export-fields"_s)->parentWidget()->parentWidget());
        QVERIFY(column);
        QScrollBar *bar = column->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Starts at the end opposite to the wheel direction (bottom for up, top for down), so the
        // column has room to move.
        bar->setValue(notch > 0 ? bar->maximum() : 0);
        const int scrolled = bar->value();
        const int index = combo->currentIndex();
        // Three notches sent straight to the closed combo box must leave its index, the document
        // and the history untouched, while the column scrolls.
        for (int i = 0; i < 3; ++i) {
            const QPoint centre = combo->rect().center();
            QWheelEvent wheel(centre, combo->mapToGlobal(centre), {}, {0, notch}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
        }
        QCOMPARE(combo->currentIndex(), index);
        QCOMPARE(d.state.file(), before);
        QCOMPARE(d.undoSteps(), steps);
        QVERIFY2(bar->value() != scrolled, "the column did not scroll");
    }

    void previewCaptionAndLazyPages()
    {
        // A thousand tasks at full scale make dozens of pages; only those in view get painted.
        ProjectDocument document = plan(1000, 200);
        document.print.fitMode = FitMode::Actual;
        Dialog d(document);
        PrintPreview *preview = d.dialog()->preview();
        const PrintLayout layout = computePrintLayout(d.state.file());
        QVERIFY(layout.pages.size() > 20);
        // The caption joins paper, orientation label, page count and scale percent with middle
        // dots.
        QCOMPARE(preview->caption(),
                 u"A4 · %1 · %2 pagina's · Schaal %3%"_s.arg(orientationLabel(layout.orientation))
                     .arg(layout.pages.size())
                     .arg(layout.scalePercent));
        // The pictures are drawn on a worker and arrive a moment later.
        preview->grab();
        QTRY_VERIFY(preview->paintedPages() > 0);
        // A second grab after the pages arrive; fewer than six painted pages shows that only
        // sheets in view are drawn.
        preview->grab();
        QVERIFY(preview->paintedPages() < 6);
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1440, 900);
        QTest::newRow("narrow") << QSize(780, 700);
    }
    void screenshots()
    {
        QFETCH(QSize, window);
        Dialog d(sampleProject(), window);
        QCoreApplication::processEvents();
        const QSize panel = d.dialog()->size();
        // At 800 pixels wide or less the panel fills the window less 16 pixels in each dimension
        // and stacks in one column; wider windows get a fixed 1100x820 panel.
        if (window.width() <= 800) {
            QCOMPARE(panel, window - QSize(16, 16));
            // One column: the preview under the fields.
            QVERIFY(d.dialog()->preview()->mapTo(d.dialog(), QPoint()).y() >
                    d.find<QComboBox>(u"split"_s)->mapTo(d.dialog(), QPoint()).y());
        } else {
            QCOMPARE(panel, QSize(1100, 820));
        }
        // The sheets in view arrive from the worker a moment after the first paint.
        d.window.grab();
        QTRY_VERIFY(d.dialog()->preview()->paintedPages() > 0);
        // Saves one image per data row, such as exportdialog-wide.png, under the test output
        // folder.
        d.window.grab().save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/exportdialog-%1.png")
                                 .arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
