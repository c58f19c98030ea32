#include "appfixture.h"
#include "document/vocabulary.h"
#include "ui/dialogform.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

// A small PNG logo as the import would store it.
QString pngDataUrl(const QColor &colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

bool showsNoLogo(const App &app)
{
    auto *preview = app.field<QLabel>(u"logo-preview"_s);
    return preview && preview->text() == msg(MessageKey::noLogo) && preview->pixmap().isNull();
}

} // namespace

class TestProjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("WENDRA_TODAY", "2026-10-01");
    }

    void opensWithTheProjectHeader()
    {
        App app;
        app.click(u"Instellingen"_s);
        QCOMPARE(app.dialogTitle(), u"Projectinstellingen"_s);
        QCOMPARE(QApplication::focusWidget(), app.field<QLineEdit>(u"project-name"_s));
        QCOMPARE(app.field<QLineEdit>(u"project-name"_s)->text(), u"Voorbeeld bouwproject"_s);
        QCOMPARE(app.field<QLineEdit>(u"project-number"_s)->text(), u"SB-2026-014"_s);
        QCOMPARE(app.field<DateField>(u"project-end"_s)->value(), u"2026-12-22"_s);
        QCOMPARE(app.errorLine(), QString());
        auto *preview = app.field<QLabel>(u"logo-preview"_s);
        QCOMPARE(preview->size(), QSize(180, 72));
        QVERIFY(!preview->pixmap().isNull());
        QVERIFY(preview->pixmap().width() <= 168 && preview->pixmap().height() <= 64);
        QCOMPARE(preview->accessibleName(), u"Snelbouwen"_s);
        app.screenshot(u"project-settings"_s);
    }

    void invalidHeaderKeepsDialogOpen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << u"project-name"_s << u"   "_s << u"Vul een projectnaam in."_s;
        QTest::newRow("end before start") << u"project-end"_s << u"31-08-2026"_s
                                          << u"De einddatum kan niet vóór de startdatum liggen."_s;
        QTest::newRow("start incomplete")
            << u"project-start"_s << u"01-09"_s << u"Vul een geldige datum in."_s;
    }

    void invalidHeaderKeepsDialogOpen()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        App app;
        const ProjectDocument before = app.state.file();
        const qsizetype undoSteps = app.state.undoSnapshots().size();
        app.click(u"Instellingen"_s);
        app.typeInto(app.field<QLineEdit>(u"project-company-field"_s), u"Nieuwbouw BV"_s);
        QWidget *target = app.field<QWidget>(field);
        if (auto *date = qobject_cast<DateField *>(target))
            target = date->edit();
        app.typeInto(target, text);
        // Enter in a single-line field saves, like the button.
        QTest::keyClick(app.field<QLineEdit>(u"project-address"_s), Qt::Key_Return);
        QCOMPARE(app.errorLine(), message);
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.field<QLineEdit>(u"project-company-field"_s)->text(), u"Nieuwbouw BV"_s);
        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.errorLine(), message);
        QCOMPARE(app.state.file(), before);
        QCOMPARE(app.state.undoSnapshots().size(), undoSteps);
    }

    void saveWithoutProjectNameOpensSettings()
    {
        App app;
        const QString target = app.appData.filePath(u"Plan"_s);
        app.ui.savePaths.append(target);
        app.state.commit([](ProjectDocument &document) { document.project.name.clear(); });
        app.click(u"Opslaan"_s);
        QVERIFY(app.chrome.modal().isModalOpen());
        QCOMPARE(app.dialogTitle(), u"Projectinstellingen"_s);
        QCOMPARE(app.errorLine(), u"Vul een projectnaam in."_s);
        QVERIFY(app.ui.saveTitles.isEmpty());
        QCOMPARE(app.toast(), QString());

        // The save shortcut saves the dialog first, then the project.
        QTest::keyClicks(app.field<QLineEdit>(u"project-name"_s), u"Schuur"_s);
        app.key(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(app.state.saveStatus(), SaveStatus::Saved);
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().project.name, u"Schuur"_s);
        QVERIFY(QFile::exists(target + u".wdproj"_s));
    }

    void logoChangesLastUntilCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }

    void logoChangesLastUntilCancel()
    {
        QFETCH(bool, save);
        App app;
        const QString logo = app.state.file().project.logo;
        const qsizetype undoSteps = app.state.undoSnapshots().size();
        app.click(u"Instellingen"_s);
        app.click(msg(MessageKey::removeLogo));
        QVERIFY(showsNoLogo(app));
        QCOMPARE(app.state.file().project.logo, logo);
        app.click(save ? msg(MessageKey::saveAction) : msg(MessageKey::cancel));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(app.state.file().project.logo, save ? QString() : logo);
        QCOMPARE(app.state.undoSnapshots().size(), undoSteps + (save ? 1 : 0));
        if (save) {
            app.key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(app.state.file().project.logo, logo);
        }
    }

    void uploadLogo()
    {
        App app;
        const QString red = pngDataUrl(Qt::red, QSize(400, 100));
        QStringList imported;
        app.chrome.setLogoImporter([&](const QString &path) {
            imported.append(path);
            if (path.endsWith(u".gif"_s))
                return LogoImport{QString(), msg(MessageKey::logoType)};
            return LogoImport{red, QString()};
        });
        app.click(u"Instellingen"_s);
        app.click(msg(MessageKey::removeLogo));

        // A refused file leaves the working logo as it was and says why.
        app.ui.openPaths.append(u"/tmp/logo.gif"_s);
        app.click(msg(MessageKey::uploadLogo));
        QCOMPARE(app.errorLine(), u"Gebruik een PNG-, JPG- of SVG-bestand."_s);
        QVERIFY(showsNoLogo(app));

        app.ui.openPaths.append(u"/tmp/logo.png"_s);
        app.click(msg(MessageKey::replaceLogo));
        QCOMPARE(imported, (QStringList{u"/tmp/logo.gif"_s, u"/tmp/logo.png"_s}));
        const QStringList offered = app.ui.openFilters.first().first().extensions;
        for (const QString &ext : {u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s, u"PNG"_s})
            QVERIFY2(offered.contains(ext), qPrintable(ext));
        QVERIFY(!offered.contains(u"gif"_s));
        QCOMPARE(app.errorLine(), QString());
        auto *preview = app.field<QLabel>(u"logo-preview"_s);
        QCOMPARE(preview->pixmap().size(), QSize(168, 42)); // 400 × 100 fitted into 168 × 64
        // A cancelled chooser changes nothing.
        app.click(msg(MessageKey::uploadLogo));
        QCOMPARE(imported.size(), 2);

        app.click(msg(MessageKey::saveAction));
        QCOMPARE(app.state.file().project.logo, red);
    }

    // "Logo verwijderen" takes away the message of a refused logo file, but not the form's own
    // validation message.
    void removingTheLogoClearsItsError_data()
    {
        QTest::addColumn<bool>("logoError"); // else a validation message
        QTest::newRow("refused logo file") << true;
        QTest::newRow("validation message") << false;
    }
    void removingTheLogoClearsItsError()
    {
        QFETCH(bool, logoError);
        App app;
        app.chrome.setLogoImporter([](const QString &) {
            return LogoImport{QString(), msg(MessageKey::logoExternal)};
        });
        app.click(u"Instellingen"_s);
        QString shown;
        if (logoError) {
            app.ui.openPaths.append(u"/tmp/logo.svg"_s);
            app.click(msg(MessageKey::uploadLogo));
            shown = msg(MessageKey::logoExternal);
        } else {
            app.field<QLineEdit>(u"project-name"_s)->clear();
            app.click(msg(MessageKey::saveAction));
            shown = msg(MessageKey::projectNameRequired);
        }
        QCOMPARE(app.errorLine(), shown);
        app.click(msg(MessageKey::removeLogo));
        QVERIFY(showsNoLogo(app));
        QCOMPARE(app.errorLine(), logoError ? QString() : shown);
    }

    void onlyANewPeriodMovesTheChart_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moves");
        QTest::newRow("description") << u"project-description"_s << u"Verbouwing"_s << false;
        QTest::newRow("end date") << u"project-end"_s << u"31-12-2026"_s << true;
    }

    void onlyANewPeriodMovesTheChart()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, moves);
        App app;
        QScrollBar *bar = app.chrome.planner()->horizontalScrollBar();
        bar->setValue(bar->maximum());
        const int before = bar->value();
        QVERIFY(before > 0);
        app.click(u"Instellingen"_s);
        QWidget *target = app.field<QWidget>(field);
        if (auto *date = qobject_cast<DateField *>(target))
            target = date->edit();
        if (auto *notes = qobject_cast<QPlainTextEdit *>(target)) {
            notes->setFocus();
            QTest::keyClicks(notes, text);
        } else {
            app.typeInto(target, text);
        }
        app.click(msg(MessageKey::saveAction));
        QVERIFY(!app.chrome.modal().isModalOpen());
        QCOMPARE(bar->value() != before, moves);
        QVERIFY(!app.state.pendingScroll());
    }
};

QTEST_MAIN(TestProjectSettings)
#include "tst_projectsettings.moc"
