#pragma once

#include <QApplication>

namespace wendra {

// The application object of the window. An exception that escapes an event handler is written
// to the event log as an `error` event and the application goes on. Qt's own texts (file
// dialogs, message boxes) are in Dutch.
class EventLog;

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Whether Qt's Dutch translation was found and installed.
    bool qtTranslationLoaded() const { return m_qtTranslationLoaded; }

    // Lets the log's last lines reach the file after the window has closed, waiting at most
    // `timeoutMs`.
    static void finishLogAppends(EventLog &log, int timeoutMs);

private:
    bool m_qtTranslationLoaded = false;
};

} // namespace wendra
