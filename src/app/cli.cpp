// wendra-cli: the console tool on the same libraries as the app, for automation and for
// checking the engine without a display. Output goes to standard output; errors go to
// standard error with a non-zero exit status.

#include "app/cliargs.h"
#include "app/clicheck.h"
#include "app/clihandout.h"
#include "app/cliholidays.h"
#include "app/cliimport.h"
#include "app/cliio.h"
#include "app/clilogo.h"
#include "app/cliprint.h"
#include "host/hostcli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using namespace wendra::cli;

namespace {

// One entry of the command table. main picks the entry by the first argument, runCommand checks
// the parsed line against its limits and then calls run. The defaults, one file and listed, suit
// most commands, so the table names only what differs.
struct CliCommand
{
    QString name;
    QString usage;        // what follows "wendra-cli " in its usage line
    QString summary = {}; // its line in the list of commands
    QString purpose = {}; // the paragraph of its own help
    QList<CliOption> options = {};
    // Called only after runCommand has parsed the line, answered --help and checked the file
    // count, the required options and a non-empty --output; what it returns becomes the exit
    // status.
    std::function<int(const CliArgs &args)> run = {};
    // Positional arguments, checked as an inclusive range: sample takes none, while holidays and
    // host take one or two, the year of holidays being positional too.
    qsizetype minFiles = 1;
    qsizetype maxFiles = 1;
    // First names of options, the keys CliArgs stores them under; runCommand gives the usage error
    // when any of them is not set.
    QStringList required = {}; // options it cannot do without
    // Read in main before any application exists, to choose a QGuiApplication on the offscreen
    // platform over a QCoreApplication.
    bool drawsPages = false;   // needs fonts, and so a GUI application
    // Only leaves the command out of the main help; it still runs by name.
    bool listed = true;        // the developers' command stays out of the help and completion
};

// Declared ahead because findCommand and mainHelp, defined above it, walk the table.
const QList<CliCommand> &commands();

// A linear, case-sensitive search by name. The pointer points into the static table of commands(),
// so it stays valid for the whole run. An unknown name, and the empty name main passes when no
// command was typed, give nullptr.
const CliCommand *findCommand(const QString &name)
{
    for (const CliCommand &command : commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// Every command spells its output option as "-o" and "--output" under the first name "output",
// which runCommand's check and exportProject's matching of options rely on; only the value name
// and description differ.
CliOption outputOption(const QString &valueName, const QString &description)
{
    return {{u"output"_s, u"o"_s}, valueName, description};
}

// The file count check guarantees exactly one file here. An unreadable document ends with
// kInputError and nothing on standard output; otherwise the repaired document is written the way
// Wendra saves it.
int normalizeFile(const CliArgs &args)
{
    const std::optional<wendra::ProjectDocument> document =
        readProjectFile(args.files.constFirst());
    if (!document)
        return kInputError;
    return writeStandardOutput(wendra::serializeProject(*document).toUtf8());
}

// Takes no file; the built-in sample project is serialized exactly as normalize serializes a read
// one.
int printSample(const CliArgs &)
{
    return writeStandardOutput(wendra::serializeProject(wendra::sampleProject()).toUtf8());
}

// The formats of `export`, each served by the command that writes it alone, so that a batch
// export gives the same bytes as that command.
struct ExportFormat
{
    const char *name;
    const char *command;
};

// Each format name maps to the name of a command in commands(). exportProject dereferences that
// lookup directly, so every command named here must exist in the table. png is served by pages.
constexpr ExportFormat kExportFormats[] = {
    {"pdf", "pdf"},
    {"csv", "csv"},
    {"png", "pages"},
    {"mspdi", "mspdi"},
};

// "pdf|csv" for a usage line, or "pdf, csv of png" for a message.
QString exportFormatNames(bool asChoice)
{
    QStringList names;
    for (const ExportFormat &format : kExportFormats)
        names << QLatin1String(format.name);
    if (asChoice)
        return names.join(QLatin1Char('|'));
    // With the four formats the choice form is "pdf|csv|png|mspdi" and the message form "pdf, csv,
    // png of mspdi"; a single format is returned alone, because takeLast leaves the list empty.
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(", "_L1) + " of "_L1 + last;
}

// --format is set, since the required check of export has passed. Every option given must be
// --format or one the target command takes under the same first name: --dpi with csv, for example,
// is a usage error naming both. The target's run then gets the whole args, --format included.
int exportProject(const CliArgs &args)
{
    const QString formatName = *args.value(u"format"_s);
    for (const ExportFormat &format : kExportFormats) {
        if (formatName != QLatin1String(format.name))
            continue;
        const CliCommand &command = *findCommand(QLatin1String(format.command));
        // Options are compared by first name only, so "-o" and "--output" both arrive here as
        // "output".
        for (const auto &[name, value] : args.values()) {
            const bool taken =
                name == "format"_L1 || std::any_of(command.options.begin(), command.options.end(),
                                                   [&name](const CliOption &option) {
                                                       return option.names.constFirst() == name;
                                                   });
            if (!taken) {
                report(u"de optie %1 geldt niet voor export --format %2."_s.arg(spelledOption(name),
                                                                                formatName));
                return kUsageError;
            }
        }
        return command.run(args);
    }
    // Reached only when no entry of kExportFormats matches the name; the message offers the
    // formats in their message form.
    report(
        u"onbekend formaat '%1' voor export; kies %2."_s.arg(formatName, exportFormatNames(false)));
    return kUsageError;
}

// The positional arguments, the host command and its JSON arguments, go to the host command line
// together with the tool's own output and error streams.
int runHost(const CliArgs &args)
{
    return wendra::runHostCommandLine(args.files, out(), err());
}

// The usage line, the purpose paragraph and the option rows are all built from the entry, and the
// rows from the same option list the parser uses.
QString commandHelp(const CliCommand &command)
{
    return u"Gebruik: wendra-cli %1\n\n%2\n\nOpties:\n"_s.arg(command.usage, command.purpose) +
           optionRows(command.options);
}

// Used only for the rows of the main help; main itself recognises --help, -h and --version by
// comparing the first argument.
QList<CliOption> versionOptions()
{
    return {helpOption(), {{u"version"_s}, {}, u"de versie van wendra-cli tonen"_s}};
}

// Lists the usage and summary of each command whose listed flag is set, so host stays out.
QString mainHelp()
{
    HelpRows rows;
    for (const CliCommand &command : commands()) {
        if (command.listed)
            rows.append({command.usage, command.summary});
    }
    return u"Gebruik: wendra-cli OPDRACHT [ARGUMENTEN]\n\n"
           "Leest, controleert en exporteert Wendra-projectbestanden, zonder beeldscherm.\n\n"
           "Opdrachten:\n"_s +
           helpRows(rows) + u"\nOpties:\n"_s + optionRows(versionOptions()) +
           u"\nMet wendra-cli OPDRACHT --help de hulp bij een opdracht. Als BESTAND leest -\n"
           "de standaardinvoer; -o - schrijft naar de standaarduitvoer.\n"_s;
}

const QList<CliCommand> &commands()
{
    // Built once, on the first call, and kept for the life of the program, which keeps
    // findCommand's pointers valid. print, help and formats are computed once and shared by the
    // entries. The designated initializers must follow the member order of CliCommand.
    static const QList<CliCommand> table = [] {
        const QList<CliOption> print = printOptions();
        const CliOption help = helpOption();
        const QString formats = exportFormatNames(true);
        return QList<CliCommand>{
            {.name = u"normalize"_s,
             .usage = u"normalize BESTAND"_s,
             .summary = u"projectbestand hersteld en opnieuw opgemaakt tonen"_s,
             .purpose = u"Leest het projectbestand (- voor de standaardinvoer), herstelt wat te\n"
                        "herstellen is en toont het zoals Wendra het opslaat."_s,
             .options = {help},
             .run = normalizeFile},
            {.name = u"sample"_s,
             .usage = u"sample"_s,
             .summary = u"het voorbeeldproject als projectbestand tonen"_s,
             .purpose = u"Toont het ingebouwde voorbeeldproject als projectbestand."_s,
             .options = {help},
             .run = printSample,
             .minFiles = 0,
             .maxFiles = 0},
            {.name = u"csv"_s,
             .usage = u"csv BESTAND [-o UITVOER]"_s,
             .summary = u"taken als CSV-tabel (puntkomma's, UTF-8)"_s,
             .purpose = u"De taken van het project als CSV-tabel: puntkomma's, CR LF, UTF-8 met\n"
                        "bytevolgordemarkering. BESTAND - leest de standaardinvoer."_s,
             .options = {outputOption(u"UITVOER"_s, u"in dit bestand schrijven; - of geen -o: de "
                                                    "standaarduitvoer"_s),
                         help},
             .run = exportCsv},
            {.name = u"mspdi"_s,
             .usage = u"mspdi BESTAND [-o UITVOER]"_s,
             .summary = u"de planning als Microsoft Project XML"_s,
             .purpose =
                 u"De planning als Microsoft Project XML, voor andere planningsprogramma's:\n"
                 "fasen als samenvattende taken, betrokkenen als resources, koppelingen als\n"
                 "einde-begin. BESTAND - leest de standaardinvoer."_s,
             .options = {outputOption(u"UITVOER"_s, u"in dit bestand schrijven; - of geen -o: de "
                                                    "standaarduitvoer"_s),
                         help},
             .run = exportMspdi},
            {.name = u"import"_s,
             .usage = u"import BESTAND [-o UITVOER]"_s,
             .summary = u"een planning uit een ander programma (Microsoft Project XML of een "
                        "CSV-tabel) als projectbestand"_s,
             .purpose =
                 u"Leest een planning uit een ander programma: Microsoft Project XML, of een\n"
                 "tabel met puntkomma's, komma's of tabs en een kop in het Nederlands of het\n"
                 "Engels (Taak, Fase, Start, Einde, ...). Schrijft het projectbestand; wat niet\n"
                 "kon worden overgenomen staat op de standaardfoutuitvoer, een regel per punt.\n"
                 "Afsluitstatus 3 als er niets uit het bestand te lezen was. BESTAND - leest de\n"
                 "standaardinvoer."_s,
             .options = {outputOption(u"UITVOER"_s, u"het projectbestand; - of geen -o: de "
                                                    "standaarduitvoer"_s),
                         help},
             .run = importPlanFile},
            {.name = u"layout"_s,
             .usage = u"layout BESTAND [OPTIES]"_s,
             .summary = u"pagina-indeling van de afdruk als JSON"_s,
             .purpose = u"De pagina-indeling van de afdruk als JSON. De opties vervangen de\n"
                        "afdrukinstellingen uit het bestand; BESTAND - leest de standaardinvoer."_s,
             .options = print + QList<CliOption>{help},
             .run = printLayout},
            {.name = u"pdf"_s,
             .usage = u"pdf BESTAND -o UITVOER [OPTIES]"_s,
             .summary = u"de planning als PDF; opties als bij layout"_s,
             .purpose =
                 u"De planning als PDF, met de afdrukinstellingen uit het bestand, vervangen\n"
                 "door de opties. BESTAND - leest de standaardinvoer."_s,
             .options = QList<CliOption>{outputOption(
                            u"UITVOER"_s, u"de PDF in dit bestand; - voor de standaarduitvoer"_s)} +
                        print + QList<CliOption>{help},
             .run = exportPdf,
             .required = {u"output"_s},
             .drawsPages = true},
            {.name = u"pages"_s,
             .usage = u"pages BESTAND -o MAP [--dpi N] [OPTIES]"_s,
             .summary = u"elke pagina als PNG-afbeelding in MAP"_s,
             .purpose =
                 u"Elke afgedrukte pagina als PNG-afbeelding MAP/page-001.png, ..., met de\n"
                 "afdrukinstellingen uit het bestand, vervangen door de opties. Afbeeldingen\n"
                 "van een eerdere, langere afdruk in MAP worden verwijderd."_s,
             .options = QList<CliOption>{outputOption(u"MAP"_s, u"de map voor de afbeeldingen"_s),
                                         dpiOption()} +
                        print + QList<CliOption>{help},
             .run = renderPages,
             .required = {u"output"_s},
             .drawsPages = true},
            {.name = u"export"_s,
             .usage = u"export BESTAND --format FORMAAT -o UITVOER [OPTIES]"_s,
             .summary = u"exporteren zoals de opdracht van het formaat"_s,
             .purpose =
                 u"Exporteert het project in het gekozen formaat, met dezelfde uitvoer als de\n"
                 "opdracht van dat formaat. De afdrukopties gelden voor pdf en png; png schrijft\n"
                 "de pagina's in de map UITVOER."_s,
             .options = QList<CliOption>{{{u"format"_s}, formats, u"het formaat van de uitvoer"_s},
                                         outputOption(u"UITVOER"_s,
                                                      u"het bestand of de map; - voor de "
                                                      "standaarduitvoer (pdf, csv en mspdi)"_s),
                                         dpiOption()} +
                        print + QList<CliOption>{help},
             .run = exportProject,
             .required = {u"format"_s, u"output"_s},
             .drawsPages = true},
            {.name = u"handout"_s,
             .usage = u"handout BESTAND --party ID|NAAM [OPTIES] -o UITVOER"_s,
             .summary = u"de taken van één betrokkene in de komende weken, als PDF, "
                        "CSV-tabel of agenda-bestand"_s,
             .purpose =
                 u"Wat één betrokkene in de gekozen weken moet doen: haar taken die in die\n"
                 "weken vallen, in de volgorde van de planning, elk na de taak van een ander\n"
                 "die eraan voorafgaat, en de mijlpalen in die weken. Als PDF om af te drukken,\n"
                 "als CSV-tabel (zoals csv) of als agenda-bestand (iCalendar): een gebeurtenis\n"
                 "per taak en mijlpaal, die bij opnieuw inlezen wordt bijgewerkt in plaats van\n"
                 "verdubbeld."_s,
             .options = QList<CliOption>{outputOption(u"UITVOER"_s, u"in dit bestand schrijven; - "
                                                                    "voor de standaarduitvoer"_s)} +
                        handoutOptions() + QList<CliOption>{help},
             .run = exportHandout,
             .required = {u"party"_s, u"output"_s},
             .drawsPages = true},
            {.name = u"check"_s,
             .usage = u"check BESTAND [--json]"_s,
             .summary = u"koppelingen in omgekeerde volgorde en kringen melden"_s,
             .purpose =
                 u"Meldt elke koppeling waarvan de opvolger eerder begint of eerder eindigt dan\n"
                 "de voorganger, en elke kring van koppelingen, één per regel met tabs tussen\n"
                 "de velden:\n"
                 "  conflict ID NAAM START EINDE (voorganger) ID NAAM START EINDE (opvolger)\n"
                 "  kring ID NAAM ID NAAM ...\n"
                 "Afsluitstatus 0 zonder meldingen, 1 met meldingen, 2 voor een bestand dat\n"
                 "geen project is. BESTAND - leest de standaardinvoer."_s,
             .options = {{{u"json"_s}, {}, u"de meldingen als JSON op één regel"_s}, help},
             .run = checkLinks},
            {.name = u"logo"_s,
             .usage = u"logo AFBEELDING [--type MIME]"_s,
             .summary = u"bedrijfslogo (PNG, JPG of SVG) inlezen zoals Projectinstellingen dat "
                        "doet en de data-URL tonen"_s,
             .purpose = u"Leest een bedrijfslogo (PNG, JPG of SVG) zoals Projectinstellingen dat\n"
                        "doet en toont de data-URL. AFBEELDING - leest de standaardinvoer."_s,
             .options = {{{u"type"_s},
                          u"MIME"_s,
                          u"het soort afbeelding, bijvoorbeeld image/png"_s},
                         help},
             .run = importLogoFile},
            {.name = u"holidays"_s,
             .usage = u"holidays JAAR [BESTAND]"_s,
             .summary = u"de feestdagen van een jaar, of de vrije dagen van een project"_s,
             .purpose =
                 u"Toont de Nederlandse feestdagen van JAAR (1583 tot en met 9999), een per\n"
                 "regel als jjjj-mm-dd, een tab en de naam. Met BESTAND de vrije dagen van de\n"
                 "projectkalender in dat jaar: de feestdagen die het project vrijgeeft en elke\n"
                 "dag van een sluiting; een project zonder kalender heeft er geen. BESTAND -\n"
                 "leest de standaardinvoer."_s,
             .options = {help},
             .run = printHolidays,
             .maxFiles = 2},
            {.name = u"host"_s,
             .usage = u"host OPDRACHT [JSON-ARGUMENTEN]"_s,
             .purpose = u"Voert één opdracht van de bestandsdienst uit en toont het resultaat als\n"
                        "JSON op één regel. Opdrachten: read_text_file, write_text_file,\n"
                        "write_base64_file, file_exists, append_log, read_log, app_paths. Voor\n"
                        "ontwikkelaars."_s,
             .options = {help},
             .run = runHost,
             .maxFiles = 2,
             .listed = false},
        };
    }();
    return table;
}

// Reports the command's usage line and its help command, then returns kUsageError; used for a
// wrong file count, a missing required option and an empty output.
int usageError(const CliCommand &command)
{
    report(u"gebruik: wendra-cli %1; zie wendra-cli %2 --help."_s.arg(command.usage, command.name));
    return kUsageError;
}

// The checks run in a fixed order: parse errors first, already reported by parseCliArgs; then
// --help, which wins over a wrong file count or a missing -o, so "pdf --help" alone works; then
// the file count, the required options and the output value.
int runCommand(const CliCommand &command, const QStringList &arguments)
{
    const std::variant<CliArgs, int> parsed =
        parseCliArgs(command.name, command.options, arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const CliArgs &args = std::get<CliArgs>(parsed);
    if (args.isSet(u"help"_s))
        return writeStandardOutput(commandHelp(command).toUtf8());
    if (args.files.size() < command.minFiles || args.files.size() > command.maxFiles)
        return usageError(command);
    for (const QString &option : command.required) {
        if (!args.isSet(option))
            return usageError(command);
    }
    // Catches an output given but empty, as with -o "". A command without an output option gets
    // nullopt here, which never equals a QString, so it passes.
    if (args.value(u"output"_s) == QString())
        return usageError(command);
    return command.run(args);
}

// Qt's own notes about a machine without a display (no runtime folder, no screen) are no
// business of the tool's standard error; its critical messages still go there.
QtMessageHandler qtDefaultHandler = nullptr;

// Drops debug, info and warning messages and passes critical and fatal ones on to the handler that
// was installed before. Installed only for commands that draw pages.
void quietQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtDefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // The command's name picks the kind of application before there is one to ask for the
    // arguments; the names are plain ASCII.
    const bool noCommand = argc < 2;
    // No application exists yet to decode arguments, so argv[1] is read as Latin-1 only to look up
    // the command.
    const QString name = noCommand ? QString() : QString::fromLatin1(argv[1]);
    // A null command still lets --help, --version and unknown names through to the branches below.
    const CliCommand *command = findCommand(name);
    // Painting pages and drawing an SVG logo into a PDF need fonts, and fonts need a GUI
    // application; without a display the offscreen platform provides them. Every other command
    // stays display-free.
    std::unique_ptr<QCoreApplication> app;
    if (command && command->drawsPages) {
        // Set only when unset or empty, so a platform chosen in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Installed before QGuiApplication is constructed, so the notes Qt gives while starting
        // the platform are filtered as well.
        qtDefaultHandler = qInstallMessageHandler(quietQtNotes);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The arguments are read again once the application exists; the first is the command name, the
    // rest go to the command's parser.
    QStringList args = commandLineArguments(argc, argv);
    // Used only in the unknown-command message, so that message quotes the argument as
    // commandLineArguments gives it.
    const QString typedName = args.isEmpty() ? QString() : args.takeFirst();
    int status = 0;
    // The order of the branches matters: the help and version names are not in the table, so the
    // !command branch would report them as unknown. No argument at all is a usage error, not the
    // help.
    if (noCommand) {
        report(u"gebruik: wendra-cli OPDRACHT [ARGUMENTEN]; zie wendra-cli --help."_s);
        status = kUsageError;
    } else if (name == "--help"_L1 || name == "-h"_L1 || name == "help"_L1) {
        status = writeStandardOutput(mainHelp().toUtf8());
    } else if (name == "--version"_L1) {
        // WENDRA_VERSION is pasted between string literals, so it must be defined at build time as
        // a quoted string.
        status = writeStandardOutput("wendra-cli " WENDRA_VERSION "\n");
    } else if (!command) {
        report(u"onbekende opdracht '%1'. Zie wendra-cli --help."_s.arg(typedName));
        status = kUsageError;
    } else {
        status = runCommand(*command, args);
    }
    // Both streams are flushed before the status is returned, so all output is written before the
    // process exits.
    out().flush();
    err().flush();
    return status;
}
