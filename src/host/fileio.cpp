/*
 * Low-level file access shared by the host: Dutch reasons for system errors, conversion of names
 * to file-system paths, bounded reading of regular files, and appending. IoFailure pairs a full
 * text with its bare reason, and the read and append functions return an optional that is empty on
 * success. On POSIX, a name is held as a QString in which each undecodable byte is kept as an
 * escape character, so encodeLocalName turns decodeLocalName's result back into the same bytes.
 * Windows builds use wide paths and C stdio instead of descriptors.
 */
#include "host/fileio.h"

#include "host/hosttext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

#ifdef _WIN32
struct FileCloser
{
    // fclose's result is lost here, so code that must check it releases the handle first.
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openFile(const QString &path, const char *mode)
{
    const std::filesystem::path fsPath = toFsPath(path);
    // Widens the mode byte by byte, which is enough for the plain ASCII mode strings passed here.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(::_wfopen(fsPath.c_str(), wideMode.c_str()));
}
#endif

QString notRegularFileText()
{
    return u"Dit is geen gewoon bestand (maar bijvoorbeeld een apparaat of een pipe) "
           "en wordt daarom niet gelezen."_s;
}

QString tooLargeText()
{
    // The limit is shown in whole MiB.
    return u"Het bestand is groter dan %1 MiB en wordt daarom niet gelezen."_s.arg(kReadSizeLimit /
                                                                                   (1024 * 1024));
}

} // namespace

QString ioFailureReason(const std::error_code &code)
{
#ifdef _WIN32
    // On Windows the system category carries Windows error numbers rather than errno values, so
    // only the generic category is mapped.
    const bool errnoCode = code.category() == std::generic_category();
#else
    const bool errnoCode =
        code.category() == std::generic_category() || code.category() == std::system_category();
#endif
    if (errnoCode) {
        switch (code.value()) {
        case ENOENT:
            return u"het bestand of de map bestaat niet"_s;
        case EACCES:
        case EPERM:
            return u"geen toestemming"_s;
        case EISDIR:
            return u"dit is een map"_s;
        case ENOTDIR:
            return u"een deel van het pad is geen map"_s;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return u"de schijf is vol"_s;
        case EROFS:
            return u"de schijf is alleen-lezen"_s;
        case ENAMETOOLONG:
            return u"de naam is te lang"_s;
        case EEXIST:
            return u"er staat al een bestand met deze naam"_s;
        case ELOOP:
            return u"te veel symbolische koppelingen achter elkaar"_s;
        case EFBIG:
            return u"het bestand is te groot"_s;
        case EIO:
            return u"lees- of schrijffout van het apparaat"_s;
        case EMFILE:
        case ENFILE:
            return u"te veel geopende bestanden"_s;
        case EBUSY:
        case ETXTBSY:
            return u"het bestand is in gebruik"_s;
        case ENOTEMPTY:
            return u"de map is niet leeg"_s;
        default:
            break;
        }
    }
    // Any other code falls back to the library's message in the local 8-bit encoding.
    return QString::fromLocal8Bit(code.message());
}

QString ioFailureText(const std::error_code &code)
{
    // Capitalises the reason and adds the code number, as in "Geen toestemming (n)".
    QString reason = ioFailureReason(code);
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toUpper();
    return reason + u" ("_s + QString::number(code.value()) + QLatin1Char(')');
}

// The C library leaves errno at zero in the odd failure; a failure must still read as one.
QString lastCallFailureText()
{
    return IoFailure::lastCall().text;
}

IoFailure IoFailure::fromCode(const std::error_code &code)
{
    return {ioFailureText(code), ioFailureReason(code)};
}

IoFailure IoFailure::lastCall()
{
    // errno is read at once; on Windows the callers clear it before each call, so a stale value is
    // not reported.
    return fromCode(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
}

IoFailure IoFailure::described(const QString &reason)
{
    // Unlike fromCode there is no number: the text is the reason with a capital and a full stop,
    // and the bare reason is kept beside it.
    QString text = reason;
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return {text + QLatin1Char('.'), reason};
}

std::filesystem::path toFsPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // Elsewhere the name goes back to the exact bytes it was read from, escapes included.
    return std::filesystem::path(encodeLocalName(path).toStdString());
#endif
}

