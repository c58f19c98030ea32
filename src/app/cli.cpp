// wendra-cli: the console tool on the same libraries as the app, for automation and for
// checking the engine without a display. Output goes to standard output; errors go to
// standard error with a non-zero exit status.

#include "app/cliio.h"
#include "app/cliprint.h"
#include "document/vocabulary.h"
#include "host/hostcli.h"
#include "logo/logoimport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

using namespace wendra::cli;

namespace {

struct CliCommand
{
    QString synopsis; // its line in the list of commands
    QString help;     // what `wendra-cli COMMAND --help` prints
    std::function<int(const QStringList &args)> run;
    bool drawsPages = false; // needs fonts, and so a GUI application
};

const std::map<QString, CliCommand> &commands();

int normalizeFile(const QStringList &args)
{
    if (args.size() != 1) {
        err() << "Gebruik: wendra-cli normalize BESTAND\n";
        return kUsageError;
    }
    const std::optional<QString> text = readUtf8File(args.first());
    if (!text)
        return kInputError;
    const std::optional<wendra::ProjectDocument> document = wendra::parseProject(*text);
    if (!document) {
        err() << wendra::msg(wendra::MessageKey::invalidProject) << '\n';
        return kInputError;
    }
    return writeStandardOutput(wendra::serializeProject(*document).toUtf8());
}

int printSample(const QStringList &args)
{
    if (!args.isEmpty()) {
        err() << "Gebruik: wendra-cli sample\n";
        return kUsageError;
    }
    return writeStandardOutput(wendra::serializeProject(wendra::sampleProject()).toUtf8());
}

// The formats of `export`, each served by the command that writes it alone, so that a batch
// export gives the same bytes as that command.
struct ExportFormat
{
    const char *name;
    const char *command;
};

constexpr ExportFormat kExportFormats[] = {
    {"pdf", "pdf"},
    {"csv", "csv"},
    {"png", "pages"},
};

// "pdf|csv" for a usage line, or "pdf of csv" for a message.
QString exportFormatNames(bool asChoice)
{
    QStringList names;
    for (const ExportFormat &format : kExportFormats)
        names << QLatin1String(format.name);
    if (asChoice)
        return names.join(QLatin1Char('|'));
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(", "_L1) + " of "_L1 + last;
}

int exportProject(const QStringList &args)
{
    std::optional<QString> formatName;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == "--format"_L1) {
            if (i + 1 >= args.size()) {
                err() << "wendra-cli: --format verwacht een waarde.\n";
                return kUsageError;
            }
            formatName = args.at(++i);
        } else if (arg.startsWith("--format="_L1)) {
            formatName = arg.mid(qsizetype(sizeof("--format=") - 1));
        } else {
            rest << arg;
        }
    }
    if (!formatName || !rest.contains(u"-o"_s)) {
        err() << "Gebruik: wendra-cli export BESTAND --format " << exportFormatNames(true)
              << " -o UITVOER [OPTIES]\n";
        return kUsageError;
    }
    for (const ExportFormat &format : kExportFormats) {
        if (*formatName == QLatin1String(format.name))
            return commands().at(QLatin1String(format.command)).run(rest);
    }
    err() << "wendra-cli: onbekend formaat '" << *formatName << "' voor export; kies "
          << exportFormatNames(false) << ".\n";
    return kUsageError;
}

// Image decoders report on standard error themselves (libpng writes there directly, below
// Qt's message handler), which would spoil the one-line message that scripts read; they are
// silenced while a logo is read.
class SilencedStandardError
{
public:
    SilencedStandardError()
    {
        std::fflush(stderr);
#ifdef Q_OS_WIN
        m_saved = _dup(_fileno(stderr));
        const int sink = _open("NUL", _O_WRONLY);
        if (m_saved >= 0 && sink >= 0)
            _dup2(sink, _fileno(stderr));
        if (sink >= 0)
            _close(sink);
#else
        m_saved = ::dup(fileno(stderr));
        const int sink = ::open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && sink >= 0)
            ::dup2(sink, fileno(stderr));
        if (sink >= 0)
            ::close(sink);
#endif
    }
    ~SilencedStandardError()
    {
        std::fflush(stderr);
        if (m_saved < 0)
            return;
#ifdef Q_OS_WIN
        _dup2(m_saved, _fileno(stderr));
        _close(m_saved);
#else
        ::dup2(m_saved, fileno(stderr));
        ::close(m_saved);
#endif
    }
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    int m_saved = -1;
};

