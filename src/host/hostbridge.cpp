#include "host/hostbridge.h"

#include "host/hostcommands.h"
#include "host/hostworker.h"

#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

struct CommandEntry
{
    const char *name;
    std::vector<const char *> arguments; // all of them text
    HostResult (*run)(const QStringList &values);
};

const std::vector<CommandEntry> &commandTable()
{
    static const std::vector<CommandEntry> table = {
        {"read_text_file", {"path"}, [](const QStringList &v) { return readTextFile(v[0]); }},
        {"write_text_file",
         {"path", "contents"},
         [](const QStringList &v) { return writeTextFile(v[0], v[1]); }},
        {"write_base64_file",
         {"path", "data"},
         [](const QStringList &v) { return writeBase64File(v[0], v[1]); }},
        {"file_exists", {"path"}, [](const QStringList &v) { return fileExists(v[0]); }},
        {"append_log", {"line"}, [](const QStringList &v) { return appendLog(v[0]); }},
        {"read_log", {}, [](const QStringList &) { return readLog(); }},
        {"app_paths", {}, [](const QStringList &) { return appPaths(); }},
    };
    return table;
}

// Hands the finished command's result to `done` on the context's thread.
void deliver(const QFuture<HostResult> &future, QObject *context,
             std::function<void(const HostResult &)> done)
{
    // The watcher is a child of the context, so destroying the context disconnects the result
    // safely even while the worker is still running; the worker never touches the context.
    auto *watcher = new QFutureWatcher<HostResult>(context);
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher,
        [watcher, done = std::move(done)] {
            const HostResult result = watcher->result();
            watcher->deleteLater();
            if (done)
                done(result);
        },
        // A continuation future can say "finished" twice; the answer is given once.
        Qt::SingleShotConnection);
    watcher->setFuture(future);
}

} // namespace

HostResult runHostCommand(const QString &command, const QJsonObject &args)
{
    for (const CommandEntry &entry : commandTable()) {
        if (command != QLatin1String(entry.name))
            continue;
        QStringList values;
        for (const char *argument : entry.arguments) {
            const QJsonValue value = args.value(QLatin1String(argument));
            if (!value.isString())
                return HostResult::failure(
                    u"Argument '%1' van hostopdracht '%2' ontbreekt of is geen tekst."_s.arg(
                        QLatin1String(argument), command));
            values.append(value.toString());
        }
        return runGuarded(command, [&] { return entry.run(values); });
    }
    return HostResult::failure(u"Onbekende hostopdracht '%1'."_s.arg(command));
}

void callHost(const QString &command, const QJsonObject &args, QObject *context,
              std::function<void(const HostResult &)> done)
{
    // Queued at once, from whichever thread calls, so that the order of the calls is the order
    // of the commands; only the answer travels to the context's thread.
    const QFuture<HostResult> future =
        QtConcurrent::run(&hostWorker(), [command, args] { return runHostCommand(command, args); });
    if (QThread::currentThread() == context->thread()) {
        deliver(future, context, std::move(done));
        return;
    }
    // The watcher must live on the context's thread.
    QMetaObject::invokeMethod(
        context,
        [future, context, done = std::move(done)]() mutable {
            deliver(future, context, std::move(done));
        },
        Qt::QueuedConnection);
}

} // namespace wendra
