#pragma once

#include "document/project.h"
#include "print/engine/printlayout.h"

#include <QByteArray>
#include <QString>

namespace wendra {

// How building a PDF ended: the file's bytes, or why there are none.
struct PdfResult
{
    QByteArray bytes;
    QString failure; // a Dutch sentence for the user; empty when the PDF was built

    bool ok() const { return failure.isEmpty(); }
};

// The plan as a PDF: one page per printed sheet of the print layout, in the layout's paper
// size and orientation, with the project's name, number and the application as the
// document's title, subject and creator. Uses the document's own print settings unless
// others are given; today's date (WENDRA_TODAY where set) is the print date and the today line.
// A failure of the PDF writer gives no bytes and a message, never a broken file.
PdfResult buildPdf(const ProjectDocument &document);
PdfResult buildPdf(const ProjectDocument &document, const PrintSettings &settings);

// The PDF of a layout computed beforehand: what buildPdf does after laying out the pages.
PdfResult writePdf(const ProjectDocument &document, const PrintLayout &layout);

} // namespace wendra
