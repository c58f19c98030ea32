#pragma once

#include "project.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wendra {

// Every user-facing word and every fixed colour of the application. The interface speaks
// Dutch only; texts are used exactly as the catalogue holds them.

// The catalogue text of a lower camel case key, e.g. msg("invalidProject"). An unknown key is
// a programming error: it asserts in debug builds and gives the key itself in release builds.
QString msg(const char *key);

// Every key of the catalogue, in catalogue order (for tests and tooling).
QList<const char *> messageKeys();

// Statuses and priorities in the order in which they are offered to the user.
const QList<TaskStatus> &statusOrder();
QString statusLabel(TaskStatus status);
QString statusColour(TaskStatus status);

const QList<TaskPriority> &priorityOrder();
QString priorityLabel(TaskPriority priority);
QString priorityColour(TaskPriority priority);

// The fixed colours, each "#rrggbb" in lower case. Status and priority colours are reached
// through statusColour and priorityColour.
struct Palette
{
    QString phase;         // phase summary bars
    QString phaseProgress; // progress fill of phase bars
    QString today;         // today line
    QString monthLine;     // month boundary lines
    QString dep;           // dependency arrows and their heads
    QString text;
    QString muted;      // secondary text
    QString milestone;  // milestone diamonds
    QString headerBand; // background of the timeline header
    QString phaseRow;   // background of phase rows
    QString sectionRow; // background of the milestone section row
};
const Palette &palette();

// The twelve default colours of parties, "#1f4e79" first.
const QStringList &partyColours();

QString formatDuration(qint64 days);                    // "5 d"
QString projectNumberLabel(const QString &number);      // "Project: SB-2026-014", "Project: —"
QString savedLabel(const QString &text);                // "Opgeslagen: ..."
QString pageCountLabel(int count);                      // "1 pagina", "3 pagina's"
QString pageFooterLabel(int page, int count);           // "Planning - Pagina 2 van 5"
QString orientationLabel(PrintOrientation orientation); // "Liggend" / "Staand"

// "#rrggbb" in lower case from "#RRGGBB" or "#RGB" (surrounding blanks ignored); anything
// else gives the fallback unchanged.
QString normalizeColour(const QString &value, const QString &fallback);

// The colour for a new party given the colours of all existing parties: the first default
// colour not yet used, or when all twelve are taken, the one at (count mod 12).
QString nextPartyColour(const QStringList &existing);

// The colour moved toward white by factor (0 keeps it, 1 gives white).
QString tint(const QString &colour, double factor);

// A task bar's colours: wash paints its whole length, solid its progress fill.
struct BarColours
{
    QString wash;
    QString solid;
    friend bool operator==(const BarColours &, const BarColours &) = default;
};
BarColours barColours(const ProjectDocument &document, const Task &task);

} // namespace wendra
