/*
 * Tests the recent-projects list and the template commands of the persistence layer through the
 * Run fixture. init sets a fixed today through an environment variable that cleanup removes, so
 * template plans shift to a known first day. The recent list is handed to the persistence object
 * before boot and grows as files are saved and opened, most recent first. Template cases check the
 * shipped templates, saving, listing and removing the user's own templates in a folder under the
 * app data, and how a free-form name becomes a file name.
 */
#include "persistencefixture.h"

#include "core/recentprojects.h"
#include "templates/templates.h"

namespace {

QStringList pathsOf(const RecentProjects &recent)
{
    // Keeps only the path of each entry, so order checks ignore the second field.
    QStringList paths;
    for (const RecentEntry &entry : recent.entries())
        paths.append(entry.path);
    return paths;
}

} // namespace

class TestRecentAndTemplates : public PersistenceTest
{
    Q_OBJECT

private slots:
    void init()
    {
        folders.init();
        // A fixed today makes the first planned day of each template predictable.
        qputenv("WENDRA_TODAY", "2027-06-09");
    }
    void cleanup()
    {
        qunsetenv("WENDRA_TODAY");
        folders.cleanup();
    }

    void filesOpenedAndSavedComeFirst()
    {
        const QString other = filePath(u"Ander.wdproj"_s);
        writeFile(other, serializeProject(namedProject(u"Ander"_s)).toUtf8());
        Run run;
        RecentProjects recent;
        run.persistence.setRecentProjects(&recent);
        QVERIFY(run.boot());
        // Start-up reads nothing of the list.
        QVERIFY(!recent.isLoaded());

        run.ui.saveAnswers = {filePath(u"Plan"_s)};
        QVERIFY(run.save(true));
        const QString plan = filePath(u"Plan.wdproj"_s);
        // Polled because the list need not be updated by the time the save returns.
        QTRY_COMPARE(pathsOf(recent), QStringList{plan});
        run.ui.openAnswers = {other};
        QVERIFY(run.open());
        // The most recently used file comes first, so the opened file moves ahead of the saved
        // one.
        QTRY_COMPARE(pathsOf(recent), (QStringList{other, plan}));

        // Chosen from the list: opened as Open opens a file, and first again.
        QVERIFY(run.await(
            [&](Persistence::Done done) { run.persistence.openFileCommand(plan, done); }));
        QCOMPARE(run.state.document().filePath(), plan);
        QTRY_COMPARE(pathsOf(recent), (QStringList{plan, other}));

        // A file that went away after the list was shown is not a project: nothing changes.
        QVERIFY(QFile::remove(other));
        // A file that has gone fails like any non-project open: an invalidProject toast, and the
        // current document keeps its path.
        QVERIFY(!run.await(
            [&](Persistence::Done done) { run.persistence.openFileCommand(other, done); }));
        QCOMPARE(run.ui.toasts.last(), msg(MessageKey::invalidProject));
        QCOMPARE(run.state.document().filePath(), plan);
        // After refresh, the deleted file is still listed, but with its second field false while
        // plan's is true.
        recent.refresh();
        QTRY_COMPARE(recent.entries(), (QList<RecentEntry>{{plan, true}, {other, false}}));
    }

    void templateBecomesANewUnsavedPlan_data()
    {
        QTest::addColumn<int>("index");
        // One row per shipped template, named by its message text so a failure points at the
        // template.
        for (int i = 0; i < shippedTemplates().size(); ++i)
            QTest::newRow(qPrintable(msg(shippedTemplates().at(i).name))) << i;
    }
    void templateBecomesANewUnsavedPlan()
    {
        QFETCH(int, index);
        const ShippedTemplate &shipped = shippedTemplates().at(index);
        Run run;
        QVERIFY(run.boot());
        QVERIFY(run.await([&](Persistence::Done done) {
            run.persistence.newFromTemplateCommand(shipped.resource, done);
        }));
        QCOMPARE(run.state.file().project.name, msg(shipped.name));
        // The plan is shifted to start from the fixed today, while the shipped text itself keeps
        // the date it was stored with.
        QCOMPARE(firstPlannedDay(run.state.file()).iso(), u"2027-06-14"_s);
        QVERIFY(!run.state.document().filePath());
        QCOMPARE(run.state.document().saveStatus(), SaveStatus::Unsaved);
        // A template opens with no file path, Unsaved status and no undo history.
        QVERIFY(run.state.document().undoSnapshots().isEmpty());
        QVERIFY(shippedTemplateText(shipped).contains("2027-01-04"));
    }

