#include "host/replacingwrite.h"

#include "host/fileio.h"

#include <QCryptographicHash>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

namespace fs = std::filesystem;

// The temporary file's name: the target's name with ".tmp" where that fits the file system's
// limit on names, else a short name derived from the target's, so that the next save of the
// same file finds and replaces a leftover of this one.
fs::path temporaryPathFor(const fs::path &target, const fs::path &folder, std::size_t nameLimit)
{
    const auto name = target.filename().native();
    if (name.size() + 4 <= nameLimit)
        return folder / (name + fs::path(".tmp").native());
    const QByteArray bytes(reinterpret_cast<const char *>(name.data()),
                           qsizetype(name.size() * sizeof(name[0])));
    const QByteArray digest =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
    return folder / (".wendra-" + digest.toStdString() + ".tmp");
}

fs::path folderOf(const fs::path &target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::optional<QString> createFolder(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return ioFailureText(error);
    return std::nullopt;
}

} // namespace

#ifdef Q_OS_WIN

// Not built or tested on this platform so far; it follows the same order of steps. The data are
// flushed with FlushFileBuffers before MoveFileExW replaces the target, and
// MOVEFILE_WRITE_THROUGH makes the move itself reach the disk before the call returns
// (ReplaceFileW would also carry over the target's attributes, at the price of more failure
// modes on network shares). Symbolic links, the file's security descriptor and read-only
// attributes are not yet handled here the way they are on POSIX systems.
std::optional<QString>
writeViaTemporary(const QString &path, const QByteArray &bytes,
                  const std::function<std::optional<QString>()> &beforeReplace)
{
    const fs::path target = toFsPath(path);
    const fs::path folder = folderOf(target);
    if (auto failure = createFolder(folder))
        return failure;
    const auto lastError = [] {
        return ioFailureText(std::error_code(int(::GetLastError()), std::system_category()));
    };

    const fs::path temporary = temporaryPathFor(target, folder, 255);
    ::DeleteFileW(temporary.c_str());
    HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastError();
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                    written == DWORD(bytes.size()) && ::FlushFileBuffers(file);
    const QString writeFailure = ok ? QString() : lastError();
    ::CloseHandle(file);
    if (!ok)
        return writeFailure;
    if (beforeReplace) {
        if (auto refused = beforeReplace()) {
            ::DeleteFileW(temporary.c_str());
            return refused;
        }
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const QString failure = lastError();
        ::DeleteFileW(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

#else

namespace {

QString notReplaceableText()
{
    return u"Op deze plaats staat geen gewoon bestand; het wordt niet vervangen."_s;
}

QString errorText(int code)
{
    return ioFailureText(std::error_code(code, std::generic_category()));
}

// Follows symbolic links at the end of the path, so that the file they lead to is replaced
// and the links stay. A dangling link leads to where its file would be.
std::optional<QString> resolveLinks(fs::path &target)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info = {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return std::nullopt; // nothing there yet: creating the folders decides
            return lastCallFailureText();
        }
        if (!S_ISLNK(info.st_mode))
            return std::nullopt;
        std::error_code error;
        const fs::path link = fs::read_symlink(target, error);
        if (error)
            return ioFailureText(error);
        target = link.is_absolute() ? link : folderOf(target) / link;
    }
    return errorText(ELOOP);
}

// A file without write permission asks not to be changed; replacing it through its folder
// would go around that. The super-user may write anything, so for it a file with no write
// permission for anybody counts as not writable.
std::optional<QString> refusedTarget(const fs::path &target, const struct stat &original)
{
    if (S_ISDIR(original.st_mode))
        return errorText(EISDIR);
    if (!S_ISREG(original.st_mode))
        return notReplaceableText();
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return lastCallFailureText();
    if (::geteuid() == 0 && (original.st_mode & 0222) == 0)
        return errorText(EACCES);
    return std::nullopt;
}

std::optional<QString> writeAll(int descriptor, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t count = ::write(descriptor, data, left);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? lastCallFailureText() : errorText(EIO);
        data += count;
        left -= std::size_t(count);
    }
    return std::nullopt;
}

// Makes the rename itself durable. Without read permission on the folder it cannot be opened
// for syncing; the file is in place all the same, so that is no failure of the save. Some file
// systems cannot sync a folder at all and say so with EINVAL.
std::optional<QString> syncFolder(const fs::path &folder)
{
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.isOpen())
        return std::nullopt;
    if (::fsync(descriptor.get()) != 0 && errno != EINVAL)
        return lastCallFailureText();
    return std::nullopt;
}

} // namespace

std::optional<QString>
writeViaTemporary(const QString &path, const QByteArray &bytes,
                  const std::function<std::optional<QString>()> &beforeReplace)
{
    fs::path target = toFsPath(path);
    if (auto failure = resolveLinks(target))
        return failure;
    const fs::path folder = folderOf(target);
    if (auto failure = createFolder(folder))
        return failure;

    struct stat original = {};
    const bool exists = ::stat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT)
        return lastCallFailureText();
    if (exists) {
        if (auto refused = refusedTarget(target, original))
            return refused;
    }

    const long nameLimit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const fs::path temporary =
        temporaryPathFor(target, folder, nameLimit > 0 ? std::size_t(nameLimit) : 255);
    // Whatever stands at the temporary path (a leftover, or a link planted to redirect the
    // write) goes; the file is then created afresh, and never through a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return lastCallFailureText();
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.isOpen())
        return lastCallFailureText();
    if (exists) {
        // Only the super-user can give the file back to another owner; for anyone else the
        // file then belongs to whoever saved it, as a newly made file would.
        if ((original.st_uid != ::geteuid() || original.st_gid != ::getegid()) &&
            ::fchown(file.get(), original.st_uid, original.st_gid) != 0 && errno != EPERM)
            return lastCallFailureText();
        if (::fchmod(file.get(), original.st_mode & 07777) != 0)
            return lastCallFailureText();
    }
    if (auto failure = writeAll(file.get(), bytes))
        return failure;
    if (::fsync(file.get()) != 0 || !file.close())
        return lastCallFailureText();
    if (beforeReplace) {
        if (auto refused = beforeReplace()) {
            ::unlink(temporary.c_str());
            return refused;
        }
    }

    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return errorText(code);
    }
    return syncFolder(folder);
}

#endif

} // namespace wendra
