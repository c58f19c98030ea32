#include "host/replacingwrite.h"

#include "host/fileio.h"

#include <filesystem>

namespace wendra {

std::optional<QString> writeViaTemporary(const QString &path, const QByteArray &bytes)
{
    namespace fs = std::filesystem;
    const fs::path target = toFsPath(path);
    std::error_code error;

    const fs::path parent = target.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, error);
        if (error)
            return ioFailureText(error);
    }

    const QString temporaryPath = path + QStringLiteral(".tmp");
    if (auto failure = writeWholeFile(temporaryPath, bytes))
        return failure;

    const fs::path temporary = toFsPath(temporaryPath);
    fs::rename(temporary, target, error);
    if (!error)
        return std::nullopt;

    std::error_code copyError;
    fs::copy_file(temporary, target, fs::copy_options::overwrite_existing, copyError);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (copyError)
        return ioFailureText(copyError);
    return std::nullopt;
}

} // namespace wendra
