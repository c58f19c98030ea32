#pragma once

// What every wendra-cli command shares: its exit statuses, its messages, the reading of its
// inputs and the writing of its outputs, where "-" stands for standard input or output.

#include "document/projectfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace wendra::cli {

// Scripts tell a wrong call or a bad file (2) from a disk that refused the output (1).
constexpr int kWriteError = 1;
constexpr int kUsageError = 2;
constexpr int kInputError = 2;
// `check` found what it looks for; a script tells that from a bad file (2).
constexpr int kFindings = 1;

// The name that stands for standard input as FILE and for standard output after -o.
inline bool isStandardStream(const QString &path)
{
    return path == "-"_L1;
}

// The arguments after the program's name, file names kept byte for byte. Needs the
// application object on Windows, whose command line is UTF-16.
QStringList commandLineArguments(int argc, char *argv[]);

QTextStream &out();
QTextStream &err();

// How a message names an input: "standaardinvoer" for "-", else the path as it was given.
QString inputName(const QString &path);

// "wendra-cli: TEXT" on standard error.
void report(const QString &text);
// "wendra-cli: FILE: TEXT" on standard error, the file named as it was given.
void reportAbout(const QString &path, const QString &text);
// A failure text of the file functions as it follows a colon: "de schijf is vol (28)".
QString reasonText(const QString &failure);

// Bytes go out exactly as given, whatever the locale, with nothing appended; 1 when standard
// output refused them (a full disk, a closed pipe), after a message.
int writeStandardOutput(const QByteArray &bytes);

// The bytes written to the file as the application saves its files (created beside it and
// then put in its place, missing folders made), or to standard output for "-"; the exit
// status, after a message naming the file when it failed.
int writeOutput(const QString &path, const QByteArray &bytes);

// The bytes of the file or of standard input, or nothing after a message naming it.
std::optional<QByteArray> readInput(const QString &path);

// The file's text decoded as UTF-8 with every leading byte order mark removed, or nothing
// after a message naming the file on standard error.
std::optional<QString> readUtf8File(const QString &path);

// The project in the file, or nothing after the reason on standard error.
std::optional<ProjectDocument> readProjectFile(const QString &path);

} // namespace wendra::cli
