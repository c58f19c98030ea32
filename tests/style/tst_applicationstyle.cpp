#include "style/styletokens.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace wendra;

namespace {

QStringList styleWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // "Could not parse application stylesheet" and its kin.
    if (type == QtWarningMsg && message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        styleWarnings.append(message);
}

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
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        applyApplicationStyle(*qApp, mode);

        QWidget gallery;
        gallery.setObjectName(QStringLiteral("app-column"));
        auto *column = new QVBoxLayout(&gallery);
        auto *buttons = new QHBoxLayout;
        column->addLayout(buttons);
        QPushButton plain(QStringLiteral("Openen"));
        QPushButton primary(QStringLiteral("Opslaan"));
        primary.setProperty("class", QStringLiteral("primary"));
        QPushButton danger(QStringLiteral("Verwijderen"));
        danger.setProperty("class", QStringLiteral("danger"));
        QPushButton active(QStringLiteral("Week"));
        active.setProperty("class", QStringLiteral("active"));
        for (QPushButton *button : {&plain, &primary, &danger, &active})
            buttons->addWidget(button);
        QLineEdit field(QStringLiteral("Fundering"));
        column->addWidget(&field);
        QLabel toast(QStringLiteral("Vandaag valt buiten de zichtbare planning."));
        toast.setObjectName(QStringLiteral("toast"));
        column->addWidget(&toast);
        QLabel tip(QStringLiteral("12-10 \u2013 20-10 \u00b7 9 d"));
        tip.setObjectName(QStringLiteral("drag-tip"));
        column->addWidget(&tip);
        gallery.resize(520, 220);
        gallery.show();
        QCoreApplication::processEvents();
        qInstallMessageHandler(previous);

        QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join(u'\n')));
        QCOMPARE(centreColour(primary), tokenColour(tokens::accent));
        QCOMPARE(centreColour(active), tokenColour(tokens::activeFill));
        QCOMPARE(centreColour(toast), tokenColour(tokens::ink));
        QCOMPARE(centreColour(tip), tokenColour(tokens::ink));
        QCOMPARE(plain.height(), buttonHeight);
        QCOMPARE(QApplication::font().pixelSize(),
                 mode == ShellMode::Phone ? tokens::phoneFontPx : tokens::baseFontPx);
        QDir().mkpath(QStringLiteral(WENDRA_TEST_OUTPUT));
        QVERIFY(gallery.grab().save(QStringLiteral(WENDRA_TEST_OUTPUT "/style-")
                                    + QString::fromUtf8(QTest::currentDataTag())
                                    + QStringLiteral(".png")));
    }
};

QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"
