/*
 * Exercises the main window as a real, shown widget: the fixed column of four regions, the modal
 * layer that holds one panel, the toast that replaces its message and hides after its time, Dutch
 * confirmations and Qt translations, logging of exceptions thrown out of event handlers, and the
 * close guard that keeps the window open when a save fails. init() gives each test or data row a
 * fresh app-data state, and cleanup() destroys the window before that state. The custom main
 * builds the program's Application and applies its style before running, so every test sees the
 * real style sheet and translations.
 */
#include "core/eventlog.h"
#include "core/persistence.h"
#include "document/vocabulary.h"
#include "style/styletokens.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/modallayer.h"
#include "ui/toast.h"
#include "ui/widgethostui.h"

#include "support/freshstate.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// Grabs the widget's current rendering into a file under the test output folder, creating the
// folder first. A failing QVERIFY2 inside a void helper only returns from the helper: the failure
// is recorded with the path, and the calling test carries on.
void saveScreenshot(QWidget &widget, const QString &name)
{
    QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
    const QString path = QString::fromUtf8(WENDRA_TEST_OUTPUT "/") + name;
    QVERIFY2(widget.grab().save(path), qPrintable(path));
}

// Throws from its event handler, as a faulty view would.
class Faulty : public QObject
{
public:
    // Only QEvent::User throws. Every other event takes the normal QObject path, so the object can
    // still be built, receive ordinary events and be destroyed.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("kapotte weergave");
        return QObject::event(event);
    }
};

} // namespace

// The window is created per test through shownWindow() and owned here, so cleanup() can destroy it
// in a fixed order relative to the fresh state.
class TestMainWindow : public QObject
{
    Q_OBJECT

    // The log and the saves write into an app-data folder of the test's own, never the user's.
    std::unique_ptr<testsupport::FreshState> m_fresh;
    // Stays null until a test calls shownWindow(). A second call replaces the earlier window and
    // destroys it.
    std::unique_ptr<MainWindow> m_window;

    // Creates, shows and waits for exposure, because geometry, visibility and the active modal
    // widget only mean something once the window system has exposed the window. A window that
    // never shows ends the whole run through qFatal rather than failing one test.
    MainWindow &shownWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the main window never showed");
        return *m_window;
    }

