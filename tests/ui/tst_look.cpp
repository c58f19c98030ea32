#include "core/appstate.h"
#include "core/eventlog.h"
#include "core/persistence.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "planner/plannerview.h"
#include "style/styletokens.h"
#include "timeline/timelinegeometry.h"
#include "ui/chrome.h"
#include "ui/dialogform.h"
#include "ui/mainwindow.h"
#include "ui/modallayer.h"
#include "ui/toolbar.h"
#include "ui/widgethostui.h"

#include "support/freshstate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

// The window with the sample project, as a user first sees it.
struct Window
{
    testsupport::FreshState appData; // first: the state below reads the preferences
    MainWindow window;
    AppState state{EventLog::instance()};
    WidgetHostUi ui{window};
    Persistence persistence{state, ui};
    Chrome chrome{state, window, persistence, ui, EventLog::instance()};

    explicit Window(QSize size = {1440, 900}, int keepTasks = -1)
    {
        applyApplicationStyle(*qApp);
        chrome.setupChrome();
        window.setMinimumSize(0, 0);
        window.resize(size);
        // The offscreen screen is 800 px wide: there the centred dialogs of a 1100 px window
        // stand on it whole, and so do the lists they open.
        window.move(size.width() == 1100 ? -150 : 0, 0);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window never showed");
        ProjectDocument document = sampleProject();
        document.parties = {
            {u"p1"_s, u"Jan de Vries"_s, u"Bouwbedrijf De Vries"_s, {}, {}, u"#1f77b4"_s},
            {u"p2"_s, u"Els Bakker"_s, {}, {}, {}, u"#2ca02c"_s}};
        while (keepTasks >= 0 && document.tasks.size() > keepTasks) {
            const QString last = document.tasks.constLast().id; // outlives the record
            removeTask(document, last);
        }
        // Unsaved: the longest status text the desktop toolbar shows.
        state.loadDocument(document, std::nullopt, true, SaveStatus::Unsaved);
        QApplication::processEvents();
    }

