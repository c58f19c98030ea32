/*
 * Keeps the Dutch text of every MessageKey in one constant table and answers lookups by key, by
 * key name and in table order. Row i of the table holds MessageKey(i), which a compile-time check
 * enforces together with the row count, so msg and messageKeyName index directly while
 * messageKeyNamed searches. The texts are converted from UTF-8 into a QString list once, on the
 * first msg call, and shared by every later call. Status and priority labels come from two smaller
 * tables laid out the same way, and the remaining functions build composite labels from catalogue
 * texts, filling braced placeholders such as {aantal} with replace or %1 markers with arg.
 */
#include "vocabulary.h"

#include "colours.h"
#include "operations.h"
#include "rounding.h"

#include <QHash>
#include <QtGlobal>

#include <cmath>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// One catalogue row, tying a key to the spelling of its name and to its Dutch text; rows are
// compile-time constants and own nothing.
struct CatalogueEntry
{
    // Must equal MessageKey(i) for the row at index i, because msg and messageKeyName index by key
    // value instead of searching.
    MessageKey key;
    // For ENTRY rows this is the key stringized by the macro, so it matches the enum spelling;
    // only delete_ and export_ are written out by hand, without the underscore.
    const char *name;
    // Converted into a QString once, in catalogueTexts, not on every msg call.
    const char *text; // UTF-8
};

// The name is the key's own spelling; two keys are C++ keywords and spell it out below.
// clang-format off
#define ENTRY(key, text) {MessageKey::key, #key, text}

