#pragma once

#include "host/fileio.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace wendra {

// Puts the bytes in place of the file at `path` so that, whatever happens (a crash, a power
// cut, a full disk), the file afterwards holds either its old or its new contents in full.
// The bytes go to a temporary file in the same folder, which is synced to disk before it is
// renamed over the target; the folder is synced after the rename. Missing parent folders are
// created.
//
// The temporary file gets a name of its own for every write, created exclusively and never
// through a link, so that two programs saving the same file at once, or another user of a
// shared folder, cannot take it over or remove it; it is removed again on every failure.
//
// The file stays what it was: a symbolic link of the saving user (or of the super-user) is
// followed and the file it points at is replaced (the link stays); a link of anyone else is
// refused, since in a shared folder it could lead the save to one of the user's private files.
// The mode (and, where allowed, the owner) is kept, and a file that is not writable is refused
// instead of replaced. A Private file gets mode 0600, whatever it had.
//
// `beforeReplace`, when given, runs once the new content is safely in the temporary file and
// just before it replaces the target; a failure text from it stops the write there (the
// target untouched, the temporary file removed). It lets a caller make sure that nobody else
// wrote the target meanwhile, as late as possible.
using BeforeReplace = std::function<std::optional<QString>()>;
std::optional<IoFailure> writeViaTemporary(const QString &path, const QByteArray &bytes,
                                           FileAccess access = FileAccess::Shared,
                                           const BeforeReplace &beforeReplace = {});

} // namespace wendra
