/*
 * Builds and runs the modal editor for one task, either new or existing. openTaskEditor reads the
 * document, fills the controls from the task or from defaults, and lays them out in a DialogForm.
 * It wires date changes to the duration label and, in workday-counting projects, to a workdays
 * field. On save it gathers the controls into a TaskForm and validates it against the current
 * file. A failure puts the message in the error line and points at the matching control. Otherwise
 * it commits the task in one state.commit, optionally moving its successors along with the new end
 * date.
 */
#include "taskeditor.h"

#include "core/appstate.h"
#include "dialogform.h"
#include "document/links.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/rounding.h"
#include "document/showntext.h"
#include "document/validation.h"
#include "document/vocabulary.h"
#include "document/workcalendar.h"
#include "longtextfield.h"
#include "modaldialog.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Linear search by id; returns nullptr when no task has it. The pointer points into
// document.tasks, so it is valid only while that list is unchanged.
const Task *findTask(const ProjectDocument &document, const QString &id)
{
    const auto at = std::find_if(document.tasks.cbegin(), document.tasks.cend(),
                                 [&id](const Task &task) { return task.id == id; });
    return at == document.tasks.cend() ? nullptr : &*at;
}

// Shows a dash when either date is missing or the end lies before the start; otherwise the
// calendar formats the span.
QString durationText(std::optional<Day> start, std::optional<Day> end, const WorkCalendar &calendar)
{
    if (!start || !end || *end < *start)
        return u"—"_s;
    return calendar.durationText(*start, *end);
}

// The longest task a working-day count sets the end for: some forty years of working days.
constexpr int kMaxWorkdays = 9999;

// A project counted in working days gets a field that sets the end from a number of working
// days; typing into it moves the end, and moving the dates shows their count in it.
void addWorkdaysField(DialogForm *form, DateField *start, DateField *end,
                      const WorkCalendar &calendar)
{
    // Gives an empty count for missing or reversed dates. The calendar is captured by copy, so
    // these lambdas keep working after openTaskEditor's local calendar is gone.
    const auto count = [calendar, start, end]() -> QString {
        const std::optional<Day> first = start->value();
        const std::optional<Day> last = end->value();
        if (!first || !last || *last < *first)
            return {};
        return QString::number(calendar.workingDaysBetween(*first, *last));
    };
    // The field accepts 1 to kMaxWorkdays and starts with the count of the current dates.
    auto *field = new NumberField(1, kMaxWorkdays, count());
    field->acceptDigitsOnly();
    field->setObjectName(u"task-workdays"_s);
    form->addRow(msg(MessageKey::workdaysDuration), field);
    // The end field is the connection's context, so the connection ends when that field is
    // destroyed.
    QObject::connect(field, &QLineEdit::textEdited, end,
                     [calendar, start, end](const QString &text) {
                         // toInt yields 0 for empty or non-numeric text, so a cleared field, an
                         // out-of-range number or a missing start leaves the end untouched. Typing
                         // 5 sets the end to endAfterWorkingDays(start, 5).
                         const int days = text.toInt();
                         const std::optional<Day> first = start->value();
                         if (days < 1 || days > kMaxWorkdays || !first)
                             return;
                         end->setValue(calendar.endAfterWorkingDays(*first, days));
                     });
    // Skipped while the field has focus, so the count recomputed from the end it just set does not
    // overwrite what the user is typing.
    const auto follow = [field, count] {
        if (!field->hasFocus())
            field->setText(count());
    };
    QObject::connect(start, &DateField::changed, field, follow);
    QObject::connect(end, &DateField::changed, field, follow);
}

// The editor's widgets, gathered so that saving, validation and duration updates can reach them.
// Copies hold the same widget pointers.
struct TaskControls
{
    QLineEdit *name;
    QComboBox *phase;
    QComboBox *party;
    DateField *start;
    DateField *end;
    QLabel *duration;
    QComboBox *status;
    QComboBox *priority;
    NumberField *progress;
    QComboBox *predecessor;
    QPlainTextEdit *notes;
    QCheckBox *follow; // existing tasks only
    QLabel *error;
};

TaskForm collectForm(const std::optional<QString> &id, const TaskControls &c)
{
    TaskForm form;
    form.id = id;
    form.name = fieldText(c.name);
    form.phaseId = c.phase->currentData().toString();
    form.partyId = c.party->currentData().toString();
    form.startDate = c.start->value();
    form.endDate = c.end->value();
    // The combo index maps back through statusOrder, the same order the choices were built in. An
    // index outside it, such as -1 for no selection, falls back to NotStarted; priority works the
    // same way with Normal.
    form.status = statusOrder().value(c.status->currentIndex(), TaskStatus::NotStarted);
    form.priority = priorityOrder().value(c.priority->currentIndex(), TaskPriority::Normal);
    // Progress stays as typed text, which validation then judges.
    form.progress = c.progress->text();
    form.notes = fieldText(c.notes);
    form.predecessorId = c.predecessor->currentData().toString();
    return form;
}

