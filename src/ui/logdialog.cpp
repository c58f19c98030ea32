#include "logdialog.h"

#include "core/eventlog.h"
#include "dialogform.h"
#include "document/vocabulary.h"
#include "modaldialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// As tall as the text wrapped at `width`, but at most `tallest`; then it scrolls.
void fitToText(QPlainTextEdit *view, int width, int tallest)
{
    const QRect text = view->fontMetrics().boundingRect(
        QRect(0, 0, qMax(1, width), std::numeric_limits<int>::max() / 2),
        Qt::TextWordWrap | Qt::TextWrapAnywhere, view->toPlainText());
    // Border and the style's padding (what the view takes around its viewport), the document's
    // margin, and one line of slack for where the editor breaks a line differently.
    const int around = qMax(2 * view->frameWidth(), view->height() - view->viewport()->height());
    const int chrome =
        around + 2 * int(view->document()->documentMargin()) + view->fontMetrics().lineSpacing();
    view->setFixedHeight(qMin(text.height() + chrome, tallest));
}

} // namespace

void openLogDialog(ModalDialog &modal, const EventLog &log,
                   const std::function<void(const QString &)> &showToast)
{
    auto *panel = new DialogPanel;
    setStyleClasses(panel, u"dialog log-dialog"_s);
    panel->setProperty("preferredWidth", 720);
    QVBoxLayout *column = panel->headedColumn(msg(MessageKey::logTitle));

    auto *view = new QPlainTextEdit(msg(MessageKey::logEmpty));
    view->setObjectName(u"log-view"_s);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // At most 60 % of the window's height, then it scrolls.
    const int tallest = qMax(120, modal.root()->height() * 6 / 10);
    // The panel's width less its padding, the view's padding and border, and a scroll bar.
    const int textWidth = modal.panelWidth(720) - 2 * 18 - 2 * 9 - 12;
    column->addWidget(view, 1);
    column->addSpacing(14);

    QPushButton *copy = styledButton(msg(MessageKey::logCopy));
    QPushButton *close = styledButton(msg(MessageKey::close), u"primary"_s);
    copy->setObjectName(u"log-copy"_s);
    close->setObjectName(u"log-close"_s);
    column->addWidget(actionRow({copy, close}));

    QObject::connect(copy, &QPushButton::clicked, view, [view, showToast] {
        const QString text = view->toPlainText();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        // The clipboard reports no failure itself: read it back.
        if (clipboard->text() == text) {
            showToast(msg(MessageKey::logCopied));
        } else {
            view->setFocus(Qt::OtherFocusReason);
            view->selectAll();
        }
    });
    QObject::connect(close, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });

    modal.showPanel(panel);
    fitToText(view, textWidth, tallest);
    const QPointer<QPlainTextEdit> target(view);
    log.readLogText(view, [target, textWidth, tallest](const QString &text) {
        if (!target)
            return;
        const QString trimmed = text.trimmed();
        target->setPlainText(trimmed.isEmpty() ? msg(MessageKey::logEmpty) : trimmed);
        fitToText(target, textWidth, tallest);
        target->verticalScrollBar()->setValue(target->verticalScrollBar()->maximum());
    });
}

} // namespace wendra
