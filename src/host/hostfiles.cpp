/*
 * Runs every typed file access of the app on the host worker pool, each call returning at once
 * with a QFuture that the worker fills. WorkerFiles implements the pure virtual reads, writes and
 * log calls; the other HostFiles members get their default bodies here, so a replacement that
 * overrides only the pure ones still queues those on the same worker. A save runs whole in
 * saveNow: it makes the content, checks the size, compares the disk stamp, may keep an earlier
 * version, writes with a last stamp check right before replacing the file, and then writes the
 * session record.
 */
#include "host/hostfiles.h"

#include "host/fileio.h"
#include "host/filestamp.h"
#include "host/hostcommands.h"
#include "host/hostworker.h"
#include "host/recentlist.h"
#include "host/templatestore.h"
#include "host/versionstore.h"

#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

WriteOutcome toOutcome(const HostResult &result)
{
    // Only the flag, error and reason carry over; the result's value is dropped.
    return result.ok ? WriteOutcome::success() : WriteOutcome::failure(result.error, result.reason);
}

TextRead toTextRead(const HostResult &result, bool missing)
{
    // `missing` comes from the caller; readLog passes false, so a failed log read is never
    // reported as missing.
    return result.ok ? TextRead::success(result.value.toString())
                     : TextRead::failure(result.error, missing);
}

// Nothing at all stands at the path, not even a dangling link's target. Asked only after a
// read failed, so that a file removed in between still counts as missing.
bool nothingAt(const QString &path)
{
    // A path holding a NUL or for which isContentUri holds is never judged missing, so its failure
    // is reported as unreadable.
    if (path.contains(QChar(u'\0')) || isContentUri(path))
        return false;
    std::error_code error;
    // The error_code overload does not throw; an error other than a missing element yields
    // file_type::none, so a path that cannot be examined counts as present.
    const auto status = std::filesystem::status(toFsPath(path), error);
    return status.type() == std::filesystem::file_type::not_found;
}

// The text as it arrives, without a detour through the host command's JSON result, which
// would convert a whole project file twice.
Utf8Read readUtf8Now(const QString &path)
{
    QByteArray utf8;
    // Taken before the bytes are read and handed to stampOfRead along with them.
    const qint64 modifiedBefore = modifiedNs(path);
    // The body fills `utf8` through the reference capture; readTextFileUtf8 returns failure text
    // or nothing.
    const HostResult read = runGuarded(u"read_text_file"_s, [&] {
        const std::optional<QString> failure = readTextFileUtf8(path, utf8);
        return failure ? HostResult::failure(*failure) : HostResult::success();
    });
    if (!read.ok)
        return Utf8Read::failure(read.error, nothingAt(path));
    FileStamp stamp = stampOfRead(path, utf8, modifiedBefore);
    return Utf8Read::success(std::move(utf8), std::move(stamp));
}

class WorkerFiles final : public HostFiles
{
public:
    QFuture<TextRead> readText(const QString &path) override
    {
        return QtConcurrent::run(&hostWorker(), [path] {
            // `path` is captured by value, so the caller's string need not outlive the future.
            Utf8Read read = readUtf8Now(path);
            if (!read.ok)
                return TextRead::failure(read.error, read.missing);
            // Well-formed, and no longer starting with a byte order mark that the decoding
            // would drop.
            return TextRead::success(QString::fromUtf8(std::exchange(read.text, {})),
                                     std::move(read.stamp));
        });
    }
    QFuture<Utf8Read> readUtf8(const QString &path) override
    {
        return QtConcurrent::run(&hostWorker(), [path] { return readUtf8Now(path); });
    }
    QFuture<WriteOutcome> writeText(const QString &path, const QString &contents) override
    {
        return QtConcurrent::run(&hostWorker(), [path, contents] {
            return toOutcome(
                runGuarded(u"write_text_file"_s, [&] { return writeTextFile(path, contents); }));
        });
    }
    QFuture<WriteOutcome> writeBytes(const QString &path, const QByteArray &bytes) override
    {
        return QtConcurrent::run(&hostWorker(), [path, bytes] {
            return toOutcome(
                runGuarded(u"write_bytes_file"_s, [&] { return writeBytesFile(path, bytes); }));
        });
    }
    QFuture<AppPathsRead> appPaths() override
    {
        return QtConcurrent::run(&hostWorker(), [] {
            // Qualified because the member appPaths would otherwise hide the free function; the
            // same holds for appendLog and readLog below.
            const HostResult result = runGuarded(u"app_paths"_s, [] { return wendra::appPaths(); });
            if (!result.ok)
                return AppPathsRead{false, {}, result.error, result.reason};
            const QJsonObject paths = result.value.toObject();
            return AppPathsRead{
                true,
                {paths.value("autosave"_L1).toString(), paths.value("session"_L1).toString()},
                {},
                {}};
        });
    }
    QFuture<WriteOutcome> appendLog(const QString &line) override
    {
        return QtConcurrent::run(&hostWorker(), [line] {
            return toOutcome(runGuarded(u"append_log"_s, [&] { return wendra::appendLog(line); }));
        });
    }
    QFuture<TextRead> readLog() override
    {
        return QtConcurrent::run(&hostWorker(), [] {
            return toTextRead(runGuarded(u"read_log"_s, [] { return wendra::readLog(); }), false);
        });
    }
};

