#include "host/replacingwrite.h"

#include <QRandomGenerator>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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

// Attempts at a free temporary name before giving up; with 62^10 names each, a clash is
// already unlikely once.
constexpr int kTemporaryNameAttempts = 100;

// A fresh temporary name beside the target: hidden, with the target's name where that fits the
// file system's limit on names (so that a leftover shows whose it was), and ten random letters
// and digits that make it the name of this one write.
fs::path temporaryPathFor(const fs::path &target, const fs::path &folder, std::size_t nameLimit)
{
    static constexpr char symbols[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string unique(10, 'x');
    for (char &c : unique)
        c = symbols[QRandomGenerator::global()->bounded(int(sizeof symbols - 1))];
    const fs::path ownName =
        fs::path(".").concat(target.filename().native()).concat("." + unique + ".tmp");
    if (ownName.native().size() <= nameLimit)
        return folder / ownName;
    return folder / (".wendra-" + unique + ".tmp");
}

fs::path folderOf(const fs::path &target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::optional<IoFailure> createFolder(const fs::path &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return IoFailure::fromCode(error);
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
std::optional<IoFailure> writeViaTemporary(const QString &path, const QByteArray &bytes, FileAccess,
                                           const BeforeReplace &beforeReplace)
{
    const fs::path target = toFsPath(path);
    const fs::path folder = folderOf(target);
    if (auto failure = createFolder(folder))
        return failure;
    const auto lastError = [] {
        return IoFailure::fromCode(std::error_code(int(::GetLastError()), std::system_category()));
    };

    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
         ++attempt) {
        temporary = temporaryPathFor(target, folder, 255);
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return lastError();
    }
    if (file == INVALID_HANDLE_VALUE)
        return lastError();
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                    written == DWORD(bytes.size()) && ::FlushFileBuffers(file);
    const std::optional<IoFailure> writeFailure =
        ok ? std::nullopt : std::optional<IoFailure>(lastError());
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return writeFailure;
    }
    if (beforeReplace) {
        if (auto refused = beforeReplace()) {
            ::DeleteFileW(temporary.c_str());
            return IoFailure::described(*refused);
        }
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const IoFailure failure = lastError();
        ::DeleteFileW(temporary.c_str());
        return failure;
    }
    return std::nullopt;
}

#else

namespace {

IoFailure codeFailure(int code)
{
    return IoFailure::fromCode(std::error_code(code, std::generic_category()));
}

QString shownPath(const fs::path &path)
{
    return QString::fromLocal8Bit(path.native());
}

// Follows symbolic links at the end of the path, so that the file they lead to is replaced
// and the links stay. A dangling link leads to where its file would be. Only the saving
// user's own links and the super-user's are followed: anyone who may write in a shared folder
// could otherwise plant one there that sends the save to a file of the user's own.
std::optional<IoFailure> resolveLinks(fs::path &target)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info = {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return std::nullopt; // nothing there yet: creating the folders decides
            return IoFailure::lastCall();
        }
        if (!S_ISLNK(info.st_mode))
            return std::nullopt;
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            return IoFailure::described(
                u"de symbolische koppeling %1 is van een andere gebruiker en wordt niet gevolgd"_s
                    .arg(shownPath(target)));
        std::error_code error;
        const fs::path link = fs::read_symlink(target, error);
        if (error)
            return IoFailure::fromCode(error);
        target = link.is_absolute() ? link : folderOf(target) / link;
    }
    return codeFailure(ELOOP);
}

// A file without write permission asks not to be changed; replacing it through its folder
// would go around that. The super-user may write anything, so for it a file with no write
// permission for anybody counts as not writable.
std::optional<IoFailure> refusedTarget(const fs::path &target, const struct stat &original)
{
    if (S_ISDIR(original.st_mode))
        return codeFailure(EISDIR);
    if (!S_ISREG(original.st_mode))
        return IoFailure::described(u"op deze plaats staat geen gewoon bestand"_s);
    const bool writable = ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
    if (!writable && errno != EACCES)
        return IoFailure::lastCall();
    if (!writable || (::geteuid() == 0 && (original.st_mode & 0222) == 0))
        return IoFailure{ioFailureText(std::make_error_code(std::errc::permission_denied)),
                         u"het bestand is alleen-lezen"_s};
    return std::nullopt;
}

