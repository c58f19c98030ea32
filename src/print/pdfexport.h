#pragma once

#include "document/project.h"
#include "print/engine/printlayout.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace wendra {

// How building a PDF ended: the file's bytes, or why there are none.
struct PdfResult
{
    QByteArray bytes;
    QString failure;        // a Dutch sentence for the user; empty when the PDF was built
    bool cancelled = false; // stopped by its progress callback

    bool ok() const { return failure.isEmpty() && !cancelled; }
};

// Told after each page, with the number of pages drawn; false stops the PDF (cancelled, no bytes).
using PdfProgress = std::function<bool(int pagesDrawn)>;

// The plan as a PDF: one page per printed sheet of the print layout, in the layout's paper
// size and orientation, drawn by the page painter with the interface font embedded, so that
// every name prints and can be searched as written. The project's name, number and the
// application are the document's title, subject and creator. Uses the document's own print
// settings unless others are given; today's date (WENDRA_TODAY where set) is the print date and
// the today line. A page whose measures are not numbers gives no bytes and a message, never a
// broken file.
PdfResult buildPdf(const ProjectDocument &document);
PdfResult buildPdf(const ProjectDocument &document, const PrintSettings &settings);

// The PDF of a layout computed beforehand, such as the one the preview shows. Safe to call on a
// worker thread of a GUI application.
PdfResult writePdf(const ProjectDocument &document, const PrintLayout &layout,
                   const PdfProgress &progress = {});

} // namespace wendra
