#pragma once

#include "eventlog.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>

#include <exception>
#include <memory>

namespace wendra {

// Continues with a host answer on the thread of `context`, always on a later turn of its event
// loop, and not at all once `context` is gone.
//
// A future that has already finished would run a `.then(context, ...)` continuation at once,
// inside the call that asked: callers then met their own answer half-way through issuing the
// request, depending on how fast the worker was. An exception from the continuation is
// reported as an uncaught error: a future would otherwise keep it to itself, and nobody looks
// at the future of a continuation.
template<typename T, typename Continuation>
void whenAnswered(QFuture<T> future, QObject *context, Continuation continuation)
{
    auto asking = std::make_shared<bool>(true);
    auto run = [continuation = std::move(continuation)](const T &answer) {
        try {
            continuation(answer);
        } catch (...) {
            reportUncaughtError(exceptionText(std::current_exception()),
                                QStringLiteral("host answer"), 0);
        }
    };
    future.then(context, [asking, context, run](const T &answer) {
        if (*asking)
            QMetaObject::invokeMethod(
                context, [run, answer] { run(answer); }, Qt::QueuedConnection);
        else
            run(answer);
    });
    *asking = false;
}

} // namespace wendra