    QList<QPushButton *> toolbarButtons() const
    {
        QList<QPushButton *> shown;
        for (QPushButton *button : chrome.toolbar()->findChildren<QPushButton *>()) {
            if (button->isVisible())
                shown.append(button);
        }
        return shown;
    }
    // The shown widget of that name (a rebuilt view leaves hidden ones until they are deleted).
    template<typename T> T *shown(const QString &name) const
    {
        for (T *widget : window.findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    void openNewTaskEditor()
    {
        chrome.commands().addTaskCommand();
        QApplication::processEvents();
    }
};

// What the user sees: the window with a pop-up window drawn over it where it stands.
QImage withPopup(QWidget &window, QWidget *popup)
{
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
    return image;
}

void saveScreenshot(const QImage &image, const QString &name)
{
    QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
    const QString path = QString::fromUtf8(WENDRA_TEST_OUTPUT "/") + name + u".png"_s;
    QVERIFY2(image.save(path), qPrintable(path));
}

void saveScreenshot(QWidget &widget, const QString &name)
{
    QApplication::processEvents();
    saveScreenshot(widget.grab().toImage(), name);
}

QRect globalBox(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

// The arrows a drop-down list shows at its ends when it scrolls in menu fashion.
bool showsScrollArrows(const QWidget *popup)
{
    const QList<QWidget *> children = popup->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(), [](const QWidget *child) {
        return child->inherits("QComboBoxPrivateScroller") && child->isVisible();
    });
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    // Widgets get the interface font through the style sheet, whose list starts with a family
    // that Linux lacks: Qt then takes the application font, which must be the chosen one.
    void widgetsUseTheInterfaceFont()
    {
        Window w;
        QCOMPARE(uiFontFamilies().constFirst(), u"Segoe UI"_s);
        const QList<QPushButton *> buttons = w.toolbarButtons();
        QVERIFY(!buttons.isEmpty());
        QCOMPARE(QFontInfo(buttons.first()->font()).family(), uiFontFamily());
        QCOMPARE(QFontInfo(uiFont(tokens::bandFontPx)).family(), uiFontFamily());
    }

    // At the window's opening size every toolbar item shares one line.
    void desktopToolbarFitsOneLine()
    {
        Window w;
        const QList<QPushButton *> buttons = w.toolbarButtons();
        QCOMPARE(buttons.size(), 18); // with the "Keten tonen" toggle
        const int line = buttons.first()->mapTo(&w.window, QPoint()).y();
        for (QPushButton *button : buttons)
            QCOMPARE(button->mapTo(&w.window, QPoint()).y(), line);
        QLabel *status = w.chrome.toolbar()->saveStatus();
        QCOMPARE(status->text(), msg(MessageKey::unsaved));
        const QRect statusBox(status->mapTo(&w.window, QPoint()), status->size());
        QVERIFY(statusBox.top() < line + buttons.first()->height());
        QVERIFY(statusBox.right() < w.window.width());
        saveScreenshot(w.window, u"look-toolbar-1440"_s);
    }

    // Neighbouring zoom buttons share one border line; the current zoom's accent border shows
    // on all four sides.
    void zoomButtonsShareBorders_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("first") << msg(MessageKey::zoomDay);
        QTest::newRow("middle") << msg(MessageKey::zoomMonth);
        QTest::newRow("last") << msg(MessageKey::zoomQuarter);
    }
    void zoomButtonsShareBorders()
    {
        QFETCH(QString, current);
        Window w;
        const auto zoomButtons = [&w] {
            QWidget *group = w.shown<QWidget>(u"zoom"_s);
            QList<QPushButton *> buttons = group->findChildren<QPushButton *>();
            std::sort(buttons.begin(), buttons.end(),
                      [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
            return buttons;
        };
        QList<QPushButton *> buttons = zoomButtons();
        const auto at = std::find_if(buttons.cbegin(), buttons.cend(),
                                     [&](QPushButton *b) { return b->text() == current; });
        QVERIFY(at != buttons.cend());
        QTest::mouseClick(*at, Qt::LeftButton);
        QApplication::processEvents();
        buttons = zoomButtons();
        QCOMPARE(buttons.size(), 4);
        for (qsizetype i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->x(), buttons[i - 1]->geometry().right());

        QWidget *group = buttons.first()->parentWidget();
        const QImage image = group->grab().toImage();
        const int middle = image.height() / 2;
        for (QPushButton *button : std::as_const(buttons)) {
            const bool active = button->text() == current;
            const QColor edge = tokenColour(active ? tokens::accent : tokens::control);
            const QRect box = button->geometry();
            // Where two grey borders meet, either one is the same line.
            if (active || button == buttons.first())
                QCOMPARE(image.pixelColor(box.left(), middle), edge);
            if (active || button == buttons.last())
                QCOMPARE(image.pixelColor(box.right(), middle), edge);
        }
        saveScreenshot(*group, u"look-zoom-"_s + QString::fromUtf8(QTest::currentDataTag()));
    }

    // The overlay of a dialog dims the whole window, the toolbar row as much as the chart.
    void overlayDimsTheWholeWindow()
    {
        Window w({1440, 900});
        const QImage before = w.window.grab().toImage();
        w.openNewTaskEditor();
        QVERIFY(w.window.modalLayer()->isOpen());
        const QImage dimmed = w.window.grab().toImage();
        saveScreenshot(dimmed, u"look-overlay"_s);
        const QWidget *toolbar = w.chrome.toolbar();
        const QPoint inToolbar = toolbar->mapTo(&w.window, QPoint(toolbar->width() - 4, 4));
        const QPoint inChart(w.window.width() - 40, w.window.height() - 200);
        for (const QPoint &at : {inToolbar, inChart}) {
            const int shownBefore = qGray(before.pixel(at));
            const int shownDimmed = qGray(dimmed.pixel(at));
            QVERIFY2(shownDimmed < shownBefore - 40, qPrintable(u"%1,%2: %3 -> %4"_s.arg(at.x())
                                                                    .arg(at.y())
                                                                    .arg(shownBefore)
                                                                    .arg(shownDimmed)));
        }
    }

    // A drop-down opens as a list beside its field with every entry in view when the screen
    // has room for them, without arrows to scroll by.
    void dropDownShowsEveryEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("phase") << u"task-phase"_s;
        QTest::newRow("party") << u"task-party"_s;
        QTest::newRow("status") << u"task-status"_s;
        QTest::newRow("priority") << u"task-priority"_s;
        QTest::newRow("predecessor") << u"task-predecessor"_s;
    }
    void dropDownShowsEveryEntry()
    {
        QFETCH(QString, name);
        Window w({1100, 700}, 6);
        w.openNewTaskEditor();
        auto *list = w.shown<QComboBox>(name);
        QVERIFY(list);
        QVERIFY(list->count() >= 2);
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        QWidget *popup = view->window();
        saveScreenshot(withPopup(w.window, popup),
                       u"look-dropdown-"_s + QString::fromUtf8(QTest::currentDataTag()));

        QCOMPARE(view->model()->rowCount(), list->count());
        for (int row = 0; row < list->count(); ++row) {
            const QRect entry = view->visualRect(view->model()->index(row, 0));
            QVERIFY2(view->viewport()->rect().contains(entry), qPrintable(QString::number(row)));
            QVERIFY(entry.height() >= 28);
            // Entries share one measured size; each still spans the list, never cut short.
            QCOMPARE(entry.width(), view->viewport()->width());
        }
        QVERIFY(!showsScrollArrows(popup));
        QVERIFY(!view->verticalScrollBar()->isVisible());
        // Beside the field, not over it.
        const QRect field = globalBox(list);
        const QRect shownList = globalBox(popup);
        QVERIFY(shownList.top() > field.bottom() || shownList.bottom() < field.top());

        // Escape closes the list only; the dialog stays.
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
        QVERIFY(w.window.modalLayer()->isOpen());
    }

    // A list longer than the screen takes the room there is and scrolls with a scroll bar:
    // its first entry never hides behind an arrow.
    void longDropDownScrolls()
    {
        Window w({1100, 700});
        w.openNewTaskEditor();
        auto *list = w.shown<QComboBox>(u"task-predecessor"_s);
        QVERIFY(list);
        QVERIFY(list->count() > 15);
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        QWidget *popup = view->window();
        QVERIFY(!showsScrollArrows(popup));
        QVERIFY(list->screen()->availableGeometry().contains(globalBox(popup)));
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(0, 0))));
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        saveScreenshot(withPopup(w.window, popup), u"look-dropdown-long"_s);
        QTest::keyClick(view, Qt::Key_Escape);
    }

    // The calendar opens framed below its field; the arrow keys move the day, Enter picks it
    // and Escape leaves the field as it was. Either way the dialog stays open.
    void calendarKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("enter picks") << int(Qt::Key_Return) << u"2026-10-02"_s;
        QTest::newRow("keypad enter picks") << int(Qt::Key_Enter) << u"2026-10-02"_s;
        QTest::newRow("escape keeps") << int(Qt::Key_Escape) << u"2026-10-01"_s;
    }
    void calendarKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        Window w({1100, 700});
        w.openNewTaskEditor();
        auto *start = w.shown<DateField>(u"task-start"_s);
        QVERIFY(start);
        QCOMPARE(start->value(), std::optional("2026-10-01"_day));
        auto *button = start->findChild<QToolButton *>(u"date-button"_s);
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QTest::mouseClick(button, Qt::LeftButton);
        QWidget *popup = nullptr;
        QTRY_VERIFY((popup = QApplication::activePopupWidget()));
        QCOMPARE(popup->objectName(), u"calendar-pop"_s);
        auto *calendar = popup->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 10, 1));
        for (const char *arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *navigation = calendar->findChild<QToolButton *>(QString::fromLatin1(arrow));
            QVERIFY(navigation);
            QVERIFY(!navigation->icon().isNull());
            QCOMPARE(navigation->iconSize(), QSize(12, 12));
        }
        const QImage frame = popup->grab().toImage();
        QCOMPARE(frame.pixelColor(0, frame.height() / 2), tokenColour(tokens::line));
        if (key == Qt::Key_Return)
            saveScreenshot(withPopup(w.window, popup), u"look-calendar"_s);

        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && calendar->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Right);
        QTest::keyClick(focus, Qt::Key(key));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(start->value(), std::optional(Day::fromIso(expected)));
        QVERIFY(w.window.modalLayer()->isOpen());
    }

    // The notes field grows and shrinks with its grip, never below its minimum height.
    void notesFieldResizesVertically()
    {
        Window w({1100, 900});
        w.openNewTaskEditor();
        auto *notes = w.shown<QPlainTextEdit>(u"task-notes"_s);
        QVERIFY(notes);
        auto *grip = notes->findChild<QWidget *>(u"resize-grip"_s);
        QVERIFY(grip && grip->isVisible());
        QCOMPARE(grip->cursor().shape(), Qt::SizeVerCursor);
        QCOMPARE(globalBox(grip).bottomRight(), globalBox(notes).bottomRight() - QPoint(2, 2));

        // The grip moves with the field's corner: each step aims at a fixed point on screen.
        const auto drag = [grip](int dy) {
            const QPoint from = grip->mapToGlobal(grip->rect().center());
            QTest::mousePress(grip, Qt::LeftButton, {}, grip->mapFromGlobal(from));
            for (const QPoint step : {QPoint(0, dy / 2), QPoint(0, dy)})
                QTest::mouseMove(grip, grip->mapFromGlobal(from + step));
            QTest::mouseRelease(grip, Qt::LeftButton, {},
                                grip->mapFromGlobal(from + QPoint(0, dy)));
            QApplication::processEvents();
        };
        const int before = notes->height();
        drag(60);
        QCOMPARE(notes->height(), before + 60);
        // The dialog made room: the grip is still at the field's corner and the field in view.
        QCOMPARE(globalBox(grip).bottomRight(), globalBox(notes).bottomRight() - QPoint(2, 2));
        auto *body = w.shown<QScrollArea>(u"dialog-body"_s);
        QVERIFY(body);
        QTRY_VERIFY(globalBox(body->viewport()).contains(globalBox(notes)));
        saveScreenshot(w.window, u"look-task-editor"_s);
        drag(-400);
        QCOMPARE(notes->height(), 72);
    }

    // Day labels such as "ma 14" fit their 36 px cells, also in the bold of today.
    void dayLabelsFitTheirCells()
    {
        const TimelineRange august{"2026-08-01"_day, "2026-08-31"_day, 31};
        const double px = pixelsPerDay(ZoomLevel::Day);
        const HeaderBands bands = headerBands(august, px, ZoomLevel::Day);
        QCOMPARE(bands.bottom.size(), 31);
        const QFontMetricsF regular(uiFont(tokens::bandFontPx));
        const QFontMetricsF bold(uiFont(tokens::bandFontPx, tokens::weightBold));
        for (const HeaderCell &cell : bands.bottom) {
            const double widest =
                std::max(regular.horizontalAdvance(cell.label), bold.horizontalAdvance(cell.label));
            QVERIFY2(tokens::bandPadding + widest <= cell.width,
                     qPrintable(cell.label + u" is "_s + QString::number(widest)));
        }

        Window w;
        w.chrome.commands().setZoomCommand(ZoomLevel::Day);
        QApplication::processEvents();
        PlannerView *planner = w.chrome.planner();
        const QImage head =
            planner->grab(QRect(0, 0, planner->width(), tokens::headHeight)).toImage();
        saveScreenshot(head, u"look-day-header"_s);
    }

    // The corner between the chart's two scroll bars is as plain as the bars themselves.
    void scrollCornerIsPlain()
    {
        Window w;
        PlannerView *planner = w.chrome.planner();
        QVERIFY(planner->horizontalScrollBar()->isVisible());
        QVERIFY(planner->verticalScrollBar()->isVisible());
        const QImage image = planner->grab().toImage();
        const QScrollBar *across = planner->horizontalScrollBar();
        const QScrollBar *down = planner->verticalScrollBar();
        const QRect corner(down->mapTo(planner, QPoint()).x(), across->mapTo(planner, QPoint()).y(),
                           down->width(), across->height());
        QVERIFY(!corner.isEmpty());
        for (int y = corner.top(); y <= corner.bottom(); ++y) {
            for (int x = corner.left(); x <= corner.right(); ++x)
                QCOMPARE(image.pixelColor(x, y), tokenColour(tokens::surface));
        }
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
