#pragma once

// The wendra-cli commands that lay out and export the plan: layout, csv, pdf and pages, which
// also serve `export`.

#include <QString>
#include <QStringList>

namespace wendra::cli {

int printLayout(const QStringList &args);
int exportCsv(const QStringList &args);
int exportPdf(const QStringList &args);
int renderPages(const QStringList &args);

// The print options that layout and pdf accept, one per line, for their help texts.
QString printOptionsHelp();

} // namespace wendra::cli
