#include "ui/instancelink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace wendra;
using namespace Qt::StringLiterals;

namespace {

qint64 ownPid()
{
    return QCoreApplication::applicationPid();
}

// What a handover reported, and how often.
struct Outcome
{
    int calls = 0;
    std::optional<bool> shown;
};

void handOver(qint64 pid, const QString &path, QObject *context, Outcome &outcome)
{
    handOverToInstance(pid, path, context, [&outcome](bool shown) {
        ++outcome.calls;
        outcome.shown = shown;
    });
}

// The address of this process's window socket, for peers that do not follow the protocol.
sockaddr_un ownAddress()
{
    const QByteArray name = QFile::encodeName(instanceSocketPath(ownPid()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

int connectRaw()
{
    const sockaddr_un address = ownAddress();
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// The server has closed its end (nothing more to read, ever), as opposed to not answered yet.
bool closedByServer(int peer)
{
    char byte;
    const ssize_t got = ::recv(peer, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace

class TestInstanceLink : public QObject
{
    Q_OBJECT

    // The sockets go into a runtime folder of the test's own, as a session gives each user one.
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void handsTheFileToTheWindowThatHasIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasIt");
        QTest::newRow("shown") << u"/home/anna/Dak.wdproj"_s << true;
        QTest::newRow("not this window's file") << u"/home/anna/Dak.wdproj"_s << false;
        QTest::newRow("spaces and accents") << u"/home/anna/Café de Brug 2.wdproj"_s << true;
        QTest::newRow("beyond the basic plane") << u"/tmp/🏗️ plan.wdproj"_s << true;
    }

    void handsTheFileToTheWindowThatHasIt()
    {
        QFETCH(QString, path);
        QFETCH(bool, hasIt);
        QStringList asked;
        InstanceServer server([&](const QString &file) {
            asked.append(file);
            return hasIt;
        });
        QVERIFY(server.isListening());

        Outcome outcome;
        handOver(ownPid(), path, this, outcome);
        QCOMPARE(outcome.calls, 0); // never inside the call that asked
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.shown, hasIt);
        QCOMPARE(asked, QStringList{path});
        QTest::qWait(50);
        QCOMPARE(outcome.calls, 1);
    }

    void noWindowMeansNotShown()
    {
        // No server for this process: the connection is refused, and said so once, later.
        Outcome outcome;
        handOver(ownPid(), u"/home/anna/Dak.wdproj"_s, this, outcome);
        QCOMPARE(outcome.calls, 0);
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.shown, false);
    }

    void socketIsTheUsersAloneAndGoesWithTheWindow()
    {
        const QString path = instanceSocketPath(ownPid());
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
        // A file left by a crashed process that had this id does not keep the window deaf.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        {
            InstanceServer server([](const QString &) { return true; });
            QVERIFY(server.isListening());
            struct stat status
            {
            };
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
            QVERIFY(S_ISSOCK(status.st_mode));
            QCOMPARE(status.st_mode & 0777, mode_t(0600));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    void badPeersAreDroppedAndLaterStartsStillAnswered_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("closes before the line ends") << QByteArray("/home/anna/Da");
        QTest::newRow("a request far too long") << QByteArray(70 * 1024, 'a');
    }

    void badPeersAreDroppedAndLaterStartsStillAnswered()
    {
        QFETCH(QByteArray, sent);
        int asked = 0;
        InstanceServer server([&](const QString &) {
            ++asked;
            return true;
        });
        const int peer = connectRaw();
        QVERIFY(peer >= 0);
        // The server reads while this sends: a long request does not fit the socket at once.
        qsizetype written = 0;
        QDeadlineTimer deadline(5000);
        while (written < sent.size() && !deadline.hasExpired()) {
            const ssize_t n = ::send(peer, sent.constData() + written,
                                     size_t(sent.size() - written), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                written += n;
            else if (n < 0 && errno != EAGAIN)
                break; // the server has closed on it
            QCoreApplication::processEvents();
        }
        ::shutdown(peer, SHUT_WR);
        // The server ends the connection without asking the window anything.
        QTRY_VERIFY(closedByServer(peer));
        ::close(peer);
        QCOMPARE(asked, 0);

        Outcome outcome;
        handOver(ownPid(), u"/home/anna/Dak.wdproj"_s, this, outcome);
        QTRY_COMPARE(outcome.calls, 1);
        QCOMPARE(outcome.shown, true);
        QCOMPARE(asked, 1);
    }

    void aWindowThatDoesNotAnswerIsGivenUp()
    {
        // A window that hangs: its socket accepts, nobody answers.
        const sockaddr_un address = ownAddress();
        const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QCOMPARE(::bind(silent, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(silent, 4), 0);

        Outcome outcome;
        handOver(ownPid(), u"/home/anna/Dak.wdproj"_s, this, outcome);
        QTest::qWait(1000);
        QCOMPARE(outcome.calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 5000);
        QCOMPARE(outcome.shown, false);
        ::close(silent);
        ::unlink(address.sun_path);
    }
};

QTEST_GUILESS_MAIN(TestInstanceLink)
#include "tst_instancelink.moc"
