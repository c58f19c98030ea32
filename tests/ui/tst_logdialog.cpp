// The log dialog: the log file's text, and copying it.

#include "appfixture.h"
#include "document/vocabulary.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>

class TestLogDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    void logDialog()
    {
        App app;
        QApplication::clipboard()->clear();
        // The dialog shows the log file once this run's lines have reached it.
        QTRY_VERIFY(!EventLog::instance().appendsPending());
        app.click(msg(MessageKey::log));
        auto *view = app.window.findChild<QPlainTextEdit *>(u"log-view"_s);
        QVERIFY(view);
        QTRY_VERIFY(view->toPlainText().contains(u" boot {}"_s));
        QTRY_COMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        // The view grows with its text and pushes the buttons down.
        QWidget *panel = app.chrome.modal().panel();
        QTRY_VERIFY(view->mapTo(panel, QPoint(0, view->height())).y() <
                    app.button(msg(MessageKey::logCopy))->mapTo(panel, QPoint()).y());
        app.screenshot(u"log-dialog"_s);
        app.click(msg(MessageKey::logCopy));
        QCOMPARE(QApplication::clipboard()->text(), view->toPlainText());
        QCOMPARE(app.toast(), msg(MessageKey::logCopied));
        app.click(msg(MessageKey::close));
        QVERIFY(!app.chrome.modal().isModalOpen());
    }
};

QTEST_MAIN(TestLogDialog)
#include "tst_logdialog.moc"