// Makes the rename itself durable. Without read permission on the folder it cannot be opened
// for syncing; the file is in place all the same, so that is no failure of the save. Some file
// systems cannot sync a folder at all and say so with EINVAL.
std::optional<IoFailure> syncFolder(const fs::path &folder)
{
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.isOpen())
        return std::nullopt;
    if (::fsync(descriptor.get()) != 0 && errno != EINVAL)
        return IoFailure::lastCall();
    return std::nullopt;
}

// The temporary file of one write: created under a name nobody else has, never through a
// link, and removed again unless it was renamed into place.
class TemporaryFile
{
public:
    TemporaryFile(const fs::path &target, const fs::path &folder, mode_t mode)
    {
        const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        const std::size_t nameLimit = limit > 0 ? std::size_t(limit) : 255;
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            m_path = temporaryPathFor(target, folder, nameLimit);
            m_file =
                ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (m_file >= 0 || errno != EEXIST)
                break;
        }
        m_created = m_file >= 0;
        if (!m_created)
            m_failure = IoFailure::lastCall();
    }
    ~TemporaryFile()
    {
        if (m_file >= 0)
            ::close(m_file);
        if (m_created && !m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Why it could not be created; nothing when it was.
    std::optional<IoFailure> failure() const
    {
        return m_created ? std::nullopt : std::optional<IoFailure>(m_failure);
    }
    int descriptor() const { return m_file; }
    std::optional<IoFailure> close()
    {
        const int file = std::exchange(m_file, -1);
        if (::close(file) != 0)
            return IoFailure::lastCall();
        return std::nullopt;
    }
    std::optional<IoFailure> renameTo(const fs::path &target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return IoFailure::lastCall();
        m_renamed = true;
        return std::nullopt;
    }

private:
    fs::path m_path;
    int m_file = -1;
    bool m_created = false;
    bool m_renamed = false;
    IoFailure m_failure;
};

} // namespace

std::optional<IoFailure> writeViaTemporary(const QString &path, const QByteArray &bytes,
                                           FileAccess access, const BeforeReplace &beforeReplace)
{
    fs::path target = toFsPath(path);
    if (auto failure = resolveLinks(target))
        return failure;
    const fs::path folder = folderOf(target);
    if (auto failure = createFolder(folder))
        return failure;

    // Not following a link here: one swapped in since the links were resolved is replaced by
    // the rename, never written through.
    struct stat original = {};
    const bool exists = ::lstat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT)
        return IoFailure::lastCall();
    if (exists) {
        if (auto refused = refusedTarget(target, original))
            return refused;
    }

    const bool isPrivate = access == FileAccess::Private;
    TemporaryFile file(target, folder, isPrivate || exists ? 0600 : 0666);
    if (auto failure = file.failure())
        return failure;
    if (exists) {
        // Only the super-user can give the file back to another owner; for anyone else the
        // file then belongs to whoever saved it, as a newly made file would.
        if ((original.st_uid != ::geteuid() || original.st_gid != ::getegid()) &&
            ::fchown(file.descriptor(), original.st_uid, original.st_gid) != 0 && errno != EPERM)
            return IoFailure::lastCall();
        if (::fchmod(file.descriptor(), isPrivate ? 0600 : original.st_mode & 07777) != 0)
            return IoFailure::lastCall();
    }
    if (auto failure = writeAll(file.descriptor(), bytes))
        return failure;
    if (::fsync(file.descriptor()) != 0)
        return IoFailure::lastCall();
    if (auto failure = file.close())
        return failure;
    if (beforeReplace) {
        if (auto refused = beforeReplace())
            return IoFailure::described(*refused);
    }
    if (auto failure = file.renameTo(target))
        return failure;
    return syncFolder(folder);
}

#endif

} // namespace wendra
