#include "app/cliprint.h"

#include "app/cliio.h"
#include "host/hostcommands.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"
#include "print/engine/printsettingsentry.h"
#include "print/pagepainter.h"
#include "print/pdfexport.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

#include <functional>
#include <map>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace wendra::cli {

namespace {

// Page pictures between a thumbnail and a sharp print (an A1 sheet at 600 dpi is 280 million
// pixels already).
constexpr int kMinPageDpi = 10;
constexpr int kMaxPageDpi = 600;

// One print option: its values and meaning for the help text, what it accepts (for the error
// message) and how it sets the value; false when the value is not allowed.
struct LayoutOption
{
    const char *values;
    const char *meaning;
    const char *accepted;
    std::function<bool(PrintSettings &, const QString &)> apply;
};

template<typename T> bool setChoice(T &field, std::optional<T> value)
{
    if (value)
        field = *value;
    return value.has_value();
}

const std::map<QString, LayoutOption> &layoutOptions()
{
    static const std::map<QString, LayoutOption> options = {
        {u"--paper"_s,
         {"A4|A3|A2|A1", "papierformaat", "A4, A3, A2 of A1",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.paperSize, paperSizeFromText(v));
          }}},
        {u"--orientation"_s,
         {"auto|portrait|landscape", "staand of liggend", "auto, portrait of landscape",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.orientation, printOrientationFromText(v));
          }}},
        {u"--fit"_s,
         {"auto|width|height|actual|custom", "schaal op het papier",
          "auto, width, height, actual of custom",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.fitMode, fitModeFromText(v));
          }}},
        {u"--margins"_s,
         {"small|normal|large", "paginamarges", "small, normal of large",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.margins, marginSizeFromText(v));
          }}},
        {u"--split"_s,
         {"off|auto|manual", "over pagina's naast elkaar verdelen", "off, auto of manual",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.multiPage, multiPageFromText(v));
          }}},
        {u"--scale"_s,
         {"N", "schaal in procent bij --fit custom", "een getal (procent, 25 tot 400)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = numberEntry(v);
              if (entry)
                  s.customScale = customScaleFromEntry(entry);
              return entry.has_value();
          }}},
        {u"--pages"_s,
         {"N", "pagina's naast elkaar bij --split manual", "een getal (1 tot 24)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = numberEntry(v);
              if (entry)
                  s.horizontalPages = horizontalPagesFromEntry(entry);
              return entry.has_value();
          }}},
        {u"--full-page"_s,
         {"on|off", "het hele afdrukgebied gebruiken", "on of off",
          [](PrintSettings &s, const QString &v) {
              const bool known = v == "on"_L1 || v == "off"_L1;
              if (known)
                  s.fullPage = v == "on"_L1;
              return known;
          }}},
    };
    return options;
}

// What `layout` and `pdf` print: the project with its stored print settings, overridden by the
// options, and for `pdf` the file to write.
struct PrintJob
{
    ProjectDocument document;
    PrintSettings settings;
    QString output;
};

struct PrintCommand
{
    const char *name;
    const char *usage;
    bool writesFile; // takes "-o UITVOER", which it requires
};

// The print job of the arguments, or the exit status after a message on standard error.
// Every option is checked before the file is read, so that a typo is reported first.
std::variant<PrintJob, int> readPrintJob(const QStringList &args, const PrintCommand &command)
{
    const auto usage = [&command] {
        err() << "Gebruik: wendra-cli " << command.name << ' ' << command.usage
              << "; zie wendra-cli --help.\n";
        return kUsageError;
    };
    QString path;
    std::optional<QString> output;
    std::map<QString, QString> given; // the last value of an option wins
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (command.writesFile && arg == "-o"_L1) {
            if (i + 1 >= args.size()) {
                err() << "wendra-cli: -o verwacht een waarde.\n";
                return kUsageError;
            }
            output = args.at(++i);
            continue;
        }
        if (!arg.startsWith("--"_L1)) {
            if (!path.isEmpty())
                return usage();
            path = arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        if (!layoutOptions().count(name)) {
            err() << "wendra-cli: onbekende optie '" << name << "' voor " << command.name << ".\n";
            return kUsageError;
        }
        if (equals < 0 && i + 1 >= args.size()) {
            err() << "wendra-cli: " << name << " verwacht een waarde.\n";
            return kUsageError;
        }
        given[name] = equals < 0 ? args.at(++i) : arg.mid(equals + 1);
    }
    if (path.isEmpty() || (command.writesFile && (!output || output->isEmpty())))
        return usage();

    PrintSettings overrides;
    for (const auto &[name, value] : given) {
        const LayoutOption &option = layoutOptions().at(name);
        if (!option.apply(overrides, value)) {
            err() << "wendra-cli: ongeldige waarde '" << value << "' voor " << name << "; kies "
                  << option.accepted << ".\n";
            return kUsageError;
        }
    }
    std::optional<ProjectDocument> document = readProjectFile(path);
    if (!document)
        return kInputError;
    PrintJob job{std::move(*document), {}, output.value_or(QString())};
    job.settings = job.document.print;
    for (const auto &[name, value] : given)
        layoutOptions().at(name).apply(job.settings, value);
    return job;
}

} // namespace

