#pragma once

#include "eventlog.h"

#include "document/project.h"
#include "document/zoomlevel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace wendra {

enum class SaveStatus { Unsaved, Saving, Saved, Error };
QString toText(SaveStatus status); // "unsaved", "saving", "saved", "error"

// What a change notification asks the views to redo: everything, or only the save-status text
// and the window title.
enum class RenderScope { All, Chrome };

enum class SelectionKind { Task, Phase, Milestone };

struct Selection
{
    SelectionKind kind = SelectionKind::Task;
    QString id;
    friend bool operator==(const Selection &, const Selection &) = default;
};

// A request to the planner, consumed at its next rebuild.
enum class ScrollRequest { Opening };

// How setSaveStatus reports a change of status: with a `status` event in the log and a
// notification; with the notification only, for a status that restates what an earlier event
// told; or not at all, for a status that the step right after it reports.
enum class StatusLog { Write, Quiet, Silent };

// The one application state: the current document, where it came from, its save status, the
// view state shared by all views, and the undo history. Views read it on every `changed`
// signal and rebuild what changed in what they show; they change the document only through
// commit, a drag, undo, redo or loadDocument, never by writing to it directly.
//
// Undo snapshots are copies of the whole document. Its record lists are shared in chunks, so a
// snapshot costs a few reference counts, and an edit copies only the chunk it writes to: a
// mutator that edits one task copies one chunk of tasks (the records, not the texts inside),
// and the rest stays shared with every snapshot. A mutator should therefore write only where
// it changes something; even reading through a non-const reference copies a chunk.
class AppState : public QObject
{
    Q_OBJECT
public:
    using Mutator = std::function<void(ProjectDocument &)>;
    using Hook = std::function<void()>;

    // Undo and redo together never hold more snapshots than this.
    static constexpr qsizetype historyLimit = 100;

    // Starts with the sample project and the folded flags from the preference store. Events go
    // to `log`.
    explicit AppState(EventLog &log, QObject *parent = nullptr);

    const ProjectDocument &file() const { return m_file; }
    bool dragging() const { return m_dragging; }
    bool columnsCollapsed() const { return m_columnsCollapsed; }
    bool headerCollapsed() const { return m_headerCollapsed; }
    bool legendCollapsed() const { return m_legendCollapsed; }
    // The chain of the selected task drawn, the rest dimmed (a preference, on by default).
    bool showsChain() const { return m_showsChain; }
    // The task editor moves a task's successors along with its dates (a preference, off by
    // default).
    bool movesSuccessors() const { return m_movesSuccessors; }
    const QList<ProjectDocument> &undoSnapshots() const { return m_undo; } // oldest first
    const QList<ProjectDocument> &redoSnapshots() const { return m_redo; } // last undone last

    // Where Save writes; none before the first save.
    const std::optional<QString> &filePath() const { return m_filePath; }
    // Changed, saved or restored in this run.
    bool touched() const { return m_touched; }
    SaveStatus saveStatus() const { return m_saveStatus; }
    // What the last failed save told the user, while the status is `error`; empty otherwise.
    const QString &saveFailure() const { return m_saveFailure; }
    // Shown but not to be changed (someone else has the file open): commit, undo, redo and
    // drags are refused, and `editRefused` says so.
    bool readOnly() const { return m_readOnly; }
    const std::optional<Selection> &selection() const { return m_selection; }
    // Never stored: every start begins at week.
    ZoomLevel zoom() const { return m_zoom; }
    // A scroll the planner still has to make at its next rebuild.
    std::optional<ScrollRequest> pendingScroll() const { return m_pendingScroll; }
    // The day to keep at the left across a zoom change.
    const std::optional<Day> &scrollAnchor() const { return m_scrollAnchor; }

