#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace wendra {

// The desktop's list of recently used files (the freedesktop XBEL bookmark file), where file
// managers and file dialogs find the projects this program opened or saved.

inline constexpr char16_t kProjectMimeType[] = u"application/x-wendra-project";

// $XDG_DATA_HOME/recently-used.xbel, or ~/.local/share/recently-used.xbel without it.
QString recentlyUsedPath();

// "file://" and the absolute path with every byte outside the unreserved characters and "/"
// percent-encoded.
QString fileUrl(const QString &path);

// The bookmark file with `path` registered as used by this program at `now`: its bookmark is
// added before the end of the list, or, when it is there, rewritten with the time it was added,
// its groups and the other programs that used it kept. Everything else in the file stays as it
// was, byte for byte. An empty `existing` starts a new file; text that is not an XBEL document
// gives nothing, so that someone else's file is never replaced by a guess.
std::optional<QByteArray> withRecentlyUsed(const QByteArray &existing, const QString &path,
                                           const QDateTime &now);

// Registers the file in the desktop's list; the failure text when that could not be done.
std::optional<QString> registerRecentlyUsed(const QString &path, const QDateTime &now);

} // namespace wendra