// Rows must follow MessageKey's declaration order, one per key, or the static_assert below stops
// the build. Different keys may share a text, such as save and saveAction; nothing here looks a
// key up by its text. Placeholders come in two styles, %1 markers for QString::arg and braced
// names such as {aantal} for replace, and a text must keep the style its callers fill in.
constexpr CatalogueEntry catalogue[] = {
    // General words
    ENTRY(appName, "Wendra"),
    ENTRY(planning, "Planning"),
    ENTRY(project, "Project"),
    ENTRY(task, "Taak"),
    ENTRY(phase, "Fase"),
    ENTRY(milestone, "Mijlpaal"),
    ENTRY(milestones, "Mijlpalen"),
    ENTRY(party, "Betrokkene"),
    ENTRY(start, "Start"),
    ENTRY(end, "Einde"),
    ENTRY(duration, "Duur"),
    ENTRY(progress, "Voortgang"),
    ENTRY(status, "Status"),
    ENTRY(priority, "Prioriteit"),
    ENTRY(notes, "Notities"),
    ENTRY(predecessor, "Voorganger"),
    ENTRY(none, "Geen"),
    ENTRY(date, "Datum"),
    ENTRY(saveAction, "Opslaan"),
    ENTRY(cancel, "Annuleren"),
    {MessageKey::delete_, "delete", "Verwijderen"},
    ENTRY(close, "Sluiten"),
    ENTRY(edit, "Bewerken"),
    ENTRY(menu, "Menu"),
    ENTRY(today, "Vandaag"),
    ENTRY(unnamed, "Naamloos project"),
    ENTRY(unnamedTask, "Naamloze taak"),
    ENTRY(unnamedParty, "Naamloze betrokkene"),
    ENTRY(generalPhase, "Algemeen"),
    ENTRY(newProjectName, "Nieuw project"),
    ENTRY(newTask, "Nieuwe taak"),
    ENTRY(newPhase, "Nieuwe fase"),
    ENTRY(newMilestone, "Nieuwe mijlpaal"),
    ENTRY(deviceFile, "bestand"),
    ENTRY(saved, "Opgeslagen"),
    ENTRY(landscape, "Liggend"),
    ENTRY(portrait, "Staand"),
    ENTRY(fileWrite, "Het projectbestand kon niet worden opgeslagen."),
    ENTRY(invalidProject, "Dit bestand is geen geldig Wendra-project."),
    // Validation and confirmation
    ENTRY(nameRequired, "Vul een naam in."),
    ENTRY(projectNameRequired, "Vul een projectnaam in."),
    ENTRY(endBeforeStart, "De einddatum kan niet vóór de startdatum liggen."),
    ENTRY(progressRange, "Voortgang moet tussen 0 en 100 liggen."),
    ENTRY(dateInvalid, "Vul een geldige datum in."),
    ENTRY(phaseRequired, "Kies een fase."),
    ENTRY(cycle, "Deze voorganger veroorzaakt een kring."),
    ENTRY(predecessorHint, "Optionele voorganger. Datums worden niet automatisch verschoven."),
    ENTRY(deletePhase, "Deze fase en alle taken erin verwijderen?"),
    // Toolbar, menus, shortcuts, header and log window
    ENTRY(newProject, "Nieuw project"),
    ENTRY(open, "Openen"),
    ENTRY(save, "Opslaan"),
    ENTRY(saveAs, "Opslaan als"),
    ENTRY(settings, "Instellingen"),
    ENTRY(parties, "Betrokkenen"),
    ENTRY(addTask, "Taak"),
    ENTRY(addPhase, "Fase"),
    ENTRY(addMilestone, "Mijlpaal"),
    {MessageKey::export_, "export", "Exporteren"},
    ENTRY(exportPdf, "PDF"),
    ENTRY(exportCsv, "CSV"),
    ENTRY(print, "Afdrukken"),
    ENTRY(zoomDay, "Dag"),
    ENTRY(zoomWeek, "Week"),
    ENTRY(zoomMonth, "Maand"),
    ENTRY(zoomQuarter, "Kwartaal"),
    ENTRY(newTitle, "Nieuw project (Ctrl+N)"),
    ENTRY(openTitle, "Openen (Ctrl+O)"),
    ENTRY(saveTitle, "Opslaan (Ctrl+S)"),
    ENTRY(saveAsTitle, "Opslaan als (Ctrl+Shift+S)"),
    ENTRY(editTitle, "Geselecteerde regel bewerken"),
    ENTRY(deleteTitle, "Verwijderen (Delete)"),
    ENTRY(hideHeader, "Projectgegevens invouwen"),
    ENTRY(showHeader, "Projectgegevens tonen"),
    ENTRY(confirmLeave, "Het huidige project is nog niet als bestand opgeslagen. Niet-opgeslagen werk gaat verloren. Doorgaan?"),
    ENTRY(closeUnsaved, "Wijzigingen konden niet worden opgeslagen. Toch afsluiten? Niet-opgeslagen werk gaat verloren."),
    ENTRY(log, "Log"),
    ENTRY(logTitle, "Logboek"),
    ENTRY(logEmpty, "Nog geen logregels."),
    ENTRY(logCopy, "Kopiëren"),
    ENTRY(logCopied, "Log gekopieerd."),
    // Planner view
    ENTRY(hideColumns, "Status, start, einde, duur en % invouwen"),
    ENTRY(showColumns, "Kolommen tonen"),
    ENTRY(collapse, "Inklappen"),
    ENTRY(expand, "Uitklappen"),
    ENTRY(emptyPlan, "Voeg een fase en taken toe om de planning te vullen."),
    ENTRY(todayOutside, "Vandaag valt buiten de zichtbare planning."),
    // Save status and files
    ENTRY(unsaved, "Niet-opgeslagen wijzigingen"),
    ENTRY(dirty, "Gewijzigd"),
    ENTRY(saving, "Opslaan..."),
    ENTRY(saveFailed, "Opslaan mislukt"),
    ENTRY(draft, "concept"),
    ENTRY(fileRead, "Het projectbestand kon niet worden gelezen."),
    ENTRY(copyFailed, "De kopie kon niet worden weggeschreven. De wijzigingen staan wel in de app."),
    ENTRY(exported, "Bestand opgeslagen."),
    ENTRY(exportFailed, "De export kon niet worden opgeslagen: %1."),
    ENTRY(exportBuilding, "PDF maken: pagina %1 van %2..."),
    ENTRY(autosaveWrite, "De automatische kopie kon niet worden opgeslagen."),
    ENTRY(tooLargeToReopen, "het bestand zou %1 MiB worden, meer dan de %2 MiB die Wendra kan openen"),
    ENTRY(showWholeText, "Volledige tekst tonen"),
    ENTRY(textShortened, "Deze lange tekst is ingekort weergegeven; hij blijft volledig bewaard."),
    // Project settings and logo
    ENTRY(projectName, "Projectnaam"),
    ENTRY(company, "Bedrijf"),
    ENTRY(projectNumber, "Projectnummer"),
    ENTRY(address, "Adres"),
    ENTRY(description, "Beschrijving"),
    ENTRY(settingsTitle, "Projectinstellingen"),
    ENTRY(logo, "Bedrijfslogo"),
    ENTRY(uploadLogo, "Logo uploaden"),
    ENTRY(replaceLogo, "Logo vervangen"),
    ENTRY(removeLogo, "Logo verwijderen"),
    ENTRY(noLogo, "Geen logo"),
    ENTRY(logoType, "Gebruik een PNG-, JPG- of SVG-bestand."),
    ENTRY(logoSize, "Het logo is te groot (maximaal 2 MB)."),
    ENTRY(logoRead, "Het logo kon niet worden gelezen."),
    ENTRY(logoExternal, "Het SVG-logo verwijst naar een ander bestand of een webadres. Sla het "
                        "op met ingesloten afbeeldingen (zonder koppelingen) en kies het opnieuw."),
    // Parties and legend
    ENTRY(partiesTitle, "Personen en bedrijven"),
    ENTRY(partyName, "Naam"),
    ENTRY(contact, "Contactpersoon"),
    ENTRY(phone, "Telefoonnummer"),
    ENTRY(color, "Kleur"),
    ENTRY(addParty, "Nieuw"),
    ENTRY(partyRequired, "Vul een naam of een bedrijf in."),
    ENTRY(partiesEmpty, "Nog geen betrokkenen. Voeg ze toe via Betrokkenen."),
    ENTRY(deleteParty, "Deze betrokkene verwijderen? Taken blijven staan, maar zijn niet meer toegewezen."),
    ENTRY(hideLegend, "Betrokkenen invouwen"),
    ENTRY(showLegend, "Betrokkenen tonen"),
    // Print, PDF and export dialog
    ENTRY(exportSettings, "PDF en afdrukken"),
    ENTRY(paper, "Papier"),
    ENTRY(orientation, "Afdrukstand"),
    ENTRY(orientationAuto, "Automatisch"),
    ENTRY(fit, "Passend"),
    ENTRY(fitAuto, "Hele planning passend"),
    ENTRY(fitWidth, "Breedte passend"),
    ENTRY(fitHeight, "Hoogte passend"),
    ENTRY(fitActual, "Werkelijke schaal"),
    ENTRY(fitCustom, "Eigen schaal"),
    ENTRY(margin, "Marges"),
    ENTRY(marginSmall, "Klein"),
    ENTRY(marginNormal, "Normaal"),
    ENTRY(marginLarge, "Groot"),
    ENTRY(splitTimeline, "Tijdlijn over meerdere pagina's"),
    ENTRY(splitOff, "Uit"),
    ENTRY(splitAuto, "Automatisch"),
    ENTRY(splitManual, "Handmatig"),
    ENTRY(horizontalPages, "Horizontale pagina's"),
    ENTRY(fullPage, "Volledige afdrukbare oppervlakte gebruiken"),
    ENTRY(recommended, "Aanbevolen"),
    ENTRY(useRecommendation, "Aanbeveling gebruiken"),
    ENTRY(exportPdfAction, "PDF exporteren"),
    ENTRY(scale, "Schaal"),
    ENTRY(preview, "Afdrukvoorbeeld"),
    // Sharing a file: locks, changes on disk, earlier versions
    ENTRY(lockedBy, "Dit project is geopend door {gebruiker} op {computer} sinds {tijd}. Alleen-lezen openen, een kopie openen, of toch bewerken?"),
    ENTRY(openReadOnly, "Alleen-lezen openen"),
    ENTRY(openCopy, "Een kopie openen"),
    ENTRY(editAnyway, "Toch bewerken"),
    ENTRY(readOnlyBar, "Alleen-lezen: {gebruiker} op {computer} heeft dit project open. Bewaar een eigen versie met Opslaan als."),
    ENTRY(readOnlyEdit, "Dit project is alleen-lezen geopend. Gebruik Opslaan als voor een eigen versie."),
    ENTRY(changedOnDisk, "Het bestand is buiten Wendra gewijzigd."),
    ENTRY(loadTheirs, "Hun versie laden"),
    ENTRY(saveMineAs, "Mijn versie opslaan als…"),
    ENTRY(overwriteAnyway, "Toch overschrijven"),
    ENTRY(fileGone, "Het bestand is verwijderd of hernoemd. Wendra slaat het pas weer op als u dat kiest."),
    ENTRY(saveAgain, "Opnieuw opslaan"),
    ENTRY(versions, "Eerdere versies"),
    ENTRY(versionsEmpty, "Er zijn nog geen eerdere versies van dit project."),
    ENTRY(versionsNoFile, "Eerdere versies worden bewaard zodra het project als bestand is opgeslagen."),
    ENTRY(versionTasks, "{aantal} taken"),
    ENTRY(openVersion, "Openen als kopie"),
    ENTRY(restoreVersion, "Herstellen"),
    ENTRY(versionRestored, "Eerdere versie hersteld. Ongedaan maken zet de huidige terug."),
    ENTRY(handoutTitle, "Planning per betrokkene"),
    ENTRY(handoutEmpty, "Geen taken in deze periode"),
    ENTRY(handoutAllParties, "Alle betrokkenen, elk apart"),
    ENTRY(handoutFrom, "Vanaf"),
    ENTRY(handoutWeeks, "Weken"),
    ENTRY(handoutWholeProject, "Hele project"),
    ENTRY(handoutFormat, "Formaat"),
    ENTRY(handoutPdfOne, "PDF, één bestand"),
    ENTRY(handoutPdfEach, "PDF per betrokkene"),
    ENTRY(handoutCsvEach, "CSV per betrokkene"),
    ENTRY(handoutIcsEach, "Agenda-bestand (.ics) per betrokkene"),
    ENTRY(handoutNoParties, "Dit project heeft nog geen betrokkenen."),
    ENTRY(oneProjectAtATime, "Wendra opent één project tegelijk; alleen het eerste bestand is geopend."),
    // Working days: holidays, closures, the project calendar
    ENTRY(nieuwjaarsdag, "Nieuwjaarsdag"),
    ENTRY(goedeVrijdag, "Goede Vrijdag"),
    ENTRY(eerstePaasdag, "Eerste Paasdag"),
    ENTRY(tweedePaasdag, "Tweede Paasdag"),
    ENTRY(koningsdag, "Koningsdag"),
    ENTRY(bevrijdingsdag, "Bevrijdingsdag"),
    ENTRY(hemelvaartsdag, "Hemelvaartsdag"),
    ENTRY(eerstePinksterdag, "Eerste Pinksterdag"),
    ENTRY(tweedePinksterdag, "Tweede Pinksterdag"),
    ENTRY(eersteKerstdag, "Eerste Kerstdag"),
    ENTRY(tweedeKerstdag, "Tweede Kerstdag"),
    ENTRY(calendar, "Kalender"),
    ENTRY(workdays, "Werkdagen"),
    ENTRY(publicHolidays, "Nationale feestdagen zijn vrij"),
    ENTRY(holidaysOfYear, "Feestdagen in {jaar}"),
    ENTRY(closures, "Sluitingen"),
    ENTRY(addClosure, "Sluiting toevoegen"),
    ENTRY(closureName, "Naam van de sluiting"),
    ENTRY(firstDay, "Eerste dag"),
    ENTRY(lastDay, "Laatste dag"),
    ENTRY(closuresEmpty, "Nog geen sluitingen, zoals de bouwvak of een kerstreces."),
    ENTRY(workdayRequired, "Kies ten minste één werkdag."),
    ENTRY(closureNameRequired, "Geef de sluiting een naam."),
    ENTRY(durationUnit, "Duur tellen in"),
    ENTRY(calendarDays, "Kalenderdagen"),
    ENTRY(workdaysDuration, "Duur in werkdagen"),
    ENTRY(startsOnDayOff, "Begint op een niet-werkdag: {dag}"),
    ENTRY(endsOnDayOff, "Eindigt op een niet-werkdag: {dag}"),
    // Links
    ENTRY(successorMoved, "1 opvolger verschoven"),
    ENTRY(successorsMoved, "{aantal} opvolgers verschoven"),
    ENTRY(moveSuccessors, "Opvolgers meeschuiven"),
    ENTRY(showChain, "Keten tonen"),
    ENTRY(linkConflict, "1 conflict"),
    ENTRY(linkConflicts, "{aantal} conflicten"),
    ENTRY(linkConflictTip, "Start of einde vóór de voorganger {naam}"),
    // Baseline
    ENTRY(baseline, "Basisplanning"),
    ENTRY(baselineTake, "Basisplanning vastleggen"),
    ENTRY(baselineReplace, "De huidige basisplanning van %1 wordt vervangen. Doorgaan?"),
    ENTRY(baselineRemove, "Basisplanning verwijderen"),
    ENTRY(baselineShow, "Basisplanning tonen"),
    ENTRY(baselineTakenOn, "Basisplanning van %1"),
    ENTRY(baselineNone, "Geen basisplanning"),
    ENTRY(baselineStart, "Basis start"),
    ENTRY(baselineEnd, "Basis einde"),
    ENTRY(slip, "Afwijking"),
    ENTRY(slipDays, "Afwijking (dagen)"),
    ENTRY(baselineTip, "Basis: %1"),
    // Plans from and to other programs
    ENTRY(importReport, "Importverslag"),
    ENTRY(importReportIntro, "Niet alles uit het bestand kon worden overgenomen:"),
    ENTRY(importNotMspdi, "Dit bestand is geen Microsoft Project XML-bestand."),
    ENTRY(importUnsafe, "Dit bestand bevat een DOCTYPE of entiteiten en wordt daarom niet gelezen."),
    ENTRY(importTooDeep, "Dit bestand is te diep genest en wordt daarom niet gelezen."),
    ENTRY(importBroken, "Dit XML-bestand is beschadigd of onvolledig (regel %1)."),
    ENTRY(importTooLarge, "Dit bestand is groter dan 64 MiB en wordt daarom niet gelezen."),
    ENTRY(importNothing, "In dit bestand staan geen taken of mijlpalen die Wendra kan lezen."),
    ENTRY(importNotTable, "Dit bestand is geen tabel met een kop die Wendra herkent (Taak, Start, Einde, ...)."),
    ENTRY(importLinkType, "%1: de koppeling %2 na %3 is overgenomen als einde-begin."),
    ENTRY(importLag, "%1: de tussentijd van %2 na %3 is niet overgenomen."),
    ENTRY(importExtraPredecessor, "%1: voorganger %2 is niet overgenomen; Wendra houdt één voorganger per taak."),
    ENTRY(importLinkDropped, "%1: de koppeling met %2 is niet overgenomen; alleen taken hebben koppelingen."),
    ENTRY(importMissingLink, "%1: voorganger %2 staat niet in het bestand."),
    ENTRY(importExtraParty, "%1: betrokkene %2 is niet overgenomen; Wendra houdt één betrokkene per taak."),
    ENTRY(importCalendar, "Kalender %1 is niet overgenomen."),
    ENTRY(importTaskCalendar, "%1: de eigen kalender %2 is niet overgenomen."),
    ENTRY(importCalendarDay, "Kalender %1: de uitzondering %2 is niet overgenomen."),
    ENTRY(importException, "Uitzondering"),
    ENTRY(importCost, "%1: de kosten zijn niet overgenomen."),
    ENTRY(importWork, "%1: het werk (%2) is niet overgenomen."),
    ENTRY(importBadDate, "%1: de datum '%2' is onleesbaar; de startdatum van het project is gebruikt."),
    ENTRY(importRow, "Regel %1: %2"),
    ENTRY(importRowNoName, "er staat geen taaknaam in."),
    ENTRY(importRowBadDate, "de datum '%1' is onleesbaar."),
    ENTRY(importHours, "%1 uur"),
    ENTRY(linkFinishFinish, "einde-einde"),
    ENTRY(linkStartStart, "begin-begin"),
    ENTRY(linkStartFinish, "begin-einde"),
    ENTRY(exportMspdi, "Microsoft Project XML"),
    ENTRY(openFilter, "Projecten en plannen"),
    // Recent projects and templates
    ENTRY(recentProjects, "Recente projecten"),
    ENTRY(recentEmpty, "Nog geen recente projecten"),
    ENTRY(recentMissing, "%1 (niet gevonden)"),
    ENTRY(recentRemove, "Verwijderen uit lijst"),
    ENTRY(recentClear, "Lijst wissen"),
    ENTRY(newFromTemplate, "Nieuw uit sjabloon"),
    ENTRY(saveAsTemplate, "Opslaan als sjabloon"),
    ENTRY(templateHouse, "Vrijstaande woning"),
    ENTRY(templateExtension, "Aanbouw/uitbouw"),
    ENTRY(templateBathroom, "Renovatie badkamer"),
    ENTRY(templatesShipped, "Meegeleverde sjablonen"),
    ENTRY(templatesOwn, "Eigen sjablonen"),
    ENTRY(templateCreate, "Project maken"),
    ENTRY(templateRemove, "Sjabloon verwijderen"),
    ENTRY(templateRemoveConfirm, "Sjabloon %1 verwijderen?"),
    ENTRY(templateName, "Naam van het sjabloon"),
    ENTRY(templateNameRequired, "Geef het sjabloon een naam."),
    ENTRY(templateReplace, "Er is al een sjabloon met de naam %1. Vervangen?"),
    ENTRY(templateSaved, "Sjabloon opgeslagen: %1"),
    ENTRY(templateSaveFailed, "Het sjabloon kon niet worden opgeslagen."),
    ENTRY(templateRemoveFailed, "Het sjabloon kon niet worden verwijderd."),
};
// clang-format on
#undef ENTRY

