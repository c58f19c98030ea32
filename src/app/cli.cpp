// wendra-cli: the console tool on the same libraries as the app, for automation and for
// checking the engine without a display. Output goes to standard output; errors go to
// standard error with a non-zero exit status.

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/fileio.h"
#include "host/hostcli.h"
#include "host/hostcommands.h"
#include "logo/logoimport.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"
#include "print/engine/printsettingsentry.h"
#include "print/pdfexport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kUsageError = 64;
constexpr int kInputError = 2; // unreadable file or not a project

// An option without a value or with one that is not allowed.
constexpr int kOptionError = 2;

struct CliCommand
{
    QString synopsis;
    std::function<int(const QStringList &args)> run;
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

const std::map<QString, CliCommand> &commands();

// Bytes go out exactly as given, whatever the locale, with nothing appended.
int writeUtf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        err() << "wendra-cli: de uitvoer kon niet worden geschreven.\n";
        return 1;
    }
    return 0;
}

// The file's text decoded as UTF-8 with every leading byte order mark removed, or nothing
// after a message naming the file on standard error.
std::optional<QString> readUtf8File(const QString &path)
{
    using Kind = wendra::ReadFailure::Kind;
    const QFileInfo info(path);
    QString problem;
    QByteArray bytes;
    if (info.isDir()) {
        problem = QStringLiteral("is een map");
    } else if (const auto failure =
                   wendra::readRegularFile(path, bytes, wendra::PipeReading::Accept)) {
        switch (failure->kind) {
        case Kind::Open:
            problem = info.exists() ? QStringLiteral("kan niet worden geopend")
                                    : QStringLiteral("bestaat niet");
            break;
        case Kind::Read:
            problem = QStringLiteral("kan niet worden gelezen");
            break;
        case Kind::NotRegularFile:
            problem = QStringLiteral("is geen gewoon bestand");
            break;
        case Kind::TooLarge:
            problem =
                QStringLiteral("is groter dan %1 MiB").arg(wendra::kReadSizeLimit / (1024 * 1024));
            break;
        }
    }
    QString text;
    if (problem.isEmpty()) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
        if (decoder.hasError())
            problem = QStringLiteral("is geen geldige UTF-8-tekst");
    }
    if (!problem.isEmpty()) {
        err() << "wendra-cli: het bestand '" << path << "' " << problem << ".\n";
        return std::nullopt;
    }
    qsizetype marks = 0;
    while (marks < text.size() && text.at(marks) == QChar(0xfeff))
        ++marks;
    return text.mid(marks);
}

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
        err() << wendra::msg("invalidProject") << '\n';
        return kInputError;
    }
    return writeUtf8(wendra::serializeProject(*document));
}

int printSample(const QStringList &args)
{
    if (!args.isEmpty()) {
        err() << "Gebruik: wendra-cli sample\n";
        return kUsageError;
    }
    return writeUtf8(wendra::serializeProject(wendra::sampleProject()));
}

// The project in the file, or nothing after the reason on standard error.
std::optional<wendra::ProjectDocument> readProjectFile(const QString &path)
{
    const std::optional<QString> text = readUtf8File(path);
    if (!text)
        return std::nullopt;
    std::optional<wendra::ProjectDocument> document = wendra::parseProject(*text);
    if (!document)
        err() << wendra::msg("invalidProject") << '\n';
    return document;
}

int exportCsv(const QStringList &args)
{
    const bool toFile = args.size() == 3 && args.at(1) == QLatin1String("-o");
    if (args.size() != 1 && !toFile) {
        err() << "Gebruik: wendra-cli csv BESTAND [-o UITVOER]\n";
        return kUsageError;
    }
    const std::optional<wendra::ProjectDocument> document = readProjectFile(args.first());
    if (!document)
        return kInputError;
    const QString text = wendra::csvText(*document);
    if (!toFile)
        return writeUtf8(text);
    const wendra::HostResult written = wendra::writeTextFile(args.at(2), text);
    if (!written.ok) {
        err() << "wendra-cli: het bestand '" << args.at(2)
              << "' kon niet worden geschreven: " << written.error << '\n';
        return 1;
    }
    return 0;
}

// One print option of `layout`: what it accepts (for the error message) and how it sets the
// value; false when the value is not allowed.
struct LayoutOption
{
    const char *accepted;
    std::function<bool(wendra::PrintSettings &, const QString &)> apply;
};

template<typename T> bool setChoice(T &field, std::optional<T> value)
{
    if (value)
        field = *value;
    return value.has_value();
}