private slots:
    // Runs before every test function and before every data row, so each row also starts from an
    // empty app-data state.
    void init() { m_fresh = std::make_unique<testsupport::FreshState>(); }
    void cleanup()
    {
        // The window goes first, so it is destroyed while the state it may have written into still
        // exists.
        m_window.reset();
        m_fresh.reset();
    }

    void windowFrame()
    {
        // The window's own structure, apart from what the style sheet adds.
        const QString styleSheet = qApp->styleSheet();
        // With the application sheet cleared, sizes and positions come from the widgets' own
        // layouts. The scope guard puts the sheet back even when a QCOMPARE returns early.
        qApp->setStyleSheet(QString());
        const auto restoreStyle = qScopeGuard([&styleSheet] { qApp->setStyleSheet(styleSheet); });
        // A local window rather than shownWindow(), so the name, title and size checks read the
        // constructed state before show().
        MainWindow window;
        QCOMPARE(window.objectName(), u"main"_s);
        QCOMPARE(window.windowTitle(), u"Wendra"_s);
        QCOMPARE(window.size(), QSize(1440, 900));
        QCOMPARE(window.minimumSize(), QSize(1100, 700));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // One column, top to bottom, each region an empty container ready for its view.
        const QList<QWidget *> regions{window.toolbarRegion(), window.projectHeaderRegion(),
                                       window.plannerRegion(), window.legendRegion()};
        const QStringList names{u"toolbar"_s, u"project-header"_s, u"planner"_s, u"legend"_s};
        // Each region must span the full width and start one pixel below the previous region's
        // bottom(). bottom() is the last row inside a rect, so this rules out both gaps and
        // overlaps.
        for (qsizetype i = 0; i < regions.size(); ++i) {
            QCOMPARE(regions[i]->objectName(), names[i]);
            QCOMPARE(window.findChild<QWidget *>(names[i]), regions[i]);
            QVERIFY(regions[i]->layout());
            QCOMPARE(regions[i]->width(), window.width());
            if (i > 0)
                QCOMPARE(regions[i]->y(), regions[i - 1]->geometry().bottom() + 1);
        }
        // The legend's last row is the central widget's last row, so the column fills the height
        // exactly.
        QCOMPARE(window.legendRegion()->geometry().bottom(), window.centralWidget()->height() - 1);

        // The planner takes all the room the others leave; the legend never exceeds 120.
        auto *tall = new QWidget;
        // A 400-pixel child asks for more than the legend may take. The QTRY waits for the layout
        // pass that clamps the legend at 120.
        tall->setMinimumHeight(400);
        window.legendRegion()->layout()->addWidget(tall);
        QTRY_COMPARE(window.legendRegion()->height(), 120);
        // The planner keeps what the toolbar, header and the clamped legend leave over, which here
        // is more than 500.
        QVERIFY(window.plannerRegion()->height() > 500);

        // Neither overlay shows until something is put into it.
        QVERIFY(!window.modalLayer()->isVisible());
        QVERIFY(!window.toast()->isVisible());
    }

    void modalLayerHoldsOnePanel()
    {
        MainWindow &window = shownWindow();
        ModalLayer *layer = window.modalLayer();
        QCOMPARE(layer->objectName(), u"modal-root"_s);

        auto *first = new QLabel(u"Eerste"_s);
        first->setFixedSize(300, 200);
        // Setting a panel shows the layer over the whole window. Centring the panel happens in a
        // later layout pass, hence QTRY_COMPARE.
        layer->setPanel(first);
        QVERIFY(layer->isVisible());
        QCOMPARE(layer->geometry(), window.rect());
        QTRY_COMPARE(first->geometry().center(), layer->rect().center());

        // A second panel replaces the first.
        QPointer<QLabel> replaced(first);
        auto *second = new QLabel(u"Tweede"_s);
        layer->setPanel(second);
        // QPointer turns null once its object is deleted, so this proves that setPanel deletes the
        // replaced panel rather than only hiding it.
        QVERIFY(replaced.isNull());
        QCOMPARE(layer->panel(), second);

        // Follows the window's size.
        window.resize(1200, 760);
        // A resize is applied through events, so the layer's geometry is polled until it matches
        // the new rect.
        QTRY_COMPARE(layer->geometry(), window.rect());

        // clear() both closes the layer and hides it.
        layer->clear();
        QVERIFY(!layer->isOpen());
        QVERIFY(!layer->isVisible());
    }

    void toastReplacesAndHides()
    {
        MainWindow &window = shownWindow();
        Toast *toast = window.toast();
        QCOMPARE(toast->objectName(), u"toast"_s);

        window.showToast(u"Opgeslagen: Plan.wdproj"_s);
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), u"Opgeslagen: Plan.wdproj"_s);
        // Bottom right, 16 from both edges, above the modal layer.
        QCOMPARE(window.width() - toast->geometry().right() - 1, 16);
        // As with the right edge, bottom() is the last row inside the toast, so the extra 1 turns
        // it into a gap. With the 900-high window this places bottom() at 883.
        QCOMPARE(window.height() - toast->geometry().bottom() - 1, 16);
        QVERIFY(toast->width() <= 360);

        // Half a second of the first message's time passes first. That lets the remainingTime
        // check tell a restarted timer from a continued one: a continued timer would be at most
        // durationMs - 500.
        QTest::qWait(500);
        window.showToast(msg(MessageKey::fileWrite));
        QCOMPARE(toast->text(), msg(MessageKey::fileWrite));
        // The second message gets the full time again.
        QVERIFY(toast->remainingTime() > Toast::durationMs - 300);
        // The toast is reused, not stacked: there is one Toast child however many messages arrive.
        QVERIFY(window.findChildren<Toast *>().size() == 1);

        // Waits out the full duration, plus a 2-second margin for timer and event delivery.
        QTRY_VERIFY_WITH_TIMEOUT(!toast->isVisible(), Toast::durationMs + 2000);
    }

    void longToastWrapsWithinItsWidth()
    {
        MainWindow &window = shownWindow();
        // The same message twice makes a text long enough that it needs several lines at the width
        // cap.
        window.showToast(msg(MessageKey::copyFailed) + u' ' + msg(MessageKey::copyFailed));
        Toast *toast = window.toast();
        // A width between 300 and 360 shows that the toast grew to its cap and wrapped there,
        // instead of staying narrow.
        QVERIFY(toast->width() <= 360 && toast->width() > 300);
        // A height above two font lines confirms that the text wrapped.
        QVERIFY(toast->height() > toast->fontMetrics().height() * 2);
        // A taller toast grows upwards: its bottom margin stays 16.
        QCOMPARE(window.height() - toast->geometry().bottom() - 1, 16);
    }

    void confirmationAsksInDutch_data()
    {
        QTest::addColumn<QString>("answer"); // the button to press, or "Escape"
        QTest::addColumn<bool>("confirmed");
        // One row per way of answering: each Dutch button by its text, and Escape, which must
        // count as no.
        QTest::newRow("yes") << "Ja" << true;
        QTest::newRow("no") << "Nee" << false;
        QTest::newRow("escape") << "Escape" << false;
    }
    void confirmationAsksInDutch()
    {
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        MainWindow &window = shownWindow();
        WidgetHostUi ui(window);

        QStringList buttons;
        QString question;
        // confirm() waits in the message box's own event loop, because its result is checked on
        // the very next line. So the answer is scheduled beforehand: a zero-delay timer fires once
        // that loop runs and the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            // Every button text is recorded before any button is pressed, so the test can check
            // that exactly Ja and Nee are offered.
            for (QAbstractButton *button : box->buttons())
                buttons.append(button->text());
            if (answer == "Escape"_L1) {
                // Escape goes to the box itself, not to a button, so this checks how the box maps
                // Escape to an answer.
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        std::optional<bool> result;
        ui.confirm(msg(MessageKey::confirmLeave), [&result](bool yes) { result = yes; });
        // std::optional tells a callback that never ran apart from one that answered false.
        QCOMPARE(result, std::optional(confirmed));
        QCOMPARE(question, msg(MessageKey::confirmLeave));
        // Sorted so the comparison does not depend on the platform's button order.
        buttons.sort();
        QCOMPARE(buttons, QStringList({u"Ja"_s, u"Nee"_s}));
    }

    void qtSpeaksDutch()
    {
        // main constructs an Application, so this cast only fails if the tests run under some
        // other application object.
        auto *app = qobject_cast<Application *>(QCoreApplication::instance());
        QVERIFY(app);
        QVERIFY(app->qtTranslationLoaded());
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Cancel);
        // Mnemonic ampersands are removed before comparing, because a translation may mark an
        // accelerator letter.
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), u"Annuleren"_s);
    }

    void escapedErrorIsLoggedAndTheApplicationGoesOn()
    {
        Faulty faulty;
        QEvent event(QEvent::User);
        // The test expects the throw to be caught during delivery and logged, with sendEvent
        // returning false, so the run goes on instead of terminating.
        QVERIFY(!QCoreApplication::sendEvent(&faulty, &event));
        const QStringList lines = m_fresh->logLines();
        QVERIFY(!lines.isEmpty());
        const QString last = lines.constLast();
        // section(' ', 1) drops the first space-separated field, so the check ignores each line's
        // leading field and starts at the level and its JSON payload.
        QVERIFY2(last.section(u' ', 1).startsWith(u"error {\"message\":\"kapotte weergave\""_s),
                 qPrintable(last));
    }

    void closeGuardKeepsTheWindowOpenWhenTheSaveFails()
    {
        // A plain file stands where the target's folder must be, so any save below it fails with a
        // path-is-not-a-folder error.
        const QString blocker = m_fresh->filePath(u"geen-map"_s);
        {
            // The inner scope closes the file at once, leaving an empty file on disk.
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString target = blocker + u"/Plan.wdproj"_s;

        AppState state(EventLog::instance());
        MainWindow &window = shownWindow();
        WidgetHostUi ui(window);
        Persistence persistence(state, ui);
        // window.close() consults this guard. Persistence takes the request and calls answer with
        // whether the window may close.
        window.setCloseGuard([&persistence](std::function<void(bool)> answer) {
            persistence.handleCloseRequest(std::move(answer));
        });
        bool booted = false;
        // Booting with empty arguments ends with the title naming the example project and a
        // trailing dot for unsaved changes. The successful save at the end removes that dot.
        persistence.bootApplication({}, {}, [&booted] { booted = true; });
        QTRY_VERIFY(booted);
        QCOMPARE(window.windowTitle(), u"Wendra — Voorbeeld bouwproject •"_s);

        // An edit plus a file path means that closing first tries to save to that path.
        state.commit([](ProjectDocument &document) { document.tasks[0].name = u"Bewaren"_s; });
        state.setFilePath(target);
        // The failed save asks whether to close anyway; Enter takes the default, "Nee".
        QString question;
        QString defaultAnswer;
        // The question box may appear only after several event-loop turns of close handling, so a
        // 10 ms poll looks for it instead of a single zero timer. The poll stops at the first box,
        // so only that box is answered.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            question = box->text();
            defaultAnswer = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Return presses the default button, so this answers without naming a button, and
            // defaultAnswer shows which one that was.
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        window.close();
        QTRY_COMPARE(question, msg(MessageKey::closeUnsaved));
        QCOMPARE(defaultAnswer, u"Nee"_s);
        QCOMPARE(state.document().saveStatus(), SaveStatus::Error);
        // Answering no keeps the window shown, leaves the save state at Error and keeps the edit.
        QVERIFY(window.isVisible());
        QVERIFY(window.toast()->isVisible());
        // The toast says why: a file stands where the folder should be.
        QCOMPARE(
            window.toast()->text(),
            u"Het projectbestand kon niet worden opgeslagen: een deel van het pad is geen map."_s);
        // The edit is still in the state after the failed attempt, so nothing typed was lost.
        QCOMPARE(state.file().tasks[0].name, u"Bewaren"_s);
        saveScreenshot(window, u"mainwindow-save-failed.png"_s);

        // Once the file can be written the same request closes the window.
        QVERIFY(QFile::remove(blocker));
        window.close();
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(state.document().saveStatus(), SaveStatus::Saved);
        QCOMPARE(window.windowTitle(), u"Wendra — Voorbeeld bouwproject"_s);
        QVERIFY(QFile::exists(target));
    }

    void screenshot()
    {
        MainWindow &window = shownWindow();
        auto *panel = new QLabel(u"Een dialoog in de modale laag"_s);
        panel->setObjectName(u"dialog"_s);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedSize(560, 240);
        // The toast is shown before the panel is set, to check the stacking when a dialog opens
        // after a message.
        window.showToast(msg(MessageKey::invalidProject));
        window.modalLayer()->setPanel(panel);
        // The toast stays above a dialog that opens after it.
        const QObjectList layers = window.children();
        // children() is kept in stacking order, later siblings drawn above earlier ones. So the
        // order central widget, modal layer, toast is the order on screen.
        QVERIFY(layers.indexOf(window.toast()) > layers.indexOf(window.modalLayer()));
        QVERIFY(layers.indexOf(window.modalLayer()) > layers.indexOf(window.centralWidget()));
        saveScreenshot(window, u"mainwindow.png"_s);
    }
};

// A hand-written main instead of QTEST_MAIN, so the tests run under the program's own Application
// with its style applied. qtSpeaksDutch and the layout checks depend on that.
int main(int argc, char *argv[])
{
    Application app(argc, argv);
    applyApplicationStyle(app);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
