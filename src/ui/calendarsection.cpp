/*
 * Builds the calendar part of the project settings dialog: working weekdays, the duration unit,
 * this year's public holidays and closures. Each control reads the shown calendar from
 * state.file() and sends its edit through changeCalendar. That function copies the shown calendar,
 * applies one change and commits the whole calendar only when it differs, so a project without a
 * calendar gains one on its first real change. Every handler holds AppState by reference, so the
 * state must outlive the dialog's widgets. A shared fill function redraws the closure list after
 * each add, edit or delete.
 */
#include "calendarsection.h"

#include "core/appstate.h"
#include "dialogform.h"
#include "document/vocabulary.h"
#include "document/workcalendar.h"
#include "flowlayout.h"
#include "modaldialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// What the section shows for a project without a calendar: weekends only, no holidays off.
ProjectCalendar shownCalendar(const ProjectDocument &document)
{
    if (document.calendar)
        return *document.calendar;
    // Other fields take ProjectCalendar's defaults.
    ProjectCalendar none;
    none.publicHolidays = false;
    return none;
}

// Applies one change to the shown calendar as one commit; none when nothing changed.
void changeCalendar(AppState &state, const std::function<void(ProjectCalendar &)> &change)
{
    const ProjectCalendar before = shownCalendar(state.file());
    ProjectCalendar next = before;
    change(next);
    // Comparing first means an edit that changes nothing leaves no empty undo step. A project
    // without a calendar also stays without one.
    if (next == before)
        return;
    // The whole calendar is captured by value and written, replacing an absent calendar as well.
    state.commit([next](ProjectDocument &document) { document.calendar = next; });
}

// A widget of that name whose children stand one under the other, without margins.
QVBoxLayout *stackedBlock(QWidget *&block, const QString &name, int spacing)
{
    // The block comes back through the reference parameter and the layout as the result, so
    // callers get both.
    block = new QWidget;
    block->setObjectName(name);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QString periodText(const Closure &closure)
{
    return formatDateLong(closure.first) + u" \u2013 "_s + formatDateLong(closure.last);
}

QWidget *weekdayBoxes(AppState &state, QLabel *error)
{
    auto *row = new QWidget;
    row->setObjectName(u"calendar-workdays"_s);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const ProjectCalendar calendar = shownCalendar(state.file());
    // Weekday n is labelled with the day n - 1 after monday, so 1 is Monday and 7 is Sunday, the
    // numbering worksOn is given.
    const Day monday = "2024-01-01"_day;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        auto *box = new QCheckBox(weekdayAbbrev(monday + (weekday - 1)));
        box->setObjectName(u"calendar-weekday-%1"_s.arg(weekday));
        box->setChecked(calendar.worksOn(weekday));
        line->addWidget(box);
        QObject::connect(box, &QCheckBox::toggled, box, [&state, box, weekday, error](bool on) {
            // Worked: weekday 3 gives bit 1 << 2 = 4. If workdays is 4, unticking would leave 0,
            // so the box is ticked again.
            const quint8 bit = quint8(1u << (weekday - 1));
            // Read from the file at the moment of the toggle, not from the copy made at build
            // time, so earlier toggles count.
            const quint8 days = shownCalendar(state.file()).workdays;
            // A week without a working day would leave nothing to plan on.
            if (!on && (days & ~bit) == 0) {
                // Blocking signals while re-ticking keeps this handler from running again for the
                // restore.
                const QSignalBlocker quiet(box);
                box->setChecked(true);
                error->setText(msg(MessageKey::workdayRequired));
                return;
            }
            error->clear();
            changeCalendar(state, [bit, on](ProjectCalendar &next) {
                next.workdays = on ? next.workdays | bit : next.workdays & ~bit;
            });
        });
    }
    line->addStretch();
    return row;
}

QComboBox *unitChoice(AppState &state)
{
    QComboBox *choice =
        choiceList({{toText(DurationUnit::CalendarDays), msg(MessageKey::calendarDays)},
                    {toText(DurationUnit::Workdays), msg(MessageKey::workdays)}},
                   toText(shownCalendar(state.file()).durationUnit));
    choice->setObjectName(u"calendar-duration-unit"_s);
    // A value that does not parse falls back to calendar days.
    QObject::connect(choice, &QComboBox::currentIndexChanged, choice, [&state, choice] {
        const DurationUnit unit = durationUnitFromText(choice->currentData().toString())
                                      .value_or(DurationUnit::CalendarDays);
        changeCalendar(state, [unit](ProjectCalendar &next) { next.durationUnit = unit; });
    });
    return choice;
}

