#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace wendra {

// The dialogs' fields for stored texts, which may be of any length. A text longer than the
// screen shows (kShownTextLimit) opens shortened and read-only, with a button that shows the
// whole text for editing; until then the field stands for the whole text, which the form gets
// back unchanged. Laying out a text of megabytes in a field would freeze the window.
void holdLongText(QLineEdit *field, const QString &text);
void holdLongText(QPlainTextEdit *field, const QString &text);

// The field's text, or the whole text it stands for while it shows it shortened.
QString fieldText(const QLineEdit *field);
QString fieldText(const QPlainTextEdit *field);

} // namespace wendra