// Every key has its entry at its own index, so a key finds its text without a search.
constexpr bool listsEveryKeyInOrder()
{
    // Checks each row against the key whose value is its index; being constexpr, it runs inside
    // the static_assert at compile time.
    for (std::size_t i = 0; i < std::size(catalogue); ++i) {
        // Enum class values without initialisers start at 0 and rise by one in declaration order,
        // so MessageKey(i) is the i-th declared key, e.g. MessageKey(20) is delete_.
        if (catalogue[i].key != MessageKey(i))
            return false;
    }
    // lastKey names the last real key rather than adding a value, so its value plus one is the key
    // count; with the rows in order and the counts equal, no key lacks a row and no row is extra.
    return std::size(catalogue) == std::size_t(MessageKey::lastKey) + 1;
}
// A row out of place or missing stops the build, rather than letting msg show the text of a
// neighbouring key.
static_assert(listsEveryKeyInOrder(), "the catalogue lists every MessageKey in declaration order");

// Gives the catalogue texts as QStrings, index i holding the text of MessageKey(i).
const QList<QString> &catalogueTexts()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; the lambda lets the list be filled and still be const.
    static const QList<QString> texts = [] {
        QList<QString> result;
        result.reserve(std::size(catalogue));
        for (const CatalogueEntry &entry : catalogue)
            result.append(QString::fromUtf8(entry.text));
        return result;
    }();
    return texts;
}

