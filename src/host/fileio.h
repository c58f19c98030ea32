#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <system_error>

namespace wendra {

// A failing operating-system call described for the log: the system's message for the error
// code followed by the code, for example "No such file or directory (2)".
QString ioFailureText(const std::error_code &code);

// The path as the operating system spells it (UTF-16 on Windows, the local 8-bit encoding
// elsewhere), for std::filesystem and the C file functions.
std::filesystem::path toFsPath(const QString &path);

// Each returns the failure text of the call that failed, or nothing when all went well. The file
// is opened and closed within the call.
std::optional<QString> readWholeFile(const QString &path, QByteArray &bytes);
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes);
std::optional<QString> appendToFile(const QString &path, const QByteArray &bytes);

// True exactly when the path names an existing regular file after following symbolic links;
// any error while asking counts as "no".
bool isRegularFile(const QString &path);

} // namespace wendra