    // The view-state setters only store: callers follow with refresh() once they are done.
    void setFilePath(const std::optional<QString> &path) { m_filePath = path; }
    void setTouched(bool touched) { m_touched = touched; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setSelection(const std::optional<Selection> &selection)
    {
        m_selection = selection;
        m_selectionAt = -1;
    }
    void setZoom(ZoomLevel zoom) { m_zoom = zoom; }
    void requestScroll(ScrollRequest request) { m_pendingScroll = request; }
    void setScrollAnchor(const std::optional<Day> &day) { m_scrollAnchor = day; }
    // The planner consumes the requests when it rebuilds.
    std::optional<ScrollRequest> takePendingScroll() { return std::exchange(m_pendingScroll, {}); }
    std::optional<Day> takeScrollAnchor() { return std::exchange(m_scrollAnchor, {}); }

    // Rebuilds the views after a change of view state only.
    void refresh() { emit changed(RenderScope::All); }

    // Set the flag and store it as a preference; no notification (callers follow with refresh).
    void setColumnsCollapsed(bool collapsed);
    void setHeaderCollapsed(bool collapsed);
    void setLegendCollapsed(bool collapsed);
    void setShowsChain(bool shows);
    void setMovesSuccessors(bool moves);

    // Stores the status, writes a `status` event when it really changed (only with
    // StatusLog::Write) and notifies chrome either way (except with StatusLog::Silent). Any
    // status but `error` forgets the failure message.
    void setSaveStatus(SaveStatus status, StatusLog log = StatusLog::Write);
    // The status `error` with the message that says what failed and why.
    void setSaveFailed(const QString &message);
    // The document differs from what was saved: touched, unsaved (quietly), `edited`, and a
    // notification of all.
    void markChanged();
    // Replaces the document and forgets everything that belonged to the previous one.
    void loadDocument(const ProjectDocument &document, const std::optional<QString> &path,
                      bool touched, SaveStatus status, bool readOnly = false);
    // The one undoable edit: snapshots the document, runs `mutator` on the live document, then
    // marks it changed. A mutator that changes nothing still makes an undo step; callers that
    // know nothing changed do not commit.
    void commit(const Mutator &mutator);
    void undoEdit();
    void redoEdit();
    // Starts a drag that edits the live document in place. `finish` ends the owner's gesture
    // and with it the drag (through endDrag); it runs when an edit or a load arrives while the
    // drag is under way, so that nothing else ever lands inside the drag's undo step.
    void beginDrag(Hook finish = {});
    // Runs `mutator` on the live document while a drag is under way, without a snapshot or a
    // notification: the dragging view updates itself, and the whole drag becomes one undo step
    // at endDrag. Does nothing when no drag is under way.
    void moveDuringDrag(const Mutator &mutator);
    // `changed`: whether the drag moved anything. Only then is it one undo step.
    void endDrag(bool changed);
    // Drops the selection when it names no existing record.
    void validateSelection();

signals:
    // The change notification. Receivers run synchronously, in the order they connected.
    void changed(wendra::RenderScope scope);
    // The document differs from what was saved, after an edit, an undo, a redo or a drag;
    // emitted before the `changed` that rebuilds the views.
    void edited();
    // A new document is about to replace the current one; emitted first thing in loadDocument.
    void aboutToLoad();
    // An edit, undo or redo was refused because the document is read-only.
    void editRefused();

private:
    void pushUndo(ProjectDocument snapshot);
    // Ends a drag under way as its own undo step, before another edit.
    void settleDrag();
    void storePreference(const QString &key, bool collapsed);
    void storeSwitch(const QString &key, bool on);

    EventLog &m_log;
    ProjectDocument m_file;
    std::optional<QString> m_filePath;
    bool m_touched = false;
    bool m_readOnly = false;
    SaveStatus m_saveStatus = SaveStatus::Unsaved;
    QString m_saveFailure;
    std::optional<Selection> m_selection;
    // Where validateSelection last found the selected record among those of its kind; -1 when
    // not looked up yet. Only a hint: it is checked before it is trusted.
    qsizetype m_selectionAt = -1;
    ZoomLevel m_zoom = ZoomLevel::Week;
    std::optional<ScrollRequest> m_pendingScroll;
    std::optional<Day> m_scrollAnchor;
    bool m_dragging = false;
    bool m_columnsCollapsed = false;
    bool m_headerCollapsed = false;
    bool m_legendCollapsed = false;
    bool m_showsChain = true;
    bool m_movesSuccessors = false;
    QList<ProjectDocument> m_undo;
    QList<ProjectDocument> m_redo;
    std::optional<ProjectDocument> m_dragSnapshot;
    Hook m_finishDrag;
};

// The names of the tasks in document order as log events list them, under `name` (see
// logTextList).
LogFields taskNameFields(const QString &name, const ProjectDocument &document);

} // namespace wendra
