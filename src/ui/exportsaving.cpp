/*
 * Saves exports of the document. askExportPath asks for a path and gives it the extension,
 * writeExport writes text or bytes through HostFiles and confirms with a toast, and saveExport
 * chains the two; the CSV, MSPDI and PDF commands feed them. Each answer comes back through a
 * callback guarded by a QPointer to the context object, so nothing runs once that object is
 * destroyed. Failures go to the caller's done callback, and the commands here report them to the
 * console and a toast. The PDF is built on a worker thread between choosing the path and writing
 * it, with a timer toasting its progress.
 */
#include "exportsaving.h"

#include "core/filenames.h"
#include "core/hostanswer.h"
#include "core/hostui.h"
#include "document/vocabulary.h"
#include "exchange/mspdiwriter.h"
#include "host/hostfiles.h"
#include "print/engine/csvexport.h"
#include "print/pdfexport.h"

#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// A PDF that takes longer than this to build says how far it got, and again at each pulse.
constexpr int progressDelayMs = 500;
constexpr int progressPulseMs = 1000;

// The console gets the full failure text, while the toast adds only ownMessage, so host and dialog
// texts stay out of it; the PDF build passes its failure as both.
void reportFailure(HostUi &ui, const QString &label, const QString &path, const QString &console,
                   const QString &ownMessage = {})
{
    qWarning().noquote() << label << "export failed:" << console;
    ui.showToast(exportFailureText(path, ownMessage));
}

// Saves one export of the document under the project's name; a failure goes to the console
// and to a toast.
void saveDocumentExport(HostUi &ui, QObject *context, const ProjectDocument &document,
                        const QString &extension, const QString &label, const ExportData &data,
                        HostFiles &files)
{
    // The file name is the project name made safe, with the extension; a Saved result needs
    // nothing here because writeExport already toasts it.
    saveExport(
        ui, context, filenames::safeFileName(document.project.name, extension), extension, label,
        data,
        [&ui, label](const ExportResult &result) {
            if (result.outcome == ExportResult::Outcome::Failed)
                reportFailure(ui, label, result.path, result.failure);
        },
        files);
}

} // namespace

void askExportPath(HostUi &ui, QObject *context, const QString &fileName, const QString &extension,
                   const QString &filterName,
                   std::function<void(const std::optional<QString> &path)> chosen)
{
    const QPointer<QObject> guard(context);
    ui.askSavePath(msg(MessageKey::export_), fileName,
                   filenames::dialogFilters(filterName, extension),
                   [guard, extension, chosen](const std::optional<QString> &path) {
                       // Drops the answer when the context died while the save dialog was open.
                       if (!guard)
                           return;
                       // An empty path counts as cancelled, the same as no path.
                       if (!path || path->isEmpty())
                           chosen(std::nullopt);
                       else
                           chosen(filenames::withExtension(*path, extension));
                   });
}

void writeExport(HostUi &ui, QObject *context, const QString &path, const ExportData &data,
                 std::function<void(const ExportResult &)> done, HostFiles &files)
{
    // The variant's held type picks the host call: text for a QString, bytes for a QByteArray.
    const QFuture<WriteOutcome> written = std::holds_alternative<QString>(data)
                                              ? files.writeText(path, std::get<QString>(data))
                                              : files.writeBytes(path, std::get<QByteArray>(data));
    whenAnswered(written, context, [&ui, path, done](const WriteOutcome &result) {
        if (!result.ok) {
            // done is optional; without it a failure is silent here.
            if (done)
                done({ExportResult::Outcome::Failed, path, result.error});
            return;
        }
        // A content-scheme path is named by the device-file label instead of its base name.
        ui.showToast(savedLabel(filenames::hasContentScheme(path) ? msg(MessageKey::deviceFile)
                                                                  : filenames::baseName(path)));
        if (done)
            done({ExportResult::Outcome::Saved, path, {}});
    });
}

void saveExport(HostUi &ui, QObject *context, const QString &fileName, const QString &extension,
                const QString &filterName, const ExportData &data,
                std::function<void(const ExportResult &)> done, HostFiles &files)
{
    const QPointer<QObject> guard(context);
    askExportPath(ui, context, fileName, extension, filterName,
                  [&ui, &files, guard, data, done](const std::optional<QString> &path) {
                      if (!path) {
                          if (done)
                              done({ExportResult::Outcome::Cancelled, {}, {}});
                          return;
                      }
                      // The guard converts to the context pointer, or to null once the context is
                      // gone.
                      writeExport(ui, guard, *path, data, done, files);
                  });
}

QString exportFailureText(const QString &path, const QString &ownMessage)
{
    const QString named = msg(MessageKey::exportFailed)
                              .arg(filenames::hasContentScheme(path) ? msg(MessageKey::deviceFile)
                                                                     : filenames::baseName(path));
    // e.g. "  disk full " trims to "disk full" and follows the named message after one space; a
    // blank ownMessage leaves just the named text.
    const QString detail = ownMessage.trimmed();
    return detail.isEmpty() ? named : named + QLatin1Char(' ') + detail;
}

void exportCsvCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      HostFiles &files)
{
    saveDocumentExport(ui, context, document, u"csv"_s, u"CSV"_s, csvText(document), files);
}

void exportMspdiCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                        HostFiles &files)
{
    saveDocumentExport(ui, context, document, u"xml"_s, msg(MessageKey::exportMspdi),
                       writeMspdi(document), files);
}

void exportPdfCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      const PrintLayout &layout, HostFiles &files)
{
    const QPointer<QObject> guard(context);
    askExportPath(
        ui, context, filenames::safeFileName(document.project.name, u"pdf"_s), u"pdf"_s, u"PDF"_s,
        [&ui, &files, guard, document, layout](const std::optional<QString> &path) {
            if (!path)
                return;
            // The worker draws from its own copies; the window goes on meanwhile.
            auto drawn = std::make_shared<std::atomic<int>>(0);
            auto result = std::make_shared<PdfResult>();
            QThread *worker = QThread::create([document, layout, drawn, result] {
                *result = writePdf(document, layout, [drawn](int pages) {
                    *drawn = pages;
                    return true;
                });
            });
            // The timer is a child of the worker, so deleting the worker also stops progress
            // toasts and cancels the pending first one.
            auto *progress = new QTimer(worker);
            progress->setInterval(progressPulseMs);
            const int count = int(layout.pages.size());
            const auto tell = [&ui, drawn, count] {
                ui.showToast(msg(MessageKey::exportBuilding).arg(drawn->load()).arg(count));
            };
            QObject::connect(progress, &QTimer::timeout, progress, tell);
            // First toast after 500 ms, then one every 1000 ms; a PDF built faster shows none.
            QTimer::singleShot(progressDelayMs, progress, [progress, tell] {
                tell();
                progress->start();
            });
            QObject::connect(
                worker, &QThread::finished, worker,
                [&ui, &files, guard, path = *path, result, worker] {
                    // The thread object is released on finish whether or not the context survived.
                    worker->deleteLater();
                    if (!guard)
                        return;
                    // A build failure is reported with its own text in the toast, since it came
                    // from this program's PDF code.
                    if (!result->ok()) {
                        reportFailure(ui, u"PDF"_s, path, result->failure, result->failure);
                        return;
                    }
                    writeExport(
                        ui, guard, path, result->bytes,
                        [&ui](const ExportResult &written) {
                            if (written.outcome == ExportResult::Outcome::Failed)
                                reportFailure(ui, u"PDF"_s, written.path, written.failure);
                        },
                        files);
                });
            worker->start();
        });
}

} // namespace wendra