// Not changed since `expected`: or unreadable, which the write itself then reports.
bool stillHolds(const StampRead &now, const FileStamp &expected)
{
    // A missing file never holds; an unreadable one always does; otherwise only a stamp with the
    // same content does.
    return !now.missing && (!now.ok || sameContent(expected, now.stamp));
}

WriteOutcome changedOutcome(bool missing)
{
    WriteOutcome changed = WriteOutcome::failure(u"Het bestand is buiten Wendra gewijzigd."_s);
    // The reason stays empty; callers tell this case by changedOnDisk and goneFromDisk.
    changed.changedOnDisk = true;
    changed.goneFromDisk = missing;
    return changed;
}

SaveOutcome saveNow(const SaveJob &job)
{
    SaveOutcome outcome;
    // The only call of job.contents, on the worker thread.
    const QByteArray bytes = job.contents();
    // Hash and size are filled before the size check, so a too-large outcome still carries them.
    outcome.hash = contentHash(bytes);
    outcome.size = bytes.size();
    if (outcome.size > kReadSizeLimit) {
        outcome.tooLarge = true;
        outcome.file = WriteOutcome::failure({});
        return outcome;
    }
    const std::optional<FileStamp> &expected = job.unlessChanged;
    if (expected) {
        const StampRead now = wendra::stampFile(job.target, *expected);
        if (!stillHolds(now, *expected)) {
            outcome.file = changedOutcome(now.missing);
            return outcome;
        }
        // A version is kept only when the file on disk differs from the new content by hash; a
        // failure here is recorded in outcome.version and the save goes on.
        if (job.keepVersionTasks && expected->hash != outcome.hash) {
            const auto failure = wendra::keepVersion(job.target, *job.keepVersionTasks);
            outcome.version = failure ? WriteOutcome::failure(*failure) : WriteOutcome::success();
        }
    }
    // Looked at again once the new content is ready to take the file's place: the moment in
    // which another program's write would be lost is as short as it can be.
    std::optional<bool> missingAtReplace;
    // Called by writeBytesFile just before replacing the file: nothing lets the write go ahead, a
    // text stops it, and missingAtReplace records that it was this check that stopped it.
    const auto unchanged = [&]() -> std::optional<QString> {
        const StampRead now = wendra::stampFile(job.target, *expected);
        if (stillHolds(now, *expected))
            return std::nullopt;
        missingAtReplace = now.missing;
        return changedOutcome(now.missing).error;
    };
    const HostResult written = runGuarded(u"write_bytes_file"_s, [&] {
        // Without unlessChanged an empty function is passed, so `unchanged`, which dereferences
        // `expected`, is never called.
        return writeBytesFile(job.target, bytes,
                              expected ? std::function<std::optional<QString>()>(unchanged)
                                       : std::function<std::optional<QString>()>());
    });
    // When the last check refused, the outcome is the changed one rather than the write's own
    // failure text.
    outcome.file = missingAtReplace ? changedOutcome(*missingAtReplace) : toOutcome(written);
    // The record is skipped after a failed file write, for an empty session path, or when
    // stillCurrent is set and returns false; an empty stillCurrent counts as current.
    if (!outcome.file.ok || job.sessionPath.isEmpty() || (job.stillCurrent && !job.stillCurrent()))
        return outcome;
    outcome.session = toOutcome(runGuarded(
        u"write_text_file"_s, [&] { return writeTextFile(job.sessionPath, job.sessionText); }));
    return outcome;
}

} // namespace

