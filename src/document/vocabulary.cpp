#include "vocabulary.h"

#include "colours.h"
#include "operations.h"

#include <QHash>
#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace wendra {

namespace {

struct CatalogueEntry
{
    const char *key;
    const char *text; // UTF-8
};

// clang-format off
constexpr CatalogueEntry catalogue[] = {
    // General words
    {"appName", "Wendra"},
    {"planning", "Planning"},
    {"project", "Project"},
    {"task", "Taak"},
    {"phase", "Fase"},
    {"milestone", "Mijlpaal"},
    {"milestones", "Mijlpalen"},
    {"party", "Betrokkene"},
    {"start", "Start"},
    {"end", "Einde"},
    {"duration", "Duur"},
    {"progress", "Voortgang"},
    {"status", "Status"},
    {"priority", "Prioriteit"},
    {"notes", "Notities"},
    {"predecessor", "Voorganger"},
    {"none", "Geen"},
    {"date", "Datum"},
    {"saveAction", "Opslaan"},
    {"cancel", "Annuleren"},
    {"delete", "Verwijderen"},
    {"close", "Sluiten"},
    {"edit", "Bewerken"},
    {"menu", "Menu"},
    {"today", "Vandaag"},
    {"unnamed", "Naamloos project"},
    {"unnamedTask", "Naamloze taak"},
    {"unnamedParty", "Naamloze betrokkene"},
    {"generalPhase", "Algemeen"},
    {"newProjectName", "Nieuw project"},
    {"newTask", "Nieuwe taak"},
    {"newPhase", "Nieuwe fase"},
    {"newMilestone", "Nieuwe mijlpaal"},
    {"deviceFile", "bestand"},
    {"saved", "Opgeslagen"},
    {"landscape", "Liggend"},
    {"portrait", "Staand"},
    {"fileWrite", "Het projectbestand kon niet worden opgeslagen."},
    {"invalidProject", "Dit bestand is geen geldig Wendra-project."},
    // Validation and confirmation
    {"nameRequired", "Vul een naam in."},
    {"projectNameRequired", "Vul een projectnaam in."},
    {"endBeforeStart", "De einddatum kan niet vóór de startdatum liggen."},
    {"progressRange", "Voortgang moet tussen 0 en 100 liggen."},
    {"dateInvalid", "Vul een geldige datum in."},
    {"phaseRequired", "Kies een fase."},
    {"cycle", "Deze voorganger veroorzaakt een kring."},
    {"predecessorHint", "Optionele voorganger. Datums worden niet automatisch verschoven."},
    {"deletePhase", "Deze fase en alle taken erin verwijderen?"},
    // Toolbar, menus, shortcuts, header and log window
    {"newProject", "Nieuw project"},
    {"open", "Openen"},
    {"save", "Opslaan"},
    {"saveAs", "Opslaan als"},
    {"settings", "Instellingen"},
    {"parties", "Betrokkenen"},
    {"addTask", "Taak"},
    {"addPhase", "Fase"},
    {"addMilestone", "Mijlpaal"},
    {"export", "Exporteren"},
    {"exportPdf", "PDF"},
    {"exportCsv", "CSV"},
    {"print", "Afdrukken"},
    {"zoomDay", "Dag"},
    {"zoomWeek", "Week"},
    {"zoomMonth", "Maand"},
    {"zoomQuarter", "Kwartaal"},
    {"newTitle", "Nieuw project (Ctrl+N)"},
    {"openTitle", "Openen (Ctrl+O)"},
    {"saveTitle", "Opslaan (Ctrl+S)"},
    {"saveAsTitle", "Opslaan als (Ctrl+Shift+S)"},
    {"editTitle", "Geselecteerde regel bewerken"},
    {"deleteTitle", "Verwijderen (Delete)"},
    {"hideHeader", "Projectgegevens invouwen"},
    {"showHeader", "Projectgegevens tonen"},
    {"confirmLeave", "Het huidige project is nog niet als bestand opgeslagen. Niet-opgeslagen werk gaat verloren. Doorgaan?"},
    {"closeUnsaved", "Wijzigingen konden niet worden opgeslagen. Toch afsluiten? Niet-opgeslagen werk gaat verloren."},
    {"log", "Log"},
    {"logTitle", "Logboek"},
    {"logEmpty", "Nog geen logregels."},
    {"logCopy", "Kopiëren"},
    {"logCopied", "Log gekopieerd."},
    // Planner view
    {"hideColumns", "Status, start, einde, duur en % invouwen"},
    {"showColumns", "Kolommen tonen"},
    {"collapse", "Inklappen"},
    {"expand", "Uitklappen"},
    {"emptyPlan", "Voeg een fase en taken toe om de planning te vullen."},
    {"todayOutside", "Vandaag valt buiten de zichtbare planning."},
    // Save status and files
    {"unsaved", "Niet-opgeslagen wijzigingen"},
    {"dirty", "Gewijzigd"},
    {"saving", "Opslaan..."},
    {"saveFailed", "Opslaan mislukt"},
    {"draft", "concept"},
    {"fileRead", "Het projectbestand kon niet worden gelezen."},
    {"copyFailed", "De kopie kon niet worden weggeschreven. De wijzigingen staan wel in de app."},
    {"exported", "Bestand opgeslagen."},
    // Project settings and logo
    {"projectName", "Projectnaam"},
    {"company", "Bedrijf"},
    {"projectNumber", "Projectnummer"},
    {"address", "Adres"},
    {"description", "Beschrijving"},
    {"settingsTitle", "Projectinstellingen"},
    {"logo", "Bedrijfslogo"},
    {"uploadLogo", "Logo uploaden"},
    {"replaceLogo", "Logo vervangen"},
    {"removeLogo", "Logo verwijderen"},
    {"noLogo", "Geen logo"},
    {"logoType", "Gebruik een PNG-, JPG- of SVG-bestand."},
    {"logoSize", "Het logo is te groot (maximaal 2 MB)."},
    {"logoRead", "Het logo kon niet worden gelezen."},
    // Parties and legend
    {"partiesTitle", "Personen en bedrijven"},
    {"partyName", "Naam"},
    {"contact", "Contactpersoon"},
    {"phone", "Telefoonnummer"},
    {"color", "Kleur"},
    {"addParty", "Nieuw"},
    {"partyRequired", "Vul een naam of een bedrijf in."},
    {"partiesEmpty", "Nog geen betrokkenen. Voeg ze toe via Betrokkenen."},
    {"deleteParty", "Deze betrokkene verwijderen? Taken blijven staan, maar zijn niet meer toegewezen."},
    {"hideLegend", "Betrokkenen invouwen"},
    {"showLegend", "Betrokkenen tonen"},
    // Print, PDF and export dialog
    {"exportSettings", "PDF en afdrukken"},
    {"paper", "Papier"},
    {"orientation", "Afdrukstand"},
    {"orientationAuto", "Automatisch"},
    {"fit", "Passend"},
    {"fitAuto", "Hele planning passend"},
    {"fitWidth", "Breedte passend"},
    {"fitHeight", "Hoogte passend"},
    {"fitActual", "Werkelijke schaal"},
    {"fitCustom", "Eigen schaal"},
    {"margin", "Marges"},
    {"marginSmall", "Klein"},
    {"marginNormal", "Normaal"},
    {"marginLarge", "Groot"},
    {"splitTimeline", "Tijdlijn over meerdere pagina's"},
    {"splitOff", "Uit"},
    {"splitAuto", "Automatisch"},
    {"splitManual", "Handmatig"},
    {"horizontalPages", "Horizontale pagina's"},
    {"fullPage", "Volledige afdrukbare oppervlakte gebruiken"},
    {"recommended", "Aanbevolen"},
    {"useRecommendation", "Aanbeveling gebruiken"},
    {"exportPdfAction", "PDF exporteren"},
    {"scale", "Schaal"},
    {"preview", "Afdrukvoorbeeld"},
};
// clang-format on

const QHash<QByteArray, QString> &catalogueTable()
{
    static const QHash<QByteArray, QString> table = [] {
        QHash<QByteArray, QString> result;
        result.reserve(std::size(catalogue));
        for (const CatalogueEntry &entry : catalogue)
            result.insert(QByteArray(entry.key), QString::fromUtf8(entry.text));
        return result;
    }();
    return table;
}

// A status or priority as the user sees it. The tables list the values in declaration order
// (so a value indexes its own row) and in the order in which they are offered.
template<typename Value> struct Choice
{
    Value value;
    const char *label; // UTF-8
    const char *colour;
};

constexpr Choice<TaskStatus> statusChoices[] = {
    {TaskStatus::NotStarted, "Niet gestart", "#7e93a8"},
    {TaskStatus::Planned, "Gepland", "#5d87a8"},
    {TaskStatus::InProgress, "In uitvoering", "#1f4e79"},
    {TaskStatus::Completed, "Gereed", "#2f7d57"},
    {TaskStatus::Delayed, "Vertraagd", "#a34545"},
};

constexpr Choice<TaskPriority> priorityChoices[] = {
    {TaskPriority::Low, "Laag", "#9aa3ad"},
    {TaskPriority::Normal, "Normaal", "#5d87a8"},
    {TaskPriority::High, "Hoog", "#d0892b"},
    {TaskPriority::Critical, "Kritiek", "#a34545"},
};

template<typename Value, std::size_t Count>
QList<Value> valuesOf(const Choice<Value> (&choices)[Count])
{
    QList<Value> values;
    values.reserve(qsizetype(Count));
    for (const Choice<Value> &choice : choices)
        values.append(choice.value);
    return values;
}

template<typename Value, std::size_t Count>
const Choice<Value> &choiceOf(const Choice<Value> (&choices)[Count], Value value)
{
    const Choice<Value> &choice = choices[int(value)];
    Q_ASSERT(choice.value == value);
    return choice;
}

bool isHexDigits(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

} // namespace

QString msg(const char *key)
{
    const auto &table = catalogueTable();
    const auto found = table.constFind(QByteArray::fromRawData(key, qsizetype(std::strlen(key))));
    if (found != table.constEnd())
        return found.value();
    Q_ASSERT_X(false, "msg", key);
    return QString::fromLatin1(key);
}

QList<const char *> messageKeys()
{
    QList<const char *> keys;
    keys.reserve(std::size(catalogue));
    for (const CatalogueEntry &entry : catalogue)
        keys.append(entry.key);
    return keys;
}

const QList<TaskStatus> &statusOrder()
{
    static const QList<TaskStatus> order = valuesOf(statusChoices);
    return order;
}

QString statusLabel(TaskStatus status)
{
    return QString::fromUtf8(choiceOf(statusChoices, status).label);
}

QString statusColour(TaskStatus status)
{
    return QString::fromLatin1(choiceOf(statusChoices, status).colour);
}

const QList<TaskPriority> &priorityOrder()
{
    static const QList<TaskPriority> order = valuesOf(priorityChoices);
    return order;
}

QString priorityLabel(TaskPriority priority)
{
    return QString::fromUtf8(choiceOf(priorityChoices, priority).label);
}

QString priorityColour(TaskPriority priority)
{
    return QString::fromLatin1(choiceOf(priorityChoices, priority).colour);
}

namespace {

// "#rrggbb" of a colour of the table; the palette holds opaque colours only.
QString hexText(quint32 argb)
{
    return QStringLiteral("#%1").arg(argb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

} // namespace

const Palette &palette()
{
    using namespace colourTable;
    static const Palette colours{
        hexText(phaseBar),   hexText(accent), hexText(today),   hexText(strongRule),
        hexText(dependency), hexText(text),   hexText(muted),   hexText(accent),
        hexText(header),     hexText(phase),  hexText(section),
    };
    return colours;
}

const QStringList &partyColours()
{
    static const QStringList colours{
        QStringLiteral("#1f4e79"), QStringLiteral("#2f7d57"), QStringLiteral("#c4554e"),
        QStringLiteral("#d0892b"), QStringLiteral("#6b4c9a"), QStringLiteral("#0e7c86"),
        QStringLiteral("#b85c38"), QStringLiteral("#3d6b4f"), QStringLiteral("#8a4b6b"),
        QStringLiteral("#3f6f9f"), QStringLiteral("#7a6a2f"), QStringLiteral("#4a6741"),
    };
    return colours;
}

QString formatDuration(qint64 days)
{
    return QString::number(days) + QStringLiteral(" d");
}

QString projectNumberLabel(const QString &number)
{
    return msg("project") + QStringLiteral(": ") +
           (number.isEmpty() ? QStringLiteral("\u2014") : number);
}

QString savedLabel(const QString &text)
{
    return msg("saved") + QStringLiteral(": ") + text;
}

QString pageCountLabel(int count)
{
    if (count == 1)
        return QStringLiteral("1 pagina");
    return QString::number(count) + QStringLiteral(" pagina's");
}

QString pageFooterLabel(int page, int count)
{
    return QStringLiteral("Planning - Pagina %1 van %2").arg(page).arg(count);
}

QString orientationLabel(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? msg("landscape") : msg("portrait");
}

QString normalizeColour(const QString &value, const QString &fallback)
{
    const QString text = value.trimmed();
    if (!text.startsWith(u'#'))
        return fallback;
    const QStringView digits = QStringView(text).mid(1);
    if (!isHexDigits(digits))
        return fallback;
    if (digits.size() == 6)
        return text.toLower();
    if (digits.size() == 3) {
        QString result = QStringLiteral("#");
        for (QChar c : digits)
            result += QString(2, c.toLower());
        return result;
    }
    return fallback;
}

QString nextPartyColour(const QStringList &existing)
{
    QStringList taken;
    taken.reserve(existing.size());
    for (const QString &colour : existing)
        taken.append(colour.toLower());
    const QStringList &defaults = partyColours();
    for (const QString &colour : defaults) {
        if (!taken.contains(colour))
            return colour;
    }
    return defaults.at(existing.size() % defaults.size());
}

QString tint(const QString &colour, double factor)
{
    QString result = QStringLiteral("#");
    for (int channel = 0; channel < 3; ++channel) {
        bool ok = false;
        const int x = QStringView(colour).mid(1 + 2 * channel, 2).toInt(&ok, 16);
        // Halves round upward: floor(v + 0.5), never banker's rounding.
        const int moved = int(std::floor(x + (255 - x) * factor + 0.5));
        result += QStringLiteral("%1").arg(qBound(0, ok ? moved : 0, 255), 2, 16, QLatin1Char('0'));
    }
    return result;
}

BarColours barColours(const ProjectDocument &document, const Task &task)
{
    const QString statusFill = statusColour(task.status);
    const Party *party = findParty(document, task.partyId);
    if (!party)
        return {tint(statusFill, 0.55), statusFill};
    const QString solid = normalizeColour(party->color, statusFill);
    return {tint(solid, 0.45), solid};
}

} // namespace wendra
