/*
 * Boots the application from a session that points at an autosave whose read is held back, and
 * checks the window while it waits. The session and the draft are written first. The holding file
 * source is given to Persistence before bootApplication, whose callbacks set up the chrome and
 * then flag the boot as done. While the read is held, the test looks at the loading cover, then
 * tries toolbar buttons, keys and a drag, none of which may change the document or open anything.
 * Releasing the read lets the draft arrive, removes the cover and gives the chart the keys back.
 */
#include "../core/persistencefixture.h"
#include "appfixture.h"

#include "document/vocabulary.h"

// A start-up that waits on a slow disk: the window says it is loading and nothing in it can
// change the document that is still on its way.
using namespace Qt::StringLiterals;

class TestStartupLoading : public QObject
{
    Q_OBJECT

    Folders folders;

private slots:
    // Each test gets fresh folders, and the style is applied before any window is built.
    void init()
    {
        folders.init();
        applyApplicationStyle(*qApp);
    }
    void cleanup() { folders.cleanup(); }

    void windowTakesNoInputUntilTheDocumentArrives()
    {
        ProjectDocument draft = sampleProject();
        draft.project.name = u"Concept"_s;
        writeFile(folders.sessionPath(), "{\"filePath\":null,\"useAutosave\":true}");
        writeFile(folders.autosavePath(), serializeProject(draft).toUtf8());
        TestFiles slow;
        slow.holdReadsOf(folders.autosavePath());

        MainWindow window;
        AppState state{EventLog::instance()};
        ScriptedDialogs ui{window};
        Persistence persistence{state, ui};
        persistence.setHostFiles(slow);
        Chrome chrome{state, window, persistence, ui, EventLog::instance()};
        bool booted = false;
        persistence.bootApplication(
            std::nullopt, [&chrome] { chrome.setupChrome(); }, [&booted] { booted = true; });
        // One held read means the boot has reached the autosave and now waits on it.
        QTRY_COMPARE(slow.held(), 1);

        // The window is there at once, and says why it shows nothing yet.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *cover = window.findChild<QLabel *>(u"loading-cover"_s);
        QVERIFY(cover && cover->isVisible());
        QCOMPARE(cover->text(), u"Laden…"_s);
        // The output folder is created, so the screenshot can be saved into it.
        QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
        QVERIFY(window.grab().save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/startup-loading.png")));

        // Buttons, keys and a drag over the chart all go nowhere.
        const ProjectDocument before = state.file();
        // Clicks each toolbar button whose text matches one of these keys. A key with no matching
        // button clicks nothing.
        for (const MessageKey key :
             {MessageKey::addTask, MessageKey::addPhase, MessageKey::save, MessageKey::open,
              MessageKey::newProject, MessageKey::settings}) {
            for (QPushButton *button : chrome.toolbar()->findChildren<QPushButton *>()) {
                if (button->text() == msg(key))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Delete);
        const QPoint from = chrome.planner()->rect().center();
        QTest::mousePress(chrome.planner(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chrome.planner(), from + QPoint(120, 0));
        QTest::mouseRelease(chrome.planner(), Qt::LeftButton, {}, from + QPoint(120, 0));
        QApplication::processEvents();
        QCOMPARE(state.file(), before);
        QVERIFY(!window.modalLayer()->isOpen());
        QVERIFY(ui.saveTitles.isEmpty());
        QVERIFY(ui.openFilters.isEmpty());
        QVERIFY(ui.questions.isEmpty());

        // Lets the held read finish, so the boot can complete with the draft.
        slow.releaseOne();
        QTRY_VERIFY(booted);
        QCOMPARE(state.file().project.name, u"Concept"_s);
        QVERIFY(window.isEnabled());
        QTRY_VERIFY(!window.findChild<QLabel *>(u"loading-cover"_s));
        // The chart has the keys again, as after any start.
        QTRY_VERIFY(chrome.planner()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N now asks the leave question, where during loading no question was asked, so the
        // keys reach the window again.
        QTRY_COMPARE(ui.questions, QStringList{msg(MessageKey::confirmLeave)});
    }
};

QTEST_MAIN(TestStartupLoading)
#include "tst_startuploading.moc"