// The logo import of the settings dialog on a file: the data URL it would store, or its
// refusal in Dutch.
int importLogoFile(const QStringList &args)
{
    const auto usage = [] {
        err() << "Gebruik: wendra-cli logo AFBEELDING [--type MIME]\n";
        return kUsageError;
    };
    std::optional<QString> path;
    QString mimeType;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith("--"_L1)) {
            if (path)
                return usage();
            path = arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (name != "--type"_L1) {
            err() << "wendra-cli: onbekende optie '" << name << "' voor logo.\n";
            return kUsageError;
        }
        if (equals < 0 && i + 1 >= args.size()) {
            err() << "wendra-cli: --type verwacht een waarde.\n";
            return kUsageError;
        }
        mimeType = equals < 0 ? args.at(++i) : arg.mid(equals + 1);
    }
    if (!path)
        return usage();
    const wendra::LogoImport logo = [&] {
        const SilencedStandardError silenced;
        return wendra::importLogoFile(*path, mimeType);
    }();
    if (!logo.ok()) {
        err() << logo.error << '\n';
        return kInputError;
    }
    return writeStandardOutput((logo.dataUrl + QLatin1Char('\n')).toUtf8());
}

int printHelp(const QStringList &)
{
    out() << "Gebruik: wendra-cli OPDRACHT [ARGUMENTEN]\n\nOpdrachten:\n";
    for (const auto &[name, command] : commands())
        out() << "  " << command.synopsis << '\n';
    out() << "\nMet wendra-cli OPDRACHT --help de hulp bij een opdracht. Voor BESTAND leest -\n"
             "de standaardinvoer, -o - schrijft naar de standaarduitvoer.\n";
    out().flush();
    return 0;
}

int printVersion(const QStringList &)
{
    out() << "wendra-cli " << WENDRA_VERSION << '\n';
    out().flush();
    return 0;
}

const QString kHelpOption = u"  -h, --help                                deze hulptekst\n"_s;

QString printCommandHelp(const QString &usage, const char *purpose, const QString &outputOption)
{
    return u"Gebruik: wendra-cli %1\n\n%2\n\nOpties:\n%3"_s.arg(usage, QString::fromUtf8(purpose),
                                                                outputOption) +
           printOptionsHelp() + kHelpOption;
}

// Its texts list the formats of the table, so that a new format needs only its row.
CliCommand exportCommand()
{
    const QString formats = exportFormatNames(true);
    return {u"export BESTAND --format %1 -o UIT [OPTIES] exporteren als met de "
            "opdracht van het formaat"_s.arg(formats),
            printCommandHelp(
                u"export BESTAND --format %1 -o UITVOER [OPTIES]"_s.arg(formats),
                "Exporteert het project in het gekozen formaat, met dezelfde uitvoer als de\n"
                "opdracht van dat formaat. De afdrukopties gelden voor pdf en png (png schrijft\n"
                "de pagina's in de map UITVOER).",
                QString(u"  --format "_s + formats).leftJustified(44) +
                    u"het formaat van de uitvoer\n"
                    "  -o UITVOER                                het bestand; - "
                    "voor de standaarduitvoer\n"_s),
            exportProject, true};
}

