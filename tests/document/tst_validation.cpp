/*
 * Tests the three form validators, each of which returns an optional message. orNone maps an empty
 * optional to noMessage, so a valid row compares against "(none)". Project and milestone rows give
 * dates as text parsed with Day::fromExactIso, so empty or impossible dates reach the validator as
 * invalid days. Task rows start from goodForm, which is valid against plan(), and change one
 * field. Rows that break two fields at once show which check comes first.
 */
#include "document/validation.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace wendra;

namespace {

const QString noMessage = u"(none)"_s;

// noMessage is a plain string for the comparison, so "no message" and a message can be compared in
// the same column.
QString orNone(const std::optional<QString> &message)
{
    return message.value_or(noMessage);
}

// Phase ph1 with tasks a and b, linked a > b.
ProjectDocument plan()
{
    ProjectDocument document;
    document.phases = {Phase{u"ph1"_s, u"Ruwbouw"_s, 1, false}};
    for (const QString &id : {u"a"_s, u"b"_s}) {
        Task task;
        task.id = id;
        task.phaseId = u"ph1"_s;
        document.tasks.append(task);
    }
    document.dependencies = {Dependency{u"l1"_s, u"a"_s, u"b"_s}};
    return document;
}

// Edits task b with a as its predecessor, which repeats the existing link. So the form passes
// every check, including the cycle check.
TaskForm goodForm()
{
    TaskForm form;
    form.id = u"b"_s;
    form.name = u"Fundering"_s;
    form.phaseId = u"ph1"_s;
    form.startDate = "2026-09-01"_day;
    form.endDate = "2026-09-05"_day;
    form.progress = u"40"_s;
    form.predecessorId = u"a"_s;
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
        // A whitespace-only name with bad dates gives the name message, so the name check runs
        // before the date checks.
        QTest::newRow("blank name first") << "  "
                                          << "nonsense"
                                          << ""
                                          << "Vul een projectnaam in.";
        // The thirtieth of February does not exist, so the day parses as invalid.
        QTest::newRow("invalid start") << "Woning"
                                       << "2026-02-30"
                                       << "2026-12-22"
                                       << "Vul een geldige datum in.";
        QTest::newRow("empty end") << "Woning"
                                   << "2026-09-01"
                                   << ""
                                   << "Vul een geldige datum in.";
        // An end one day before the start fails, while equal days pass (the "one day" row).
        QTest::newRow("end before start")
            << "Woning"
            << "2026-09-02"
            << "2026-09-01" << u"De einddatum kan niet v\u00f3\u00f3r de startdatum liggen."_s;
    }
    void validateProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QCOMPARE(
            orNone(wendra::validateProject(name, Day::fromExactIso(start), Day::fromExactIso(end))),
            message);
    }

    void validateTask_data()
    {
        QTest::addColumn<TaskForm>("form");
        QTest::addColumn<QString>("message");
        const QString range = u"Voortgang moet tussen 0 en 100 liggen."_s;
        // Copies goodForm and applies one change, so each row differs from the valid form only
        // where shown.
        auto with = [](auto change) {
            TaskForm form = goodForm();
            change(form);
            return form;
        };
        QTest::newRow("valid") << goodForm() << noMessage;
        // The name message wins over the missing start date, so the name is checked first.
        QTest::newRow("name first") << with([](TaskForm &f) {
            f.name = u" "_s;
            f.startDate.reset();
        }) << "Vul een naam in.";
        QTest::newRow("no phase") << with([](TaskForm &f) { f.phaseId.clear(); })
                                  << "Kies een fase.";
        // A phase id that no phase in plan() carries counts the same as no phase.
        QTest::newRow("unknown phase")
            << with([](TaskForm &f) { f.phaseId = u"gone"_s; }) << "Kies een fase.";
        QTest::newRow("empty date")
            << with([](TaskForm &f) { f.endDate.reset(); }) << "Vul een geldige datum in.";
        QTest::newRow("end before start")
            << with([](TaskForm &f) { f.endDate = "2026-08-31"_day; })
            << u"De einddatum kan niet v\u00f3\u00f3r de startdatum liggen."_s;
        // Blank progress fails with the range message, not a separate one.
        QTest::newRow("empty progress") << with([](TaskForm &f) { f.progress = u"  "_s; }) << range;
        QTest::newRow("progress 0") << with([](TaskForm &f) { f.progress = u"0"_s; }) << noMessage;
        QTest::newRow("progress 100")
            << with([](TaskForm &f) { f.progress = u"100"_s; }) << noMessage;
        // The 99.6 and 99,6 rows pass, so both a point and a comma are read as the decimal sign.
        // 100.4 fails although it would round to 100, so the bound is checked on the unrounded
        // value.
        QTest::newRow("progress 99.6")
            << with([](TaskForm &f) { f.progress = u"99.6"_s; }) << noMessage;
        QTest::newRow("progress 99,6")
            << with([](TaskForm &f) { f.progress = u"99,6"_s; }) << noMessage;
        QTest::newRow("progress 100.4")
            << with([](TaskForm &f) { f.progress = u"100.4"_s; }) << range;
        QTest::newRow("progress -0.2")
            << with([](TaskForm &f) { f.progress = u"-0.2"_s; }) << range;
        QTest::newRow("progress text")
            << with([](TaskForm &f) { f.progress = u"veel"_s; }) << range;
        // Text that may parse as infinity or not-a-number is still rejected with the range
        // message.
        QTest::newRow("progress infinite")
            << with([](TaskForm &f) { f.progress = u"inf"_s; }) << range;
        QTest::newRow("progress not a number")
            << with([](TaskForm &f) { f.progress = u"nan"_s; }) << range;
        // Editing a with predecessor b reverses the existing link a > b, which would close a loop.
        QTest::newRow("cycle") << with([](TaskForm &f) {
            f.id = u"a"_s;
            f.predecessorId = u"b"_s;
        }) << "Deze voorganger veroorzaakt een kring.";
        // Task b named as its own predecessor counts as a loop.
        QTest::newRow("own predecessor") << with([](TaskForm &f) { f.predecessorId = u"b"_s; })
                                         << "Deze voorganger veroorzaakt een kring.";
        // A form without an id describes a task nobody depends on yet, so any predecessor is
        // accepted.
        QTest::newRow("new task never cycles") << with([](TaskForm &f) {
            f.id.reset();
            f.predecessorId = u"b"_s;
        }) << noMessage;
    }
    void validateTask()
    {
        QFETCH(TaskForm, form);
        QFETCH(QString, message);
        // plan() is rebuilt for every row, so no row can see another's changes.
        QCOMPARE(orNone(wendra::validateTask(plan(), form)), message);
    }

    void validateMilestone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "Oplevering"
                               << "2026-12-22" << noMessage;
        // A tab counts as blank, and the name is checked before the missing date.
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
        QCOMPARE(orNone(wendra::validateMilestone(name, Day::fromExactIso(date))), message);
    }
};

QTEST_APPLESS_MAIN(TestValidation)
#include "tst_validation.moc"
