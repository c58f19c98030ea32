#include "application.h"

#include "core/eventlog.h"
#include "host/appdata.h"

#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace wendra {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(u"Wendra"_s);
    setOrganizationDomain(u"wendra.nl"_s);
    // Task bars match windows to the installed desktop entry, which is named after the id.
    setDesktopFileName(QString::fromUtf16(kApplicationId));
    setWindowIcon(QIcon(u":/icons/nl.wendra.planner.svg"_s));
    auto *translator = new QTranslator(this);
    m_qtTranslationLoaded = translator->load(QLocale(QLocale::Dutch), u"qtbase"_s, u"_"_s,
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                            installTranslator(translator);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    return dispatchReportingErrors(receiver, event,
                                   [&] { return QApplication::notify(receiver, event); });
}

void Application::finishLogAppends(EventLog &log, int timeoutMs)
{
    if (!log.appendsPending())
        return;
    QEventLoop loop;
    QObject::connect(&log, &EventLog::appendsSettled, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace wendra
