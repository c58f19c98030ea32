#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace wendra::testsupport {

// What a test case finds outside its own objects, made new for that case alone: an app-data
// folder of its own (WENDRA_APPDATA: project copies, session record, log file), an empty
// preference store, and a view of the event log that starts with the case. Nothing an earlier
// case stored, folded or logged can then decide a later case's result, whatever the order the
// cases run in. Declare it before anything that reads the app-data folder or the preferences.
class FreshState
{
public:
    FreshState();
    ~FreshState();
    FreshState(const FreshState &) = delete;
    FreshState &operator=(const FreshState &) = delete;

    // The case's app-data folder and a path inside it.
    QString path() const { return m_appData.path(); }
    QString filePath(const QString &name) const { return m_appData.filePath(name); }

    // The event log's lines that were written since this case began, oldest first. The
    // application's log is one per process, so the case's lines are told from the earlier ones
    // by a line that the fixture writes when the case begins.
    QStringList logLines() const;

private:
    QTemporaryDir m_appData;
    QTemporaryDir m_preferences;
    QByteArray m_previousAppData;
    bool m_hadAppData = false;
    QString m_caseId; // in the line that begins the case
};

// Waits until every line logged so far has reached the log file: lines of one case must not
// land in the next case's folder.
bool waitForLogFile();

} // namespace wendra::testsupport
