#pragma once

// wendra-cli handout: what one party is expected to do in the coming weeks, as a table or a
// calendar file, the way "Planning per betrokkene" in the app makes it.

#include "app/cliargs.h"

namespace wendra::cli {

int exportHandout(const CliArgs &args);
QList<CliOption> handoutOptions();

} // namespace wendra::cli
