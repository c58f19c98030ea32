#pragma once

#include <QJsonDocument>
#include <QString>

namespace wendra {

// QJsonDocument::fromJson for text, with every string kept exactly. Qt's reader decodes each
// string on its own and drops a U+FEFF at its start as if it began a file, so such a
// character is handed to it in its escaped form instead. A byte order mark before the value
// (outside any string) is skipped as before.
QJsonDocument readJson(const QString &text, QJsonParseError *error = nullptr);

} // namespace wendra
