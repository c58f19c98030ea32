#pragma once

#include "host/hostbridge.h"

#include <QThreadPool>

#include <functional>

namespace wendra {

// The one thread that runs host calls, typed or by name. Calls run one at a time in the order
// they were issued: a save and the session record of New may name the same file, and two
// writes side by side would share its temporary file. The thread is kept for the life of the
// process.
QThreadPool &hostWorker();

// Runs one command body; an exception that escapes it (an allocation that failed) becomes the
// command's failure instead of ending the worker.
HostResult runGuarded(const QString &command, const std::function<HostResult()> &run);

} // namespace wendra