// The switch for the public holidays and, under it, this year's holidays with one each.
QWidget *holidayBoxes(AppState &state)
{
    QWidget *block = nullptr;
    QVBoxLayout *column = stackedBlock(block, u"calendar-holidays"_s, 6);
    const ProjectCalendar calendar = shownCalendar(state.file());
    auto *all = new QCheckBox(msg(MessageKey::publicHolidays));
    all->setObjectName(u"calendar-public-holidays"_s);
    all->setChecked(calendar.publicHolidays);
    column->addWidget(all);

    // The list shows the holidays of the year the dialog opens in. Each box edits a bit chosen by
    // the holiday, not by its date.
    const int year = Day::today().calendar().year;
    QWidget *list = nullptr;
    QVBoxLayout *rows = stackedBlock(list, u"calendar-holiday-list"_s, 4);
    const QList<HolidayDate> holidays = dutchPublicHolidays(year);
    for (const HolidayDate &date : holidays) {
        auto *box = new QCheckBox(holidayName(date.holiday) + u" \u00b7 "_s +
                                  weekdayAbbrev(date.day) + u' ' + formatDateLong(date.day));
        box->setObjectName(u"calendar-holiday-"_s + holidayKey(date.holiday));
        // A box is ticked while its holiday's bit is absent from skippedHolidays. Unticking adds
        // the bit.
        box->setChecked(!(calendar.skippedHolidays & holidayBit(date.holiday)));
        // Single holidays can be changed only while the public holidays switch is on.
        box->setEnabled(calendar.publicHolidays);
        rows->addWidget(box);
        const quint16 bit = holidayBit(date.holiday);
        QObject::connect(box, &QCheckBox::toggled, box, [&state, bit](bool on) {
            changeCalendar(state, [bit, on](ProjectCalendar &next) {
                next.skippedHolidays =
                    on ? next.skippedHolidays & ~bit : next.skippedHolidays | bit;
            });
        });
    }
    column->addWidget(list);
    // Switching off disables every box in the list and commits only the flag, so the skipped
    // holidays are kept.
    QObject::connect(all, &QCheckBox::toggled, all, [&state, list](bool on) {
        for (QCheckBox *box : list->findChildren<QCheckBox *>())
            box->setEnabled(on);
        changeCalendar(state, [on](ProjectCalendar &next) { next.publicHolidays = on; });
    });
    return block;
}

struct ClosureEditor
{
    QLineEdit *name;
    DateField *first;
    DateField *last;
    QPushButton *store;
    QLabel *error;
};

