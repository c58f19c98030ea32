#include "host/fileio.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace wendra {

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle openFile(const QString &path, const char *mode)
{
    const std::filesystem::path fsPath = toFsPath(path);
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(::_wfopen(fsPath.c_str(), wideMode.c_str()));
#else
    return FileHandle(std::fopen(fsPath.c_str(), mode));
#endif
}

// Writes all bytes and closes the file, so that a failure to flush on close is reported too.
std::optional<QString> writeAndClose(FileHandle file, const QByteArray &bytes)
{
    errno = 0;
    if (!bytes.isEmpty() &&
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get()) != size_t(bytes.size()))
        return errnoFailureText(errno != 0 ? errno : EIO);
    errno = 0;
    if (std::fclose(file.release()) != 0)
        return errnoFailureText(errno != 0 ? errno : EIO);
    return std::nullopt;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes, const char *mode)
{
    errno = 0;
    FileHandle file = openFile(path, mode);
    if (!file)
        return errnoFailureText(errno);
    return writeAndClose(std::move(file), bytes);
}

} // namespace

QString ioFailureText(const std::error_code &code)
{
    return QString::fromLocal8Bit(code.message()) + QStringLiteral(" (") +
           QString::number(code.value()) + QLatin1Char(')');
}

QString errnoFailureText(int errnoValue)
{
    return ioFailureText(std::error_code(errnoValue, std::generic_category()));
}

std::filesystem::path toFsPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFsPath(const std::filesystem::path &path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::optional<QString> readWholeFile(const QString &path, QByteArray &bytes)
{
    errno = 0;
    FileHandle file = openFile(path, "rb");
    if (!file)
        return errnoFailureText(errno);
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        errno = 0;
        const size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, qsizetype(count));
        if (count < sizeof buffer) {
            if (std::ferror(file.get()))
                return errnoFailureText(errno != 0 ? errno : EIO);
            return std::nullopt;
        }
    }
}

std::optional<QString> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    return writeFile(path, bytes, "wb");
}

std::optional<QString> appendToFile(const QString &path, const QByteArray &bytes)
{
    return writeFile(path, bytes, "ab");
}

bool isRegularFile(const QString &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(toFsPath(path), error);
}

} // namespace wendra
