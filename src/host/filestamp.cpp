#include "host/filestamp.h"

#include "host/fileio.h"

#include <QHashFunctions>

#include <filesystem>

namespace wendra {

bool sameContent(const FileStamp &remembered, const FileStamp &onDisk)
{
    if (remembered.size != onDisk.size)
        return false;
    if (remembered.modifiedNs != 0 && remembered.modifiedNs == onDisk.modifiedNs)
        return true;
    return !remembered.hash.isEmpty() && remembered.hash == onDisk.hash;
}

QByteArray contentHash(const QByteArray &bytes)
{
    // Two independent 64-bit hashes (fixed seeds, so equal bytes give equal results in every
    // run on this machine): a change slipping through would take 2^-128 luck.
    const size_t seeds[] = {size_t(0x9e3779b97f4a7c15ULL), size_t(0xc2b2ae3d27d4eb4fULL)};
    QByteArray hash;
    for (const size_t seed : seeds) {
        const quint64 part = qHashBits(bytes.constData(), size_t(bytes.size()), seed);
        hash.append(reinterpret_cast<const char *>(&part), sizeof part);
    }
    return hash;
}

qint64 modifiedNs(const QString &path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(toFsPath(path), error);
    if (error)
        return 0;
    // The file clock counts from an epoch of its own, which may lie in the future: on the
    // system clock, a later write is a larger number and 0 stays free for "not known".
    const auto system = std::chrono::file_clock::to_sys(time);
    return qint64(
        std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count());
}

StampRead stampFile(const QString &path, const std::optional<FileStamp> &known)
{
    std::error_code error;
    const std::filesystem::path fsPath = toFsPath(path);
    const auto status = std::filesystem::status(fsPath, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {false,
                true,
                {},
                ioFailureText(std::make_error_code(std::errc::no_such_file_or_directory))};
    const qint64 before = modifiedNs(path);
    const auto size = std::filesystem::file_size(fsPath, error);
    if (!error && known && known->size == qint64(size) && known->modifiedNs != 0 &&
        known->modifiedNs == before)
        return {true, false, *known, {}};
    QByteArray bytes;
    if (const auto failure = readRegularFile(path, bytes))
        return {false, false, {}, failure->text};
    return {true, false, stampOfRead(path, bytes, before), {}};
}

FileStamp stampOfRead(const QString &path, const QByteArray &bytes, qint64 modifiedBefore)
{
    const qint64 after = modifiedNs(path);
    return {bytes.size(), after == modifiedBefore ? after : 0, contentHash(bytes)};
}

} // namespace wendra
