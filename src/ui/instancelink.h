#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace wendra {

// How a second start of the program hands its file to the window that already has it open:
// every window listens on a local socket named after its process, and the lock file beside
// a project names the process that holds it.
QString instanceSocketName(qint64 pid);

// Listens for files handed over by later starts. `show` is asked whether this window has the
// file open; when it has, it comes to the front and the caller is told so.
class InstanceServer : public QObject
{
    Q_OBJECT
public:
    using ShowFile = std::function<bool(const QString &path)>;

    explicit InstanceServer(ShowFile show, QObject *parent = nullptr);
    bool isListening() const;

private:
    void answer();

    ShowFile m_show;
    QLocalServer *m_server;
};

// Hands `path` to the window of process `pid`; `done` gets true when that window showed it,
// false when it did not answer in time or no longer has the file. Runs `done` once, on the
// caller's thread.
void handOverToInstance(qint64 pid, const QString &path, QObject *context,
                        std::function<void(bool shown)> done);

} // namespace wendra