QString printOptionsHelp()
{
    QString text;
    QTextStream stream(&text);
    for (const auto &[name, option] : layoutOptions()) {
        const QString synopsis = name + QLatin1Char(' ') + QLatin1String(option.values);
        stream << "  " << synopsis.leftJustified(41) << ' ' << option.meaning << '\n';
    }
    stream.flush();
    return text;
}

int printLayout(const QStringList &args)
{
    const std::variant<PrintJob, int> job =
        readPrintJob(args, {"layout", "BESTAND [OPTIES]", false});
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    return writeStandardOutput(
        printLayoutJson(computePrintLayout(print.document, print.settings)).toUtf8());
}

int exportCsv(const QStringList &args)
{
    std::optional<QString> path;
    std::optional<QString> output;
    bool wellFormed = true;
    for (qsizetype i = 0; i < args.size() && wellFormed; ++i) {
        if (args.at(i) == "-o"_L1 && !output && i + 1 < args.size())
            output = args.at(++i);
        else if (!path &&
                 (!args.at(i).startsWith(QLatin1Char('-')) || isStandardStream(args.at(i))))
            path = args.at(i);
        else
            wellFormed = false;
    }
    if (!wellFormed || !path || (output && output->isEmpty())) {
        err() << "Gebruik: wendra-cli csv BESTAND [-o UITVOER]\n";
        return kUsageError;
    }
    const std::optional<ProjectDocument> document = readProjectFile(*path);
    if (!document)
        return kInputError;
    const QString text = csvText(*document);
    if (!output || isStandardStream(*output))
        return writeStandardOutput(text.toUtf8());
    const HostResult written = writeTextFile(*output, text);
    if (!written.ok) {
        err() << "wendra-cli: het bestand '" << *output
              << "' kon niet worden geschreven: " << written.error << '\n';
        return kWriteError;
    }
    return 0;
}

int exportPdf(const QStringList &args)
{
    const std::variant<PrintJob, int> job =
        readPrintJob(args, {"pdf", "BESTAND -o UITVOER [OPTIES]", true});
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    const PdfResult pdf = buildPdf(print.document, print.settings);
    if (!pdf.ok()) {
        err() << "wendra-cli: " << pdf.failure << '\n';
        return kWriteError;
    }
    if (isStandardStream(print.output))
        return writeStandardOutput(pdf.bytes);
    // The file appears only once it is complete: a failed write leaves the target as it was.
    QSaveFile file(print.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.bytes) != pdf.bytes.size() ||
        !file.commit()) {
        err() << "wendra-cli: het bestand '" << print.output
              << "' kon niet worden geschreven: " << file.errorString() << '\n';
        return kWriteError;
    }
    return 0;
}

// Paints every printed page of the layout into DIR/page-001.png, page-002.png, ... at the
// given resolution. The pages are written under temporary names first and renamed only when
// all of them are written, so a failure leaves no partial set behind.
int renderPages(const QStringList &args)
{
    QStringList rest;
    QString dpiText = u"96"_s;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == "--dpi"_L1) {
            if (i + 1 >= args.size()) {
                err() << "wendra-cli: --dpi verwacht een waarde.\n";
                return kUsageError;
            }
            dpiText = args.at(++i);
        } else if (arg.startsWith("--dpi="_L1)) {
            dpiText = arg.mid(6);
        } else {
            rest.append(arg);
        }
    }
    bool dpiOk = false;
    const int dpi = dpiText.toInt(&dpiOk);
    if (!dpiOk || dpi < kMinPageDpi || dpi > kMaxPageDpi) {
        err() << "wendra-cli: ongeldige waarde '" << dpiText << "' voor --dpi; kies een getal van "
              << kMinPageDpi << " tot " << kMaxPageDpi << ".\n";
        return kUsageError;
    }
    const std::variant<PrintJob, int> job =
        readPrintJob(rest, {"pages", "BESTAND -o MAP [--dpi N] [OPTIES]", true});
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);

    const QDir target(print.output);
    if (!QDir().mkpath(print.output)) {
        err() << "wendra-cli: de map '" << print.output << "' kon niet worden gemaakt.\n";
        return kWriteError;
    }
    const PrintLayout layout = computePrintLayout(print.document, print.settings);
    PagePainter painter(print.document, layout);
    QStringList written;
    const auto discard = [&written] {
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
    };
    for (const PrintPage &page : layout.pages) {
        const QString path =
            target.filePath(u"page-%1.png.tmp"_s.arg(page.number, 3, 10, QLatin1Char('0')));
        const QImage image = renderPageImage(painter, page, dpi);
        QImageWriter writer(path, "png");
        if (image.isNull() || !writer.write(image)) {
            err() << "wendra-cli: het bestand '" << path.chopped(4)
                  << "' kon niet worden geschreven: " << writer.errorString() << '\n';
            QFile::remove(path);
            discard();
            return kWriteError;
        }
        written.append(path);
    }
    for (const QString &path : std::as_const(written)) {
        const QString final = path.chopped(4);
        QFile::remove(final);
        if (!QFile::rename(path, final)) {
            err() << "wendra-cli: het bestand '" << final << "' kon niet worden geschreven.\n";
            discard();
            return kWriteError;
        }
    }
    return 0;
}

} // namespace wendra::cli
