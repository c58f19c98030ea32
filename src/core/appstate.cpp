#include "appstate.h"

#include "eventlog.h"

#include "document/projectfile.h"

#include <QSettings>

#include <algorithm>

namespace wendra {

namespace {

const QString columnsKey = QStringLiteral("wd-columns");
const QString headerKey = QStringLiteral("wd-header");
const QString legendKey = QStringLiteral("wd-legend");

// Only a stored "hidden" folds; any other value, a missing key or an unreadable store does not.
bool storedCollapsed(const QSettings &settings, const QString &key)
{
    return settings.status() == QSettings::NoError &&
           settings.value(key).toString() == QLatin1String("hidden");
}

template<typename Record> bool containsId(const RecordList<Record> &records, const QString &id)
{
    return std::any_of(records.cbegin(), records.cend(),
                       [&id](const Record &record) { return record.id == id; });
}

} // namespace

QString toText(SaveStatus status)
{
    switch (status) {
    case SaveStatus::Unsaved:
        return QStringLiteral("unsaved");
    case SaveStatus::Saving:
        return QStringLiteral("saving");
    case SaveStatus::Saved:
        return QStringLiteral("saved");
    case SaveStatus::Error:
        return QStringLiteral("error");
    }
    return {};
}

QStringList taskNames(const ProjectDocument &document)
{
    QStringList names;
    names.reserve(document.tasks.size());
    for (const Task &task : document.tasks)
        names.append(task.name);
    return names;
}

AppState::AppState(EventLog &log, QObject *parent)
    : QObject(parent), m_log(log), m_file(sampleProject())
{
    const QSettings settings;
    m_columnsCollapsed = storedCollapsed(settings, columnsKey);
    m_headerCollapsed = storedCollapsed(settings, headerKey);
    m_legendCollapsed = storedCollapsed(settings, legendKey);
}

AppState::Hook AppState::subscribe(Listener listener)
{
    const QMetaObject::Connection connection =
        connect(this, &AppState::notified, this, std::move(listener));
    return [connection] { QObject::disconnect(connection); };
}

void AppState::notify(RenderScope scope)
{
    emit notified(scope);
}

void AppState::storePreference(const QString &key, bool collapsed)
{
    // A store that cannot be written is ignored: the flag keeps its value for this run.
    QSettings settings;
    settings.setValue(key, collapsed ? QStringLiteral("hidden") : QStringLiteral("shown"));
}

void AppState::setColumnsCollapsed(bool collapsed)
{
    m_columnsCollapsed = collapsed;
    storePreference(columnsKey, collapsed);
}

void AppState::setHeaderCollapsed(bool collapsed)
{
    m_headerCollapsed = collapsed;
    storePreference(headerKey, collapsed);
}

void AppState::setLegendCollapsed(bool collapsed)
{
    m_legendCollapsed = collapsed;
    storePreference(legendKey, collapsed);
}

void AppState::setSaveStatus(SaveStatus status)
{
    const SaveStatus previous = saveStatus;
    saveStatus = status;
    if (previous != status) {
        m_log.log(QStringLiteral("status"),
                  {{QStringLiteral("from"), toText(previous)},
                   {QStringLiteral("to"), toText(status)},
                   {QStringLiteral("tasks"), logTextList(taskNames(m_file))}});
    }
    notify(RenderScope::Chrome);
}

void AppState::markChanged()
{
    touched = true;
    saveStatus = SaveStatus::Unsaved;
    if (m_changeHook)
        m_changeHook();
    notify(RenderScope::All);
}

void AppState::loadDocument(const ProjectDocument &document, const std::optional<QString> &path,
                            bool touchedFlag, SaveStatus status)
{
    // A drag of the previous document is dropped, not recorded: its history goes anyway. Its
    // owner still has to end the gesture.
    m_dragging = false;
    m_dragSnapshot.reset();
    if (const Hook finish = std::exchange(m_finishDrag, {}))
        finish();
    if (m_loadHook)
        m_loadHook();
    m_log.log(QStringLiteral("load"),
              {{QStringLiteral("path"), path ? QJsonValue(*path) : QJsonValue()},
               {QStringLiteral("tasks"), logTextList(taskNames(document))},
               {QStringLiteral("status"), toText(status)}});
    m_file = document;
    filePath = path;
    touched = touchedFlag;
    saveStatus = status;
    selection.reset();
    m_undo.clear();
    m_redo.clear();
    pendingScroll = ScrollRequest::Opening;
    scrollAnchor.reset();
    notify(RenderScope::All);
}

void AppState::pushUndo(ProjectDocument snapshot)
{
    m_undo.append(std::move(snapshot));
    if (m_undo.size() > historyLimit)
        m_undo.removeFirst();
    m_redo.clear();
}

void AppState::commit(const Mutator &mutator)
{
    settleDrag();
    const QStringList before = taskNames(m_file);
    // A plain copy suffices: it shares the record lists until the mutator writes to one.
    pushUndo(m_file);
    mutator(m_file);
    validateSelection();
    m_log.log(QStringLiteral("commit"),
              {{QStringLiteral("before"), logTextList(before)},
               {QStringLiteral("after"), logTextList(taskNames(m_file))}});
    markChanged();
}

void AppState::undoEdit()
{
    if (m_dragging || m_undo.isEmpty())
        return;
    m_redo.append(std::exchange(m_file, m_undo.takeLast()));
    validateSelection();
    markChanged();
}

void AppState::redoEdit()
{
    if (m_dragging || m_redo.isEmpty())
        return;
    m_undo.append(std::exchange(m_file, m_redo.takeLast()));
    validateSelection();
    markChanged();
}

void AppState::beginDrag(Hook finish)
{
    m_dragSnapshot = m_file;
    m_dragging = true;
    m_finishDrag = std::move(finish);
}

void AppState::settleDrag()
{
    if (!m_dragging)
        return;
    if (const Hook finish = std::exchange(m_finishDrag, {}))
        finish();
    // An owner that left its drag running still gets it recorded.
    if (m_dragging)
        endDrag(m_dragSnapshot && m_file != *m_dragSnapshot);
}

void AppState::endDrag(bool changed)
{
    m_dragging = false;
    m_finishDrag = {};
    std::optional<ProjectDocument> snapshot = std::exchange(m_dragSnapshot, std::nullopt);
    if (!changed || !snapshot)
        return;
    pushUndo(std::move(*snapshot));
    markChanged();
}

void AppState::validateSelection()
{
    if (!selection)
        return;
    bool exists = false;
    switch (selection->kind) {
    case SelectionKind::Task:
        exists = containsId(m_file.tasks, selection->id);
        break;
    case SelectionKind::Phase:
        exists = containsId(m_file.phases, selection->id);
        break;
    case SelectionKind::Milestone:
        exists = containsId(m_file.milestones, selection->id);
        break;
    }
    if (!exists)
        selection.reset();
}

} // namespace wendra