// A status or priority as the user reads it (their colours are in colours.cpp). The tables list the
// values in declaration order (so a value indexes its own row) and in the order in which they are
// offered.
template<typename Value> struct Choice
{
    // Must equal the value whose integer is this row's index; choiceOf asserts it.
    Value value;
    // Converted to a QString on each statusLabel or priorityLabel call, not cached like catalogue
    // texts.
    const char *label; // UTF-8
};

// Row order must match TaskStatus's declaration order, because choiceOf indexes by value;
// statusOrder offers the rows in this same order, so the offered order is tied to the declared
// one.
constexpr Choice<TaskStatus> statusChoices[] = {
    {TaskStatus::NotStarted, "Niet gestart"},  {TaskStatus::Planned, "Gepland"},
    {TaskStatus::InProgress, "In uitvoering"}, {TaskStatus::Completed, "Gereed"},
    {TaskStatus::Delayed, "Vertraagd"},
};

// Same rule as statusChoices: row i must hold the priority whose value is i, here Low first and
// Critical last, which is also the order priorityOrder offers.
constexpr Choice<TaskPriority> priorityChoices[] = {
    {TaskPriority::Low, "Laag"},
    {TaskPriority::Normal, "Normaal"},
    {TaskPriority::High, "Hoog"},
    {TaskPriority::Critical, "Kritiek"},
};

