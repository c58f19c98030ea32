#pragma once

#include "document/day.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace wendra {

class AppState;
class ModalDialog;
struct ProjectDocument;

// The line for validation messages, "form-error": empty, but one line high.
QLabel *errorLine();

// Shows a validation `message` in the error line `error`, or clears the line, and puts the
// keyboard focus on `field`, the control the message is about, so that the user can mend it
// at once. Returns whether the form passed (no message).
bool showValidation(QLabel *error, const std::optional<QString> &message, QWidget *field);

// A two-column form: a label beside each control, or one element across both columns (a hint,
// the error line). In a window of phone width it becomes one column, each label just above its
// control, and it follows the window across that width.
class DialogForm : public QWidget
{
    Q_OBJECT
public:
    explicit DialogForm(QWidget *parent = nullptr);

    // A label of a multi-line control (`top`) sits at the top of its row.
    QLabel *addRow(const QString &label, QWidget *control, bool top = false);
    void addSpanning(QWidget *widget);
    QLabel *addHint(const QString &text);
    // The line for validation messages: empty, but one line high.
    QLabel *addErrorLine();

    // Whether the form shows as one column.
    bool isStacked() const { return m_stacked; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QLabel *label; // none for an element across the form
        QWidget *control;
        bool top;
    };
    void placeRow(int index);
    void followWindow();
    void setStacked(bool stacked);

    QGridLayout *m_grid;
    QList<Row> m_rows;
    bool m_stacked = false;
    QPointer<QWidget> m_window; // whose width decides the columns
};

// A date field that also accepts typing: it shows dates as 01-09-2026 and takes either that
// form or 2026-09-01; a button beside it opens a calendar.
class DateField : public QWidget
{
    Q_OBJECT
public:
    explicit DateField(std::optional<Day> value = {}, QWidget *parent = nullptr);

    // The day typed, or nothing while the input is incomplete or not a real day.
    std::optional<Day> value() const;
    void setValue(Day value);
    QLineEdit *edit() const { return m_edit; }

signals:
    void changed();

private:
    void openCalendar();

    QLineEdit *m_edit;
    QToolButton *m_calendar;
};

// The day a typed date names: "01-09-2026", "1-9-2026", "01/09/2026" or "2026-09-01"; nothing
// for anything else.
std::optional<Day> readTypedDate(const QString &text);

// A whole-number field: typed text is kept as typed (the caller validates it); the arrow keys
// step by one within the bounds.
class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    NumberField(int minimum, int maximum, const QString &text = {}, QWidget *parent = nullptr);

    // Typing and pasting take digits only: no sign, no fraction, no letters. The bounds are
    // still the caller's to check.
    void acceptDigitsOnly();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_minimum;
    int m_maximum;
};

// A drop-down list of (value, label) pairs with `selected` chosen (the first entry when no
// value matches). The chosen value is currentData().toString().
QComboBox *choiceList(const QList<QPair<QString, QString>> &choices, const QString &selected);

QLineEdit *textField(const QString &text);
QPlainTextEdit *multiLineField(const QString &text);
QLabel *readonlyText(const QString &text);

// A button that never submits a form by itself; `classes` adds "primary", "danger", ... to
// "btn".
QPushButton *styledButton(const QString &text, const QString &classes = {},
                          const QString &tooltip = {});

// The action row of the record editors: "Verwijderen" at the left, "Annuleren" and "Opslaan" at
// the right.
QWidget *editorActions(const std::function<void()> &remove, const std::function<void()> &cancel,
                       const std::function<void()> &save);

// "Verwijderen" of a record editor: closes the dialog and then, for an existing record (an id),
// removes it in one commit. There is no question first.
std::function<void()> closeThenRemove(AppState &state, ModalDialog &modal,
                                      const std::optional<QString> &id,
                                      void (*remove)(ProjectDocument &, const QString &));

// The action row of the given buttons: right-aligned, or, with a danger button, that button
// and those before it at the left and the rest at the right.
QWidget *actionRow(const QList<QPushButton *> &buttons);

} // namespace wendra
