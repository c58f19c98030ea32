#pragma once

#include "document/project.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace wendra {

enum class SaveStatus { Unsaved, Saving, Saved, Error };
QString toText(SaveStatus status); // "unsaved", "saving", "saved", "error"

// The current document, where it came from, its save status and its undo history. It only
// keeps: telling the views and the log what happened is up to its owner.
//
// Undo snapshots are copies of the whole document. Its record lists are shared in chunks, so a
// snapshot costs a few reference counts, and an edit copies only the chunk it writes to: a
// mutator that edits one task copies one chunk of tasks (the records, not the texts inside),
// and the rest stays shared with every snapshot. A mutator should therefore write only where
// it changes something; even reading through a non-const reference copies a chunk.
class DocumentHistory
{
public:
    using Mutator = std::function<void(ProjectDocument &)>;

    // Undo and redo together never hold more snapshots than this.
    static constexpr qsizetype historyLimit = 100;

    // Starts with the sample project, never saved.
    DocumentHistory();

    const ProjectDocument &file() const { return m_file; }
    // Where Save writes; none before the first save.
    const std::optional<QString> &filePath() const { return m_filePath; }
    // Changed, saved or restored in this run.
    bool touched() const { return m_touched; }
    // Shown but not to be changed (someone else has the file open).
    bool readOnly() const { return m_readOnly; }
    SaveStatus saveStatus() const { return m_saveStatus; }
    // What the last failed save told the user, while the status is `error`; empty otherwise.
    const QString &saveFailure() const { return m_saveFailure; }
    bool dragging() const { return m_dragging; }
    const QList<ProjectDocument> &undoSnapshots() const { return m_undo; } // oldest first
    const QList<ProjectDocument> &redoSnapshots() const { return m_redo; } // last undone last

    void setFilePath(const std::optional<QString> &path) { m_filePath = path; }
    void setTouched(bool touched) { m_touched = touched; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Returns the status it replaces. Any status but `error` forgets the failure message.
    SaveStatus setSaveStatus(SaveStatus status);
    void setSaveFailure(const QString &message) { m_saveFailure = message; }
    // The document differs from what was saved: touched, unsaved, no failure.
    void markUnsaved();

    // Replaces the document and forgets its history and any drag under way.
    void replace(const ProjectDocument &document, const std::optional<QString> &path, bool touched,
                 SaveStatus status, bool readOnly);
    // Snapshots the document, then runs `mutator` on it.
    void apply(const Mutator &mutator);
    // One step back or forward; false (and nothing changed) during a drag or at the end of
    // the history.
    bool undo();
    bool redo();

    // A drag edits the live document in place and becomes one undo step when it ends.
    void beginDrag();
    // Runs `mutator` on the live document without a snapshot; nothing when no drag is under way.
    void moveDuringDrag(const Mutator &mutator);
    // Whether the drag under way changed the document since it began.
    bool dragChangedDocument() const;
    // Ends the drag; with `changed`, the document before it becomes an undo step. Returns
    // whether it did.
    bool endDrag(bool changed);

private:
    void pushUndo(ProjectDocument snapshot);

    ProjectDocument m_file;
    std::optional<QString> m_filePath;
    bool m_touched = false;
    bool m_readOnly = false;
    SaveStatus m_saveStatus = SaveStatus::Unsaved;
    QString m_saveFailure;
    bool m_dragging = false;
    QList<ProjectDocument> m_undo;
    QList<ProjectDocument> m_redo;
    std::optional<ProjectDocument> m_dragSnapshot;
};

} // namespace wendra
