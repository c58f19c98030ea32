/*
 * Builds the parties dialog as a DialogPanel: a row of chips for the document's parties, a form
 * for the edited party with a colour row of swatches and a free picker, and an action row. Each
 * chip click, add, save and confirmed delete calls buildDialog again, which reads the current
 * document and hands a fresh panel to ModalDialog::showPanel in place of the shown one. Saves and
 * deletes reach the document only through AppState::commit with a lambda that edits it. The colour
 * being edited lives in one shared string that the swatches, the picker and the save action all
 * read or write.
 */
#include "partiesdialog.h"

#include "core/appstate.h"
#include "core/hostui.h"
#include "dialogform.h"
#include "document/operations.h"
#include "document/projectfile.h"
#include "document/vocabulary.h"
#include "flowlayout.h"
#include "handoutdialog.h"
#include "longtextfield.h"
#include "modaldialog.h"
#include "partywidgets.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The free colour picker: a small button showing the current colour that opens the colour
// dialog.
class ColourPickerButton : public QPushButton
{
public:
    explicit ColourPickerButton(QWidget *parent = nullptr) : QPushButton(parent)
    {
        setObjectName(u"color-picker"_s);
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        // The paint event fills the button's rectangle inset by 4 px on each side, so a 36 by 28
        // button shows a 28 by 20 colour square.
        setFixedSize(36, 28);
        setAccessibleName(msg(MessageKey::color));
    }
    void setColour(const QString &colour)
    {
        // Kept exactly as given; the tooltip shows it and update() repaints the square.
        m_colour = colour;
        setToolTip(colour);
        update();
    }
    QString colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The style's button frame is painted first, and the colour square goes on top of it.
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect().adjusted(4, 4, -4, -4), QColor(m_colour));
    }

private:
    QString m_colour;
};

// Copied by value into the save action; the pointers stay usable only while this build's panel,
// which owns the fields, exists.
struct PartyControls
{
    QLineEdit *name;
    QLineEdit *company;
    QLineEdit *contact;
    QLineEdit *phone;
    QLabel *error;
};

// All parties' colours in document order, duplicates kept; nextPartyColour gets this list to
// choose a new party's starting colour.
QStringList partyColourList(const ProjectDocument &document)
{
    QStringList colours;
    for (const Party &party : document.parties)
        colours.append(party.color);
    return colours;
}

// Replaces the first party with the same id in place, so it keeps its position in the list; an id
// not found is appended at the end.
void storeParty(ProjectDocument &document, const Party &record)
{
    for (Party &party : document.parties) {
        if (party.id == record.id) {
            party = record;
            return;
        }
    }
    document.parties.append(record);
}

