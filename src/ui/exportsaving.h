#pragma once

#include "document/project.h"
#include "host/hostfiles.h"
#include "print/engine/printlayout.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace wendra {

class HostUi;

// What an export hands over to be saved: a text (CSV) or bytes (PDF).
using ExportData = std::variant<QString, QByteArray>;

// How saving an export ended.
struct ExportResult
{
    enum class Outcome { Saved, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    QString path;    // where it was written (Saved)
    QString failure; // the dialog's or host's failure text (Failed); for the console only
};

// Asks where to save (the native save dialog "Exporteren" with the one filter), gives the
// chosen path the extension, writes the data through `files` and confirms with the toast
// "Opgeslagen: {name}". A cancelled dialog writes and shows nothing. A failure shows nothing
// either: the caller reports it (exportFailureText).
void saveExport(HostUi &ui, QObject *context, const QString &fileName, const QString &extension,
                const QString &filterName, const ExportData &data,
                std::function<void(const ExportResult &)> done = {},
                HostFiles &files = hostFiles());

// The save dialog of saveExport alone: the chosen path with its extension, or none when the
// dialog was cancelled. Nothing is called once `context` is gone.
void askExportPath(HostUi &ui, QObject *context, const QString &fileName, const QString &extension,
                   const QString &filterName,
                   std::function<void(const std::optional<QString> &path)> chosen);

// The write and confirmation of saveExport alone, to a path already chosen.
void writeExport(HostUi &ui, QObject *context, const QString &path, const ExportData &data,
                 std::function<void(const ExportResult &)> done = {},
                 HostFiles &files = hostFiles());

// The toast of a failed export: "De export kon niet worden opgeslagen: {name}.", naming the
// export file, followed by the message of a failure raised in our own code when it has one.
// Failure texts of the host and of the dialogs stay out of it.
QString exportFailureText(const QString &path, const QString &ownMessage = {});

// The CSV export of the document, saved through saveExport; a failure goes to the console and
// to a toast.
void exportCsvCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      HostFiles &files = hostFiles());

// The plan in the XML exchange format of desktop schedulers (.xml), saved the same way.
void exportMspdiCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                        HostFiles &files = hostFiles());

// The PDF of the document, written from `layout` (the one the preview shows): asks for the
// file first, then builds the PDF on a worker thread, saying how far it got when that takes
// longer than half a second, and saves it through writeExport. A PDF that cannot be built or
// saved goes to the console and to a toast.
void exportPdfCommand(HostUi &ui, QObject *context, const ProjectDocument &document,
                      const PrintLayout &layout, HostFiles &files = hostFiles());

} // namespace wendra
