#include "host/fileio.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace wendra {

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The C library leaves errno at zero in the odd failure; a failure must still read as one.
QString lastCallFailureText()
{
    return ioFailureText(std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
}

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
        return lastCallFailureText();
    errno = 0;
    if (std::fclose(file.release()) != 0)
        return lastCallFailureText();
    return std::nullopt;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes, const char *mode)
{
    errno = 0;
    FileHandle file = openFile(path, mode);
    if (!file)
        return lastCallFailureText();
    return writeAndClose(std::move(file), bytes);
}

} // namespace

QString ioFailureText(const std::error_code &code)
{
    return QString::fromLocal8Bit(code.message()) + QStringLiteral(" (") +
           QString::number(code.value()) + QLatin1Char(')');
}

std::filesystem::path toFsPath(const QString &path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::optional<QString> readWholeFile(const QString &path, QByteArray &bytes)
{
    errno = 0;
    FileHandle file = openFile(path, "rb");
    if (!file)
        return lastCallFailureText();
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        errno = 0;
        const size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, qsizetype(count));
        if (count < sizeof buffer) {
            if (std::ferror(file.get()))
                return lastCallFailureText();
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
