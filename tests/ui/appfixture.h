#pragma once

// A booted application window for widget tests: the real chrome on its own app-data folder,
// with the native dialogs answering from a script.

#include "core/appstate.h"
#include "core/eventlog.h"
#include "core/persistence.h"
#include "planner/plannerview.h"
#include "style/styletokens.h"
#include "ui/chrome.h"
#include "ui/mainwindow.h"
#include "ui/modallayer.h"
#include "ui/toast.h"
#include "ui/toolbar.h"
#include "ui/widgethostui.h"

#include "support/freshstate.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace wendra;
using namespace Qt::StringLiterals;

// The real window services, except that the native dialogs answer from a script.
class ScriptedDialogs : public WidgetHostUi
{
public:
    using WidgetHostUi::WidgetHostUi;

    QList<std::optional<QString>> savePaths;
    QList<std::optional<QString>> openPaths;
    QList<QList<FileFilter>> openFilters;
    QList<bool> answers;
    QStringList saveTitles;
    QStringList suggestedNames;
    QStringList questions;
    bool askInBox = false; // put the questions to the user in the real message box

    void askSavePath(const QString &title, const QString &suggestedName, const QList<FileFilter> &,
                     PathAnswer done) override
    {
        saveTitles.append(title);
        suggestedNames.append(suggestedName);
        done(savePaths.isEmpty() ? std::nullopt : savePaths.takeFirst());
    }
    void askOpenPath(const QString &, const QList<FileFilter> &filters, PathAnswer done) override
    {
        openFilters.append(filters);
        done(openPaths.isEmpty() ? std::nullopt : openPaths.takeFirst());
    }
    void confirm(const QString &question, std::function<void(bool)> done) override
    {
        questions.append(question);
        if (askInBox)
            WidgetHostUi::confirm(question, std::move(done));
        else
            done(!answers.isEmpty() && answers.takeFirst());
    }
};

// One booted application window on its own app-data folder and preference store, with the
// sample project.
struct App
{
    // First: the state below reads the preferences. A test that restarts the application
    // hands the second App the first one's state.
    std::optional<testsupport::FreshState> ownState;
    testsupport::FreshState &appData;
    // The state outlives the window, as in the application: a dialog torn down with the window
    // may still read it.
    AppState state{EventLog::instance()};
    MainWindow window;
    ScriptedDialogs ui{window};
    Persistence persistence{state, ui};
    Chrome chrome{state, window, persistence, ui, EventLog::instance()};

    App() : ownState(std::in_place), appData(*ownState) { boot(); }
    explicit App(testsupport::FreshState &earlier) : appData(earlier) { boot(); }

    void boot()
    {
        applyApplicationStyle(*qApp); // a narrow window of an earlier test changed it
        state.view().setHeaderCollapsed(false);
        bool booted = false;
        persistence.bootApplication(
            std::nullopt, [this] { chrome.setupChrome(); }, [&booted] { booted = true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(booted);
    }

    // A button of the open dialog, else of the window.
    QPushButton *button(const QString &text) const
    {
        QWidget *scope = window.modalLayer()->isOpen() ? window.modalLayer()
                                                       : static_cast<QWidget *>(chrome.toolbar());
        const auto buttons = scope->findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            if (b->text() == text && b->isVisible())
                return b;
        }
        return nullptr;
    }
    void click(const QString &text)
    {
        QPushButton *b = button(text);
        QVERIFY2(b, qPrintable(text));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The shown widget of that name: a rebuilt view leaves its old widgets hidden until they
    // are deleted on the next turn of the event loop.
    template<typename T> T *field(const QString &name) const
    {
        for (T *widget : window.findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    QString dialogTitle() const
    {
        auto *title = window.modalLayer()->findChild<QLabel *>(u"dialog-title"_s);
        return title ? title->text() : QString();
    }
    QString errorLine() const
    {
        auto *error = window.modalLayer()->findChild<QLabel *>(u"form-error"_s);
        return error ? error->text() : QString();
    }
    const Task *task(const QString &name) const
    {
        for (const Task &t : state.file().tasks) {
            if (t.name == name)
                return &t;
        }
        return nullptr;
    }
    QString toolbarStatus() const { return chrome.toolbar()->saveStatus()->text(); }
    QString toast() const
    {
        return window.toast()->isVisible() ? window.toast()->text() : QString();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void focusPlanner()
    {
        chrome.planner()->setFocus();
        QTRY_VERIFY(chrome.planner()->hasFocus());
    }
    void select(SelectionKind kind, const QString &id)
    {
        state.view().setSelection(Selection{kind, id});
        chrome.planner()->selectRow(*state.view().selection());
    }
    void typeInto(QWidget *widget, const QString &text)
    {
        widget->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            line->selectAll();
        QTest::keyClicks(widget, text);
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
        QVERIFY(window.grab().save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/") + name + u".png"_s));
    }
};

// The colour two pixels outside a control's left edge, halfway down: the focus outline, else
// what lies behind the control.
inline QColor ringColour(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, QPoint(-2, control->height() / 2));
    return window->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}
