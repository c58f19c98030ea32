#pragma once

// What the application-state tests share: a small document and ways to watch the state.

#include "core/appstate.h"
#include "core/eventlog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

using namespace Qt::StringLiterals;

namespace wendra {
namespace appstatetest {

// Preferences and app data go to `scratch`, never to the user's own; events stay off the console.
inline void useScratchSettings(const QTemporaryDir &scratch, const QString &program)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    QCoreApplication::setOrganizationName(u"WendraTest"_s);
    QCoreApplication::setApplicationName(program);
    qputenv("WENDRA_APPDATA", QFile::encodeName(scratch.filePath(u"appdata"_s)));
    QLoggingCategory::setFilterRules(u"wendra.events.info=false"_s);
}

// Two phases, three tasks, a milestone; the project name serves as a marker of the version.
inline ProjectDocument fixture(const QString &name = u"0"_s)
{
    ProjectDocument document;
    document.project.name = name;
    document.project.startDate = "2026-03-02"_day;
    document.project.endDate = "2026-06-26"_day;
    document.phases = {{u"p1"_s, u"Ruwbouw"_s, 1, false}, {u"p2"_s, u"Afbouw"_s, 2, false}};
    Task task;
    task.phaseId = u"p1"_s;
    for (const auto &[id, taskName] :
         {std::pair{u"t1"_s, u"Fundering"_s}, {u"t2"_s, u"Metselwerk"_s}, {u"t3"_s, u"Café"_s}}) {
        task.id = id;
        task.name = taskName;
        task.startDate = "2026-03-02"_day;
        task.endDate = "2026-03-13"_day;
        document.tasks.append(task);
    }
    document.milestones = {{u"m1"_s, u"Oplevering"_s, "2026-06-26"_day, QString()}};
    return document;
}

inline void rename(ProjectDocument &document, const QString &name)
{
    document.project.name = name;
}

// The event lines written since `from`, without their time stamps.
inline QStringList eventsSince(const EventLog &log, qsizetype from)
{
    QStringList events;
    const QStringList ring = log.ring();
    for (qsizetype i = from; i < ring.size(); ++i)
        events.append(ring.at(i).section(u' ', 1));
    return events;
}

// Collects the state's signals in the order in which they arrive: "all" and "chrome" for
// `changed`, "change" for `edited`, "load" for `aboutToLoad`.
struct Recorder
{
    explicit Recorder(AppState &state)
    {
        QObject::connect(&state, &AppState::changed, &receiver, [this](RenderScope scope) {
            calls.append(scope == RenderScope::All ? u"all"_s : u"chrome"_s);
        });
        QObject::connect(&state, &AppState::edited, &receiver,
                         [this] { calls.append(u"change"_s); });
        QObject::connect(&state, &AppState::aboutToLoad, &receiver,
                         [this] { calls.append(u"load"_s); });
    }
    QObject receiver; // the connections end with the recorder
    QStringList calls;
};

} // namespace appstatetest

} // namespace wendra