const std::map<QString, LayoutOption> &layoutOptions()
{
    using wendra::PrintSettings;
    static const std::map<QString, LayoutOption> options = {
        {QStringLiteral("--paper"),
         {"A4, A3, A2 of A1",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.paperSize, wendra::paperSizeFromText(v));
          }}},
        {QStringLiteral("--orientation"),
         {"auto, portrait of landscape",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.orientation, wendra::printOrientationFromText(v));
          }}},
        {QStringLiteral("--fit"),
         {"auto, width, height, actual of custom",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.fitMode, wendra::fitModeFromText(v));
          }}},
        {QStringLiteral("--margins"),
         {"small, normal of large",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.margins, wendra::marginSizeFromText(v));
          }}},
        {QStringLiteral("--split"),
         {"off, auto of manual",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.multiPage, wendra::multiPageFromText(v));
          }}},
        {QStringLiteral("--scale"),
         {"een getal (procent, 25 tot 400)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = wendra::numberEntry(v);
              if (entry)
                  s.customScale = wendra::customScaleFromEntry(entry);
              return entry.has_value();
          }}},
        {QStringLiteral("--pages"),
         {"een getal (1 tot 24)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = wendra::numberEntry(v);
              if (entry)
                  s.horizontalPages = wendra::horizontalPagesFromEntry(entry);
              return entry.has_value();
          }}},
        {QStringLiteral("--full-page"),
         {"on of off",
          [](PrintSettings &s, const QString &v) {
              const bool known = v == QLatin1String("on") || v == QLatin1String("off");
              if (known)
                  s.fullPage = v == QLatin1String("on");
              return known;
          }}},
    };
    return options;
}

// What `layout` and `pdf` print: the project with its stored print settings, overridden by the
// options, and for `pdf` the file to write.
struct PrintJob
{
    wendra::ProjectDocument document;
    wendra::PrintSettings settings;
    QString output;
};

struct PrintCommand
{
    const char *name;
    const char *usage;
    bool writesFile; // takes "-o UITVOER", which it requires
    int usageStatus; // exit status of a malformed command line
};

// The print job of the arguments, or the exit status after a message on standard error.
// Every option is checked before the file is read, so that a typo is reported first.
std::variant<PrintJob, int> readPrintJob(const QStringList &args, const PrintCommand &command)
{
    const auto usage = [&command] {
        err() << "Gebruik: wendra-cli " << command.name << ' ' << command.usage
              << "; zie wendra-cli --help.\n";
        return command.usageStatus;
    };
    QString path;
    std::optional<QString> output;
    std::map<QString, QString> given; // the last value of an option wins
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (command.writesFile && arg == QLatin1String("-o")) {
            if (i + 1 >= args.size()) {
                err() << "wendra-cli: -o verwacht een waarde.\n";
                return kOptionError;
            }
            output = args.at(++i);
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            if (!path.isEmpty())
                return usage();
            path = arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (!layoutOptions().count(name)) {
            err() << "wendra-cli: onbekende optie '" << name << "' voor " << command.name << ".\n";
            return command.usageStatus;
        }
        if (equals < 0 && i + 1 >= args.size()) {
            err() << "wendra-cli: " << name << " verwacht een waarde.\n";
            return kOptionError;
        }
        given[name] = equals < 0 ? args.at(++i) : arg.mid(equals + 1);
    }
    if (path.isEmpty() || (command.writesFile && (!output || output->isEmpty())))
        return usage();

    wendra::PrintSettings overrides;
    for (const auto &[name, value] : given) {
        const LayoutOption &option = layoutOptions().at(name);
        if (!option.apply(overrides, value)) {
            err() << "wendra-cli: ongeldige waarde '" << value << "' voor " << name << "; kies "
                  << option.accepted << ".\n";
            return kOptionError;
        }
    }
    std::optional<wendra::ProjectDocument> document = readProjectFile(path);
    if (!document)
        return kInputError;
    PrintJob job{std::move(*document), {}, output.value_or(QString())};
    job.settings = job.document.print;
    for (const auto &[name, value] : given)
        layoutOptions().at(name).apply(job.settings, value);
    return job;
}

int printLayout(const QStringList &args)
{
    const std::variant<PrintJob, int> job =
        readPrintJob(args, {"layout", "BESTAND [OPTIES]", false, kUsageError});
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    return writeUtf8(
        wendra::printLayoutJson(wendra::computePrintLayout(print.document, print.settings)));
}

