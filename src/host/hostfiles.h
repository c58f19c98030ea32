#pragma once

#include "host/filestamp.h"
#include "host/projectlock.h"
#include "host/recentlist.h"
#include "host/templatestore.h"
#include "host/versionstore.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace wendra {

// How a write (or an append) ended: nothing when it went well, else the failure text for the
// log and, in lower case, the reason to show the user (empty when there is none worth showing).
struct WriteOutcome
{
    bool ok = true;
    QString error;
    QString reason;
    // A save that is written only while the file holds what the caller last saw: not written,
    // because it changed (or is gone).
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
using BytesRead = FileRead<QByteArray>; // any bytes, not checked to be UTF-8

// One save of a document, start to end in one call on the host worker: the content is made
// there, from a snapshot the caller hands over, and the session record follows the file.
struct SaveJob
{
    QString target;
    // Makes the file's bytes; runs on the host worker. Content over kReadSizeLimit is not
    // written: the app could not open it again.
    std::function<QByteArray()> contents;
    // Written only while the file still holds what this stamps, checked before and once more
    // right before the new content takes its place, so that a change by another program in
    // between is not written over.
    std::optional<FileStamp> unlessChanged;
    // With unlessChanged: the file's content goes to the earlier versions first (under this
    // task count), unless it already is the new content.
    std::optional<int> keepVersionTasks;
    // The session record, written after the file unless the caller has moved on to another
    // document meanwhile (stillCurrent false). No record when the path is empty.
    QString sessionPath;
    QString sessionText;
    std::function<bool()> stillCurrent;
};

// How a SaveJob ended. Hash and size are those of the content made, also when it was too large
// to write.
struct SaveOutcome
{
    WriteOutcome file;
    QByteArray hash;
    qint64 size = 0;
    bool tooLarge = false;
    std::optional<WriteOutcome> version; // when an earlier version was kept, or tried
    std::optional<WriteOutcome> session; // when the record was written, or tried
};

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
    // The bytes of a regular file as they are, in whatever encoding: a plan written by another
    // program (a spreadsheet saves its tables in the Windows code page).
    virtual QFuture<BytesRead> readBytes(const QString &path);
    // Replaces the file by the text in UTF-8, so that it holds either the old or the new text.
    virtual QFuture<WriteOutcome> writeText(const QString &path, const QString &contents) = 0;
    // The same for bytes as they are (a PDF, a page picture).
    virtual QFuture<WriteOutcome> writeBytes(const QString &path, const QByteArray &bytes) = 0;
    // The whole save of a document in one call (see SaveJob).
    virtual QFuture<SaveOutcome> save(const SaveJob &job);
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
    // The recently used projects after the change (see wendra::updateRecentList).
    virtual QFuture<RecentList> updateRecent(const RecentChange &change);
    // The user's own templates (see templatestore.h).
    virtual QFuture<TemplateList> listTemplates();
    virtual QFuture<WriteOutcome> writeTemplate(const QString &name, const QString &contents);
    virtual QFuture<WriteOutcome> removeTemplate(const QString &name);
};

// The application's file access on the host worker thread, shared with the command bridge so
// that typed calls and named commands keep one order.
HostFiles &hostFiles();

} // namespace wendra
