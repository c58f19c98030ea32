/*
 * Opens a modal form for one milestone's name, date and notes, filled from the stored milestone
 * or, for a new one, an empty name and the document's default record date. Saving validates the
 * fields, shows any message beside the field it concerns, selects the milestone and commits the
 * change to the state before closing. The same save runs from the save button and from Enter in a
 * single-line field. Removal goes through closeThenRemove with the edited id.
 */
#include "milestoneeditor.h"

#include "core/appstate.h"
#include "dialogform.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/validation.h"
#include "document/vocabulary.h"
#include "longtextfield.h"
#include "modaldialog.h"

#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wendra {

void openMilestoneEditor(AppState &state, ModalDialog &modal, const QString &milestoneId)
{
    const ProjectDocument &document = state.file();
    const auto found = std::find_if(document.milestones.cbegin(), document.milestones.cend(),
                                    [&](const Milestone &m) { return m.id == milestoneId; });
    const Milestone *existing = found == document.milestones.cend() ? nullptr : &*found;
    // An empty id opens a new milestone; a non-empty id that matches no milestone opens nothing.
    if (!milestoneId.isEmpty() && !existing)
        return;

    auto *form = new DialogForm;
    QLineEdit *name = textField(existing ? existing->name : QString());
    auto *date = new DateField(existing ? existing->date : defaultRecordDate(document));
    QPlainTextEdit *notes = multiLineField(existing ? existing->notes : QString());
    name->setObjectName(u"milestone-name"_s);
    date->setObjectName(u"milestone-date"_s);
    notes->setObjectName(u"milestone-notes"_s);
    form->addRow(msg(MessageKey::milestone), name);
    form->addRow(msg(MessageKey::date), date);
    form->addRow(msg(MessageKey::notes), notes, true);
    QLabel *error = form->addErrorLine();

    const std::optional<QString> editedId =
        existing ? std::optional<QString>(existing->id) : std::nullopt;
    const auto save = [&state, &modal, name, date, notes, error, editedId] {
        const std::optional<QString> message = validateMilestone(fieldText(name), date->value());
        // Only the invalid-date message marks the date field; every other message points at the
        // name.
        QWidget *field =
            message == msg(MessageKey::dateInvalid) ? static_cast<QWidget *>(date) : name;
        if (!showValidation(error, message, field))
            return false;
        // A new milestone gets its id only here, once a save has passed validation.
        const QString id = editedId.value_or(newId());
        state.view().setSelection(Selection{SelectionKind::Milestone, id});
        Milestone values{id, fieldText(name).trimmed(), *date->value(), fieldText(notes).trimmed()};
        state.commit([values, isNew = !editedId](ProjectDocument &document) {
            if (isNew) {
                document.milestones.append(values);
                return;
            }
            // Every milestone with the edited id takes the new values; if none matches, the list
            // stays as it was.
            for (Milestone &milestone : document.milestones) {
                if (milestone.id == values.id)
                    milestone = values;
            }
        });
        modal.closeModal();
        return true;
    };
    const auto remove = closeThenRemove(state, modal, editedId, &removeMilestone);

    modal.openDialog(existing ? existing->name : msg(MessageKey::newMilestone), form,
                     editorActions(
                         remove, [&modal] { modal.closeModal(); }, save),
                     save);
}

} // namespace wendra