// Takes the array by reference so its length Count is deduced; copies the values out in table
// order, e.g. five statuses starting with NotStarted.
template<typename Value, std::size_t Count>
QList<Value> valuesOf(const Choice<Value> (&choices)[Count])
{
    QList<Value> values;
    values.reserve(qsizetype(Count));
    for (const Choice<Value> &choice : choices)
        values.append(choice.value);
    return values;
}

// Finds a row by the value's underlying integer, with no search; the assertion, active in debug
// builds only, catches a table whose rows have fallen out of step with the enum.
template<typename Value, std::size_t Count>
const Choice<Value> &choiceOf(const Choice<Value> (&choices)[Count], Value value)
{
    const Choice<Value> &choice = choices[int(value)];
    Q_ASSERT(choice.value == value);
    return choice;
}

} // namespace

// Indexes the converted texts by the key's value, which the static_assert ties to the key's own
// row; the returned QString is an implicitly shared copy, so changing it leaves the catalogue
// alone.
QString msg(MessageKey key)
{
    return catalogueTexts().at(qsizetype(key));
}

// Reads the name straight from the key's row; the pointer is to a string literal and stays valid
// for the program's lifetime.
const char *messageKeyName(MessageKey key)
{
    return catalogue[std::size_t(key)].name;
}

