#pragma once

// `wendra-cli holidays`: the Dutch public holidays of a year, or the days a project's calendar
// takes off in it, for scripts and for checking.

#include "app/cliargs.h"

namespace wendra::cli {

int printHolidays(const CliArgs &args);

} // namespace wendra::cli
