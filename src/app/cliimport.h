#pragma once

// `wendra-cli import` and `wendra-cli mspdi`: plans from and to other programs, in the XML
// exchange format of desktop schedulers and as tables.

#include "app/cliargs.h"

namespace wendra::cli {

// The file was read, but nothing in it could become a plan: a script tells that from a wrong
// call or an unreadable file (2).
constexpr int kNothingImported = 3;

int importPlanFile(const CliArgs &args);
int exportMspdi(const CliArgs &args);

} // namespace wendra::cli