// Builds the dialog anew from the document with `selected` as the edited party (empty: a new
// one). Every chip click and action but "Sluiten" builds it again; the shown panel is
// replaced, so input that was not saved is gone.
void buildDialog(AppState &state, ModalDialog &modal, HostUi &ui, const QString &selected)
{
    const ProjectDocument &document = state.file();
    const Party *edited = selected.isEmpty() ? nullptr : findParty(document, selected);
    // Empty whenever no record was found, which makes the form a new party's form even for a
    // non-empty `selected`.
    const QString editedId = edited ? edited->id : QString();

    auto *panel = new DialogPanel;
    QVBoxLayout *column = panel->headedColumn(msg(MessageKey::partiesTitle));

    auto *list = new QWidget;
    list->setObjectName(u"party-list"_s);
    auto *chips = new FlowLayout(list, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    // With no parties the list holds a plain-text hint instead of chips.
    if (document.parties.isEmpty()) {
        auto *hint = new QLabel(msg(MessageKey::partiesEmpty));
        setStyleClasses(hint, u"hint"_s);
        hint->setTextFormat(Qt::PlainText);
        chips->addWidget(hint);
    }
    for (const Party &party : document.parties) {
        const bool isSelected = party.id == editedId;
        ChipButton *chip =
            partyChip(party, isSelected ? u"party-chip selected"_s : u"party-chip"_s);
        // The id is copied; state, modal and ui are held by reference and must outlive the panel.
        // The chip as context drops the connection when a rebuild deletes it.
        QObject::connect(chip, &QPushButton::clicked, chip, [&state, &modal, &ui, id = party.id] {
            buildDialog(state, modal, ui, id);
        });
        chips->addWidget(chip);
    }
    column->addWidget(list);
    column->addSpacing(12);

    auto *form = new DialogForm;
    PartyControls c{};
    c.name = textField(edited ? edited->name : QString());
    c.company = textField(edited ? edited->company : QString());
    c.contact = textField(edited ? edited->contact : QString());
    c.phone = textField(edited ? edited->phone : QString());
    // Only a hint for input methods; the field still accepts any text.
    c.phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    c.name->setObjectName(u"party-name"_s);
    c.company->setObjectName(u"party-company"_s);
    c.contact->setObjectName(u"party-contact"_s);
    c.phone->setObjectName(u"party-phone"_s);

    // The current colour lives as long as this build of the dialog.
    auto colour = std::make_shared<QString>(edited ? edited->color
                                                   : nextPartyColour(partyColourList(document)));
    // One wrapping row: the twelve swatches, then the free picker. Each swatch carries two
    // pixels of room for its ring, so 2 px of spacing leave 6 px between the squares.
    auto *colourField = new QWidget;
    colourField->setObjectName(u"color-field"_s);
    auto *colourRow = new FlowLayout(colourField, 2);
    // Wrapped rows get the same 2 px as the spacing inside a row, so the gap between squares is
    // the same in both directions.
    colourRow->setLineSpacing(2);
    colourRow->setContentsMargins(0, 0, 0, 0);
    QList<SwatchButton *> swatchButtons;
    for (const QString &choice : partyColours()) {
        auto *swatch = new SwatchButton(choice);
        colourRow->addWidget(swatch);
        swatchButtons.append(swatch);
    }
    auto *picker = new ColourPickerButton;
    colourRow->addWidget(picker);
    // A swatch is marked when its colour equals the current one in lower case, e.g. "#AABBCC"
    // marks the "#aabbcc" swatch; a picked colour that matches no swatch marks none. The picker
    // always shows the current colour.
    const auto showColour = [colour, swatchButtons, picker] {
        for (SwatchButton *swatch : swatchButtons)
            swatch->setSelected(swatch->colour() == colour->toLower());
        picker->setColour(*colour);
    };
    // Run once at build time so the edited party's colour, or the suggested new one, is marked on
    // opening.
    showColour();
    for (SwatchButton *swatch : swatchButtons) {
        QObject::connect(swatch, &QAbstractButton::clicked, swatch,
                         [colour, showColour, choice = swatch->colour()] {
                             *colour = choice;
                             showColour();
                         });
    }
    QObject::connect(picker, &QPushButton::clicked, picker, [colour, showColour, picker] {
        // Qt's own dialog: it speaks Dutch with the application's translations, a platform
        // dialog need not.
        const QColor chosen =
            QColorDialog::getColor(QColor(*colour), picker->window(), msg(MessageKey::color),
                                   QColorDialog::DontUseNativeDialog);
        // Cancelling the colour dialog yields an invalid colour, which leaves the current colour
        // unchanged.
        if (!chosen.isValid())
            return;
        *colour = chosen.name(QColor::HexRgb).toLower();
        // The picked colour was stored as lower-case "#rrggbb", so one equal to a swatch marks
        // that swatch.
        showColour();
    });

    form->addRow(msg(MessageKey::partyName), c.name);
    form->addRow(msg(MessageKey::company), c.company);
    form->addRow(msg(MessageKey::contact), c.contact);
    form->addRow(msg(MessageKey::phone), c.phone);
    form->addRow(msg(MessageKey::color), colourField);
    c.error = form->addErrorLine();
    column->addWidget(form);
    // Only an existing party has a handout; it is opened with the document as it is at the time of
    // the click.
    if (edited) {
        // The handout of the party on show: its own row, as the actions below keep their order.
        QPushButton *handout = styledButton(msg(MessageKey::handoutTitle));
        handout->setObjectName(u"party-handout"_s);
        QObject::connect(handout, &QPushButton::clicked, handout, [&state, &modal, &ui, editedId] {
            openHandoutDialog(state.file(), modal, ui, &modal, editedId);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(handout);
        row->addStretch(1);
        column->addSpacing(4);
        column->addLayout(row);
    }
    column->addSpacing(14);

    QPushButton *add = styledButton(msg(MessageKey::addParty));
    QPushButton *remove = styledButton(msg(MessageKey::delete_), u"danger"_s);
    QPushButton *close = styledButton(msg(MessageKey::close));
    QPushButton *save = styledButton(msg(MessageKey::saveAction), u"primary"_s);
    add->setObjectName(u"party-new"_s);
    remove->setObjectName(u"delete"_s);
    close->setObjectName(u"close"_s);
    save->setObjectName(u"save"_s);
    // A new party's form has nothing to delete.
    remove->setEnabled(edited != nullptr);
    column->addWidget(actionRow({add, remove, close, save}));

    QObject::connect(add, &QPushButton::clicked, add,
                     [&state, &modal, &ui] { buildDialog(state, modal, ui, QString()); });
    QObject::connect(close, &QPushButton::clicked, close, [&modal] { modal.closeModal(); });
    QObject::connect(save, &QPushButton::clicked, save, [&state, &modal, &ui, c, colour, editedId] {
        Party record;
        record.name = fieldText(c.name).trimmed();
        record.company = fieldText(c.company).trimmed();
        // A party needs a name or a company: with both empty the message goes to showValidation
        // together with the name field, and a false result ends the save without a commit.
        if (!showValidation(c.error,
                            record.name.isEmpty() && record.company.isEmpty()
                                ? std::optional(msg(MessageKey::partyRequired))
                                : std::nullopt,
                            c.name))
            return;
        // A new party gets a fresh id; an edited one keeps its own, so storeParty replaces it
        // instead of appending.
        record.id = editedId.isEmpty() ? newId() : editedId;
        record.contact = fieldText(c.contact).trimmed();
        record.phone = fieldText(c.phone).trimmed();
        record.color = *colour;
        state.commit([record](ProjectDocument &document) { storeParty(document, record); });
        // The rebuild keeps the saved party selected, so its chip shows the new name and colour at
        // once.
        buildDialog(state, modal, ui, record.id);
    });
    // Becomes null once this build's panel is deleted by a rebuild or by closing.
    const QPointer<DialogPanel> shown(panel);
    QObject::connect(remove, &QPushButton::clicked, remove, [&state, &modal, &ui, editedId, shown] {
        ui.confirm(msg(MessageKey::deleteParty), [&state, &modal, &ui, editedId, shown](bool yes) {
            // The answer may come after the dialog was closed or rebuilt.
            if (!yes || !shown || modal.panel() != shown)
                return;
            state.commit(
                [editedId](ProjectDocument &document) { removeParty(document, editedId); });
            // After the delete the first remaining party is selected, or an empty new-party form
            // when none are left.
            const RecordList<Party> &left = state.file().parties;
            buildDialog(state, modal, ui, left.isEmpty() ? QString() : left.first().id);
        });
    });

    // At its width before it is shown: a rebuild replaces a shown panel, and the layer centres
    // the new one by the size it has then.
    panel->setFixedWidth(modal.panelWidth(560));
    modal.showPanel(panel);
    // Focus is set here after showing, as showPanel gives the panel no focus handling of its own.
    c.name->setFocus(Qt::OtherFocusReason);
}

} // namespace

void openPartiesDialog(AppState &state, ModalDialog &modal, HostUi &ui, const QString &partyId)
{
    const RecordList<Party> &parties = state.file().parties;
    QString selected = partyId;
    // Only an empty id falls back to the first party; a non-empty one is passed on unchecked.
    if (selected.isEmpty() && !parties.isEmpty())
        selected = parties.first().id;
    buildDialog(state, modal, ui, selected);
}

} // namespace wendra
