#pragma once

#include "host/hostbridge.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace wendra {

// The bodies of the host commands. Each resolves its paths anew, opens and closes its files
// within the call and reports any failure as text.

HostResult readTextFile(const QString &path);
// What readTextFile reads, as UTF-8 bytes checked to be well-formed, for callers that decode
// it themselves: nothing when all went well, else the failure text.
std::optional<QString> readTextFileUtf8(const QString &path, QByteArray &utf8);
// `beforeReplace`: see writeViaTemporary.
HostResult writeTextFile(const QString &path, const QString &contents,
                         const std::function<std::optional<QString>()> &beforeReplace = {});
// The bytes as they are; writeBase64File decodes its text into them first.
HostResult writeBytesFile(const QString &path, const QByteArray &bytes,
                          const std::function<std::optional<QString>()> &beforeReplace = {});
HostResult writeBase64File(const QString &path, const QString &data);
HostResult fileExists(const QString &path);
HostResult appendLog(const QString &line);
HostResult readLog();
HostResult appPaths();

// A path of a mobile platform's storage provider, which the desktop host cannot open.
bool isContentUri(const QString &path);

// The log may grow to this size; an append that finds it larger first keeps only the tail.
inline constexpr qsizetype kLogSizeLimit = 400000;
inline constexpr qsizetype kLogTailAfterTrim = 200000;

} // namespace wendra