// Scans the rows in order and returns the key of the first whose name equals the view byte for
// byte, so "delete" finds delete_ while "delete_" finds nothing.
std::optional<MessageKey> messageKeyNamed(QByteArrayView name)
{
    for (const CatalogueEntry &entry : catalogue) {
        if (name == entry.name)
            return entry.key;
    }
    return std::nullopt;
}

// Names in row order, so keys.at(i) names MessageKey(i); the pointers are string literals and need
// no freeing.
QList<const char *> messageKeys()
{
    QList<const char *> keys;
    keys.reserve(std::size(catalogue));
    for (const CatalogueEntry &entry : catalogue)
        keys.append(entry.name);
    return keys;
}

// Built once from statusChoices and returned by reference, so every caller sees the same list in
// table order.
const QList<TaskStatus> &statusOrder()
{
    static const QList<TaskStatus> order = valuesOf(statusChoices);
    return order;
}

QString statusLabel(TaskStatus status)
{
    // Looks the row up through choiceOf and converts its UTF-8 label on each call.
    return QString::fromUtf8(choiceOf(statusChoices, status).label);
}

// Same as statusOrder, built once from priorityChoices.
const QList<TaskPriority> &priorityOrder()
{
    static const QList<TaskPriority> order = valuesOf(priorityChoices);
    return order;
}