const std::map<QString, CliCommand> &commands()
{
    static const std::map<QString, CliCommand> table = {
        {u"--help"_s, {u"--help                 deze hulptekst"_s, {}, printHelp}},
        {u"--version"_s,
         {u"--version              de versie van wendra-cli tonen"_s, {}, printVersion}},
        {u"normalize"_s,
         {u"normalize BESTAND      projectbestand hersteld en opnieuw opgemaakt tonen"_s,
          u"Gebruik: wendra-cli normalize BESTAND\n\n"
          "Leest het projectbestand (- voor de standaardinvoer), herstelt wat te\n"
          "herstellen is en toont het zoals Wendra het opslaat.\n\nOpties:\n"_s +
              kHelpOption,
          normalizeFile}},
        {u"sample"_s,
         {u"sample                 het voorbeeldproject als projectbestand tonen"_s,
          u"Gebruik: wendra-cli sample\n\n"
          "Toont het ingebouwde voorbeeldproject als projectbestand.\n\nOpties:\n"_s +
              kHelpOption,
          printSample}},
        {u"csv"_s,
         {u"csv BESTAND [-o UIT]   taken als CSV-tabel (puntkomma's, UTF-8)"_s,
          u"Gebruik: wendra-cli csv BESTAND [-o UITVOER]\n\n"
          "De taken van het project als CSV-tabel: puntkomma's, CR LF, UTF-8 met\n"
          "bytevolgordemarkering. BESTAND - leest de standaardinvoer.\n\n"
          "Opties:\n"
          "  -o UITVOER                                in dit bestand schrijven; "
          "- of\n"
          "                                            geen -o: de "
          "standaarduitvoer\n"_s +
              kHelpOption,
          exportCsv}},
        {u"layout"_s,
         {u"layout BESTAND [OPTIES] pagina-indeling van de afdruk als JSON; de "
          "opties\n"
          "                         vervangen de afdrukinstellingen uit het "
          "bestand:\n"
          "      --paper A4|A3|A2|A1  --orientation auto|portrait|landscape\n"
          "      --fit auto|width|height|actual|custom  --margins "
          "small|normal|large\n"
          "      --split off|auto|manual  --scale N  --pages N  --full-page "
          "on|off"_s,
          printCommandHelp(u"layout BESTAND [OPTIES]"_s,
                           "De pagina-indeling van de afdruk als JSON. De opties vervangen de\n"
                           "afdrukinstellingen uit het bestand; BESTAND - leest de "
                           "standaardinvoer.",
                           QString()),
          printLayout}},
        {u"logo"_s,
         {u"logo AFBEELDING [--type MIME] bedrijfslogo (PNG, JPG of SVG) inlezen\n"
          "                         zoals Projectinstellingen dat doet en de "
          "data-URL tonen"_s,
          u"Gebruik: wendra-cli logo AFBEELDING [--type MIME]\n\n"
          "Leest een bedrijfslogo (PNG, JPG of SVG) zoals Projectinstellingen dat\n"
          "doet en toont de data-URL.\n\nOpties:\n"
          "  --type MIME                               het soort afbeelding, "
          "bijvoorbeeld\n"
          "                                            image/png\n"_s +
              kHelpOption,
          importLogoFile}},
        {u"pdf"_s,
         {u"pdf BESTAND -o UIT [OPTIES] de planning als PDF; opties als bij layout"_s,
          printCommandHelp(u"pdf BESTAND -o UITVOER [OPTIES]"_s,
                           "De planning als PDF, met de afdrukinstellingen uit het bestand,\n"
                           "vervangen door de opties. BESTAND - leest de standaardinvoer.",
                           u"  -o UITVOER                                de "
                           "PDF in dit bestand; - voor de\n"
                           "                                            "
                           "standaarduitvoer\n"_s),
          exportPdf, true}},
        {u"pages"_s,
         {u"pages BESTAND -o MAP [--dpi N] [OPTIES] elke pagina als PNG"_s,
          printCommandHelp(u"pages BESTAND -o MAP [--dpi N] [OPTIES]"_s,
                           "Elke afgedrukte pagina als PNG-afbeelding MAP/page-001.png, ...,\n"
                           "met de afdrukinstellingen uit het bestand, vervangen door de opties.",
                           u"  -o MAP                                    de "
                           "map voor de afbeeldingen\n"
                           "  --dpi N                                   "
                           "resolutie, 10 tot 600 (standaard 96)\n"_s),
          renderPages, true}},
        {u"export"_s, exportCommand()},
        {u"host"_s,
         {u"host OPDRACHT [JSON]   één hostopdracht uitvoeren"_s,
          u"Gebruik: wendra-cli host OPDRACHT [JSON-ARGUMENTEN]\n\n"
          "Voert één opdracht van de bestandsdienst uit en toont het resultaat als\n"
          "JSON op één regel. Opdrachten: read_text_file, write_text_file,\n"
          "write_base64_file, file_exists, append_log, read_log, app_paths.\n\n"
          "Opties:\n"_s +
              kHelpOption,
          [](const QStringList &args) { return wendra::runHostCommandLine(args, out(), err()); }}},
    };
    return table;
}

// Asks for the command's help: -h or --help anywhere, except as the file name after -o.
bool asksForHelp(const QStringList &args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == "-o"_L1)
            ++i;
        else if (args.at(i) == "--help"_L1 || args.at(i) == "-h"_L1)
            return true;
    }
    return false;
}

// Qt's own notes about a machine without a display (no runtime folder, no screen) are no
// business of the tool's standard error; its critical messages still go there.
QtMessageHandler qtDefaultHandler = nullptr;

void quietQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtDefaultHandler(type, context, message);
}

const CliCommand *findCommand(const char *name)
{
    QString key = QString::fromLocal8Bit(name);
    if (key == "-h"_L1 || key == "help"_L1)
        key = u"--help"_s;
    const auto found = commands().find(key);
    return found == commands().end() ? nullptr : &found->second;
}

} // namespace

int main(int argc, char *argv[])
{
    const CliCommand *command = argc > 1 ? findCommand(argv[1]) : nullptr;
    // Painting pages and drawing an SVG logo into a PDF need fonts, and fonts need a GUI
    // application; without a display the offscreen platform provides them. Every other command
    // stays display-free.
    std::unique_ptr<QCoreApplication> app;
    if (command && command->drawsPages) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qtDefaultHandler = qInstallMessageHandler(quietQtNotes);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        err() << "Gebruik: wendra-cli OPDRACHT [ARGUMENTEN]; zie wendra-cli --help.\n";
        return kUsageError;
    }
    const QString name = args.takeFirst();
    if (!command) {
        err() << "wendra-cli: onbekende opdracht '" << name << "'. Zie wendra-cli --help.\n";
        return kUsageError;
    }
    int status = 0;
    if (!command->help.isEmpty() && asksForHelp(args)) {
        out() << command->help;
        out().flush();
    } else {
        status = command->run(args);
    }
    out().flush();
    err().flush();
    return status;
}
