#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wendra {

// Writes the bytes to "<path>.tmp" and then puts that file in place of the target, so that a
// failed write never leaves a half-written target behind. Missing parent folders are created.
// Where the rename cannot replace the target, the temporary file is copied over it and then
// removed. Returns the failure text of the step that failed; the temporary file survives only
// a failure while writing it.
std::optional<QString> writeViaTemporary(const QString &path, const QByteArray &bytes);

} // namespace wendra
