// wendra-cli: the console tool on the same libraries as the app, for automation and for
// checking the engine without a display. Output goes to standard output; errors go to
// standard error with a non-zero exit status.

#include "host/hostcli.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr int kUsageError = 64;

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
