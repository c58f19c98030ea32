/*
 * Keeps the live document, its save state and two stacks of whole-document snapshots. apply pushes
 * a copy before running the mutator; undo and redo swap the live document with the top of one
 * stack and push it onto the other. A drag takes one snapshot at beginDrag, lets moveDuringDrag
 * edit freely, and hands that snapshot to pushUndo at endDrag only when told the drag changed
 * something. pushUndo is the one place that trims the undo stack and clears redo, so each new edit
 * or drag step discards what was undone.
 */
#include "documenthistory.h"

#include "document/projectfile.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace wendra {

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

DocumentHistory::DocumentHistory() : m_file(sampleProject()) {}

SaveStatus DocumentHistory::setSaveStatus(SaveStatus status)
{
    if (status != SaveStatus::Error)
        m_saveFailure.clear();
    // Hands back the status it replaces: going from Saved to Error returns Saved and keeps the
    // failure message set beforehand.
    return std::exchange(m_saveStatus, status);
}

void DocumentHistory::markUnsaved()
{
    m_touched = true;
    m_saveStatus = SaveStatus::Unsaved;
    m_saveFailure.clear();
}

void DocumentHistory::replace(const ProjectDocument &document, const std::optional<QString> &path,
                              bool touched, SaveStatus status, bool readOnly)
{
    // A drag of the previous document is dropped, not recorded: its history goes anyway.
    m_dragging = false;
    m_dragSnapshot.reset();
    m_file = document;
    m_filePath = path;
    m_touched = touched;
    m_saveStatus = status;
    m_saveFailure.clear();
    m_readOnly = readOnly;
    m_undo.clear();
    m_redo.clear();
}

void DocumentHistory::pushUndo(ProjectDocument snapshot)
{
    m_undo.append(std::move(snapshot));
    // Each push adds one snapshot, so dropping the oldest one keeps the undo stack at
    // historyLimit.
    if (m_undo.size() > historyLimit)
        m_undo.removeFirst();
    m_redo.clear();
}

void DocumentHistory::apply(const Mutator &mutator)
{
    // A plain copy suffices: it shares the record chunks until the mutator writes to one.
    pushUndo(m_file);
    mutator(m_file);
}

bool DocumentHistory::undo()
{
    // Refused while a drag is under way, so the live document stays the one the drag is editing.
    if (m_dragging || m_undo.isEmpty())
        return false;
    m_redo.append(std::exchange(m_file, m_undo.takeLast()));
    return true;
}

bool DocumentHistory::redo()
{
    if (m_dragging || m_redo.isEmpty())
        return false;
    m_undo.append(std::exchange(m_file, m_redo.takeLast()));
    return true;
}

void DocumentHistory::beginDrag()
{
    m_dragSnapshot = m_file;
    m_dragging = true;
}

void DocumentHistory::moveDuringDrag(const Mutator &mutator)
{
    if (m_dragging)
        mutator(m_file);
}

bool DocumentHistory::dragChangedDocument() const
{
    // False when no drag snapshot exists, as after endDrag or replace.
    return m_dragSnapshot && m_file != *m_dragSnapshot;
}

bool DocumentHistory::endDrag(bool changed)
{
    m_dragging = false;
    std::optional<ProjectDocument> snapshot = std::exchange(m_dragSnapshot, std::nullopt);
    if (!changed || !snapshot)
        return false;
    pushUndo(std::move(*snapshot));
    return true;
}

} // namespace wendra
