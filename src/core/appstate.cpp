#include "appstate.h"

#include "eventlog.h"

#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace wendra {

LogFields taskNameFields(const QString &name, const ProjectDocument &document)
{
    // Only the names that are listed are gathered: an edit on a large project must not copy
    // every name just to log twenty.
    const qsizetype count = std::min(document.tasks.size(), logListLimit);
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        names.append(document.tasks.at(i).name);
    return logTextList(name, names, document.tasks.size() - count);
}

AppState::AppState(EventLog &log, QObject *parent) : QObject(parent), m_log(log) {}

void AppState::setSaveFailed(const QString &message)
{
    m_document.setSaveFailure(message);
    setSaveStatus(SaveStatus::Error);
}

void AppState::setSaveStatus(SaveStatus status, StatusLog log)
{
    const SaveStatus previous = m_document.setSaveStatus(status);
    if (previous != status && log == StatusLog::Write) {
        m_log.log(u"status"_s, LogFields{{u"from"_s, toText(previous)}, {u"to"_s, toText(status)}} +
                                   taskNameFields(u"tasks"_s, file()));
    }
    if (log != StatusLog::Silent)
        emit changed(RenderScope::Chrome);
}

void AppState::markChanged()
{
    m_document.markUnsaved();
    emit edited();
    emit changed(RenderScope::All);
}

void AppState::loadDocument(const ProjectDocument &document, const std::optional<QString> &path,
                            bool touched, SaveStatus status, bool readOnly)
{
    // A drag of the previous document is dropped, not recorded: its history goes anyway. Its
    // owner still has to end the gesture.
    m_document.endDrag(false);
    if (const Hook finish = std::exchange(m_finishDrag, {}))
        finish();
    emit aboutToLoad();
    m_log.log(u"load"_s, LogFields{{u"path"_s, path ? QJsonValue(*path) : QJsonValue()}} +
                             taskNameFields(u"tasks"_s, document) +
                             LogFields{{u"status"_s, toText(status)}});
    m_document.replace(document, path, touched, status, readOnly);
    m_view.startOver();
    emit changed(RenderScope::All);
}

bool AppState::refusesEdit()
{
    if (!m_document.readOnly())
        return false;
    emit editRefused();
    return true;
}

void AppState::commit(const Mutator &mutator)
{
    if (refusesEdit())
        return;
    settleDrag();
    LogFields fields = taskNameFields(u"before"_s, file());
    m_document.apply(mutator);
    m_view.validateSelection(file());
    m_log.log(u"commit"_s, fields + taskNameFields(u"after"_s, file()));
    markChanged();
}

void AppState::undoEdit()
{
    if (refusesEdit() || !m_document.undo())
        return;
    m_view.validateSelection(file());
    markChanged();
}

void AppState::redoEdit()
{
    if (refusesEdit() || !m_document.redo())
        return;
    m_view.validateSelection(file());
    markChanged();
}

void AppState::beginDrag(Hook finish)
{
    // A read-only document takes a click (it selects) but no drag.
    if (m_document.readOnly())
        return;
    m_document.beginDrag();
    m_finishDrag = std::move(finish);
}

void AppState::moveDuringDrag(const Mutator &mutator)
{
    m_document.moveDuringDrag(mutator);
}

void AppState::settleDrag()
{
    if (!m_document.dragging())
        return;
    if (const Hook finish = std::exchange(m_finishDrag, {}))
        finish();
    // An owner that left its drag running still gets it recorded.
    if (m_document.dragging())
        endDrag(m_document.dragChangedDocument());
}

void AppState::endDrag(bool changed)
{
    m_finishDrag = {};
    if (m_document.endDrag(changed))
        markChanged();
}

} // namespace wendra
