#pragma once

#include "documenthistory.h"
#include "eventlog.h"
#include "viewstate.h"

#include "document/project.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace wendra {

// What a change notification asks the views to redo: everything, or only the save-status text
// and the window title.
enum class RenderScope { All, Chrome };

// How setSaveStatus reports a change of status: with a `status` event in the log and a
// notification; with the notification only, for a status that restates what an earlier event
// told; or not at all, for a status that the step right after it reports.
enum class StatusLog { Write, Quiet, Silent };

// The one application state: the document with its undo history and the view state shared by
// all views, kept together because an edit can take the selected record away and a new
// document starts the views over. Views read it on every `changed` signal and rebuild what
// changed in what they show; they change the document only through commit, a drag, undo, redo
// or loadDocument, never by writing to it directly. Every step that changes the document is
// logged and notified here.
class AppState : public QObject
{
    Q_OBJECT
public:
    using Mutator = DocumentHistory::Mutator;
    using Hook = std::function<void()>;

    // Starts with the sample project and the view state from the preference store. Events go
    // to `log`.
    explicit AppState(EventLog &log, QObject *parent = nullptr);

    const DocumentHistory &document() const { return m_document; }
    const ProjectDocument &file() const { return m_document.file(); }
    ViewState &view() { return m_view; }
    const ViewState &view() const { return m_view; }

    // Where the document came from; they only store, callers follow with refresh().
    void setFilePath(const std::optional<QString> &path) { m_document.setFilePath(path); }
    void setTouched(bool touched) { m_document.setTouched(touched); }
    // Shown but not to be changed: commit, undo, redo and drags are refused, and
    // `editRefused` says so.
    void setReadOnly(bool readOnly) { m_document.setReadOnly(readOnly); }

    // Rebuilds the views after a change of view state only.
    void refresh() { emit changed(RenderScope::All); }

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
    // Ends a drag under way as its own undo step, before another edit.
    void settleDrag();
    // Refuses the edit of a read-only document (with `editRefused`).
    bool refusesEdit();

    EventLog &m_log;
    DocumentHistory m_document;
    ViewState m_view;
    Hook m_finishDrag;
};

// The names of the tasks in document order as log events list them, under `name` (see
// logTextList).
LogFields taskNameFields(const QString &name, const ProjectDocument &document);

} // namespace wendra
