#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <optional>
#include <system_error>

namespace wendra {

// Why a file operation failed, in Dutch and in lower case so that it can follow a colon in a
// message ("… kon niet worden opgeslagen: de schijf is vol"). The common causes a user can act on
// have their own text; any other code falls back to the system's own message.
QString ioFailureReason(const std::error_code &code);

// A failing operating-system call described for the log and the command line: the reason with
// a capital letter followed by the code, for example "Het bestand of de map bestaat niet (2)".
QString ioFailureText(const std::error_code &code);

// The same for the error the last failing C library call left in errno.
QString lastCallFailureText();

// A failed file operation told twice: `text` for the log and the command line ("Geen
// toestemming (13)"), `reason` in lower case for a message shown to the user, after a colon
// ("… kon niet worden opgeslagen: geen toestemming").
struct IoFailure
{
    QString text;
    QString reason;

    static IoFailure fromCode(const std::error_code &code);
    // The error the last failing C library call left in errno.
    static IoFailure lastCall();
    // A failure that no system error code describes, given by its reason.
    static IoFailure described(const QString &reason);
};

// The path as the operating system spells it (UTF-16 on Windows, the local 8-bit encoding
// elsewhere), for std::filesystem and the C file functions.
std::filesystem::path toFsPath(const QString &path);

// A name of the command line or the file system as text. A POSIX file name is any string of
// bytes; those that are not UTF-8 (a name written in Latin-1, say) become the lone surrogates
// U+DC80 to U+DCFF, one per byte, so that encodeLocalName gives the very same bytes back and
// the file can still be opened, and a message can name it as it was typed.
QString decodeLocalName(QByteArrayView bytes);
QByteArray encodeLocalName(const QString &name);

// Reads stop here: a real project is a few megabytes, and a larger file is far more likely a
// mistaken choice than a plan.
inline constexpr qint64 kReadSizeLimit = 64 * 1024 * 1024;

struct ReadFailure
{
    enum class Kind {
        Open,           // the file could not be opened (missing, no permission, ...)
        Read,           // reading it failed part of the way
        NotRegularFile, // a device, a pipe, a socket: it could block or never end
        TooLarge,       // over kReadSizeLimit
    };
    Kind kind;
    QString text;
};

// Whether a pipe counts as a file to read: a command-line tool reads its standard input that
// way, but the app's host thread must never wait on one.
enum class PipeReading { Refuse, Accept };

// Reads a whole regular file of at most kReadSizeLimit bytes. The file is opened without
// blocking and its type is checked on the opened file itself, so a pipe or a device swapped in
// after any earlier check is still refused; a folder reads as "Dit is een map". An accepted
// pipe is read until its end, within the same limit.
std::optional<ReadFailure> readRegularFile(const QString &path, QByteArray &bytes,
                                           PipeReading pipes = PipeReading::Refuse);

// Whether a file is for its owner's eyes only (mode 0600 on creation) or made as any file of
// the user is (following the umask).
enum class FileAccess { Shared, Private };

// Returns the failure of the call that failed, or nothing when all went well. The file is
// opened and closed within the call, never through a symbolic link.
std::optional<IoFailure> appendToFile(const QString &path, const QByteArray &bytes,
                                      FileAccess access = FileAccess::Shared);

#ifndef _WIN32
// Owns a POSIX file descriptor, so that every early return closes it.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }
    // Closes now; false (with errno set) when the close itself failed, which for a written file
    // can be the first report of a failed write.
    bool close();

private:
    int m_descriptor;
};

// Writes all bytes to the descriptor, going on after interrupted and partial writes.
std::optional<IoFailure> writeAll(int descriptor, const QByteArray &bytes);
#endif

// True exactly when the path names an existing regular file after following symbolic links;
// any error while asking counts as "no".
bool isRegularFile(const QString &path);

} // namespace wendra
