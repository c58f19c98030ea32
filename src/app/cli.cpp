// wendra-cli: the console tool on the same libraries as the app, for automation and for
// checking the engine without a display. Output goes to standard output; errors go to
// standard error with a non-zero exit status.

#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "host/hostcli.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

constexpr int kUsageError = 64;
constexpr int kInputError = 2; // unreadable file or not a project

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
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0) {
        err() << "wendra-cli: de uitvoer kon niet worden geschreven.\n";
        return 1;
    }
    return 0;
}

// The file's text decoded as UTF-8 with every leading byte order mark removed, or nothing
// after a message naming the file on standard error.
std::optional<QString> readUtf8File(const QString &path)
{
    QFile file(path);
    const QFileInfo info(path);
    QString problem;
    QByteArray bytes;
    if (info.isDir()) {
        problem = QStringLiteral("is een map");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = info.exists() ? QStringLiteral("kan niet worden geopend")
                                : QStringLiteral("bestaat niet");
    } else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            problem = QStringLiteral("kan niet worden gelezen");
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
        {QStringLiteral("--help"), {QStringLiteral("--help                 deze hulptekst"), printHelp}},
        {QStringLiteral("normalize"),
         {QStringLiteral("normalize BESTAND      projectbestand hersteld en opnieuw opgemaakt tonen"),
          normalizeFile}},
        {QStringLiteral("sample"),
         {QStringLiteral("sample                 het voorbeeldproject als projectbestand tonen"),
          printSample}},
        {QStringLiteral("host"),
         {QStringLiteral("host OPDRACHT [JSON]   één hostopdracht uitvoeren"),
          [](const QStringList &args) { return wendra::runHostCommandLine(args, out(), err()); }}},
    };
    return table;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
