#pragma once

// The wendra-cli commands that lay out and export the plan: layout, csv, pdf and pages, which
// also serve `export`.

#include "app/cliargs.h"

namespace wendra::cli {

int printLayout(const CliArgs &args);
int exportCsv(const CliArgs &args);
int exportPdf(const CliArgs &args);
int renderPages(const CliArgs &args);

// The options that replace the stored print settings, taken by layout, pdf and pages.
QList<CliOption> printOptions();
// The resolution option of pages.
CliOption dpiOption();

} // namespace wendra::cli
