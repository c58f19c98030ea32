/*
 * Checks the application style sheet: how token colours are written into it, and that the sheet
 * applied at each shell mode parses without a warning and paints a small gallery of widgets as the
 * tokens say. A message handler collects stylesheet warnings while the style is applied and the
 * gallery is shown. Then pixel samples, button height and font size are compared, and each mode's
 * gallery is saved as an image.
 */
#include "style/styletokens.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

// Kept at file level so the plain-function message handler can reach it; it is cleared at the
// start of each row.
QStringList styleWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // "Could not parse application stylesheet" and its kin.
    if (type == QtWarningMsg && message.contains("stylesheet"_L1, Qt::CaseInsensitive))
        styleWarnings.append(message);
}

// Samples the horizontal middle at y 3, near the top edge and clear of the text a QLabel draws at
// its vertical centre.
QColor centreColour(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, 3);
}

} // namespace

class TestApplicationStyle : public QObject
{
    Q_OBJECT

private slots:
    // An opaque colour is written as a hex name. A colour with transparency is written in rgba()
    // with its alpha from 0 to 255, as the two translucent rows expect.
    void colourNotation_data()
    {
        QTest::addColumn<uint>("rgba");
        QTest::addColumn<QString>("expected");
        QTest::newRow("opaque") << uint(tokens::accent) << "#1f4e79";
        QTest::newRow("weekend shade") << uint(tokens::weekend) << "rgba(31, 78, 121, 15)";
        QTest::newRow("modal scrim") << uint(tokens::scrim) << "rgba(20, 24, 30, 89)";
    }

    void colourNotation()
    {
        QFETCH(uint, rgba);
        QFETCH(QString, expected);
        QCOMPARE(styleColour(QRgb(rgba)), expected);
    }

    // Every rule of the sheet must parse at every shell mode: Qt drops a sheet it cannot parse
    // with only a warning, and the whole window would lose its look.
    void sheetParsesAndPaints_data()
    {
        QTest::addColumn<ShellMode>("mode");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("desktop") << ShellMode::Desktop << 28;
        QTest::newRow("tablet") << ShellMode::Tablet << 40;
        QTest::newRow("phone") << ShellMode::Phone << 40;
    }

    void sheetParsesAndPaints()
    {
        QFETCH(ShellMode, mode);
        QFETCH(int, buttonHeight);
        styleWarnings.clear();
        // The handler stays installed until after processEvents, so warnings raised while the
        // widgets are polished and shown are also caught. The previous handler is restored before
        // any check can fail and return early.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        applyApplicationStyle(*qApp, mode);

        QWidget gallery;
        // The object names and class properties give the style rules something to select:
        // app-column, toast and drag-tip, and the primary, danger and active button classes.
        gallery.setObjectName(u"app-column"_s);
        auto *column = new QVBoxLayout(&gallery);
        auto *buttons = new QHBoxLayout;
        column->addLayout(buttons);
        QPushButton plain(u"Openen"_s);
        QPushButton primary(u"Opslaan"_s);
        primary.setProperty("class", u"primary"_s);
        QPushButton danger(u"Verwijderen"_s);
        danger.setProperty("class", u"danger"_s);
        QPushButton active(u"Week"_s);
        active.setProperty("class", u"active"_s);
        for (QPushButton *button : {&plain, &primary, &danger, &active})
            buttons->addWidget(button);
        QLineEdit field(u"Fundering"_s);
        column->addWidget(&field);
        QLabel toast(u"Vandaag valt buiten de zichtbare planning."_s);
        toast.setObjectName(u"toast"_s);
        column->addWidget(&toast);
        QLabel tip(u"12-10 \u2013 20-10 \u00b7 9 d"_s);
        tip.setObjectName(u"drag-tip"_s);
        column->addWidget(&tip);
        gallery.resize(520, 220);
        gallery.show();
        // Lets the show and its first paint happen before anything is grabbed.
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);

        QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join(u'\n')));
        QCOMPARE(centreColour(primary), tokenColour(tokens::accent));
        QCOMPARE(centreColour(active), tokenColour(tokens::activeFill));
        QCOMPARE(centreColour(toast), tokenColour(tokens::ink));
        QCOMPARE(centreColour(tip), tokenColour(tokens::ink));
        // Desktop buttons are 28 px tall; tablet and phone buttons are 40 px.
        QCOMPARE(plain.height(), buttonHeight);
        QCOMPARE(QApplication::font().pixelSize(),
                 mode == ShellMode::Phone ? tokens::phoneFontPx : tokens::baseFontPx);
        // mkpath runs first because saving into a missing folder would fail the QVERIFY. The data
        // tag names the file, so there is one image per mode.
        QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
        QVERIFY(gallery.grab().save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/style-") +
                                    QString::fromUtf8(QTest::currentDataTag()) + u".png"_s));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and applyApplicationStyle(*qApp) need.
QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"
