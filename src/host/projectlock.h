#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace wendra {

// Who has a project open: written beside the project file as ".~lock.<name>#" while it is
// open, so that a second window or a colleague on a shared folder learns of it before both
// write the same file.
struct LockOwner
{
    QString user;
    QString host;
    qint64 pid = 0;
    QDateTime since; // when the project was opened (UTC)

    friend bool operator==(const LockOwner &, const LockOwner &) = default;
};

// A lock nobody refreshes for this long on another computer belongs to a program that ended
// without removing it (a crash, a computer switched off).
inline constexpr qint64 kLockStaleSeconds = 12 * 60 * 60;

// ".~lock.Plan.wdproj#" in the project file's folder.
QString lockPathFor(const QString &projectPath);

// Compact JSON: {"user":…,"host":…,"pid":…,"time":…}.
QByteArray lockText(const LockOwner &owner);
// None for anything that is not such a record.
std::optional<LockOwner> parseLock(const QByteArray &text);

// This process, as its locks name it.
LockOwner currentLockOwner(const QDateTime &since);

// What a lock found on disk means for this process.
enum class LockHolder {
    Us,          // this process wrote it
    RunningHere, // another window of this user on this computer, still running
    SomeoneElse, // another user here, or anyone on another computer, recently active
    Stale,       // its program is gone: taken over without a question
};

// `ageSeconds`: since the lock was last written; `alive`: whether its process, when it is on
// this computer, still runs this application.
LockHolder judgeLock(const LockOwner &found, const LockOwner &me, qint64 ageSeconds, bool alive);

// Whether a process of this computer with that id runs this application (so that an id the
// system has since given to another program does not count).
bool processRunsThisApplication(qint64 pid);

struct LockClaim
{
    enum class Result {
        Claimed,     // the lock is ours now (also when it was already ours)
        Unwritable,  // no lock could be written (a read-only folder): open with the disk check
        RunningHere, // held by another window of this user here
        SomeoneElse, // held by someone else: ask
    };
    Result result = Result::Claimed;
    LockOwner holder; // for RunningHere and SomeoneElse
    QString error;    // for Unwritable
};

// Who holds the project's lock, without writing one: Claimed when it is free (or ours or
// stale), as claimLock would find it.
LockClaim inspectLock(const QString &projectPath, const LockOwner &me);

// Writes this process's lock for the project unless someone else holds it; `force` writes it
// anyway (the user chose to edit regardless). Refreshing an open project is claiming it again.
LockClaim claimLock(const QString &projectPath, const LockOwner &me, bool force);

// Removes the project's lock when it is this process's; someone else's lock stays.
void releaseLock(const QString &projectPath, const LockOwner &me);

} // namespace wendra