QString priorityLabel(TaskPriority priority)
{
    // Converted per call like statusLabel, e.g. TaskPriority::High gives "Hoog".
    return QString::fromUtf8(choiceOf(priorityChoices, priority).label);
}

// Calendar days: the count, a space and d, with no singular form, so 1 gives "1 d"; a negative
// count keeps its minus sign, e.g. "-2 d".
QString formatDuration(qint64 days)
{
    return QString::number(days) + u" d"_s;
}

// The same shape with wd, so a count in working days reads differently from one in calendar days.
QString formatWorkingDuration(qint64 days)
{
    return QString::number(days) + u" wd"_s;
}

QString projectNumberLabel(const QString &number)
{
    // An empty number shows an em dash instead, so the label never ends on a bare colon; the
    // number is not trimmed, so blanks alone are shown as they are.
    return msg(MessageKey::project) + u": "_s + (number.isEmpty() ? u"\u2014"_s : number);
}

QString savedLabel(const QString &text)
{
    // Joins the catalogue's saved word, a colon and the caller's text, which is used unchanged.
    return msg(MessageKey::saved) + u": "_s + text;
}

// Joins message and reason into one sentence with a single closing stop. Trace: fileWrite, which
// ends in a stop, with reason " de schijf is vol. " trims to "de schijf is vol.", both lose their
// stop, and the result is the message, ": ", the reason and ".".
QString failureLabel(MessageKey message, const QString &reason)
{
    QString text = msg(message);
    QString because = reason.trimmed();
    // A reason of only blanks counts as none; the message then keeps its own ending.
    if (because.isEmpty())
        return text;
    // Each part loses at most one trailing stop, so a message without one is joined unchanged.
    if (text.endsWith(u'.'))
        text.chop(1);
    if (because.endsWith(u'.'))
        because.chop(1);
    return text + u": "_s + because + u'.';
}

