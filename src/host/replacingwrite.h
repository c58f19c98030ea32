#pragma once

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
// The file stays what it was: a symbolic link is followed and the file it points at is
// replaced (the link stays), the mode (and, where allowed, the owner) is kept, and a file that
// is not writable is refused instead of replaced. The temporary file is created afresh without
// following links, so a link planted at its path cannot redirect the write.
//
// `beforeReplace`, when given, runs once the new content is safely in the temporary file and
// just before it replaces the target; a failure text from it stops the write there (the
// target untouched, the temporary file removed). It lets a caller make sure that nobody else
// wrote the target meanwhile, as late as possible.
//
// Returns the failure text of the step that failed; the temporary file survives only a failure
// while writing it.
std::optional<QString>
writeViaTemporary(const QString &path, const QByteArray &bytes,
                  const std::function<std::optional<QString>()> &beforeReplace = {});

} // namespace wendra
