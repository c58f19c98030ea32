/*
 * Keeps the lock file beside a project: lockPathFor names it, lockText and parseLock turn an owner
 * into JSON and back, and judgeLock rules on a found owner. inspectLock reads and judges without
 * writing; claimLock inspects unless forced, then writes this process's record through a temporary
 * file; releaseLock removes the file only when it names exactly this process.
 */
#include "host/projectlock.h"

#include "host/fileio.h"
#include "host/replacingwrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

QString userName()
{
#ifndef _WIN32
    // The account name from the user database comes first; the USER variable is the fallback.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

QString lockPathFor(const QString &projectPath)
{
    const QFileInfo info(projectPath);
    // "/data/Plan.wdproj" gives "/data/.~lock.Plan.wdproj#".
    return info.path() + u"/.~lock."_s + info.fileName() + u'#';
}

QByteArray lockText(const LockOwner &owner)
{
    const QJsonObject object{{u"user"_s, owner.user},
                             {u"host"_s, owner.host},
                             {u"pid"_s, owner.pid},
                             {u"time"_s, owner.since.toUTC().toString(Qt::ISODate)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LockOwner> parseLock(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // "time" is not required: when it is absent or unparsable, `since` comes out invalid. The pid
    // is read as a double because JSON numbers are doubles.
    if (!object.value("user"_L1).isString() || !object.value("host"_L1).isString() ||
        !object.value("pid"_L1).isDouble())
        return std::nullopt;
    LockOwner owner{object.value("user"_L1).toString(), object.value("host"_L1).toString(),
                    qint64(object.value("pid"_L1).toDouble()),
                    QDateTime::fromString(object.value("time"_L1).toString(), Qt::ISODate)};
    return owner;
}

LockOwner currentLockOwner(const QDateTime &since)
{
    // To the second, as the lock file holds it.
    const QDateTime second = QDateTime::fromSecsSinceEpoch(since.toSecsSinceEpoch(), Qt::UTC);
    return {userName(), QSysInfo::machineHostName(), QCoreApplication::applicationPid(), second};
}

LockHolder judgeLock(const LockOwner &found, const LockOwner &me, qint64 ageSeconds, bool alive)
{
    const bool here = found.host == me.host;
    // `since` plays no part: the same host, pid and user make it ours.
    if (here && found.pid == me.pid && found.user == me.user)
        return LockHolder::Us;
    if (here) {
        // On this computer the process itself says whether the lock still means something.
        if (!alive)
            return LockHolder::Stale;
        return found.user == me.user ? LockHolder::RunningHere : LockHolder::SomeoneElse;
    }
    // On another computer only age counts: 13 hours is 46800 seconds, more than 43200, so Stale.
    return ageSeconds > kLockStaleSeconds ? LockHolder::Stale : LockHolder::SomeoneElse;
}

bool processRunsThisApplication(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifndef _WIN32
    // Signal 0 only probes; EPERM means the process exists but belongs to another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // After a restart the id may belong to any program; the process name tells.
    QFile name(u"/proc/%1/comm"_s.arg(pid));
    if (!name.open(QIODevice::ReadOnly))
        return true; // no /proc: a running process with the id is all that can be known
    QFile own(u"/proc/self/comm"_s);
    if (!own.open(QIODevice::ReadOnly))
        return true;
    // Same command name in /proc as this process, else the id belongs to another program.
    return name.readAll() == own.readAll();
#else
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return false;
    DWORD code = 0;
    // Here only whether the process still runs is checked, not what it runs.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#endif
}

LockClaim inspectLock(const QString &projectPath, const LockOwner &me)
{
    const QString lockPath = lockPathFor(projectPath);
    QByteArray text;
    // No lock, or one that is not ours to read (another program's format): free.
    if (readRegularFile(lockPath, text))
        return {};
    const auto found = parseLock(text);
    if (!found)
        return {};
    const QDateTime written = QFileInfo(lockPath).lastModified();
    // The file's modification time is preferred; the time inside the record is the fallback.
    const QDateTime lastWrite = written.isValid() ? written : found->since;
    const qint64 age = lastWrite.secsTo(QDateTime::currentDateTimeUtc());
    // A pid from another computer is never probed here.
    const bool alive = found->host == me.host && processRunsThisApplication(found->pid);
    switch (judgeLock(*found, me, age, alive)) {
    case LockHolder::RunningHere:
        return {LockClaim::Result::RunningHere, *found, {}};
    case LockHolder::SomeoneElse:
        return {LockClaim::Result::SomeoneElse, *found, {}};
    case LockHolder::Us:
    case LockHolder::Stale:
        break;
    }
    // Us and Stale fall through to a default LockClaim, which is Claimed.
    return {};
}

LockClaim claimLock(const QString &projectPath, const LockOwner &me, bool force)
{
    if (!force) {
        // Any result other than Claimed goes back unchanged, and nothing is written.
        const LockClaim held = inspectLock(projectPath, me);
        if (held.result != LockClaim::Result::Claimed)
            return held;
    }
    // The write replaces a stale lock or our own; a failure becomes Unwritable with its text.
    if (const auto failure = writeViaTemporary(lockPathFor(projectPath), lockText(me)))
        return {LockClaim::Result::Unwritable, {}, failure->text};
    return {};
}

void releaseLock(const QString &projectPath, const LockOwner &me)
{
    const QString lockPath = lockPathFor(projectPath);
    QByteArray text;
    if (readRegularFile(lockPath, text))
        return;
    const auto found = parseLock(text);
    // An unreadable, unparsable or foreign lock stays.
    if (!found || found->host != me.host || found->pid != me.pid || found->user != me.user)
        return;
    QFile::remove(lockPath);
}

} // namespace wendra
