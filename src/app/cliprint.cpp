#include "app/cliprint.h"

#include "app/cliio.h"
#include "host/fileio.h"
#include "host/replacingwrite.h"
#include "print/engine/csvexport.h"
#include "print/engine/printlayout.h"
#include "print/engine/printlayoutjson.h"
#include "print/engine/printsettingsentry.h"
#include "print/pagepainter.h"
#include "print/pdfexport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRegularExpression>

#include <filesystem>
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
        {u"paper"_s,
         {"A4|A3|A2|A1", "papierformaat", "A4, A3, A2 of A1",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.paperSize, paperSizeFromText(v));
          }}},
        {u"orientation"_s,
         {"auto|portrait|landscape", "staand of liggend", "auto, portrait of landscape",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.orientation, printOrientationFromText(v));
          }}},
        {u"fit"_s,
         {"auto|width|height|actual|custom", "schaal op het papier",
          "auto, width, height, actual of custom",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.fitMode, fitModeFromText(v));
          }}},
        {u"margins"_s,
         {"small|normal|large", "paginamarges", "small, normal of large",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.margins, marginSizeFromText(v));
          }}},
        {u"split"_s,
         {"off|auto|manual", "over pagina's naast elkaar verdelen", "off, auto of manual",
          [](PrintSettings &s, const QString &v) {
              return setChoice(s.multiPage, multiPageFromText(v));
          }}},
        {u"scale"_s,
         {"N", "schaal in procent bij --fit custom", "een getal (procent, 25 tot 400)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = numberEntry(v);
              if (entry)
                  s.customScale = customScaleFromEntry(entry);
              return entry.has_value();
          }}},
        {u"pages"_s,
         {"N", "pagina's naast elkaar bij --split manual", "een getal (1 tot 24)",
          [](PrintSettings &s, const QString &v) {
              const std::optional<double> entry = numberEntry(v);
              if (entry)
                  s.horizontalPages = horizontalPagesFromEntry(entry);
              return entry.has_value();
          }}},
        {u"full-page"_s,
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

// What `layout`, `pdf` and `pages` print: the project with its stored print settings,
// overridden by the options.
struct PrintJob
{
    ProjectDocument document;
    PrintSettings settings;
};

// Options that change nothing with the settings in force are most likely a mistake in a
// script; they are named, and the job goes on.
void reportIdleOptions(const CliArgs &args, const PrintSettings &settings)
{
    if (args.isSet(u"pages"_s) && settings.multiPage != MultiPage::Manual)
        report(u"waarschuwing: --pages heeft geen effect zonder --split manual."_s);
    if (args.isSet(u"scale"_s) && settings.fitMode != FitMode::Custom)
        report(u"waarschuwing: --scale heeft geen effect zonder --fit custom."_s);
}

// The print job of the arguments, or the exit status after a message on standard error.
// Every option is checked before the file is read, so that a typo is reported first.
std::variant<PrintJob, int> readPrintJob(const CliArgs &args)
{
    std::map<QString, QString> given;
    for (const auto &[name, value] : args.values()) {
        const auto option = layoutOptions().find(name);
        if (option == layoutOptions().end())
            continue;
        PrintSettings probe;
        if (!option->second.apply(probe, value)) {
            report(u"ongeldige waarde '%1' voor --%2; kies %3."_s.arg(
                value, name, QString::fromUtf8(option->second.accepted)));
            return kUsageError;
        }
        given[name] = value;
    }
    std::optional<ProjectDocument> document = readProjectFile(args.files.constFirst());
    if (!document)
        return kInputError;
    PrintJob job{std::move(*document), {}};
    job.settings = job.document.print;
    for (const auto &[name, value] : given)
        layoutOptions().at(name).apply(job.settings, value);
    reportIdleOptions(args, job.settings);
    return job;
}

namespace fs = std::filesystem;

QString pageFileName(int number)
{
    return u"page-%1.png"_s.arg(number, 3, 10, QLatin1Char('0'));
}

// The page pictures of an earlier run with more pages: page-NNN.png beyond `count`. Only
// names this command writes are touched; anything else in the folder stays.
QStringList stalePages(const QString &folder, qsizetype count)
{
    static const QRegularExpression pageName(u"^page-(\\d{3,})\\.png$"_s);
    QStringList stale;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(toFsPath(folder), error)) {
        const QString name = decodeLocalName(QByteArrayView(entry.path().filename().native()));
        const QRegularExpressionMatch match = pageName.match(name);
        if (match.hasMatch() && match.captured(1).toLongLong() > count)
            stale << folder + QLatin1Char('/') + name;
    }
    return stale;
}

