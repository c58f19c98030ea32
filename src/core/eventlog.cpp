#include "eventlog.h"

#include "hostanswer.h"

#include "document/showntext.h"
#include "host/hostfiles.h"

#include <QDebug>
#include <QEvent>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMetaObject>
#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The diagnostic console; its lines read "wendra.events: <log line>". They name files and
// tasks, which do not belong in the system journal of a program started from the menu, so
// the console copy stays off unless QT_LOGGING_RULES turns on "wendra.events.info"; the log
// file and the log dialog keep every line.
Q_LOGGING_CATEGORY(lcEvents, "wendra.events", QtWarningMsg)

QString ringText(const QStringList &ring)
{
    return ring.join(u'\n');
}

} // namespace

EventLog::EventLog(bool hostPresent, QObject *parent)
    : QObject(parent), m_hostPresent(hostPresent), m_files(&hostFiles())
{}

EventLog &EventLog::instance()
{
    // The desktop application always runs with its host.
    static EventLog log(true);
    return log;
}

void EventLog::log(const QString &event, const LogFields &fields)
{
    const QString line = logTimestamp() + u' ' + logEventText(event, fields);
    m_ring.append(line);
    if (m_ring.size() > ringCapacity)
        m_ring.removeFirst();
    qCInfo(lcEvents).noquote() << line;
    if (!m_hostPresent)
        return;
    m_unwritten.append(line);
    if (!m_appending)
        appendNext();
}

void EventLog::appendNext()
{
    if (m_unwritten.isEmpty()) {
        m_appending = false;
        emit appendsSettled();
        return;
    }
    m_appending = true;
    const QString line = m_unwritten.takeFirst();
    // One append at a time, so that the file receives the lines in the order they were logged.
    whenAnswered(m_files->appendLog(line), this, [this](const WriteOutcome &result) {
        if (!result.ok)
            qCCritical(lcEvents).noquote() << "append_log failed:" << result.error;
        appendNext();
    });
}

void EventLog::readLogText(QObject *context, std::function<void(const QString &)> done) const
{
    if (!m_hostPresent) {
        // Completes later like the host call would, so callers see one behaviour.
        QMetaObject::invokeMethod(
            context, [this, done = std::move(done)] { done(ringText(m_ring)); },
            Qt::QueuedConnection);
        return;
    }
    whenAnswered(
        m_files->readLog(), context, [this, done = std::move(done)](const TextRead &result) {
            if (!result.ok) {
                done(ringText(m_ring) + u'\n' + "logbestand niet leesbaar: "_L1 + result.error);
                return;
            }
            done(result.text.trimmed().isEmpty() ? ringText(m_ring) : result.text);
        });
}

void logEvent(const QString &event, const LogFields &fields)
{
    EventLog::instance().log(event, fields);
}

QString logTimestamp()
{
    return QTime::currentTime().toString(u"HH:mm:ss.zzz"_s);
}

QString logEventText(const QString &event, const LogFields &fields)
{
    return event + u' ' + compactJson(fields);
}

LogFields logTextList(const QString &name, const QStringList &texts, qsizetype leftOutBefore)
{
    QJsonArray listed;
    for (const QString &text : texts.first(std::min(texts.size(), logListLimit))) {
        listed.append(shownText(text, logTextLimit));
    }
    LogFields fields{{name, listed}};
    const qsizetype leftOut = std::max<qsizetype>(texts.size() - logListLimit, 0) + leftOutBefore;
    if (leftOut > 0)
        fields.append({name + "Omitted"_L1, qint64(leftOut)});
    return fields;
}

void reportUncaughtError(const QString &message, const QString &source, int line)
{
    logEvent(u"error"_s, {{u"message"_s, message}, {u"source"_s, source}, {u"line"_s, line}});
}

void reportUnhandledRejection(const QString &failure)
{
    logEvent(u"rejection"_s, {{u"message"_s, failure}});
}

QString exceptionText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return u"unknown exception"_s;
    }
}

bool dispatchReportingErrors(QObject *receiver, QEvent *event,
                             const std::function<bool()> &dispatch)
{
    try {
        return dispatch();
    } catch (...) {
        const char *type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        const QString source =
            QString::fromLatin1(receiver->metaObject()->className()) + u' ' +
            (type ? QString::fromLatin1(type) : QString::number(int(event->type())));
        // C++ exceptions carry no source position.
        reportUncaughtError(exceptionText(std::current_exception()), source, 0);
        return false;
    }
}

} // namespace wendra
