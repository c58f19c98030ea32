#include "exportsaving.h"

#include "core/filenames.h"
#include "core/hostanswer.h"
#include "core/hostui.h"
#include "document/vocabulary.h"
#include "host/hostfiles.h"
#include "print/engine/csvexport.h"
#include "print/pdfexport.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace wendra {

void saveExport(HostUi &ui, QObject *context, const QString &fileName, const QString &extension,
                const QString &filterName, const ExportData &data,
                std::function<void(const ExportResult &)> done, HostFiles &files)
{
    const QPointer<QObject> guard(context);
    ui.askSavePath(
        msg(MessageKey::export_), fileName, filenames::dialogFilters(filterName, extension),
        [&ui, &files, guard, extension, data, done](const std::optional<QString> &chosen) {
            if (!guard)
                return;
            if (!chosen || chosen->isEmpty()) {
                if (done)
                    done({ExportResult::Outcome::Cancelled, {}, {}});
                return;
            }
            const QString path = filenames::withExtension(*chosen, extension);
            const QFuture<WriteOutcome> written =
                std::holds_alternative<QString>(data)
                    ? files.writeText(path, std::get<QString>(data))
                    : files.writeBase64(path,
                                        QString::fromLatin1(std::get<QByteArray>(data).toBase64()));
            whenAnswered(written, guard, [&ui, path, done](const WriteOutcome &result) {
                if (!result.ok) {
                    if (done)
                        done({ExportResult::Outcome::Failed, path, result.error});
                    return;
                }
                ui.showToast(savedLabel(filenames::hasContentScheme(path)
                                            ? msg(MessageKey::deviceFile)
                                            : filenames::baseName(path)));
                if (done)
                    done({ExportResult::Outcome::Saved, path, {}});
            });
        });
}

QString exportFailureText(const QString &ownMessage)
{
    const QString detail = ownMessage.trimmed();
    return detail.isEmpty() ? msg(MessageKey::fileWrite)
                            : msg(MessageKey::fileWrite) + QLatin1Char(' ') + detail;
}

namespace {

// Saves one export of the document under the project's name; a failure goes to the console
// and to a toast.
void saveDocumentExport(HostUi &ui, QObject *context, const ProjectDocument &document,
                        const QString &extension, const QString &label, const ExportData &data,
                        HostFiles &files)
{
    saveExport(
        ui, context, filenames::safeFileName(document.project.name, extension), extension, label,
        data,
        [&ui, label](const ExportResult &result) {
            if (result.outcome != ExportResult::Outcome::Failed)
                return;
            qWarning().noquote() << label << "export failed:" << result.failure;
            ui.showToast(exportFailureText());
        },
        files);
}

} // namespace

void exportCsvCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      HostFiles &files)
{
    saveDocumentExport(ui, context, document, u"csv"_s, u"CSV"_s, csvText(document), files);
}

void exportPdfCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      HostFiles &files)
{
    const PdfResult pdf = buildPdf(document);
    if (!pdf.ok()) {
        qWarning().noquote() << "PDF export failed:" << pdf.failure;
        ui.showToast(exportFailureText(pdf.failure));
        return;
    }
    saveDocumentExport(ui, context, document, u"pdf"_s, u"PDF"_s, pdf.bytes, files);
}

} // namespace wendra
