#include "instancelink.h"

#include "host/appdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Long enough for a busy window to answer; short enough that a window that hangs does not
// keep a double-click waiting.
constexpr int answerTimeoutMs = 3000;
const QByteArray shownAnswer = "shown";
const QByteArray notShownAnswer = "not-shown";
// A path is one line; anything longer is not a path this program wrote.
constexpr qsizetype longestRequest = 64 * 1024;

// The socket's address; none when the path does not fit (a runtime folder nested very deep).
std::optional<sockaddr_un> socketAddress(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (path.isEmpty() || name.size() >= qsizetype(sizeof(address.sun_path)))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// One end of a connection that waits for one line from the other end, for a limited time,
// then reports it (or nothing, when the other end closed, sent too much or took too long)
// and closes.
class LineChannel : public QObject
{
public:
    using Done = std::function<void(LineChannel &channel, std::optional<QByteArray> line)>;

    LineChannel(int socket, QObject *parent, Done done)
        : QObject(parent), m_socket(socket), m_notifier(socket, QSocketNotifier::Read, this),
          m_done(std::move(done))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &LineChannel::readAvailable);
        QTimer::singleShot(answerTimeoutMs, this, [this] { finish(std::nullopt); });
    }
    ~LineChannel() override { ::close(m_socket); }

    // Sends one line whole; a peer that cannot take a line this short has gone wrong.
    bool sendLine(const QByteArray &line)
    {
        const QByteArray bytes = line + '\n';
        ssize_t sent;
        do {
            sent = ::send(m_socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent == bytes.size();
    }

    // Ends the wait at once, as if nothing came: the channel closes.
    void abandon() { finish(std::nullopt); }

private:
    void readAvailable()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (got <= 0) {
                finish(std::nullopt);
                return;
            }
            m_received.append(chunk, got);
            if (const qsizetype end = m_received.indexOf('\n'); end >= 0) {
                finish(m_received.left(end));
                return;
            }
            if (m_received.size() > longestRequest) {
                finish(std::nullopt);
                return;
            }
        }
    }

    void finish(std::optional<QByteArray> line)
    {
        if (std::exchange(m_finished, true))
            return;
        m_notifier.setEnabled(false);
        deleteLater();
        m_done(*this, std::move(line));
    }

    int m_socket;
    QSocketNotifier m_notifier;
    Done m_done;
    QByteArray m_received;
    bool m_finished = false;
};

} // namespace

QString instanceSocketPath(qint64 pid)
{
    // Qt makes sure the folder belongs to the user alone (and makes one when the session has
    // none); an empty answer means there is no safe place.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return folder + u'/' + QString::fromUtf16(kApplicationId) + u'-' + QString::number(pid);
}

InstanceServer::InstanceServer(ShowFile show, QObject *parent)
    : QObject(parent), m_show(std::move(show))
{
    const QString path = instanceSocketPath(QCoreApplication::applicationPid());
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address)
        return;
    const int socket = newSocket();
    if (socket < 0)
        return;
    // A socket left by an earlier process with this id (after a crash) is in the way.
    ::unlink(address->sun_path);
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0) {
        ::close(socket);
        return;
    }
    // Only this user's later starts may talk to the window; the folder already keeps others
    // out, the socket's own mode says so as well.
    if (::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        ::close(socket);
        ::unlink(address->sun_path);
        return;
    }
    m_path = path;
    m_socket = socket;
    m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceServer::acceptPending);
}

InstanceServer::~InstanceServer()
{
    if (m_socket < 0)
        return;
    ::close(m_socket);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool InstanceServer::isListening() const
{
    return m_socket >= 0;
}

void InstanceServer::acceptPending()
{
    for (;;) {
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        new LineChannel(connection, this,
                        [this](LineChannel &channel, const std::optional<QByteArray> &line) {
                            if (!line)
                                return;
                            const QString path = QString::fromUtf8(*line);
                            channel.sendLine(m_show(path) ? shownAnswer : notShownAnswer);
                        });
    }
}

void handOverToInstance(qint64 pid, const QString &path, QObject *context,
                        std::function<void(bool shown)> done)
{
    const auto refuse = [context, &done] {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
    };
    const std::optional<sockaddr_un> address = socketAddress(instanceSocketPath(pid));
    if (!address) {
        refuse();
        return;
    }
    const int socket = newSocket();
    if (socket < 0) {
        refuse();
        return;
    }
    // A local connect completes at once or not at all: a window that hangs still has its
    // socket accepting, and the wait for its answer is what the time limit bounds.
    int connected;
    do {
        connected =
            ::connect(socket, reinterpret_cast<const sockaddr *>(&*address), sizeof *address);
    } while (connected != 0 && errno == EINTR);
    auto *channel = new LineChannel(
        socket, context,
        [done = std::move(done)](LineChannel &, const std::optional<QByteArray> &answer) {
            done(answer == shownAnswer);
        });
    if (connected != 0 || !channel->sendLine(path.toUtf8())) {
        // Answered on the next turn, as every other outcome is.
        QTimer::singleShot(0, channel, [channel] { channel->abandon(); });
    }
}

} // namespace wendra