    void ownTemplatesAreKeptInTheirFolder()
    {
        Run run;
        QVERIFY(run.boot());
        // The commit marks the document as edited, which later makes the template command ask
        // before replacing it.
        run.state.commit([](ProjectDocument &d) { d.project.name = u"Dakkapel"_s; });
        // A name that tries to leave the folder stays inside it.
        const QString name = u"../../Dakkapel: standaard"_s;
        QVERIFY(
            run.await([&](Persistence::Done done) { run.persistence.saveAsTemplate(name, done); }));
        // Exactly one file appears inside the folder: the separators, the dots and the colon are
        // dropped from the name.
        const QString folder = folders.appData->filePath(u"sjablonen"_s);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"Dakkapel standaard.wdproj"_s});

        std::optional<TemplateList> listed;
        run.persistence.listTemplates([&listed](const TemplateList &list) { listed = list; });
        QTRY_VERIFY(listed);
        QCOMPARE(listed->templates.size(), 1);
        QCOMPARE(listed->templates.at(0).name, u"Dakkapel standaard"_s);

        // The edited project lives only in the autosave copy: asked about first.
        run.ui.confirmAnswers = {true};
        // The template's bytes are kept to prove that the later save never writes over it.
        const QByteArray kept = readFile(listed->templates.at(0).path);
        QVERIFY(run.await([&](Persistence::Done done) {
            run.persistence.newFromTemplateCommand(listed->templates.at(0).path, done);
        }));
        QCOMPARE(run.ui.questions, QStringList{msg(MessageKey::confirmLeave)});
        // The new document takes the template's project name and has no path, so saving must ask
        // for a location.
        QCOMPARE(run.state.file().project.name, u"Dakkapel"_s);
        QVERIFY(!run.state.document().filePath());
        // Saved, it goes where the user says, never over the template.
        run.ui.saveAnswers = {filePath(u"Dakkapel"_s)};
        QVERIFY(run.save(false));
        QVERIFY(QFile::exists(filePath(u"Dakkapel.wdproj"_s)));
        QCOMPARE(readFile(listed->templates.at(0).path), kept);

        QVERIFY(run.await([&](Persistence::Done done) {
            // Templates are removed by name, not by path; afterwards the folder holds no files.
            run.persistence.removeTemplate(listed->templates.at(0).name, done);
        }));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << u"Dakkapel"_s << u"Dakkapel.wdproj"_s;
        // Refused path characters are dropped, leading dots removed, runs of white space become
        // one trimmed space, a name with nothing left gives an empty string, and the stem is cut
        // to 80 characters.
        QTest::newRow("refused characters") << u"a/b\\c:d*e?f\"g<h>i|j"_s << u"abcdefghij.wdproj"_s;
        QTest::newRow("leading dots") << u"..verborgen"_s << u"verborgen.wdproj"_s;
        QTest::newRow("white space") << u"  twee\t\nregels  "_s << u"twee regels.wdproj"_s;
        QTest::newRow("nothing left") << u" / .. "_s << QString();
        QTest::newRow("long") << QString(120, u'x') << QString(80, u'x') + u".wdproj"_s;
    }
    void templateNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(templateFileName(name), file);
    }
};

QTEST_GUILESS_MAIN(TestRecentAndTemplates)
#include "tst_recentandtemplates.moc"
