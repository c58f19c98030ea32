#pragma once

#include "hostanswer.h"
#include "persistence.h"

// Small steps that the three parts of Persistence share.

namespace wendra {

inline void finish(const Persistence::Done &done, bool result)
{
    if (done)
        done(result);
}

// A session record that could not be written: for the console and the log.
void logSessionFailure(const QString &message);

} // namespace wendra