std::optional<QString> pngBytes(const QImage &image, QByteArray &bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (image.isNull() || !writer.write(image))
        return u"de afbeelding kon niet worden gemaakt"_s;
    return std::nullopt;
}

} // namespace

QList<CliOption> printOptions()
{
    QList<CliOption> options;
    for (const auto &[name, option] : layoutOptions())
        options.append(
            {{name}, QString::fromUtf8(option.values), QString::fromUtf8(option.meaning)});
    return options;
}

CliOption dpiOption()
{
    return {{u"dpi"_s},
            u"N"_s,
            u"resolutie in beeldpunten per inch, %1 tot %2 (standaard 96)"_s.arg(kMinPageDpi)
                .arg(kMaxPageDpi)};
}

int printLayout(const CliArgs &args)
{
    const std::variant<PrintJob, int> job = readPrintJob(args);
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    return writeStandardOutput(
        printLayoutJson(computePrintLayout(print.document, print.settings)).toUtf8());
}

int exportCsv(const CliArgs &args)
{
    const std::optional<ProjectDocument> document = readProjectFile(args.files.constFirst());
    if (!document)
        return kInputError;
    return writeOutput(args.value(u"output"_s).value_or(u"-"_s), csvText(*document).toUtf8());
}

int exportPdf(const CliArgs &args)
{
    const std::variant<PrintJob, int> job = readPrintJob(args);
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);
    const PdfResult pdf = buildPdf(print.document, print.settings);
    const QString output = *args.value(u"output"_s);
    if (!pdf.ok()) {
        reportAbout(output, reasonText(pdf.failure));
        return kWriteError;
    }
    // Written beside the target and then put in its place: a failed write leaves the target
    // as it was.
    return writeOutput(output, pdf.bytes);
}

// Paints every printed page of the layout into DIR/page-001.png, page-002.png, ... at the
// given resolution. The pages are written under temporary names first and renamed only when
// all of them are written, so a failure leaves no partial set behind; pictures of an earlier,
// longer run are removed once the new set is in place.
int renderPages(const CliArgs &args)
{
    const QString folder = *args.value(u"output"_s);
    if (isStandardStream(folder)) {
        report(u"pages schrijft een afbeelding per pagina; die passen niet samen op de "
               "standaarduitvoer. Geef met -o een map op."_s);
        return kUsageError;
    }
    const QString dpiText = args.value(u"dpi"_s).value_or(u"96"_s);
    bool dpiOk = false;
    const int dpi = dpiText.toInt(&dpiOk);
    if (!dpiOk || dpi < kMinPageDpi || dpi > kMaxPageDpi) {
        report(u"ongeldige waarde '%1' voor --dpi; kies een getal van %2 tot %3."_s.arg(dpiText)
                   .arg(kMinPageDpi)
                   .arg(kMaxPageDpi));
        return kUsageError;
    }
    const std::variant<PrintJob, int> job = readPrintJob(args);
    if (const int *status = std::get_if<int>(&job))
        return *status;
    const PrintJob &print = std::get<PrintJob>(job);

    // The folder is made as the application makes the folder of a file it saves.
    std::error_code error;
    fs::create_directories(toFsPath(folder), error);
    if (!error && !fs::is_directory(toFsPath(folder), error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        reportAbout(folder, reasonText(ioFailureText(error)));
        return kWriteError;
    }
    const PrintLayout layout = computePrintLayout(print.document, print.settings);
    PagePainter painter(print.document, layout);
    QStringList written;
    const auto discard = [&written] {
        std::error_code ignored;
        for (const QString &path : std::as_const(written))
            fs::remove(toFsPath(path), ignored);
    };
    for (const PrintPage &page : layout.pages) {
        const QString path = folder + QLatin1Char('/') + pageFileName(page.number);
        const QImage image = renderPageImage(painter, page, dpi);
        QByteArray png;
        std::optional<QString> failure = pngBytes(image, png);
        if (!failure) {
            if (const std::optional<IoFailure> written = writeViaTemporary(path + u".tmp"_s, png))
                failure = written->text;
        }
        if (failure) {
            reportAbout(path, reasonText(*failure));
            discard();
            return kWriteError;
        }
        written.append(path + u".tmp"_s);
    }
    for (const QString &path : std::as_const(written)) {
        const QString final = path.chopped(4);
        fs::rename(toFsPath(path), toFsPath(final), error);
        if (error) {
            reportAbout(final, reasonText(ioFailureText(error)));
            discard();
            return kWriteError;
        }
    }
    for (const QString &stale : stalePages(folder, layout.pages.size())) {
        fs::remove(toFsPath(stale), error);
        if (error) {
            reportAbout(stale, reasonText(ioFailureText(error)));
            return kWriteError;
        }
    }
    return 0;
}

} // namespace wendra::cli
