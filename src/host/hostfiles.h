#pragma once

#include "host/filestamp.h"
#include "host/projectlock.h"
#include "host/versionstore.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <utility>

namespace wendra {

// How a write (or an append) ended: nothing when it went well, else the failure text for the
// log and, in lower case, the reason to show the user (empty when there is none worth showing).
struct WriteOutcome
{
    bool ok = true;
    QString error;
    QString reason;
    // writeTextUnlessChanged only: not written, because the file is no longer what the caller
    // last saw (changed, or gone).
    bool changedOnDisk = false;
    bool goneFromDisk = false;

    static WriteOutcome success() { return {}; }
    static WriteOutcome failure(const QString &error, const QString &reason = {})
    {
        return {false, error, reason, false, false};
    }
};

// A file's text, or why it could not be read. `missing` tells a file that is not there at all
// (nothing to restore) from one that is there but cannot be read (something to report).
// `Text` is a QString, or a QByteArray holding well-formed UTF-8 (Utf8Read). `modified` is the
// file's modification time in nanoseconds since the epoch, as read with it (0 when unknown):
// of two files of the app-data folder it tells which was written last.
template<typename Text> struct FileRead
{
    bool ok = false;
    Text text;
    QString error;
    bool missing = false;
    // What was read, for telling later whether the file changed since, and when it was last
    // written (readUtf8 and readText).
    FileStamp stamp;

    static FileRead success(Text text, FileStamp stamp = {})
    {
        return {true, std::move(text), {}, false, std::move(stamp)};
    }
    static FileRead failure(const QString &error, bool missing = false)
    {
        return {false, {}, error, missing, {}};
    }
};
using TextRead = FileRead<QString>;
using Utf8Read = FileRead<QByteArray>;

// The two fixed files of the app-data folder.
struct AppPaths
{
    QString autosave;
    QString session;
};

struct AppPathsRead
{
    bool ok = false;
    AppPaths paths;
    QString error;
    QString reason; // as WriteOutcome's
};

// Every file access of the application, typed. Each call is issued at once and answers through
// its future; callers continue on their own thread with whenAnswered (core/hostanswer.h), which
// drops the answer when its context is gone. The real implementation (hostFiles)
// runs the calls one at a time in the order they were issued, on the host's one worker thread;
// tests put a fake in its place to hold calls back or make them fail. Never wait on one of these
// futures (waitForFinished, result): Qt runs a call that has not started yet on the waiting
// thread, ahead of the calls issued before it.
class HostFiles
{
public:
    virtual ~HostFiles() = default;

    // The UTF-8 text of a regular file, without leading byte order marks.
    virtual QFuture<TextRead> readText(const QString &path) = 0;
    // The same text as its UTF-8 bytes, checked to be well-formed: for a reader that takes a
    // large file apart straight from UTF-8, so that no UTF-16 copy of the whole is made.
    virtual QFuture<Utf8Read> readUtf8(const QString &path) = 0;
    // Replaces the file by the text in UTF-8, so that it holds either the old or the new text.
    virtual QFuture<WriteOutcome> writeText(const QString &path, const QString &contents) = 0;
    // writeText, but only while the file still holds what `expected` stamps, checked right
    // before the write in the same call, so that a change by another program in between is
    // not written over.
    virtual QFuture<WriteOutcome>
    writeTextUnlessChanged(const QString &path, const QString &contents, const FileStamp &expected);
    // The same for bytes given as strict Base64 text.
    virtual QFuture<WriteOutcome> writeBase64(const QString &path, const QString &data) = 0;
    virtual QFuture<AppPathsRead> appPaths() = 0;
    // Appends one line to the log file in the app-data folder.
    virtual QFuture<WriteOutcome> appendLog(const QString &line) = 0;
    // The log file's text; empty when there is no log yet.
    virtual QFuture<TextRead> readLog() = 0;

    // The file as it is on disk now (see wendra::stampFile).
    virtual QFuture<StampRead> stampFile(const QString &path,
                                         const std::optional<FileStamp> &known = {});
    // The project's lock beside it (see wendra::inspectLock, claimLock and releaseLock).
    virtual QFuture<LockClaim> inspectLock(const QString &projectPath, const LockOwner &me);
    virtual QFuture<LockClaim> claimLock(const QString &projectPath, const LockOwner &me,
                                         bool force);
    virtual QFuture<WriteOutcome> releaseLock(const QString &projectPath, const LockOwner &me);
    // Earlier versions of a project file in the app-data folder (see versionstore.h).
    virtual QFuture<WriteOutcome> keepVersion(const QString &projectPath, int tasks);
    virtual QFuture<VersionList> listVersions(const QString &projectPath);
};

// The application's file access on the host worker thread, shared with the command bridge so
// that typed calls and named commands keep one order.
HostFiles &hostFiles();

} // namespace wendra