namespace {

// An undecodable byte b from 0x80 to 0xFF is kept as the lone low surrogate 0xDC00 + b. A byte
// below 0x80 is always valid UTF-8 and is never escaped.
constexpr char16_t kEscapedByteBase = 0xDC00;

bool isEscapedByte(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    // A low surrogate right after a high one is half of a real character, not an escape.
    return c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF &&
           (i == 0 || !text.at(i - 1).isHighSurrogate());
}

} // namespace

QString decodeLocalName(QByteArrayView bytes)
{
    QString name;
    // Decodes the valid run up to the first bad byte, escapes that one byte and goes on after it;
    // for example, the bytes a, 0xFF, b become "a", U+DCFF, "b".
    while (!bytes.isEmpty()) {
        const qsizetype invalid = firstInvalidUtf8Offset(bytes);
        const qsizetype valid = invalid < 0 ? bytes.size() : invalid;
        name += decodeStrictUtf8(bytes.first(valid)).value_or(QString());
        if (invalid < 0)
            break;
        name += QChar(char16_t(kEscapedByteBase + static_cast<unsigned char>(bytes.at(invalid))));
        bytes = bytes.sliced(invalid + 1);
    }
    return name;
}

QByteArray encodeLocalName(const QString &name)
{
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Text between escapes is encoded as UTF-8, and each escape becomes its single byte again.
        if (!isEscapedByte(name, i))
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        bytes += char(name.at(i).unicode() - kEscapedByteBase);
        start = i + 1;
    }
    return bytes + QStringView(name).sliced(start).toUtf8();
}

#ifndef _WIN32
FileDescriptor::~FileDescriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileDescriptor::close()
{
    // The descriptor is forgotten before closing, so the destructor never closes it a second time,
    // whether or not the close succeeds.
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return ::close(descriptor) == 0;
}
#endif

#ifdef _WIN32
std::optional<ReadFailure> readRegularFile(const QString &path, QByteArray &bytes, PipeReading)
{
    // Windows has no pipes or devices among ordinary paths that a read could hang on, so the
    // type is asked of the path before opening it.
    bytes.clear();
    std::error_code error;
    const std::filesystem::path fsPath = toFsPath(path);
    // If the type cannot be found, the open below reports the error.
    if (std::filesystem::exists(fsPath, error) && !std::filesystem::is_regular_file(fsPath, error))
        return ReadFailure{ReadFailure::Kind::NotRegularFile, notRegularFileText()};
    errno = 0;
    FileHandle file = openFile(path, "rb");
    if (!file)
        return ReadFailure{ReadFailure::Kind::Open, lastCallFailureText()};
    // Reads 64 KiB at a time; a short read means the end or an error, and ferror tells them apart.
    char buffer[64 * 1024];
    for (;;) {
        errno = 0;
        const size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, qsizetype(count));
        // Checked after each chunk, so a file over the limit fails without being read to its end.
        if (bytes.size() > kReadSizeLimit)
            return ReadFailure{ReadFailure::Kind::TooLarge, tooLargeText()};
        if (count < sizeof buffer) {
            if (std::ferror(file.get()))
                return ReadFailure{ReadFailure::Kind::Read, lastCallFailureText()};
            return std::nullopt;
        }
    }
}
#else
std::optional<ReadFailure> readRegularFile(const QString &path, QByteArray &bytes,
                                           PipeReading pipes)
{
    bytes.clear();
    // Without O_NONBLOCK, opening a pipe that nobody writes to would wait forever.
    const FileDescriptor file(::open(toFsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return ReadFailure{ReadFailure::Kind::Open, lastCallFailureText()};
    struct stat info = {};
    if (::fstat(file.get(), &info) != 0)
        return ReadFailure{ReadFailure::Kind::Read, lastCallFailureText()};
    // A directory gets the directory message rather than the general one.
    if (S_ISDIR(info.st_mode))
        return ReadFailure{ReadFailure::Kind::NotRegularFile,
                           ioFailureText(std::make_error_code(std::errc::is_a_directory))};
    const bool acceptedPipe = pipes == PipeReading::Accept && S_ISFIFO(info.st_mode);
    if (!S_ISREG(info.st_mode) && !acceptedPipe)
        return ReadFailure{ReadFailure::Kind::NotRegularFile, notRegularFileText()};
    // The caller waits for the writer of an accepted pipe, so its reads block again.
    if (acceptedPipe &&
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return ReadFailure{ReadFailure::Kind::Read, lastCallFailureText()};
    // A stated size over the limit is refused before any read.
    if (info.st_size > kReadSizeLimit)
        return ReadFailure{ReadFailure::Kind::TooLarge, tooLargeText()};

    // The size is only a hint: the file may grow while it is read, so the limit is kept on what
    // actually arrives.
    bytes.resize(qsizetype(info.st_size) + 1);
    // The buffer has one byte of room past the stated size. A file of exactly that size therefore
    // ends with a read of 0 and no growth, while a file that has grown fills that byte and
    // triggers growth.
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > kReadSizeLimit)
                return ReadFailure{ReadFailure::Kind::TooLarge, tooLargeText()};
            // Doubles the buffer and adds 4 KiB, but never goes past one byte over the limit; for
            // example, a pipe with size 0 starts at 1 byte and grows to 4098. Filling that last
            // byte is what trips the limit.
            bytes.resize(std::min<qsizetype>(filled * 2 + 4096, kReadSizeLimit + 1));
        }
        const ssize_t count =
            ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        // A read cut short by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ReadFailure{ReadFailure::Kind::Read, lastCallFailureText()};
        if (count == 0)
            break;
        filled += count;
    }
    if (filled > kReadSizeLimit)
        return ReadFailure{ReadFailure::Kind::TooLarge, tooLargeText()};
    // The buffer is trimmed to what actually arrived.
    bytes.truncate(filled);
    return std::nullopt;
}
#endif

