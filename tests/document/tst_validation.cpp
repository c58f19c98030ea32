#include "document/validation.h"

#include <QTest>

using namespace wendra;

namespace {

const QString noMessage = QStringLiteral("(none)");

QString orNone(const std::optional<QString> &message)
{
    return message.value_or(noMessage);
}

// Phase ph1 with tasks a and b, linked a > b.
ProjectDocument plan()
{
    ProjectDocument document;
    document.phases = {Phase{QStringLiteral("ph1"), QStringLiteral("Ruwbouw"), 1, false}};
    for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
        Task task;
        task.id = id;
        task.phaseId = QStringLiteral("ph1");
        document.tasks.append(task);
    }
    document.dependencies = {
        Dependency{QStringLiteral("l1"), QStringLiteral("a"), QStringLiteral("b")}};
    return document;
}

TaskForm goodForm()
{
    TaskForm form;
    form.id = QStringLiteral("b");
    form.name = QStringLiteral("Fundering");
    form.phaseId = QStringLiteral("ph1");
    form.startDate = QStringLiteral("2026-09-01");
    form.endDate = QStringLiteral("2026-09-05");
    form.progress = QStringLiteral("40");
    form.predecessorId = QStringLiteral("a");
    return form;
}

} // namespace

class TestValidation : public QObject
{
    Q_OBJECT
private slots:
    void validateProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "Woning"
                               << "2026-09-01"
                               << "2026-12-22" << noMessage;
        QTest::newRow("one day") << "Woning"
                                 << "2026-09-01"
                                 << "2026-09-01" << noMessage;
        QTest::newRow("blank name first") << "  "
                                          << "nonsense"
                                          << ""
                                          << "Vul een projectnaam in.";
        QTest::newRow("invalid start") << "Woning"
                                       << "2026-02-30"
                                       << "2026-12-22"
                                       << "Vul een geldige datum in.";
        QTest::newRow("empty end") << "Woning"
                                   << "2026-09-01"
                                   << ""
                                   << "Vul een geldige datum in.";
        QTest::newRow("end before start")
            << "Woning"
            << "2026-09-02"
            << "2026-09-01"
            << QStringLiteral("De einddatum kan niet v\u00f3\u00f3r de startdatum liggen.");
    }
    void validateProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        ProjectInfo project;
        project.name = name;
        project.startDate = start;
        project.endDate = end;
        QCOMPARE(orNone(wendra::validateProject(project)), message);
    }

    void validateTask_data()
    {
        QTest::addColumn<TaskForm>("form");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("Voortgang moet tussen 0 en 100 liggen.");
        auto with = [](auto change) {
            TaskForm form = goodForm();
            change(form);
            return form;
        };
        QTest::newRow("valid") << goodForm() << noMessage;
        QTest::newRow("name first") << with([](TaskForm &f) {
            f.name = QStringLiteral(" ");
            f.startDate = QStringLiteral("x");
        }) << "Vul een naam in.";
        QTest::newRow("no phase") << with([](TaskForm &f) { f.phaseId.clear(); })
                                  << "Kies een fase.";
        QTest::newRow("unknown phase")
            << with([](TaskForm &f) { f.phaseId = QStringLiteral("gone"); }) << "Kies een fase.";
        QTest::newRow("empty date")
            << with([](TaskForm &f) { f.endDate.clear(); }) << "Vul een geldige datum in.";
        QTest::newRow("end before start")
            << with([](TaskForm &f) { f.endDate = QStringLiteral("2026-08-31"); })
            << QStringLiteral("De einddatum kan niet v\u00f3\u00f3r de startdatum liggen.");
        QTest::newRow("empty progress")
            << with([](TaskForm &f) { f.progress = QStringLiteral("  "); }) << range;
        QTest::newRow("progress 0")
            << with([](TaskForm &f) { f.progress = QStringLiteral("0"); }) << noMessage;
        QTest::newRow("progress 100")
            << with([](TaskForm &f) { f.progress = QStringLiteral("100"); }) << noMessage;
        QTest::newRow("progress 99.6")
            << with([](TaskForm &f) { f.progress = QStringLiteral("99.6"); }) << noMessage;
        QTest::newRow("progress 99,6")
            << with([](TaskForm &f) { f.progress = QStringLiteral("99,6"); }) << noMessage;
        QTest::newRow("progress 100.4")
            << with([](TaskForm &f) { f.progress = QStringLiteral("100.4"); }) << range;
        QTest::newRow("progress -0.2")
            << with([](TaskForm &f) { f.progress = QStringLiteral("-0.2"); }) << range;
        QTest::newRow("progress text")
            << with([](TaskForm &f) { f.progress = QStringLiteral("veel"); }) << range;
        QTest::newRow("progress infinite")
            << with([](TaskForm &f) { f.progress = QStringLiteral("inf"); }) << range;
        QTest::newRow("progress not a number")
            << with([](TaskForm &f) { f.progress = QStringLiteral("nan"); }) << range;
        QTest::newRow("cycle") << with([](TaskForm &f) {
            f.id = QStringLiteral("a");
            f.predecessorId = QStringLiteral("b");
        }) << "Deze voorganger veroorzaakt een kring.";
        QTest::newRow("own predecessor")
            << with([](TaskForm &f) { f.predecessorId = QStringLiteral("b"); })
            << "Deze voorganger veroorzaakt een kring.";
        QTest::newRow("new task never cycles") << with([](TaskForm &f) {
            f.id.reset();
            f.predecessorId = QStringLiteral("b");
        }) << noMessage;
    }
    void validateTask()
    {
        QFETCH(TaskForm, form);
        QFETCH(QString, message);
        QCOMPARE(orNone(wendra::validateTask(plan(), form)), message);
    }

    void validateMilestone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "Oplevering"
                               << "2026-12-22" << noMessage;
        QTest::newRow("blank name first") << "\t"
                                          << ""
                                          << "Vul een naam in.";
        QTest::newRow("no date") << "Oplevering"
                                 << ""
                                 << "Vul een geldige datum in.";
        QTest::newRow("impossible date") << "Oplevering"
                                         << "2026-13-01"
                                         << "Vul een geldige datum in.";
    }
    void validateMilestone()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QCOMPARE(orNone(wendra::validateMilestone(name, date)), message);
    }
};

QTEST_APPLESS_MAIN(TestValidation)
#include "tst_validation.moc"
