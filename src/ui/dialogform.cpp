#include "dialogform.h"

#include "core/appstate.h"
#include "document/rounding.h"
#include "document/vocabulary.h"
#include "longtextfield.h"
#include "modaldialog.h"
#include "style/styletokens.h"
#include "timeline/layoutmode.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int labelWidth = 140;
constexpr int topLabelOffset = 6;
constexpr int stackedLabelGap = 4;
constexpr int multiLineMinimum = 72;
constexpr int multiLineInitial = 84;

// The grip in the lower right corner of a multi-line field: dragging it makes the field taller
// or shorter, never lower than its minimum. The width stays with the form.
class HeightGrip : public QWidget
{
public:
    explicit HeightGrip(QPlainTextEdit *field) : QWidget(field), m_field(field)
    {
        setObjectName(u"resize-grip"_s);
        setCursor(Qt::SizeVerCursor);
        setFixedSize(size, size);
        field->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressY = event->globalPosition().y();
        m_startHeight = m_field->height();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int moved = qRound(event->globalPosition().y() - m_pressY);
        m_field->setFixedHeight(qMax(multiLineMinimum, m_startHeight + moved));
        event->accept();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tokenColour(tokens::muted), 1));
        const double end = size - 1.5;
        for (const double length : {8.0, 4.0})
            painter.drawLine(QPointF(end - length, end), QPointF(end, end - length));
    }

private:
    void place()
    {
        // Inside the field's border, clear of its rounded corner.
        move(m_field->width() - size - 2, m_field->height() - size - 2);
        raise();
    }

    static constexpr int size = 12;
    QPlainTextEdit *m_field;
    double m_pressY = 0;
    int m_startHeight = 0;
};

constexpr int popupGap = 2; // between a field and the list or calendar it opens

// Keeps a pop-up on the screen of `owner`, clear of the screen's edges where it can.
QPoint keptOnScreen(const QWidget *owner, QPoint at, QSize size)
{
    if (const QScreen *screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - size.width())));
        at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() + 1 - size.height())));
    }
    return at;
}

// A drop-down whose list opens flush with the field's left edge, just below it (or above it,
// where Qt found no room below). Qt's own placement lets the list cover the field's bottom
// border.
class ChoiceList : public QComboBox
{
public:
    void showPopup() override
    {
        QComboBox::showPopup();
        QWidget *popup = view()->window();
        if (popup == window() || !popup->isVisible())
            return;
        const QPoint field = mapToGlobal(QPoint());
        const bool above = popup->geometry().center().y() < field.y();
        const int top =
            above ? field.y() - popupGap - popup->height() : field.y() + height() + popupGap;
        popup->move(keptOnScreen(this, QPoint(field.x(), top), popup->size()));
    }
};

} // namespace

DialogForm::DialogForm(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(u"form"_s);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnMinimumWidth(0, labelWidth);
    m_grid->setColumnStretch(1, 1);
}

QLabel *DialogForm::addRow(const QString &label, QWidget *control, bool top)
{
    auto *text = new QLabel(label);
    text->setBuddy(control);
    if (top)
        setStyleClasses(text, u"top"_s);
    m_rows.append({text, control, top});
    placeRow(int(m_rows.size()) - 1);
    return text;
}

void DialogForm::addSpanning(QWidget *widget)
{
    m_rows.append({nullptr, widget, false});
    placeRow(int(m_rows.size()) - 1);
}

void DialogForm::placeRow(int index)
{
    const Row &row = m_rows.at(index);
    if (!row.label) {
        m_grid->addWidget(row.control, index, 0, 1, 2);
        return;
    }
    if (m_stacked) {
        // One cell across the form: the label, 4 px, its control.
        auto *cell = new QVBoxLayout;
        cell->setSpacing(stackedLabelGap);
        row.label->setMinimumWidth(0);
        row.label->setMaximumWidth(QWIDGETSIZE_MAX);
        row.label->setContentsMargins(0, 0, 0, 0);
        // A form lower than it wants scrolls; its labels are never squeezed off their fields.
        row.label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        cell->addWidget(row.label);
        // At the top of the room it gets: a field of fixed height would be centred in it.
        cell->addWidget(row.control, 0, Qt::AlignTop);
        // Height the row gets beyond the cell's own stays below the control.
        cell->addStretch(1);
        m_grid->addLayout(cell, index, 0, 1, 2);
        return;
    }
    row.label->setFixedWidth(labelWidth);
    row.label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row.label->setContentsMargins(0, row.top ? topLabelOffset : 0, 0, 0);
    m_grid->addWidget(row.label, index, 0, row.top ? Qt::AlignTop : Qt::AlignVCenter);
    m_grid->addWidget(row.control, index, 1);
}

