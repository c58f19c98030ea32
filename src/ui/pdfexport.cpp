/*
 * Turns a project document into PDF bytes and passes them to the export save flow. pdfBytes is the
 * one step that builds the PDF. exportPdfCommand calls it, then saveExport with a file name made
 * from the project name. A failed build or a failed save is written to the console and shown as a
 * toast.
 */
#include "pdfexport.h"

#include "core/filenames.h"
#include "core/hostui.h"
#include "exportsaving.h"
#include "print/printing.h"

#include <QDebug>

namespace wendra {

std::optional<QByteArray> pdfBytes(const ProjectDocument &document, QString &failure)
{
    std::optional<QByteArray> bytes = pagesAsPdf(document);
    // An empty result from pagesAsPdf is the only failure this function reports, and it always
    // carries the same fixed text.
    if (!bytes)
        failure = QStringLiteral("De PDF kon niet worden gemaakt.");
    return bytes;
}

void exportPdfCommand(HostUi &ui, QObject *context, const ProjectDocument &document)
{
    QString failure;
    const std::optional<QByteArray> bytes = pdfBytes(document, failure);
    if (!bytes) {
        qWarning().noquote() << "PDF export failed:" << failure;
        ui.showToast(exportFailureText(failure));
        return;
    }
    saveExport(ui, context, filenames::safeFileName(document.project.name, QStringLiteral("pdf")),
               QStringLiteral("pdf"), QStringLiteral("PDF"), *bytes,
               [&ui](const ExportResult &result) {
                   // Only a failed save is reported. A save failure shows the generic toast text,
                   // and its detail goes only to the console.
                   if (result.outcome != ExportResult::Outcome::Failed)
                       return;
                   qWarning().noquote() << "PDF export failed:" << result.failure;
                   ui.showToast(exportFailureText());
               });
}

} // namespace wendra
