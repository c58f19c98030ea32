#pragma once

#include <QStringList>

namespace wendra {

class ModalDialog;

// "Importverslag": after a plan of another program was opened, what it held that the new
// project could not take over, one line each, naming the task; "Sluiten" closes it.
void openImportReportDialog(ModalDialog &modal, const QStringList &report);

} // namespace wendra
