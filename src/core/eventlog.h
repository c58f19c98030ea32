#pragma once

#include "compactjson.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class QEvent;

namespace wendra {

class HostFiles;

// A log event's fields, in the order in which they are written.
using LogFields = JsonMembers;

// The running record of what the application did, for diagnosis. Every event becomes one line
// "HH:MM:SS.mmm name {compact JSON}" that goes to the ring of the current run's last lines, to
// the diagnostic console (standard error) and, with a host, to "wendra.log" in the app-data
// folder through the host's appendLog. Nothing in the application reads the log to make decisions.
// Used on the user-interface thread only.
class EventLog : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype ringCapacity = 400;

    // hostPresent: whether lines are also appended to the log file and read back from it.
    explicit EventLog(bool hostPresent, QObject *parent = nullptr);

    // The application's log, with its host. Everything outside tests logs here.
    static EventLog &instance();

    // Writes one event. Returns at once and never fails: the file append is queued behind the
    // earlier ones, and a failed append is reported on the console without stopping later ones.
    void log(const QString &event, const LogFields &fields = {});

    // The file access for the log file, hostFiles() unless replaced (tests make it fail). The
    // files object must outlive the appends it is given.
    void setHostFiles(HostFiles &files) { m_files = &files; }

    // The current run's lines, oldest first, without line endings.
    QStringList ring() const { return m_ring; }

    // Hands `done` (on the thread of `context`) the text for the log dialog: the log file's
    // text when it holds more than white space, else the ring's lines; when the file cannot be
    // read, the ring's lines followed by a line that names the failure. Never fails.
    void readLogText(QObject *context, std::function<void(const QString &)> done) const;

    // Whether lines are still on their way to the log file.
    bool appendsPending() const { return m_appending; }

signals:
    // The append queue has drained: every line logged so far has been offered to the file.
    void appendsSettled();

private:
    void appendNext();

    bool m_hostPresent;
    HostFiles *m_files;
    QStringList m_ring;
    QStringList m_unwritten; // lines waiting for their turn in the append chain
    bool m_appending = false;
};

// EventLog::instance().log(...): the call every part of the application makes.
void logEvent(const QString &event, const LogFields &fields = {});

// The local wall-clock time as HH:MM:SS.mmm.
QString logTimestamp();

// The event line without its time stamp: "name {fields}".
QString logEventText(const QString &event, const LogFields &fields);

// Lists in log events name at most this many texts. A project of ten thousand tasks would
// otherwise write a line of a megabyte for every edit, longer than the log file is kept; the
// first few names still show which part of the plan an event is about.
inline constexpr qsizetype logListLimit = 20;
// A listed text longer than this many characters is cut and ends in "…": a name pasted from a
// whole document must not make a line of its own size either.
inline constexpr qsizetype logTextLimit = 200;

// A list of texts (task names) as log fields: `name` holds the first logListLimit texts and,
// only when there were more, `<name>Omitted` follows with the number of texts left out.
// `leftOutBefore` counts texts that the caller did not even collect, for a long list of which
// only the start was gathered.
LogFields logTextList(const QString &name, const QStringList &texts, qsizetype leftOutBefore = 0);

// The error hooks. An exception that escapes an event handler is caught at the application's
// event dispatch and reported here as an `error` event; a failed asynchronous operation that
// nobody handles is reported as a `rejection` event. Both only log: the application goes on.
void reportUncaughtError(const QString &message, const QString &source, int line);
void reportUnhandledRejection(const QString &failure);

// The text of a caught exception: what() of a standard exception, else a generic description.
QString exceptionText(const std::exception_ptr &error);

// Runs one event dispatch (the body of an application's notify override) and turns an
// exception that escapes it into an `error` event naming the receiver's class and the event
// type. The event then counts as not handled.
bool dispatchReportingErrors(QObject *receiver, QEvent *event,
                             const std::function<bool()> &dispatch);

} // namespace wendra
