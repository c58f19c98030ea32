// The look of the dialogs: the form's columns at each window width, the calendar button, a long
// title, disabled buttons, the free colour picker and Qt's colour dialog it opens.

#include "appfixture.h"
#include "document/operations.h"
#include "document/vocabulary.h"
#include "ui/dialogform.h"
#include "ui/elidedlabel.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

QRect boxIn(const QWidget *widget, const QWidget *ancestor)
{
    return {widget->mapTo(ancestor, QPoint()), widget->size()};
}

// Pixels at least as dark as the muted text colour's strokes, anti-aliased edges included.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (QColor(image.pixel(x, y)).lightness() < 170)
                ++count;
        }
    }
    return count;
}

double meanLightness(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    }
    return sum / (image.width() * image.height());
}

void saveImage(const QImage &image, const QString &name)
{
    QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
    QVERIFY(image.save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/") + name + u".png"_s));
}

void openTaskEditor(App &app, const QString &taskId)
{
    app.select(SelectionKind::Task, taskId);
    app.chrome.commands().editSelectionCommand();
    QApplication::processEvents();
    QVERIFY(app.chrome.modal().isModalOpen());
}

} // namespace

class TestDialogLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    // Below 720 px the form is one column, each label 4 px above its field; from 720 px on, the
    // labels stand 140 px wide beside their fields. The form follows the window while it is
    // open.
    void formColumnsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("phone, 600") << 600 << true;
        QTest::newRow("phone, 719") << 719 << true;
        QTest::newRow("tablet, 720") << 720 << false;
        QTest::newRow("desktop, 1440") << 1440 << false;
    }
    void formColumnsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        App app;
        app.window.setMinimumSize(0, 0);
        app.window.resize(width, 900);
        QApplication::processEvents();
        openTaskEditor(app, u"task-planning"_s);
        auto *form = app.field<DialogForm>(u"form"_s);
        QVERIFY(form);
        QCOMPARE(form->isStacked(), stacked);
        int rows = 0;
        for (QLabel *label : form->findChildren<QLabel *>()) {
            QWidget *field = label->buddy();
            if (!field || !label->isVisible())
                continue;
            ++rows;
            const QRect text = boxIn(label, form);
            const QRect control = boxIn(field, form);
            if (stacked) {
                QCOMPARE(text.left(), control.left());
                QVERIFY2(control.top() - text.bottom() - 1 == 4, qPrintable(label->text()));
                QCOMPARE(control.width(), form->width());
            } else {
                QCOMPARE(text.width(), 140);
                QCOMPARE(control.left() - text.right() - 1, 12);
            }
        }
        QCOMPARE(rows, 11);
        app.screenshot(u"dialog-form-"_s + QString::number(width));

        // The calendar button keeps its chevron at every width.
        auto *calendar = app.field<QToolButton>(u"date-button"_s);
        QVERIFY(calendar);
        QVERIFY2(darkPixels(calendar->grab().toImage(), calendar->rect()) >= 10,
                 "the chevron is missing or shrunk");

        // Across the phone width and back, the open form changes its columns.
        app.window.resize(stacked ? 1440 : 600, 900);
        QApplication::processEvents();
        QCOMPARE(form->isStacked(), !stacked);
    }

    // A title longer than the dialog ends in "…" and shows the whole text as its tooltip; a
    // short one is shown whole, without a tooltip.
    void longTitleIsShortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short") << u"Planning"_s << false;
        QTest::newRow("long") << u"Fundering storten en aansluitend de begane grondvloer "
                                 "afwerken met een zandcementdekvloer van zeventig millimeter"_s
                              << true;
    }
    void longTitleIsShortened()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        App app;
        app.state.commit([name](ProjectDocument &document) { document.tasks.first().name = name; });
        openTaskEditor(app, app.state.file().tasks.first().id);
        auto *title = app.field<ElidedLabel>(u"dialog-title"_s);
        QVERIFY(title);
        QCOMPARE(title->text(), name);
        QCOMPARE(title->isElided(), shortened);
        QCOMPARE(title->toolTip(), shortened ? name : QString());
        QWidget *panel = app.chrome.modal().panel();
        QVERIFY(boxIn(panel, &app.window).contains(boxIn(title, &app.window)));
        QCOMPARE(panel->width(), 560);
        if (shortened)
            app.screenshot(u"dialog-long-title"_s);
    }

    // A disabled button is dimmed: lighter on the whole than the same button enabled.
    void disabledButtonsLookDisabled_data()
    {
        QTest::addColumn<QString>("classes");
        QTest::newRow("plain") << QString();
        QTest::newRow("primary") << u"primary"_s;
        QTest::newRow("danger") << u"danger"_s;
    }
    void disabledButtonsLookDisabled()
    {
        QFETCH(QString, classes);
        App app;
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        QPushButton *button = styledButton(msg(MessageKey::delete_), classes);
        row->addWidget(button);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage enabled = button->grab().toImage();
        button->setEnabled(false);
        const QImage disabled = button->grab().toImage();
        QImage both(enabled.width(), enabled.height() * 2, QImage::Format_ARGB32);
        QPainter painter(&both);
        painter.drawImage(0, 0, enabled);
        painter.drawImage(0, enabled.height(), disabled);
        painter.end();
        saveImage(both, u"button-disabled-"_s + (classes.isEmpty() ? u"plain"_s : classes));
        QVERIFY2(meanLightness(disabled) > meanLightness(enabled) + 2,
                 qPrintable(
                     u"%1 against %2"_s.arg(meanLightness(disabled)).arg(meanLightness(enabled))));
    }

    // The free colour picker is 36 × 28; Qt's colour dialog opened from it shows its spin
    // boxes with both arrow buttons, each with its arrow.
    void colourPickerAndColourDialog()
    {
        App app;
        app.click(u"Betrokkenen"_s);
        auto *picker = app.field<QPushButton>(u"color-picker"_s);
        QVERIFY(picker);
        QCOMPARE(picker->size(), QSize(36, 28));
        const QImage face = picker->grab().toImage();
        // The border runs round all 36 × 28 pixels.
        QCOMPARE(face.pixelColor(0, 14), QColor(u"#cfd6de"_s));
        QCOMPARE(face.pixelColor(18, 27), QColor(u"#cfd6de"_s));
        app.screenshot(u"parties-colour-picker"_s);

        bool checked = false;
        QTimer::singleShot(0, [&checked] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QApplication::processEvents();
            saveImage(dialog->grab().toImage(), u"colour-dialog"_s);
            const QList<QSpinBox *> spins = dialog->findChildren<QSpinBox *>();
            QVERIFY(!spins.isEmpty());
            for (QSpinBox *spin : spins) {
                QStyleOptionSpinBox option;
                option.initFrom(spin);
                option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
                option.frame = spin->hasFrame();
                option.stepEnabled =
                    QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
                const QImage image = spin->grab().toImage();
                for (const auto control : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
                    const QRect button =
                        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, control, spin);
                    QVERIFY2(button.width() >= 16 && button.height() >= 8,
                             qPrintable(spin->objectName()));
                    QVERIFY2(darkPixels(image, button) >= 6, "no arrow on a spin box button");
                }
            }
            checked = true;
            dialog->reject();
        });
        QTest::mouseClick(picker, Qt::LeftButton);
        QVERIFY(checked);
    }
};

QTEST_MAIN(TestDialogLook)
#include "tst_dialoglook.moc"