// The closures, each with "Bewerken" and "Verwijderen", then the fields that add a closure or,
// after "Bewerken", change one.
QWidget *closuresBlock(AppState &state)
{
    QWidget *block = nullptr;
    QVBoxLayout *column = stackedBlock(block, u"calendar-closures"_s, 6);
    QWidget *list = nullptr;
    QVBoxLayout *rows = stackedBlock(list, u"closure-list"_s, 4);
    column->addWidget(list);

    auto *fields = new QWidget;
    auto *fieldLine = new FlowLayout(fields, 8);
    fieldLine->setContentsMargins(0, 0, 0, 0);
    fieldLine->setSpacing(8);
    // Holds plain pointers and is copied by value into each handler, so every handler works on the
    // same widgets.
    ClosureEditor e{};
    e.name = textField({});
    e.name->setObjectName(u"closure-name"_s);
    e.name->setPlaceholderText(msg(MessageKey::closureName));
    e.name->setAccessibleName(msg(MessageKey::closureName));
    e.first = new DateField;
    e.first->setObjectName(u"closure-first"_s);
    e.first->edit()->setAccessibleName(msg(MessageKey::firstDay));
    e.first->edit()->setPlaceholderText(msg(MessageKey::firstDay));
    e.last = new DateField;
    e.last->setObjectName(u"closure-last"_s);
    e.last->edit()->setAccessibleName(msg(MessageKey::lastDay));
    e.last->edit()->setPlaceholderText(msg(MessageKey::lastDay));
    e.store = styledButton(msg(MessageKey::addClosure));
    e.store->setObjectName(u"closure-store"_s);
    fieldLine->addWidget(e.name);
    fieldLine->addWidget(e.first);
    fieldLine->addWidget(e.last);
    fieldLine->addWidget(e.store);
    column->addWidget(fields);
    e.error = errorLine();
    e.error->setObjectName(u"closure-error"_s);
    column->addWidget(e.error);

    // The closure being edited, by index; -1 while the fields add a new one.
    auto editing = std::make_shared<qsizetype>(-1);
    auto fill = std::make_shared<std::function<void()>>();
    // The QPointer turns null once the list widget is deleted, and a delayed fill then does
    // nothing.
    const QPointer<QWidget> shownList(list);
    // The store button's connection owns the filling; the rows only refer to it.
    const std::weak_ptr<std::function<void()>> refill = fill;
    *fill = [&state, shownList, rows, e, editing, refill] {
        if (!shownList)
            return;
        // Deleting each row widget also deletes its buttons and, with them, their connections.
        while (QLayoutItem *item = rows->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QList<Closure> closures = shownCalendar(state.file()).closures;
        // An empty list still shows a line, so the block does not collapse to nothing.
        if (closures.isEmpty()) {
            auto *empty = new QLabel(msg(MessageKey::closuresEmpty));
            setStyleClasses(empty, u"muted"_s);
            rows->addWidget(empty);
        }
        for (qsizetype i = 0; i < closures.size(); ++i) {
            const Closure &closure = closures.at(i);
            auto *row = new QWidget;
            // Rows are named by position, so names shift after a delete; the full rebuild keeps
            // them in step with the list.
            row->setObjectName(u"closure-%1"_s.arg(i));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *text = new QLabel(closure.name + u" \u00b7 "_s + periodText(closure));
            text->setObjectName(u"closure-text"_s);
            // A long name wraps rather than widening the dialog past its edge.
            text->setWordWrap(true);
            QPushButton *edit = styledButton(msg(MessageKey::edit));
            QPushButton *remove = styledButton(msg(MessageKey::delete_), u"danger"_s);
            edit->setObjectName(u"closure-edit"_s);
            remove->setObjectName(u"closure-delete"_s);
            line->addWidget(text, 1);
            line->addWidget(edit);
            line->addWidget(remove);
            rows->addWidget(row);
            // Loads a copy of the closure into the fields and remembers its position, so the store
            // button writes to that index.
            QObject::connect(edit, &QPushButton::clicked, edit, [e, editing, closure, i] {
                *editing = i;
                e.name->setText(closure.name);
                e.first->setValue(closure.first);
                e.last->setValue(closure.last);
                e.store->setText(msg(MessageKey::saveAction));
                e.error->clear();
                e.name->setFocus(Qt::OtherFocusReason);
            });
            // Deleting also leaves edit mode, so a later store adds a closure instead of
            // overwriting whatever shifted into the edited index.
            QObject::connect(remove, &QPushButton::clicked, remove,
                             [&state, editing, refill, shownList, i] {
                                 *editing = -1;
                                 // Checked again because the list may have changed since this row
                                 // was drawn. An index past the end removes nothing.
                                 changeCalendar(state, [i](ProjectCalendar &next) {
                                     if (i < next.closures.size())
                                         next.closures.removeAt(i);
                                 });
                                 // The row goes once its button's click has been handled.
                                 QTimer::singleShot(0, shownList.data(), [refill] {
                                     // Does nothing once the store button's connection, which owns
                                     // the fill function, is gone.
                                     if (const auto fill = refill.lock())
                                         (*fill)();
                                 });
                             });
        }
    };
    (*fill)();

    QObject::connect(e.store, &QPushButton::clicked, e.store, [&state, e, editing, fill] {
        const std::optional<Day> first = e.first->value();
        const std::optional<Day> last = e.last->value();
        // Missing dates become default Days only to build the value; the checks below stop such a
        // closure from being stored.
        Closure closure{e.name->text().trimmed(), first.value_or(Day()), last.value_or(Day())};
        std::optional<QString> problem;
        QWidget *field = e.name;
        // The first failing check wins: name, then readable dates, then order, then the limit.
        // With the name missing, field stays on the name edit.
        if (closure.name.isEmpty()) {
            problem = msg(MessageKey::closureNameRequired);
        } else if (!first || !last) {
            problem = msg(MessageKey::dateInvalid);
            // When only the last date is unreadable, the message points at the last field;
            // otherwise it points at the first.
            field = first ? e.last : e.first;
        } else if (closure.last < closure.first) {
            problem = msg(MessageKey::endBeforeStart);
            field = e.last;
        } else if (*editing < 0 &&
                   shownCalendar(state.file()).closures.size() >= ProjectCalendar::kMaxClosures) {
            // Only adding can pass kMaxClosures, because an edit replaces a closure in place.
            problem = QString(); // the file keeps no more; the button says nothing new
        }
        // When showValidation returns false, nothing is committed and the fields keep what was
        // typed.
        if (!showValidation(e.error, problem, field))
            return;
        const qsizetype index = *editing;
        // An edit index no longer within the list appends the closure instead.
        changeCalendar(state, [index, closure](ProjectCalendar &next) {
            if (index >= 0 && index < next.closures.size())
                next.closures[index] = closure;
            else
                next.closures.append(closure);
        });
        *editing = -1;
        // After storing, the fields go back to adding mode and the list is redrawn from the file.
        e.name->clear();
        e.first->setValue({});
        e.last->setValue({});
        e.store->setText(msg(MessageKey::addClosure));
        (*fill)();
    });
    return block;
}

} // namespace

// The error label is created before the weekday boxes so their handlers can write to it. It is
// placed directly under them.
void addCalendarSection(DialogForm *form, AppState &state)
{
    auto *title = new QLabel(msg(MessageKey::calendar));
    title->setObjectName(u"calendar-title"_s);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    form->addSpanning(title);
    QLabel *error = errorLine();
    error->setObjectName(u"calendar-error"_s);
    form->addRow(msg(MessageKey::workdays), weekdayBoxes(state, error));
    form->addSpanning(error);
    form->addRow(msg(MessageKey::durationUnit), unitChoice(state));
    // The {jaar} placeholder becomes the current year, the same year holidayBoxes lists.
    form->addRow(msg(MessageKey::holidaysOfYear)
                     .replace(u"{jaar}"_s, QString::number(Day::today().calendar().year)),
                 holidayBoxes(state), true);
    form->addRow(msg(MessageKey::closures), closuresBlock(state), true);
}

} // namespace wendra