#ifdef _WIN32
std::optional<IoFailure> appendToFile(const QString &path, const QByteArray &bytes, FileAccess)
{
    errno = 0;
    FileHandle file = openFile(path, "ab");
    if (!file)
        return IoFailure::lastCall();
    errno = 0;
    if (!bytes.isEmpty() &&
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get()) != size_t(bytes.size()))
        return IoFailure::lastCall();
    errno = 0;
    // The handle is released and closed by hand, so a failure to flush on close is reported.
    if (std::fclose(file.release()) != 0)
        return IoFailure::lastCall();
    return std::nullopt;
}
#else
std::optional<IoFailure> appendToFile(const QString &path, const QByteArray &bytes,
                                      FileAccess access)
{
    // The file is created with 0600 when private and 0666 otherwise, both narrowed further by the
    // umask. O_NOFOLLOW refuses a symbolic link as the last part of the path.
    FileDescriptor file(::open(toFsPath(path).c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                               access == FileAccess::Private ? 0600 : 0666));
    if (!file.isOpen())
        return IoFailure::lastCall();
    if (auto failure = writeAll(file.get(), bytes))
        return failure;
    // A failed close is reported, since close can carry a deferred write error.
    if (!file.close())
        return IoFailure::lastCall();
    return std::nullopt;
}

std::optional<IoFailure> writeAll(int descriptor, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    // Keeps going after partial writes until every byte is out.
    while (left > 0) {
        const ssize_t count = ::write(descriptor, data, left);
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is turned into an I/O error rather than looped on.
        if (count <= 0)
            return count < 0 ? IoFailure::lastCall()
                             : IoFailure::fromCode(std::make_error_code(std::errc::io_error));
        data += count;
        left -= std::size_t(count);
    }
    return std::nullopt;
}
#endif

bool isRegularFile(const QString &path)
{
    std::error_code error;
    // The error-code overload does not throw, so a missing or unreadable path counts as not
    // regular; a symbolic link is followed to its target.
    return std::filesystem::is_regular_file(toFsPath(path), error);
}

} // namespace wendra
