// Qt's own file dialogs as the window opens them: the folder they start in, an empty name field
// for opening, the suggested name for saving, and Dutch dates in the file list.

#include "appfixture.h"
#include "document/projectfile.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// A home folder of the test's own, with or without a Documents folder in it.
struct Home
{
    QTemporaryDir dir;
    QByteArray previousHome = qgetenv("HOME");
    QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");

    explicit Home(bool withDocuments)
    {
        if (withDocuments)
            QDir(dir.path()).mkpath(u"Documents"_s);
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(u".config"_s).toUtf8());
    }
    ~Home()
    {
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
};

// Runs `check` on the file dialog once it shows, then cancels it.
void whenDialogShows(const std::function<void(QFileDialog &)> &check, bool &ran)
{
    QTimer::singleShot(0, [check, &ran] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        check(*dialog);
        ran = true;
        dialog->reject();
    });
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("WENDRA_TODAY", "2026-10-01"); }

    // The open project's folder first, then Documents, then the home folder: always a folder
    // that exists, never one that would be taken for a file name.
    void startFolder_data()
    {
        QTest::addColumn<QString>("project"); // in the home folder; empty: none
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("expected"); // relative to the home folder
        QTest::newRow("project in a folder")
            << u"Klanten/De Vries/Uitbouw.wdproj"_s << true << u"Klanten/De Vries"_s;
        QTest::newRow("no project") << QString() << true << u"Documents"_s;
        QTest::newRow("no project, no Documents") << QString() << false << u"."_s;
        QTest::newRow("project whose folder is gone") << u"Weg/Uitbouw.wdproj"_s << false << u"."_s;
    }
    void startFolder()
    {
        QFETCH(QString, project);
        QFETCH(bool, documents);
        QFETCH(QString, expected);
        Home home(documents);
        App app;
        if (!project.isEmpty()) {
            const QString path = home.dir.filePath(project);
            if (!project.startsWith(u"Weg/"_s))
                QDir().mkpath(QFileInfo(path).absolutePath());
            app.state.loadDocument(sampleProject(), path, false, SaveStatus::Saved);
        }
        QCOMPARE(QDir(app.ui.startFolder()).canonicalPath(),
                 QDir(home.dir.filePath(expected)).canonicalPath());
    }

    // Opening starts in the project's folder with an empty name field; the file list gives
    // dates in Dutch digits, without English month names.
    void openDialog()
    {
        Home home(true);
        App app;
        QDir folder(home.dir.filePath(u"Klanten"_s));
        QVERIFY(folder.mkpath(u"."_s));
        QFile other(folder.filePath(u"Schuur.wdproj"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QVERIFY(other.setFileTime(QDateTime(QDate(2026, 12, 16), QTime(9, 5)),
                                  QFileDevice::FileModificationTime));
        other.close();
        app.state.loadDocument(sampleProject(), folder.filePath(u"Uitbouw.wdproj"_s), false,
                               SaveStatus::Saved);

        bool ran = false;
        whenDialogShows(
            [&folder](QFileDialog &dialog) {
                QCOMPARE(QDir(dialog.directory()).canonicalPath(), folder.canonicalPath());
                auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
                QVERIFY(name);
                QCOMPARE(name->text(), QString());
                auto *list = dialog.findChild<QTreeView *>(u"treeView"_s);
                QVERIFY(list);
                const QAbstractItemModel *model = list->model();
                QModelIndex schuur;
                QTRY_VERIFY((schuur = model
                                          ->match(model->index(0, 0, list->rootIndex()),
                                                  Qt::DisplayRole, u"Schuur.wdproj"_s)
                                          .value(0))
                                .isValid());
                const QString date =
                    model->index(schuur.row(), 3, schuur.parent()).data().toString();
                QCOMPARE(date, u"16-12-2026 09:05"_s);
                dialog.setViewMode(QFileDialog::Detail);
                QApplication::processEvents();
                QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
                dialog.grab().save(QString::fromUtf8(WENDRA_TEST_OUTPUT "/open-dialog.png"));
            },
            ran);
        app.ui.WidgetHostUi::askOpenPath(u"Openen"_s, {FileFilter{u"Projecten"_s, {u"wdproj"_s}}},
                                         [](const std::optional<QString> &) {});
        QVERIFY(ran);
    }

    // Saving offers the suggested name in the project's folder.
    void saveDialog()
    {
        Home home(true);
        App app;
        bool ran = false;
        whenDialogShows(
            [&home](QFileDialog &dialog) {
                QCOMPARE(QDir(dialog.directory()).canonicalPath(),
                         QDir(home.dir.filePath(u"Documents"_s)).canonicalPath());
                auto *name = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
                QVERIFY(name);
                QCOMPARE(name->text(), u"Uitbouw.wdproj"_s);
            },
            ran);
        app.ui.WidgetHostUi::askSavePath(u"Opslaan als"_s, u"Uitbouw.wdproj"_s, {},
                                         [](const std::optional<QString> &) {});
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