void DialogForm::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    // Taking the items out leaves the widgets where they are, children of the form.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (QLayout *cell = item->layout()) {
            while (QLayoutItem *inner = cell->takeAt(0))
                delete inner;
        }
        delete item;
    }
    m_grid->setColumnMinimumWidth(0, stacked ? 0 : labelWidth);
    for (int index = 0; index < m_rows.size(); ++index)
        placeRow(index);
}

void DialogForm::followWindow()
{
    QWidget *shown = window();
    if (shown != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = shown;
        if (m_window)
            m_window->installEventFilter(this);
    }
    // A dialog still being put together is a window of its own, of no particular width.
    setStacked(m_window && m_window->isVisible() &&
               shellMode(m_window->width()) == ShellMode::Phone);
}

bool DialogForm::event(QEvent *event)
{
    // Polished as it is shown, before the first layout: the dialog takes its size from the
    // form's.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        followWindow();
    return QWidget::event(event);
}

bool DialogForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        followWindow();
    return QWidget::eventFilter(watched, event);
}

QLabel *DialogForm::addHint(const QString &text)
{
    auto *hint = new QLabel(text);
    setStyleClasses(hint, u"hint"_s);
    hint->setWordWrap(true);
    addSpanning(hint);
    return hint;
}

QLabel *errorLine()
{
    auto *error = new QLabel;
    setStyleClasses(error, u"form-error"_s);
    error->setObjectName(u"form-error"_s);
    error->setWordWrap(true);
    error->setMinimumHeight(error->fontMetrics().height());
    error->setAccessibleDescription(u"alert"_s);
    return error;
}

bool showValidation(QLabel *error, const std::optional<QString> &message, QWidget *field)
{
    error->setText(message.value_or(QString()));
    if (!message)
        return true;
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto *text =
                qobject_cast<QLineEdit *>(field->focusProxy() ? field->focusProxy() : field))
            text->selectAll();
    }
    return false;
}

QLabel *DialogForm::addErrorLine()
{
    QLabel *error = errorLine();
    addSpanning(error);
    return error;
}

std::optional<Day> readTypedDate(const QString &text)
{
    static const QRegularExpression dutch(u"^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"_s);
    if (const std::optional<Day> day = Day::fromExactIso(text.trimmed()))
        return day;
    const QRegularExpressionMatch match = dutch.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString iso = match.captured(3) + QLatin1Char('-') +
                        match.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
                        match.captured(1).rightJustified(2, QLatin1Char('0'));
    return Day::fromExactIso(iso);
}

DateField::DateField(std::optional<Day> value, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit), m_calendar(new QToolButton)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_edit->setPlaceholderText(u"dd-mm-jjjj"_s);
    row->addWidget(m_edit, 1);
    m_calendar->setObjectName(u"date-button"_s);
    m_calendar->setIcon(QIcon(u":/style/chevron-down.svg"_s));
    // The drop-down lists' chevron, at its own size in every shell mode.
    m_calendar->setIconSize(QSize(10, 6));
    m_calendar->setToolTip(u"Kalender"_s);
    m_calendar->setAccessibleName(u"Kalender"_s);
    m_calendar->setFocusPolicy(Qt::NoFocus);
    m_calendar->setFixedWidth(30);
    row->addWidget(m_calendar);
    setFocusProxy(m_edit);
    if (value)
        setValue(*value);
    connect(m_edit, &QLineEdit::textChanged, this, &DateField::changed);
    connect(m_calendar, &QToolButton::clicked, this, &DateField::openCalendar);
}

std::optional<Day> DateField::value() const
{
    return readTypedDate(m_edit->text());
}

void DateField::setValue(Day value)
{
    m_edit->setText(formatDateLong(value));
}

