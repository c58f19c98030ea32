#pragma once

// What every wendra-cli command shares: its exit statuses, its two streams and the reading of
// project files, where "-" stands for standard input.

#include "document/projectfile.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace wendra::cli {

// Scripts tell a wrong call or a bad file (2) from a disk that refused the output (1).
constexpr int kWriteError = 1;
constexpr int kUsageError = 2;
constexpr int kInputError = 2;

// The name that stands for standard input as FILE and for standard output after -o.
inline bool isStandardStream(const QString &path)
{
    return path == "-"_L1;
}

QTextStream &out();
QTextStream &err();

// Bytes go out exactly as given, whatever the locale, with nothing appended.
int writeStandardOutput(const QByteArray &bytes);

// The file's text decoded as UTF-8 with every leading byte order mark removed, or nothing
// after a message naming the file on standard error.
std::optional<QString> readUtf8File(const QString &path);

// The project in the file, or nothing after the reason on standard error.
std::optional<ProjectDocument> readProjectFile(const QString &path);

} // namespace wendra::cli
