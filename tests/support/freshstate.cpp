#include "freshstate.h"

#include "core/eventlog.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace wendra::testsupport {

namespace {

void usePreferenceStore(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace

bool waitForLogFile()
{
    return QTest::qWaitFor([] { return !EventLog::instance().appendsPending(); }, 10000);
}

FreshState::FreshState()
{
    QVERIFY(m_appData.isValid());
    QVERIFY(m_preferences.isValid());
    QVERIFY2(waitForLogFile(), "the log file of the previous test case never caught up");
    // Never the user's own folders, even where a test forgets the fixture.
    QStandardPaths::setTestModeEnabled(true);
    m_hadAppData = qEnvironmentVariableIsSet("WENDRA_APPDATA");
    m_previousAppData = qgetenv("WENDRA_APPDATA");
    qputenv("WENDRA_APPDATA", QFile::encodeName(m_appData.path()));
    usePreferenceStore(m_preferences.path());
    // Without an organisation QSettings neither reads nor writes: every preference would read
    // as its default and the tests of stored preferences would pass for the wrong reason.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(u"WendraTest"_s);
    m_caseId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    EventLog::instance().log(u"test-case"_s, {{u"id"_s, m_caseId}});
}

FreshState::~FreshState()
{
    // The case's last lines still belong in its own folder, not in a deleted one.
    waitForLogFile();
    if (m_hadAppData)
        qputenv("WENDRA_APPDATA", m_previousAppData);
    else
        qunsetenv("WENDRA_APPDATA");
    // Back to where the test mode keeps preferences, rather than a folder that is gone.
    usePreferenceStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QStringList FreshState::logLines() const
{
    const QStringList ring = EventLog::instance().ring();
    for (qsizetype i = ring.size() - 1; i >= 0; --i) {
        if (ring[i].contains(m_caseId))
            return ring.mid(i + 1);
    }
    // The case logged more than the ring holds: every line in it is the case's own.
    return ring;
}

} // namespace wendra::testsupport
