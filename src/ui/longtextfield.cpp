#include "longtextfield.h"

#include "document/showntext.h"
#include "document/vocabulary.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVariant>

#include <limits>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The whole text of a field that shows it shortened; gone once the field shows it whole.
constexpr char wholeTextProperty[] = "wendraWholeText";

QIcon revealIcon()
{
    return QIcon(u":/style/chevron-down.svg"_s);
}

QString heldText(const QObject *field, const QString &shown)
{
    const QVariant whole = field->property(wholeTextProperty);
    return whole.isValid() ? whole.toString() : shown;
}

// Marks the field as standing for `text` and returns the part it shows.
QString hold(QWidget *field, const QString &text)
{
    field->setProperty(wholeTextProperty, text);
    field->setToolTip(msg(MessageKey::textShortened));
    return shownText(text);
}

// The whole text, taken back from the field for editing.
QString release(QWidget *field)
{
    const QString whole = field->property(wholeTextProperty).toString();
    field->setProperty(wholeTextProperty, QVariant());
    field->setToolTip(QString());
    return whole;
}

} // namespace

void holdLongText(QLineEdit *field, const QString &text)
{
    if (!isShortenedForShowing(text)) {
        field->setText(text);
        return;
    }
    field->setText(hold(field, text));
    field->setReadOnly(true);
    QAction *reveal = field->addAction(revealIcon(), QLineEdit::TrailingPosition);
    reveal->setText(msg(MessageKey::showWholeText));
    reveal->setToolTip(msg(MessageKey::showWholeText));
    reveal->setObjectName(u"show-whole-text"_s);
    QObject::connect(reveal, &QAction::triggered, field, [field, reveal] {
        // A line field cuts its text at its maximum length, which is far shorter by default.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setText(release(field));
        field->setReadOnly(false);
        field->setCursorPosition(0);
        reveal->deleteLater();
    });
}

void holdLongText(QPlainTextEdit *field, const QString &text)
{
    if (!isShortenedForShowing(text)) {
        field->setPlainText(text);
        return;
    }
    field->setPlainText(hold(field, text));
    field->setReadOnly(true);
    auto *reveal = new QToolButton;
    reveal->setObjectName(u"show-whole-text"_s);
    reveal->setIcon(revealIcon());
    reveal->setToolTip(msg(MessageKey::showWholeText));
    reveal->setAccessibleName(msg(MessageKey::showWholeText));
    reveal->setAutoRaise(true);
    // Beside the scroll bar, which a shortened text of thousands of characters always needs.
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->addScrollBarWidget(reveal, Qt::AlignTop);
    QObject::connect(reveal, &QToolButton::clicked, field, [field, reveal] {
        field->setPlainText(release(field));
        field->setReadOnly(false);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        reveal->deleteLater();
    });
}

QString fieldText(const QLineEdit *field)
{
    return heldText(field, field->text());
}

QString fieldText(const QPlainTextEdit *field)
{
    return heldText(field, field->toPlainText());
}

} // namespace wendra
