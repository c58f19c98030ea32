/*
 * Sets up the application object: its name, organization domain, desktop file name, icon and Qt's
 * Dutch translation. Every event dispatch is routed through dispatchReportingErrors. When debug
 * output of the focus category is on, each focus change is logged with a description from
 * describeFocus. finishLogAppends runs a local event loop at shutdown so pending log writes can
 * complete.
 */
#include "application.h"

#include "core/eventlog.h"
#include "host/appdata.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTimer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Where the keyboard focus goes, on the diagnostic console when asked for
// (QT_LOGGING_RULES="wendra.focus.debug=true"): "QPushButton "Nieuw project" in toolbar".
Q_LOGGING_CATEGORY(lcFocus, "wendra.focus", QtWarningMsg)

QString describeFocus(const QWidget *widget)
{
    // A null widget means the focus left the application's widgets.
    if (!widget)
        return u"none"_s;
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += u'#' + widget->objectName();
    // A button is named by its visible text. Any other widget falls back to its accessible name.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && !button->text().isEmpty())
        text += u" \"" + button->text() + u'"';
    else if (!widget->accessibleName().isEmpty())
        text += u" \"" + widget->accessibleName() + u'"';
    // The region of the window it lies in.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        // Walks up to the nearest ancestor named after one of these regions. A widget outside all
        // of them is logged without a region.
        static const QStringList regions{u"modal-root"_s, u"toolbar"_s, u"project-header"_s,
                                         u"planner"_s, u"legend"_s};
        if (regions.contains(w->objectName()))
            return text + u" in "_s + w->objectName();
    }
    return text;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(u"Wendra"_s);
    setOrganizationDomain(u"wendra.nl"_s);
    // Task bars match windows to the installed desktop entry, which is named after the id.
    setDesktopFileName(QString::fromUtf16(kApplicationId));
    setWindowIcon(QIcon(u":/icons/nl.wendra.planner.svg"_s));
    auto *translator = new QTranslator(this);
    // The flag is true only when loading and installing both succeed. The && skips installing when
    // loading failed.
    m_qtTranslationLoaded = translator->load(QLocale(QLocale::Dutch), u"qtbase"_s, u"_"_s,
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                            installTranslator(translator);
    // Connected only when debug output is enabled, so ordinary runs do no work on a focus change.
    if (lcFocus().isDebugEnabled()) {
        connect(this, &QApplication::focusChanged, this,
                [](QWidget *, QWidget *now) { qCDebug(lcFocus).noquote() << describeFocus(now); });
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The base-class dispatch is passed as a callable, and its result is returned through the
    // helper.
    return dispatchReportingErrors(receiver, event,
                                   [&] { return QApplication::notify(receiver, event); });
}

void Application::finishLogAppends(EventLog &log, int timeoutMs)
{
    // Returns at once when nothing is pending, so no event loop is started for nothing.
    if (!log.appendsPending())
        return;
    QEventLoop loop;
    // The loop ends at whichever comes first, the log settling or the timeout. Both are connected
    // before exec runs.
    QObject::connect(&log, &EventLog::appendsSettled, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace wendra
