#include "appstate.h"

#include "eventlog.h"

#include "document/projectfile.h"

#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

const QString columnsKey = u"wd-columns"_s;
const QString headerKey = u"wd-header"_s;
const QString legendKey = u"wd-legend"_s;
const QString chainKey = u"wd-chain"_s;
const QString followKey = u"wd-follow"_s;

// A switch stored as "on" or "off"; anything else, a missing key or an unreadable store leaves
// it at its default.
bool storedSwitch(const QSettings &settings, const QString &key, bool byDefault)
{
    if (settings.status() != QSettings::NoError)
        return byDefault;
    const QString value = settings.value(key).toString();
    return value == "on"_L1 ? true : value == "off"_L1 ? false : byDefault;
}

// Only a stored "hidden" folds; any other value, a missing key or an unreadable store does not.
bool storedCollapsed(const QSettings &settings, const QString &key)
{
    return settings.status() == QSettings::NoError && settings.value(key).toString() == "hidden"_L1;
}

// The place of the record with `id`, or -1. Looks at `hint` first: an edit, an undo or a redo
// rarely moves the selected record, and a search through ten thousand ids on every step would
// be work for nothing.
template<typename Record>
qsizetype indexOfId(const RecordList<Record> &records, const QString &id, qsizetype hint)
{
    if (hint >= 0 && hint < records.size() && records.at(hint).id == id)
        return hint;
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&id](const Record &record) { return record.id == id; });
    return found == records.cend() ? -1 : found - records.cbegin();
}

} // namespace

QString toText(SaveStatus status)
{
    switch (status) {
    case SaveStatus::Unsaved:
        return u"unsaved"_s;
    case SaveStatus::Saving:
        return u"saving"_s;
    case SaveStatus::Saved:
        return u"saved"_s;
    case SaveStatus::Error:
        return u"error"_s;
    }
    return {};
}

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

AppState::AppState(EventLog &log, QObject *parent)
    : QObject(parent), m_log(log), m_file(sampleProject())
{
    const QSettings settings;
    m_columnsCollapsed = storedCollapsed(settings, columnsKey);
    m_headerCollapsed = storedCollapsed(settings, headerKey);
    m_legendCollapsed = storedCollapsed(settings, legendKey);
    m_showsChain = storedSwitch(settings, chainKey, true);
    m_movesSuccessors = storedSwitch(settings, followKey, false);
}

void AppState::storeSwitch(const QString &key, bool on)
{
    QSettings settings;
    settings.setValue(key, on ? u"on"_s : u"off"_s);
}

void AppState::setShowsChain(bool shows)
{
    m_showsChain = shows;
    storeSwitch(chainKey, shows);
}

void AppState::setMovesSuccessors(bool moves)
{
    m_movesSuccessors = moves;
    storeSwitch(followKey, moves);
}

void AppState::storePreference(const QString &key, bool collapsed)
{
    // A store that cannot be written is ignored: the flag keeps its value for this run.
    QSettings settings;
    settings.setValue(key, collapsed ? u"hidden"_s : u"shown"_s);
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

void AppState::setSaveFailed(const QString &message)
{
    m_saveFailure = message;
    setSaveStatus(SaveStatus::Error);
}

void AppState::setSaveStatus(SaveStatus status, StatusLog log)
{
    if (status != SaveStatus::Error)
        m_saveFailure.clear();
    const SaveStatus previous = std::exchange(m_saveStatus, status);
    if (previous != status && log == StatusLog::Write) {
        m_log.log(u"status"_s, LogFields{{u"from"_s, toText(previous)}, {u"to"_s, toText(status)}} +
                                   taskNameFields(u"tasks"_s, m_file));
    }
    if (log != StatusLog::Silent)
        emit changed(RenderScope::Chrome);
}

void AppState::markChanged()
{
    m_touched = true;
    m_saveStatus = SaveStatus::Unsaved;
    m_saveFailure.clear();
    emit edited();
    emit changed(RenderScope::All);
}

void AppState::loadDocument(const ProjectDocument &document, const std::optional<QString> &path,
                            bool touched, SaveStatus status, bool readOnly)
{
    // A drag of the previous document is dropped, not recorded: its history goes anyway. Its
    // owner still has to end the gesture.
    m_dragging = false;
    m_dragSnapshot.reset();
    if (const Hook finish = std::exchange(m_finishDrag, {}))
        finish();
    emit aboutToLoad();
    m_log.log(u"load"_s, LogFields{{u"path"_s, path ? QJsonValue(*path) : QJsonValue()}} +
                             taskNameFields(u"tasks"_s, document) +
                             LogFields{{u"status"_s, toText(status)}});
    m_file = document;
    m_filePath = path;
    m_touched = touched;
    m_saveStatus = status;
    m_saveFailure.clear();
    m_readOnly = readOnly;
    m_selection.reset();
    m_undo.clear();
    m_redo.clear();
    m_pendingScroll = ScrollRequest::Opening;
    m_scrollAnchor.reset();
    emit changed(RenderScope::All);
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
    if (m_readOnly) {
        emit editRefused();
        return;
    }
    settleDrag();
    LogFields fields = taskNameFields(u"before"_s, m_file);
    // A plain copy suffices: it shares the record chunks until the mutator writes to one.
    pushUndo(m_file);
    mutator(m_file);
    validateSelection();
    m_log.log(u"commit"_s, fields + taskNameFields(u"after"_s, m_file));
    markChanged();
}

void AppState::undoEdit()
{
    if (m_readOnly) {
        emit editRefused();
        return;
    }
    if (m_dragging || m_undo.isEmpty())
        return;
    m_redo.append(std::exchange(m_file, m_undo.takeLast()));
    validateSelection();
    markChanged();
}

void AppState::redoEdit()
{
    if (m_readOnly) {
        emit editRefused();
        return;
    }
    if (m_dragging || m_redo.isEmpty())
        return;
    m_undo.append(std::exchange(m_file, m_redo.takeLast()));
    validateSelection();
    markChanged();
}

void AppState::beginDrag(Hook finish)
{
    // A read-only document takes a click (it selects) but no drag.
    if (m_readOnly)
        return;
    m_dragSnapshot = m_file;
    m_dragging = true;
    m_finishDrag = std::move(finish);
}

void AppState::moveDuringDrag(const Mutator &mutator)
{
    if (m_dragging)
        mutator(m_file);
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
    if (!m_selection)
        return;
    const QString &id = m_selection->id;
    switch (m_selection->kind) {
    case SelectionKind::Task:
        m_selectionAt = indexOfId(m_file.tasks, id, m_selectionAt);
        break;
    case SelectionKind::Phase:
        m_selectionAt = indexOfId(m_file.phases, id, m_selectionAt);
        break;
    case SelectionKind::Milestone:
        m_selectionAt = indexOfId(m_file.milestones, id, m_selectionAt);
        break;
    }
    if (m_selectionAt < 0)
        m_selection.reset();
}

} // namespace wendra
