#include "pdfexport.h"

#include "document/vocabulary.h"
#include "pdflogo.h"
#include "pdfpage.h"
#include "pdfwriter.h"

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The logo in the document, ready for page 1; nothing when it cannot be converted or read.
std::optional<PdfImage> loadLogo(PdfWriter &pdf, const QString &logo)
{
    if (logo.isEmpty())
        return std::nullopt;
    const std::optional<QString> converted = logoForPdf(logo);
    if (!converted)
        return std::nullopt;
    const std::optional<QByteArray> bytes = dataUrlBytes(*converted);
    if (!bytes)
        return std::nullopt;
    return pdf.loadImage(*bytes, imageFormatOf(*converted));
}

} // namespace

PdfResult buildPdf(const ProjectDocument &document)
{
    return buildPdf(document, document.print);
}

PdfResult buildPdf(const ProjectDocument &document, const PrintSettings &settings)
{
    return writePdf(document, computePrintLayout(document, settings));
}

PdfResult writePdf(const ProjectDocument &document, const PrintLayout &layout)
{
    PdfWriter pdf(layout.paperWidth, layout.paperHeight);
    const ProjectInfo &project = document.project;
    pdf.setProperties(project.name.isEmpty() ? msg(MessageKey::unnamed) : project.name,
                      project.projectNumber, msg(MessageKey::appName));
    const PdfPageContext context(document, layout, todayIso(), loadLogo(pdf, project.logo));
    for (qsizetype i = 0; i < layout.pages.size() && !pdf.failed(); ++i) {
        const PrintPage &page = layout.pages.at(i);
        if (i > 0)
            pdf.addPage(page.paperWidth, page.paperHeight);
        drawPdfPage(pdf, context, page);
    }
    std::optional<QByteArray> bytes = pdf.bytes();
    if (!bytes) {
        const QString failure = pdf.failure();
        return {{}, failure.isEmpty() ? u"De PDF kon niet worden gemaakt."_s : failure};
    }
    return {std::move(*bytes), {}};
}

} // namespace wendra