// A wrong call, a bad option or a file that is not a project gives status 2; a PDF that cannot
// be built or written gives 1, so that scripts can tell a wrong call from a full disk.
int exportPdf(const QStringList &args)
{
    const std::variant<PrintJob, int> job =
        readPrintJob(args, {"pdf", "BESTAND -o UITVOER [OPTIES]", true, kOptionError});
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    const wendra::PdfResult pdf = wendra::buildPdf(print.document, print.settings);
    if (!pdf.ok()) {
        err() << "wendra-cli: " << pdf.failure << '\n';
        return 1;
    }
    // The file appears only once it is complete: a failed write leaves the target as it was.
    QSaveFile file(print.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size() ||
        !file.commit()) {
        err() << "wendra-cli: het bestand '" << print.output
              << "' kon niet worden geschreven: " << file.errorString() << '\n';
        return 1;
    }
    return 0;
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
        if (!arg.startsWith(QLatin1String("--"))) {
            if (path)
                return usage();
            path = arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (name != QLatin1String("--type")) {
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
    return writeUtf8(logo.dataUrl + QLatin1Char('\n'));
}

int printHelp(const QStringList &)
{
    out() << "Gebruik: wendra-cli OPDRACHT [ARGUMENTEN]\n\nOpdrachten:\n";
    for (const auto &[name, command] : commands())
        out() << "  " << command.synopsis << '\n';
    out().flush();
    return 0;
}

const std::map<QString, CliCommand> &commands()
{
    static const std::map<QString, CliCommand> table = {
        {QStringLiteral("--help"),
         {QStringLiteral("--help                 deze hulptekst"), printHelp}},
        {QStringLiteral("normalize"),
         {QStringLiteral(
              "normalize BESTAND      projectbestand hersteld en opnieuw opgemaakt tonen"),
          normalizeFile}},
        {QStringLiteral("sample"),
         {QStringLiteral("sample                 het voorbeeldproject als projectbestand tonen"),
          printSample}},
        {QStringLiteral("csv"),
         {QStringLiteral("csv BESTAND [-o UIT]   taken als CSV-tabel (puntkomma's, UTF-8)"),
          exportCsv}},
        {QStringLiteral("layout"),
         {QStringLiteral("layout BESTAND [OPTIES] pagina-indeling van de afdruk als JSON; de "
                         "opties\n"
                         "                         vervangen de afdrukinstellingen uit het "
                         "bestand:\n"
                         "      --paper A4|A3|A2|A1  --orientation auto|portrait|landscape\n"
                         "      --fit auto|width|height|actual|custom  --margins "
                         "small|normal|large\n"
                         "      --split off|auto|manual  --scale N  --pages N  --full-page "
                         "on|off"),
          printLayout}},
        {QStringLiteral("logo"),
         {QStringLiteral("logo AFBEELDING [--type MIME] bedrijfslogo (PNG, JPG of SVG) inlezen\n"
                         "                         zoals Projectinstellingen dat doet en de "
                         "data-URL tonen"),
          importLogoFile}},
        {QStringLiteral("pdf"),
         {QStringLiteral("pdf BESTAND -o UIT [OPTIES] de planning als PDF; opties als bij layout"),
          exportPdf}},
        {QStringLiteral("host"),
         {QStringLiteral("host OPDRACHT [JSON]   één hostopdracht uitvoeren"),
          [](const QStringList &args) { return wendra::runHostCommandLine(args, out(), err()); }}},
    };
    return table;
}

// Qt's own notes about a machine without a display (no runtime folder, no screen) are no
// business of the tool's standard error; its critical messages still go there.
QtMessageHandler qtDefaultHandler = nullptr;

void quietQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtDefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing an SVG logo into a PDF needs fonts, and fonts need a GUI application; without a
    // display the offscreen platform provides them. Every other command stays display-free.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "pdf") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qtDefaultHandler = qInstallMessageHandler(quietQtNotes);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printHelp({});
        return kUsageError;
    }
    const QString name = args.takeFirst();
    const auto found = commands().find(name == QLatin1String("-h") || name == QLatin1String("help")
                                           ? QStringLiteral("--help")
                                           : name);
    if (found == commands().end()) {
        err() << "wendra-cli: onbekende opdracht '" << name << "'. Zie wendra-cli --help.\n";
        return kUsageError;
    }
    const int status = found->second.run(args);
    out().flush();
    err().flush();
    return status;
}
