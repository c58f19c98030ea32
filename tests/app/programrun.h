#pragma once

// Runs one of the built programs from the outside, as a script or a shell would, for the tests
// of their command lines.

#include <QProcess>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace wendra::testing {

struct ProgramRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program with the arguments in the folder (the test's own when empty), its environment
// being the test's with `changes` applied (an empty value removes the variable), fed `input`
// on standard input. A program that crashed or hung reports exit code -1.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QByteArray &input = {},
                             const QList<std::pair<QString, QString>> &changes = {},
                             const QString &folder = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"WENDRA_TODAY"_s, u"2026-03-01"_s);
    for (const auto &[name, value] : changes) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The program through the shell, for redirections: `shellLine` follows the program's path.
inline ProgramRun runInShell(const QString &program, const QString &shellLine,
                             const QList<std::pair<QString, QString>> &changes = {},
                             const QString &folder = {})
{
    return runProgram(u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" "_s + shellLine, program}, {}, changes,
                      folder);
}

} // namespace wendra::testing