void DateField::openCalendar()
{
    // A framed pop-up around the calendar: a bare calendar window has no border to set it off
    // from the dialog behind it.
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(u"calendar-pop"_s);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setAttribute(Qt::WA_StyledBackground);
    auto *frame = new QVBoxLayout(popup);
    frame->setContentsMargins(6, 6, 6, 6);
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(u"calendar"_s);
    calendar->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weekends in the muted text colour rather than the default red, like the time header.
    QTextCharFormat weekend;
    weekend.setForeground(tokenColour(tokens::muted));
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat head;
    head.setForeground(tokenColour(tokens::muted));
    head.setFontWeight(tokens::weightSemiBold);
    head.setBackground(tokenColour(tokens::header));
    calendar->setHeaderTextFormat(head);
    frame->addWidget(calendar);
    if (const std::optional<Day> current = value()) {
        const CalendarDate shown = current->calendar();
        calendar->setSelectedDate(QDate(shown.year, shown.month, shown.day));
    }
    // A click on a day or Enter on the highlighted day picks it.
    const auto pick = [this, popup](QDate date) {
        setValue(Day::fromCalendar({date.year(), date.month(), date.day()}));
        popup->close();
        m_edit->setFocus(Qt::PopupFocusReason);
    };
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    popup->adjustSize();
    // Right-aligned below the field, or above it where the screen ends below.
    QPoint at = mapToGlobal(QPoint(width() - popup->width(), height() + popupGap));
    if (const QScreen *shown = screen();
        shown && at.y() + popup->height() > shown->availableGeometry().bottom() + 1)
        at.setY(mapToGlobal(QPoint()).y() - popupGap - popup->height());
    at = keptOnScreen(this, at, popup->size());
    popup->move(at);
    popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

NumberField::NumberField(int minimum, int maximum, const QString &text, QWidget *parent)
    : QLineEdit(text, parent), m_minimum(minimum), m_maximum(maximum)
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void NumberField::acceptDigitsOnly()
{
    static const QRegularExpression digits(u"[0-9]*"_s);
    setValidator(new QRegularExpressionValidator(digits, this));
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        bool ok = false;
        const double current =
            text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        const int base = ok ? int(roundHalfUp(current)) : m_minimum;
        const int step = event->key() == Qt::Key_Up ? 1 : -1;
        setText(QString::number(qBound(m_minimum, base + step, m_maximum)));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QComboBox *choiceList(const QList<QPair<QString, QString>> &choices, const QString &selected)
{
    auto *list = new ChoiceList;
    for (const auto &[value, label] : choices)
        list->addItem(label, value);
    const int index = list->findData(selected);
    list->setCurrentIndex(index >= 0 ? index : 0);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    // Every entry shows when the screen has room; the screen alone limits a long list.
    list->setMaxVisibleItems(qMax(1, list->count()));
    // The styled delegate draws the entries with the style sheet's rows; the default one
    // ignores them.
    list->setItemDelegate(new QStyledItemDelegate(list));
    // Every entry is one line of one font, so the first entry's size stands for all. Measuring
    // each one instead made a list of thousands of tasks lay out its entries again on every
    // style, font and parent change of the dialog, and the dialog took seconds to open. The
    // entries still span the whole width of the pop-up.
    if (auto *entries = qobject_cast<QListView *>(list->view()))
        entries->setUniformItemSizes(true);
    return list;
}

QLineEdit *textField(const QString &text)
{
    auto *field = new QLineEdit;
    holdLongText(field, text);
    return field;
}

QPlainTextEdit *multiLineField(const QString &text)
{
    auto *field = new QPlainTextEdit;
    holdLongText(field, text);
    field->setTabChangesFocus(true);
    field->setFixedHeight(multiLineInitial);
    new HeightGrip(field);
    return field;
}

QLabel *readonlyText(const QString &text)
{
    auto *label = new QLabel(text);
    setStyleClasses(label, u"readonly"_s);
    return label;
}

QPushButton *styledButton(const QString &text, const QString &classes, const QString &tooltip)
{
    auto *button = new QPushButton(text);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    setStyleClasses(button, classes.isEmpty() ? u"btn"_s : u"btn "_s + classes);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    return button;
}

QWidget *actionRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QWidget;
    row->setObjectName(u"dialog-actions"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const auto isDanger = [](const QPushButton *button) {
        return button->property("class").toString().split(u' ').contains("danger"_L1);
    };
    // A danger button takes the free room on its right, so that it and the buttons before it
    // sit at the left end; without one the row is right-aligned as a whole.
    if (std::none_of(buttons.cbegin(), buttons.cend(), isDanger))
        layout->addStretch(1);
    for (QPushButton *button : buttons) {
        layout->addWidget(button);
        if (isDanger(button))
            layout->addStretch(1);
    }
    return row;
}

std::function<void()> closeThenRemove(AppState &state, ModalDialog &modal,
                                      const std::optional<QString> &id,
                                      void (*remove)(ProjectDocument &, const QString &))
{
    return [&state, &modal, id, remove] {
        modal.closeModal();
        if (id)
            state.commit([id = *id, remove](ProjectDocument &document) { remove(document, id); });
    };
}

QWidget *editorActions(const std::function<void()> &remove, const std::function<void()> &cancel,
                       const std::function<void()> &save)
{
    QPushButton *removeButton =
        styledButton(msg(MessageKey::delete_), u"danger"_s, msg(MessageKey::deleteTitle));
    QPushButton *cancelButton = styledButton(msg(MessageKey::cancel));
    QPushButton *saveButton = styledButton(msg(MessageKey::saveAction), u"primary"_s);
    removeButton->setObjectName(u"delete"_s);
    cancelButton->setObjectName(u"cancel"_s);
    saveButton->setObjectName(u"save"_s);
    QObject::connect(removeButton, &QPushButton::clicked, removeButton, remove);
    QObject::connect(cancelButton, &QPushButton::clicked, cancelButton, cancel);
    QObject::connect(saveButton, &QPushButton::clicked, saveButton, save);
    return actionRow({removeButton, cancelButton, saveButton});
}

} // namespace wendra