// The control a validation message of the task editor is about.
QWidget *fieldOf(const TaskControls &c, const QString &message)
{
    // Matches on the exact message text; any message not listed here points at the name field.
    if (message == msg(MessageKey::phaseRequired))
        return c.phase;
    // An invalid date blames the start field when the start is empty, and the end field otherwise.
    if (message == msg(MessageKey::dateInvalid))
        return c.start->value() ? c.end : c.start;
    if (message == msg(MessageKey::endBeforeStart))
        return c.end;
    if (message == msg(MessageKey::progressRange))
        return c.progress;
    if (message == msg(MessageKey::cycle))
        return c.predecessor;
    return c.name;
}

} // namespace

void openTaskEditor(AppState &state, ModalDialog &modal, const QString &taskId,
                    const QString &phaseId, const std::function<void(const QString &)> &toast)
{
    // Read only while the dialog is built; save reads state.file() again when it runs.
    const ProjectDocument &document = state.file();
    const Task *existing = taskId.isEmpty() ? nullptr : findTask(document, taskId);
    // A task id that is not in the document opens nothing. So does a document without phases,
    // since every task needs one.
    if (!taskId.isEmpty() && !existing)
        return;
    const QList<Phase> phases = phasesInOrder(document);
    if (phases.isEmpty())
        return;

    Task initial;
    QString predecessor;
    if (existing) {
        initial = *existing;
        predecessor = predecessorOf(document, existing->id);
    } else {
        // A new task takes the given phase, or else the first phase. Its dates run from the
        // default date to four days later, for example day 10 to day 14.
        const Day day = defaultRecordDate(document);
        initial.phaseId = phaseId.isEmpty() ? phases.first().id : phaseId;
        initial.startDate = day;
        initial.endDate = day + 4;
    }

    QList<QPair<QString, QString>> phaseChoices;
    for (const Phase &phase : phases)
        phaseChoices.append({phase.id, shownText(phase.name)});
    // The empty id stands for "no party"; the predecessor list below uses it the same way.
    QList<QPair<QString, QString>> partyChoices{{QString(), msg(MessageKey::none)}};
    for (const Party &party : document.parties)
        partyChoices.append({party.id, shownText(partyDisplayName(party))});
    QList<QPair<QString, QString>> statusChoices;
    for (TaskStatus status : statusOrder())
        statusChoices.append({toText(status), statusLabel(status)});
    QList<QPair<QString, QString>> priorityChoices;
    for (TaskPriority priority : priorityOrder())
        priorityChoices.append({toText(priority), priorityLabel(priority)});
    QList<QPair<QString, QString>> predecessorChoices{{QString(), msg(MessageKey::none)}};
    QHash<QString, QList<Task>> tasksByPhase = tasksInOrderByPhase(document);
    for (const Phase &phase : phases) {
        // take(): a second phase with the same id does not offer the same tasks again.
        for (const Task &task : tasksByPhase.take(phase.id)) {
            // The edited task is left out, so it cannot be chosen as its own predecessor.
            if (!existing || task.id != existing->id)
                predecessorChoices.append(
                    {task.id, shownText(phase.name) + u" — "_s + shownText(task.name)});
        }
    }

    auto *form = new DialogForm;
    // Value-initialised, so follow stays null for a new task; save relies on that to tell that the
    // checkbox is absent.
    TaskControls c{};
    c.name = textField(initial.name);
    c.phase = choiceList(phaseChoices, initial.phaseId);
    c.party = choiceList(partyChoices, initial.partyId);
    c.start = new DateField(initial.startDate);
    c.end = new DateField(initial.endDate);
    // The calendar is built once, from the document as it was when the dialog opened.
    const WorkCalendar calendar = WorkCalendar::of(document);
    c.duration = readonlyText(durationText(initial.startDate, initial.endDate, calendar));
    c.status = choiceList(statusChoices, toText(initial.status));
    c.priority = choiceList(priorityChoices, toText(initial.priority));
    c.progress = new NumberField(0, 100, QString::number(initial.progress));
    c.progress->acceptDigitsOnly();
    c.predecessor = choiceList(predecessorChoices, predecessor);
    c.notes = multiLineField(initial.notes);
    c.name->setObjectName(u"task-name"_s);
    c.phase->setObjectName(u"task-phase"_s);
    c.party->setObjectName(u"task-party"_s);
    c.start->setObjectName(u"task-start"_s);
    c.end->setObjectName(u"task-end"_s);
    c.duration->setObjectName(u"task-duration"_s);
    c.status->setObjectName(u"task-status"_s);
    c.priority->setObjectName(u"task-priority"_s);
    c.progress->setObjectName(u"task-progress"_s);
    c.predecessor->setObjectName(u"task-predecessor"_s);
    c.notes->setObjectName(u"task-notes"_s);

    form->addRow(msg(MessageKey::task), c.name);
    form->addRow(msg(MessageKey::phase), c.phase);
    form->addRow(msg(MessageKey::party), c.party);
    form->addRow(msg(MessageKey::start), c.start);
    form->addRow(msg(MessageKey::end), c.end);
    form->addRow(msg(MessageKey::duration), c.duration);
    if (calendar.countsWorkdays())
        addWorkdaysField(form, c.start, c.end, calendar);
    form->addRow(msg(MessageKey::status), c.status);
    form->addRow(msg(MessageKey::priority), c.priority);
    form->addRow(msg(MessageKey::progress), c.progress);
    form->addRow(msg(MessageKey::predecessor), c.predecessor);
    form->addHint(msg(MessageKey::predecessorHint));
    form->addRow(msg(MessageKey::notes), c.notes, true);
    if (existing) {
        c.follow = new QCheckBox(msg(MessageKey::moveSuccessors));
        c.follow->setObjectName(u"task-follow"_s);
        c.follow->setChecked(state.view().movesSuccessors());
        form->addSpanning(c.follow);
    }
    c.error = form->addErrorLine();

    // Captures the controls by copy, so it can still reach the widgets after this function
    // returns.
    const auto updateDuration = [c, calendar] {
        c.duration->setText(durationText(c.start->value(), c.end->value(), calendar));
    };
    QObject::connect(c.start, &DateField::changed, c.duration, updateDuration);
    QObject::connect(c.end, &DateField::changed, c.duration, updateDuration);

    const std::optional<QString> editedId =
        existing ? std::optional<QString>(existing->id) : std::nullopt;
    // Returns false to keep the dialog open when validation fails. state and modal are captured by
    // reference, so both must outlive the dialog.
    const auto save = [&state, &modal, c, editedId, toast] {
        const TaskForm values = collectForm(editedId, c);
        const std::optional<QString> message = validateTask(state.file(), values);
        if (!showValidation(c.error, message, message ? fieldOf(c, *message) : nullptr))
            return false;
        // A new task gets its id here, before the commit, so that the selection set below can
        // already name it.
        const QString id = editedId.value_or(newId());
        const bool follow = c.follow && c.follow->isChecked();
        // The view's move-successors preference is written only when the checkbox exists and its
        // value differs from the current setting.
        if (c.follow && follow != state.view().movesSuccessors())
            state.view().setMovesSuccessors(follow);
        state.view().setSelection(Selection{SelectionKind::Task, id});
        qsizetype followed = 0;
        // followed is filled in by the commit callback and read afterwards for the toast.
        state.commit([id, isNew = !editedId, values, follow, &followed](ProjectDocument &document) {
            // The task's end date is read before storeTask overwrites it. moveSuccessorsAlong then
            // shifts the successors by the change from that old end to the new one. An index of -1
            // means nothing follows: the checkbox is off, or the task is new.
            const qsizetype task = follow ? LinkGraph(document).indexOf(id) : -1;
            const Day endBefore = task >= 0 ? document.tasks[task].endDate : Day();
            storeTask(document, id, isNew, values);
            if (task >= 0)
                followed = moveSuccessorsAlong(document, task, endBefore, *values.endDate);
        });
        modal.closeModal();
        // The toast appears only when successors actually moved and a toast callback was given.
        if (followed > 0 && toast)
            toast(successorsMovedLabel(followed));
        return true;
    };
    const auto remove = closeThenRemove(state, modal, editedId, &removeTask);

    QString title = msg(MessageKey::newTask);
    // An existing task with an empty name gets the generic "task" title.
    if (existing)
        title = existing->name.isEmpty() ? msg(MessageKey::task) : existing->name;
    modal.openDialog(title, form,
                     editorActions(
                         remove, [&modal] { modal.closeModal(); }, save),
                     save);
}

} // namespace wendra
