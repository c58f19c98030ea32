#include "dialogform.h"

#include "core/appstate.h"
#include "document/vocabulary.h"
#include "modaldialog.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace wendra {

namespace {
constexpr int labelWidth = 140;
constexpr int topLabelOffset = 6;
} // namespace

DialogForm::DialogForm(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("form"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnMinimumWidth(0, labelWidth);
    m_grid->setColumnStretch(1, 1);
}

QLabel *DialogForm::addRow(const QString &label, QWidget *control, bool top)
{
    const int row = m_grid->rowCount();
    auto *text = new QLabel(label);
    text->setFixedWidth(labelWidth);
    text->setBuddy(control);
    if (top) {
        setStyleClasses(text, QStringLiteral("top"));
        text->setContentsMargins(0, topLabelOffset, 0, 0);
        m_grid->addWidget(text, row, 0, Qt::AlignTop);
    } else {
        m_grid->addWidget(text, row, 0, Qt::AlignVCenter);
    }
    m_grid->addWidget(control, row, 1);
    return text;
}

void DialogForm::addSpanning(QWidget *widget)
{
    m_grid->addWidget(widget, m_grid->rowCount(), 0, 1, 2);
}

QLabel *DialogForm::addHint(const QString &text)
{
    auto *hint = new QLabel(text);
    setStyleClasses(hint, QStringLiteral("hint"));
    hint->setWordWrap(true);
    addSpanning(hint);
    return hint;
}

QLabel *errorLine()
{
    auto *error = new QLabel;
    setStyleClasses(error, QStringLiteral("form-error"));
    error->setObjectName(QStringLiteral("form-error"));
    error->setWordWrap(true);
    error->setMinimumHeight(error->fontMetrics().height());
    error->setAccessibleDescription(QStringLiteral("alert"));
    return error;
}

QLabel *DialogForm::addErrorLine()
{
    QLabel *error = errorLine();
    addSpanning(error);
    return error;
}

IsoDate readTypedDate(const QString &text)
{
    static const QRegularExpression dutch(
        QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})\\s*$"));
    const QString trimmed = text.trimmed();
    if (isValidIsoDate(trimmed))
        return trimmed;
    const QRegularExpressionMatch match = dutch.match(text);
    if (!match.hasMatch())
        return {};
    const IsoDate iso = match.captured(3) + QLatin1Char('-') +
                        match.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
                        match.captured(1).rightJustified(2, QLatin1Char('0'));
    return isValidIsoDate(iso) ? iso : IsoDate();
}

DateField::DateField(const IsoDate &value, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit), m_calendar(new QToolButton)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_edit->setPlaceholderText(QStringLiteral("dd-mm-jjjj"));
    row->addWidget(m_edit, 1);
    m_calendar->setText(QStringLiteral("▾"));
    m_calendar->setToolTip(QStringLiteral("Kalender"));
    m_calendar->setAccessibleName(QStringLiteral("Kalender"));
    m_calendar->setFocusPolicy(Qt::NoFocus);
    m_calendar->setFixedWidth(30);
    row->addWidget(m_calendar);
    setFocusProxy(m_edit);
    setValue(value);
    connect(m_edit, &QLineEdit::textChanged, this, &DateField::changed);
    connect(m_calendar, &QToolButton::clicked, this, &DateField::openCalendar);
}

IsoDate DateField::value() const
{
    return readTypedDate(m_edit->text());
}

void DateField::setValue(const IsoDate &value)
{
    m_edit->setText(isValidIsoDate(value) ? formatDateLong(value) : value);
}

void DateField::openCalendar()
{
    auto *popup = new QCalendarWidget;
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    popup->setFirstDayOfWeek(Qt::Monday);
    popup->setGridVisible(false);
    const IsoDate current = value();
    if (!current.isEmpty())
        popup->setSelectedDate(QDate::fromString(current, Qt::ISODate));
    connect(popup, &QCalendarWidget::clicked, this, [this, popup](QDate date) {
        setValue(date.toString(Qt::ISODate));
        popup->close();
        m_edit->setFocus(Qt::PopupFocusReason);
    });
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(width() - popup->width(), height() + 2)));
    popup->show();
}

NumberField::NumberField(int minimum, int maximum, const QString &text, QWidget *parent)
    : QLineEdit(text, parent), m_minimum(minimum), m_maximum(maximum)
{
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        bool ok = false;
        const double current =
            text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        const int base = ok ? int(std::floor(current + 0.5)) : m_minimum;
        const int step = event->key() == Qt::Key_Up ? 1 : -1;
        setText(QString::number(qBound(m_minimum, base + step, m_maximum)));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QComboBox *choiceList(const QList<QPair<QString, QString>> &choices, const QString &selected)
{
    auto *list = new QComboBox;
    for (const auto &[value, label] : choices)
        list->addItem(label, value);
    const int index = list->findData(selected);
    list->setCurrentIndex(index >= 0 ? index : 0);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    return list;
}

QLineEdit *textField(const QString &text)
{
    return new QLineEdit(text);
}

QPlainTextEdit *multiLineField(const QString &text)
{
    auto *field = new QPlainTextEdit(text);
    field->setTabChangesFocus(true);
    field->setMinimumHeight(72);
    field->setFixedHeight(84);
    return field;
}

QLabel *readonlyText(const QString &text)
{
    auto *label = new QLabel(text);
    setStyleClasses(label, QStringLiteral("readonly"));
    return label;
}

QPushButton *styledButton(const QString &text, const QString &classes, const QString &tooltip)
{
    auto *button = new QPushButton(text);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    setStyleClasses(button,
                    classes.isEmpty() ? QStringLiteral("btn") : QStringLiteral("btn ") + classes);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    return button;
}

QWidget *actionRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("dialog-actions"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QPushButton *button : buttons) {
        // A danger button pushes the rest to the right end; without one the row is
        // right-aligned as a whole.
        if (button->property("class").toString().contains(QLatin1String("danger"))) {
            layout->addWidget(button);
            layout->addStretch(1);
        } else {
            if (layout->count() == 0)
                layout->addStretch(1);
            layout->addWidget(button);
        }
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
        styledButton(msg("delete"), QStringLiteral("danger"), msg("deleteTitle"));
    QPushButton *cancelButton = styledButton(msg("cancel"));
    QPushButton *saveButton = styledButton(msg("saveAction"), QStringLiteral("primary"));
    removeButton->setObjectName(QStringLiteral("delete"));
    cancelButton->setObjectName(QStringLiteral("cancel"));
    saveButton->setObjectName(QStringLiteral("save"));
    QObject::connect(removeButton, &QPushButton::clicked, removeButton, remove);
    QObject::connect(cancelButton, &QPushButton::clicked, cancelButton, cancel);
    QObject::connect(saveButton, &QPushButton::clicked, saveButton, save);
    return actionRow({removeButton, cancelButton, saveButton});
}

} // namespace wendra
