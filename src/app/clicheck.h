#pragma once

// The wendra-cli command that checks the order of work: links whose successor starts or ends
// before its predecessor, and loops of links.

#include "app/cliargs.h"

namespace wendra::cli {

int checkLinks(const CliArgs &args);

} // namespace wendra::cli
