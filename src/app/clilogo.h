#pragma once

// `wendra-cli logo`: the logo import of the project settings on a file or standard input.

#include "app/cliargs.h"

namespace wendra::cli {

int importLogoFile(const CliArgs &args);

} // namespace wendra::cli
