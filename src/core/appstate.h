#pragma once

#include "document/project.h"
#include "document/zoomlevel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wendra {

class EventLog;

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

// The one application state: the current document, where it came from, its save status, the
// view state shared by all views, and the undo history. Views read it and rebuild on every
// notification; they change the document only through commit, a drag, undo, redo or
// loadDocument, never by writing to it directly.
//
// Undo snapshots are copies of the whole document. The document's record lists are implicitly
// shared, so a snapshot costs a few reference counts, and a list is copied only when a later
// edit writes to it: a mutator that edits one task copies the task list once (its array, not
// the texts inside), and the other lists stay shared with every snapshot. A mutator should
// therefore touch only the lists it changes; even reading through a non-const reference
// detaches a list.
class AppState : public QObject
{
    Q_OBJECT
public:
    using Mutator = std::function<void(ProjectDocument &)>;
    using Listener = std::function<void(RenderScope)>;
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
    const QList<ProjectDocument> &undoSnapshots() const { return m_undo; } // oldest first
    const QList<ProjectDocument> &redoSnapshots() const { return m_redo; } // last undone last

    // The live document while a drag runs, for moving dates in place without a notification;
    // null when no drag is under way.
    ProjectDocument *dragDocument() { return m_dragging ? &m_file : nullptr; }

    // Fields that views and the persistence code write directly.
    std::optional<QString> filePath; // where Save writes; none before the first save
    bool touched = false;            // changed, saved or restored in this run
    SaveStatus saveStatus = SaveStatus::Unsaved;
    std::optional<Selection> selection;
    ZoomLevel zoom = ZoomLevel::Week;           // never stored: every start begins at week
    std::optional<ScrollRequest> pendingScroll; // cleared by the planner
    std::optional<IsoDate> scrollAnchor;        // day to keep at the left across a zoom change

    // Calls `listener` on every notification, after the listeners subscribed before it.
    // Calling the returned function unsubscribes it.
    Hook subscribe(Listener listener);
    void notify(RenderScope scope);
    // Rebuilds the views after a change of view state only.
    void refresh() { notify(RenderScope::All); }

    // The change hook runs after every edit (autosave scheduling); the load hook runs first
    // thing in loadDocument (invalidating saves in flight).
    void setChangeHook(Hook hook) { m_changeHook = std::move(hook); }
    void setLoadHook(Hook hook) { m_loadHook = std::move(hook); }

    // Set the flag and store it as a preference; no notification (callers follow with refresh).
    void setColumnsCollapsed(bool collapsed);
    void setHeaderCollapsed(bool collapsed);
    void setLegendCollapsed(bool collapsed);

    // Stores the status, writes a `status` event when it really changed and notifies chrome
    // either way.
    void setSaveStatus(SaveStatus status);
    // The document differs from what was saved: touched, unsaved (quietly), change hook, and a
    // notification of all.
    void markChanged();
    // Replaces the document and forgets everything that belonged to the previous one.
    void loadDocument(const ProjectDocument &document, const std::optional<QString> &path,
                      bool touched, SaveStatus status);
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
    // `changed`: whether the drag moved anything. Only then is it one undo step.
    void endDrag(bool changed);
    // Drops the selection when it names no existing record.
    void validateSelection();

signals:
    // The change notification; listeners run synchronously, in subscription order.
    void notified(wendra::RenderScope scope);

private:
    void pushUndo(ProjectDocument snapshot);
    // Ends a drag under way as its own undo step, before another edit.
    void settleDrag();
    void storePreference(const QString &key, bool collapsed);

    EventLog &m_log;
    ProjectDocument m_file;
    bool m_dragging = false;
    bool m_columnsCollapsed = false;
    bool m_headerCollapsed = false;
    bool m_legendCollapsed = false;
    QList<ProjectDocument> m_undo;
    QList<ProjectDocument> m_redo;
    std::optional<ProjectDocument> m_dragSnapshot;
    Hook m_finishDrag;
    Hook m_changeHook;
    Hook m_loadHook;
};

// The names of all tasks in document order, as the log events list them.
QStringList taskNames(const ProjectDocument &document);

} // namespace wendra