// Exactly 1 takes the singular text; every other count, 0 included, fills {aantal} in the plural,
// so 0 gives "0 opvolgers verschoven". replace changes msg's returned copy, not the catalogue.
QString successorsMovedLabel(qsizetype count)
{
    if (count == 1)
        return msg(MessageKey::successorMoved);
    return msg(MessageKey::successorsMoved).replace(u"{aantal}"_s, QString::number(count));
}

// Same pattern as successorsMovedLabel: 0 gives "0 conflicten", and only 1 takes the singular
// text.
QString linkConflictsLabel(qsizetype count)
{
    if (count == 1)
        return msg(MessageKey::linkConflict);
    return msg(MessageKey::linkConflicts).replace(u"{aantal}"_s, QString::number(count));
}

// Written here in Dutch rather than taken from the catalogue; any count other than 1, 0 and
// negatives included, gets the plural with its apostrophe.
QString pageCountLabel(int count)
{
    if (count == 1)
        return u"1 pagina"_s;
    return QString::number(count) + u" pagina's"_s;
}

QString pageFooterLabel(int page, int count)
{
    // Each arg call fills the lowest-numbered marker still present, so page lands in %1 and count
    // in %2.
    return u"Planning - Pagina %1 van %2"_s.arg(page).arg(count);
}

QString handoutFooterLabel(int page, int count)
{
    // arg is applied to the fixed suffix before the title is added, so a % sign in the title text
    // is never taken for a marker.
    return msg(MessageKey::handoutTitle) + u" - Pagina %1 van %2"_s.arg(page).arg(count);
}

QString orientationLabel(PrintOrientation orientation)
{
    // Any value other than Landscape gives the portrait text.
    return orientation == PrintOrientation::Landscape ? msg(MessageKey::landscape)
                                                      : msg(MessageKey::portrait);
}

} // namespace wendra
