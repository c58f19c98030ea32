#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QGraphicsDropShadowEffect;
class QVBoxLayout;
class QLabel;
class QScrollArea;

namespace wendra {

// A dialog panel in the window's modal area (which keeps the keyboard inside it). For dialogs
// opened with a save function it turns Escape into closing and Enter in a single-line field or
// drop-down list into saving.
class DialogPanel : public QFrame
{
    Q_OBJECT
public:
    explicit DialogPanel(QWidget *parent = nullptr);

    // The panel's column with its level-2 heading `title` already in place; the panel is
    // named after it for assistive technology.
    QVBoxLayout *headedColumn(const QString &title);

    // Called on Escape and on Enter; unset handlers leave the key alone.
    std::function<void()> onEscape;
    std::function<void()> onSubmit;
    // A panel that sizes itself against the window (the export dialog) sets this: it gets the
    // window's size on opening and on every resize and returns its own size.
    std::function<QSize(QSize window)> sizeFor;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class ModalLayer;

// The dialogs of the window's modal layer: one at a time over everything else, on a dark
// overlay that swallows clicks. Opening a dialog replaces whatever the layer held.
class ModalDialog : public QObject
{
    Q_OBJECT
public:
    // true: saved and closed; false: validation kept the dialog open.
    using SaveFunction = std::function<bool()>;

    explicit ModalDialog(ModalLayer *layer, QObject *parent = nullptr);

    // A standard dialog: heading, form, action row. `save` becomes the pending save action;
    // Escape closes, Enter in a single-line field or drop-down list saves. Focus goes to the
    // first field of the form.
    void openDialog(const QString &title, QWidget *form, QWidget *actions, SaveFunction save);
    // A panel built by its caller (the log window, the parties and export dialogs). It gets
    // no key handling and no pending save action.
    void showPanel(DialogPanel *panel);
    void closeModal();
    bool isModalOpen() const;
    // Runs the pending save action: true when it saved, or when there is none.
    bool submitOpenDialog();

    // The panel on show, when it is one of ours.
    DialogPanel *panel() const;
    QWidget *root() const;

    // The width of a dialog panel: `preferred`, but never wider than the window minus 32.
    int panelWidth(int preferred) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPanel();
    void closeOwnPanel();

    ModalLayer *m_layer;
    QPointer<DialogPanel> m_panel;
    SaveFunction m_save;
};

// The first text, date, number, drop-down or multi-line field inside `container`, in focus
// order; null when there is none.
QWidget *firstField(QWidget *container);

// Whether keys sent to `widget` are typing: it is a text field, a multi-line text field, a
// drop-down list or another editable text control.
bool isTypingTarget(const QWidget *widget);

// The soft shadow under a floating panel: `offset` down, `blur` wide, in the ink colour at
// `alpha`.
QGraphicsDropShadowEffect *dropShadow(QWidget *owner, int offset, int blur, int alpha);

// A dialog's heading, "dialog-title", shortened with "…" when it is too long for the dialog.
QLabel *dialogHeading(const QString &title);

// Lets `scroller` scroll `content` vertically only, without a frame or a background of its own.
QScrollArea *plainScroller(QScrollArea *scroller, QWidget *content);

// Sets the style classes ("btn primary") and makes the style sheet apply them at once.
void setStyleClasses(QWidget *widget, const QString &classes);

} // namespace wendra
