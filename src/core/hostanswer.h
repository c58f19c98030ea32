#pragma once

#include "eventlog.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <exception>

using namespace Qt::StringLiterals;

namespace wendra {

// Continues with a host answer on the thread of `context` (the thread that calls this), always
// on a later turn of its event loop, and not at all once `context` is gone.
//
// This is what `.then(context, ...)` promises, but the Qt this builds against still hands the
// answer to a destroyed context (and crashes) when the context dies while the call runs, and it
// runs the continuation at once, inside the call that asked, when the answer was already there.
// A watcher owned by the context has neither fault. It can still say "finished" twice (a
// continuation future, seen under load), and the second time would take an answer already
// taken while the first continuation waits in a question's event loop: the connection is one
// shot. An exception from the continuation is reported as an uncaught error instead of ending
// the event loop.
template<typename T, typename Continuation>
void whenAnswered(const QFuture<T> &future, QObject *context, Continuation continuation)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, continuation = std::move(continuation)] {
            // Taken, not copied: a continuation that takes the answer by value
            // owns it alone and can let a large file's text go once it is read.
            T answer = watcher->future().takeResult();
            watcher->deleteLater();
            try {
                continuation(std::move(answer));
            } catch (...) {
                reportUncaughtError(exceptionText(std::current_exception()), u"host answer"_s, 0);
            }
        },
        Qt::SingleShotConnection);
    watcher->setFuture(future);
}

} // namespace wendra
