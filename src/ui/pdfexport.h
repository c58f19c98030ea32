#pragma once

#include "document/project.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace wendra {

class HostUi;

// The bytes of the exported PDF, or nothing with the reason in `failure`. The one place where
// the export dialog gets its PDF from.
std::optional<QByteArray> pdfBytes(const ProjectDocument &document, QString &failure);

// "PDF exporteren": builds the PDF and saves it through the export save dialog under the
// project's name; a failure goes to the console and to a toast.
void exportPdfCommand(HostUi &ui, QObject *context, const ProjectDocument &document);

} // namespace wendra
