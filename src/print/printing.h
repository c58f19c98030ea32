#pragma once

#include "print/engine/printlayout.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace wendra {

// Shows the system's print dialog on a prepared printer; true when the user chose to print.
// The export dialog takes it as a parameter so that tests answer it without a real dialog.
using PrintDialogRunner = std::function<bool(QPrinter &printer)>;

// The system's own print dialog (in Dutch through Qt's translation), over `parent`.
PrintDialogRunner systemPrintDialog(QWidget *parent);

// Sets the printer to the layout's sheet and orientation with no margins, so that the pages
// are drawn on the whole sheet exactly as laid out; names the job after the project and offers
// the layout's pages to choose from.
void preparePrinter(QPrinter &printer, const ProjectDocument &document, const PrintLayout &layout);

// Paints the pages of the layout that the printer's page ranges name (all when it names none)
// on the printer, one sheet each; false when the printer could not be started.
bool printPages(QPrinter &printer, const ProjectDocument &document, const PrintLayout &layout);

// Prints the pages of `layout`, laid out for `document` by the caller (the pages it showed):
// prepares a printer, asks `askPrinter`, and prints unless it was cancelled. False only when
// printing itself failed.
bool printDocument(const ProjectDocument &document, const PrintLayout &layout,
                   const PrintDialogRunner &askPrinter);

} // namespace wendra
