#pragma once

// What the widget tests of the planner share: a planner on its own window with the sample
// project, the pointer gestures on its viewport and the paint log.

#include "planner/plannerview.h"
#include "style/styletokens.h"

#include "core/appstate.h"
#include "core/eventlog.h"
#include "document/projectfile.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace wendra {

// A planner on its own window showing the sample project, the way the application shows it.
struct Planner
{
    explicit Planner(int width = 1440, int height = 900, ZoomLevel zoom = ZoomLevel::Week)
    {
        state.view().setZoom(zoom);
        view.resize(width, height);
        view.show();
        state.loadDocument(sampleProject(), std::nullopt, false, SaveStatus::Saved);
        QCoreApplication::processEvents(); // the second opening scroll
    }

    const Task &task(const QString &id) const
    {
        for (const Task &t : state.file().tasks) {
            if (t.id == id)
                return t;
        }
        qFatal("no task");
    }

    QPoint barPoint(const QString &taskId, double fraction) const
    {
        const QRectF bar = view.barRect(taskId);
        return QPointF(bar.left() + bar.width() * fraction, bar.center().y()).toPoint();
    }

    EventLog log{false};
    AppState state{log};
    PlannerView view{state};
};

// The application data in a folder of the test's own, today fixed at 2026-10-14 and the
// application's look installed.
inline void preparePlannerTests(const QTemporaryDir &appData)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("WENDRA_APPDATA", appData.path().toUtf8());
    qputenv("WENDRA_TODAY", "2026-10-14");
    applyApplicationStyle(*qApp);
}

inline QString outputPath(const QString &name)
{
    QDir().mkpath(QString::fromUtf8(WENDRA_TEST_OUTPUT));
    return QString::fromUtf8(WENDRA_TEST_OUTPUT "/") + name + u".png"_s;
}

inline void saveShot(QWidget &widget, const QString &name)
{
    QVERIFY(widget.grab().save(outputPath(name)));
}

inline QStringList paintEvents()
{
    QStringList events;
    for (const QString &line : EventLog::instance().ring()) {
        if (line.section(u' ', 1, 1) == "paint"_L1)
            events.append(line.section(u' ', 2));
    }
    return events;
}

inline QWidget *viewport(Planner &planner)
{
    return planner.view.viewport();
}

// An editRequested emission as QSignalSpy records it.
inline QList<QVariant> edit(RowKind kind, const QString &id)
{
    return {QVariant::fromValue(kind), id};
}

inline void press(Planner &planner, const QPoint &at)
{
    QTest::mousePress(viewport(planner), Qt::LeftButton, {}, at);
}

inline void moveTo(Planner &planner, const QPoint &at)
{
    QTest::mouseMove(viewport(planner), at);
}

inline void release(Planner &planner, const QPoint &at)
{
    QTest::mouseRelease(viewport(planner), Qt::LeftButton, {}, at);
}

// A complete drag: down at `from`, through the given horizontal offsets, up at the last one.
inline void drag(Planner &planner, const QPoint &from, const QList<int> &offsets)
{
    press(planner, from);
    QPoint at = from;
    for (int dx : offsets) {
        at = from + QPoint(dx, 0);
        moveTo(planner, at);
    }
    release(planner, at);
}

} // namespace wendra