QFuture<SaveOutcome> HostFiles::save(const SaveJob &job)
{
    // The whole job, its functions included, is copied into the task; those functions then run on
    // the worker.
    return QtConcurrent::run(&hostWorker(), [job] { return saveNow(job); });
}

QFuture<BytesRead> HostFiles::readBytes(const QString &path)
{
    return QtConcurrent::run(&hostWorker(), [path] {
        QByteArray bytes;
        if (const std::optional<ReadFailure> failure = readRegularFile(path, bytes))
            return BytesRead::failure(failure->text, nothingAt(path));
        return BytesRead::success(std::move(bytes));
    });
}

QFuture<StampRead> HostFiles::stampFile(const QString &path, const std::optional<FileStamp> &known)
{
    return QtConcurrent::run(&hostWorker(),
                             [path, known] { return wendra::stampFile(path, known); });
}

QFuture<LockClaim> HostFiles::inspectLock(const QString &projectPath, const LockOwner &me)
{
    return QtConcurrent::run(&hostWorker(),
                             [projectPath, me] { return wendra::inspectLock(projectPath, me); });
}

QFuture<LockClaim> HostFiles::claimLock(const QString &projectPath, const LockOwner &me, bool force)
{
    return QtConcurrent::run(&hostWorker(), [projectPath, me, force] {
        return wendra::claimLock(projectPath, me, force);
    });
}

QFuture<WriteOutcome> HostFiles::releaseLock(const QString &projectPath, const LockOwner &me)
{
    return QtConcurrent::run(&hostWorker(), [projectPath, me] {
        // The release gives no result, so this call always answers success.
        wendra::releaseLock(projectPath, me);
        return WriteOutcome::success();
    });
}

QFuture<WriteOutcome> HostFiles::keepVersion(const QString &projectPath, int tasks)
{
    return QtConcurrent::run(&hostWorker(), [projectPath, tasks] {
        const auto failure = wendra::keepVersion(projectPath, tasks);
        return failure ? WriteOutcome::failure(*failure) : WriteOutcome::success();
    });
}

QFuture<VersionList> HostFiles::listVersions(const QString &projectPath)
{
    return QtConcurrent::run(&hostWorker(),
                             [projectPath] { return wendra::listVersions(projectPath); });
}

QFuture<RecentList> HostFiles::updateRecent(const RecentChange &change)
{
    return QtConcurrent::run(&hostWorker(), [change] { return updateRecentList(change); });
}

QFuture<TemplateList> HostFiles::listTemplates()
{
    return QtConcurrent::run(&hostWorker(), [] { return listUserTemplates(); });
}

QFuture<WriteOutcome> HostFiles::writeTemplate(const QString &name, const QString &contents)
{
    return QtConcurrent::run(&hostWorker(), [name, contents] {
        // The text is turned into UTF-8 on the worker, not on the caller's thread.
        const auto failure = writeUserTemplate(name, contents.toUtf8());
        return failure ? WriteOutcome::failure(failure->text, failure->reason)
                       : WriteOutcome::success();
    });
}

QFuture<WriteOutcome> HostFiles::removeTemplate(const QString &name)
{
    return QtConcurrent::run(&hostWorker(), [name] {
        const auto failure = removeUserTemplate(name);
        return failure ? WriteOutcome::failure(*failure) : WriteOutcome::success();
    });
}

HostFiles &hostFiles()
{
    // A function-local static: built on the first call, shared by every caller after it.
    static WorkerFiles files;
    return files;
}

} // namespace wendra
