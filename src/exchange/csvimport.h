#pragma once

#include "importresult.h"

#include <QByteArrayView>

namespace wendra {

// Reads a table of tasks: Wendra's own CSV export, or any table separated by semicolons,
// commas or tabs whose first row names its columns in Dutch or English (Taak/Naam/Task/Name,
// Fase/Phase, Start/Begin, Einde/Eind/Finish/End, Gereed/%/Progress, Betrokkene/Party/Resource,
// Notities/Notes, Status, Prioriteit/Priority). Rows in the phase "Mijlpalen" become
// milestones. A row without a name or a readable start is left out and reported.
ImportResult readCsvTable(QByteArrayView bytes);

} // namespace wendra
