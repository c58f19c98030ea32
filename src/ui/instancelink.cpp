#include "instancelink.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Long enough for a busy window to answer; short enough that a window that hangs does not
// keep a double-click waiting.
constexpr int answerTimeoutMs = 3000;
const QByteArray shownAnswer = "shown\n";
const QByteArray notShownAnswer = "not-shown\n";
// A path is one line; anything longer is not a path this program wrote.
constexpr qint64 longestRequest = 64 * 1024;

} // namespace

QString instanceSocketName(qint64 pid)
{
#ifndef _WIN32
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    return u"nl.wendra.planner-%1-%2"_s.arg(user).arg(pid);
}

InstanceServer::InstanceServer(ShowFile show, QObject *parent)
    : QObject(parent), m_show(std::move(show)), m_server(new QLocalServer(this))
{
    // Only this user's later starts may talk to the window.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = instanceSocketName(QCoreApplication::applicationPid());
    // A socket left by an earlier process with this id (after a crash) is in the way.
    QLocalServer::removeServer(name);
    m_server->listen(name);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::answer);
}

bool InstanceServer::isListening() const
{
    return m_server->isListening();
}

void InstanceServer::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(answerTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestRequest)
                    socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(socket->readLine().chopped(1));
            socket->write(m_show(path) ? shownAnswer : notShownAnswer);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

void handOverToInstance(qint64 pid, const QString &path, QObject *context,
                        std::function<void(bool shown)> done)
{
    auto *socket = new QLocalSocket(context);
    auto answered = std::make_shared<bool>(false);
    const auto reply = [socket, answered, done = std::move(done)](bool shown) {
        if (std::exchange(*answered, true))
            return;
        socket->deleteLater();
        done(shown);
    };
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, path] {
        socket->write(path.toUtf8() + '\n');
        socket->flush();
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, reply] {
        if (socket->canReadLine())
            reply(socket->readLine() == shownAnswer);
    });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket,
                     [socket, reply](QLocalSocket::LocalSocketError) {
                         // The answer may have arrived just before the other side closed.
                         if (socket->canReadLine())
                             reply(socket->readLine() == shownAnswer);
                         else
                             reply(false);
                     });
    QTimer::singleShot(answerTimeoutMs, socket, [reply] { reply(false); });
    socket->connectToServer(instanceSocketName(pid));
}

} // namespace wendra
