#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace wendra {

// The outcome of one host command: its JSON result, or a plain failure text.
struct HostResult
{
    bool ok = false;
    QJsonValue value; // the command's result when ok (null for commands without one)
    QString error;    // the failure text when !ok
    // Why it failed, in lower case, for a message shown to the user; empty when the failure
    // has no reason worth showing (it then shows as a failure alone).
    QString reason;

    static HostResult success(const QJsonValue &value = QJsonValue())
    {
        return {true, value, {}, {}};
    }
    static HostResult failure(const QString &error, const QString &reason = {})
    {
        return {false, QJsonValue(), error, reason};
    }
};

// Runs a host command synchronously on the calling thread. The bridge checks the argument
// record first: a missing or non-text argument, or an unknown command, fails without running
// anything. Used by callHost's worker and by the command-line tool.
HostResult runHostCommand(const QString &command, const QJsonObject &args);

// Runs a host command on the host's one worker thread, after every command issued before it,
// and hands the result to `done` on the thread that owns `context` (the user-interface
// thread). `done` is not called if `context` is destroyed first; the caller keeps `context`
// alive for the duration of this call itself, from whichever thread it calls. This is the way
// in for commands that arrive by name; the application's own file access is typed (HostFiles)
// and shares the worker, so both keep one order.
void callHost(const QString &command, const QJsonObject &args, QObject *context,
              std::function<void(const HostResult &)> done);

} // namespace wendra
