#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace wendra {

// What a file held when the application last read or wrote it: enough to tell, before the
// next write, whether someone else changed it meanwhile. A stamp whose time is unknown (0)
// is always compared by its hash.
struct FileStamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0; // since the system clock's epoch; 0 when not known
    QByteArray hash;       // 128 bits of the content, compared within this session only

    bool isValid() const { return size >= 0 && !hash.isEmpty(); }
};

// The same content as remembered: size and time unchanged (nobody wrote), or, when either
// moved (a touch, a copy of the same bytes), the same hash.
bool sameContent(const FileStamp &remembered, const FileStamp &onDisk);

// Never stored or sent anywhere: it only tells this program whether the file is still the one
// it read or wrote, so it is chosen for speed (a cryptographic hash of a 5 000-task file took
// 30 ms, on the way from the disk to the first screen).
QByteArray contentHash(const QByteArray &bytes);

struct StampRead
{
    bool ok = false;
    bool missing = false; // nothing at the path any more (deleted or renamed)
    FileStamp stamp;
    QString error;
};

// The stamp of the file as it is on disk now. When size and time still match `known`, the
// file is not read again and `known` comes back as it is.
StampRead stampFile(const QString &path, const std::optional<FileStamp> &known = {});

// The stamp of bytes just read from `path`: `sizeBefore`/`modifiedBefore` from a look taken
// before the read; a file that moved while being read gets no time, so that its next check
// compares hashes.
FileStamp stampOfRead(const QString &path, const QByteArray &bytes, qint64 modifiedBefore);

// The modification time of the file at `path` in nanoseconds since the epoch of the system
// clock, 0 when it cannot be asked.
qint64 modifiedNs(const QString &path);

} // namespace wendra
