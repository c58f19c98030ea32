#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace wendra {

// How a second start of the program hands its file to the window that already has it open:
// every window listens on a Unix-domain socket named after its process in the user's runtime
// folder (which only the user may enter), and the lock file beside a project names the process
// that holds it. A plain socket, because the network library would cost every start the
// loading of a dozen shared libraries for this one local line.
QString instanceSocketPath(qint64 pid);

// Listens for files handed over by later starts. `show` is asked whether this window has the
// file open; when it has, it comes to the front and the caller is told so.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    using ShowFile = std::function<bool(const QString &path)>;

    explicit InstanceServer(ShowFile show, QObject *parent = nullptr);
    ~InstanceServer() override;
    bool isListening() const;

private:
    void acceptPending();

    ShowFile m_show;
    QString m_path;
    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
};

// Hands `path` to the window of process `pid`; `done` gets true when that window showed it,
// false when it did not answer in time or no longer has the file. Runs `done` once, on the
// caller's thread, on a later turn of its event loop.
void handOverToInstance(qint64 pid, const QString &path, QObject *context,
                        std::function<void(bool shown)> done);

} // namespace wendra
