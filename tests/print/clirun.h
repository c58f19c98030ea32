#pragma once

// Runs the built wendra-cli for the tests that check it from the outside, with a fixed
// today so that printed dates do not depend on the day the tests run.

#include <QProcess>
#include <QStringList>

#include <map>

using namespace Qt::StringLiterals;

namespace wendra::testing {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline Run runCli(const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"WENDRA_TODAY"_s, u"2000-01-01"_s);
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(WENDRA_CLI), args);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Runs the command with the arguments, each placeholder of the map replaced by its path.
inline Run runWithPaths(const QString &command, const QStringList &args,
                        const std::map<QString, QString> &paths)
{
    QStringList resolved{command};
    for (const QString &arg : args)
        resolved.append(paths.count(arg) ? paths.at(arg) : arg);
    return runCli(resolved);
}

} // namespace wendra::testing
