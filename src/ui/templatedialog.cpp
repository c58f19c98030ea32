/*
 * Builds two modal dialogs around project templates. The picker first fills its list with the
 * shipped templates alone, then asks Persistence for the user's own and refills when that answer
 * arrives. Create, Enter or a double click turn the current item's source into a new project;
 * Remove asks to confirm, removes an own template and lists again. The save dialog checks the
 * typed name, closes, then lists the templates to find one with the same file name, asking before
 * it is replaced. A reply that arrives after the picker is gone finds a null QPointer and changes
 * nothing.
 */
#include "templatedialog.h"

#include "core/appstate.h"
#include "core/hostui.h"
#include "core/persistence.h"
#include "dialogform.h"
#include "document/vocabulary.h"
#include "host/templatestore.h"
#include "longtextfield.h"
#include "modaldialog.h"
#include "templates/templates.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

constexpr int sourceRole = Qt::UserRole;      // the resource or file to make the project from
// Null on shipped templates and on headings; the dialog checks this to enable Remove and to refuse
// a removal.
constexpr int ownNameRole = Qt::UserRole + 1; // the name of one of the user's own templates

// Headings get no item flags, so they cannot be selected or activated; the dialog reads
// NoItemFlags as a heading, to disable Create and to ignore activation.
void addHeading(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(Qt::NoItemFlags);
    QFont font = list->font();
    font.setBold(true);
    item->setFont(font);
}

// The list of the dialog: the shipped templates, then the user's own as the host lists them.
void fillTemplates(QListWidget *list, const TemplateList &own)
{
    // The current source is kept across the clear, so a refill after a removal, or when the host's
    // list arrives, stays on the same template while it is still listed.
    const QString chosen =
        list->currentItem() ? list->currentItem()->data(sourceRole).toString() : QString();
    list->clear();
    addHeading(list, msg(MessageKey::templatesShipped));
    for (const ShippedTemplate &shipped : shippedTemplates()) {
        auto *item = new QListWidgetItem(msg(shipped.name), list);
        item->setData(sourceRole, shipped.resource);
    }
    if (!own.templates.isEmpty()) {
        addHeading(list, msg(MessageKey::templatesOwn));
        for (const UserTemplate &entry : own.templates) {
            auto *item = new QListWidgetItem(entry.name, list);
            item->setData(sourceRole, entry.path);
            item->setData(ownNameRole, entry.name);
        }
    }
    // Row 0 is always the shipped heading, so row 1 is the first entry after it. The loop then
    // moves to the row whose source matches the remembered one; with nothing remembered, that
    // first entry stays chosen.
    list->setCurrentRow(1);
    for (int row = 0; row < list->count(); ++row) {
        if (!chosen.isEmpty() && list->item(row)->data(sourceRole).toString() == chosen)
            list->setCurrentRow(row);
    }
}

} // namespace

void openTemplateDialog(ModalDialog &modal, Persistence &persistence, HostUi &ui)
{
    auto *panel = new DialogPanel;
    setStyleClasses(panel, u"dialog templates-dialog"_s);
    panel->setProperty("preferredWidth", 460);
    QVBoxLayout *column = panel->headedColumn(msg(MessageKey::newFromTemplate));
    auto *list = new QListWidget;
    list->setObjectName(u"templates-list"_s);
    list->setMinimumHeight(240);
    column->addWidget(list, 1);
    column->addSpacing(14);

    QPushButton *remove = styledButton(msg(MessageKey::templateRemove), u"danger"_s);
    QPushButton *cancel = styledButton(msg(MessageKey::cancel));
    QPushButton *create = styledButton(msg(MessageKey::templateCreate), u"primary"_s);
    remove->setObjectName(u"template-remove"_s);
    cancel->setObjectName(u"templates-cancel"_s);
    create->setObjectName(u"template-create"_s);
    remove->setEnabled(false);
    column->addWidget(actionRow({remove, cancel, create}));

    // The list is held weakly: a listTemplates reply may arrive after the dialog has closed, and
    // then it fills nothing.
    const QPointer<QListWidget> target(list);
    const auto reload = [&persistence, target] {
        persistence.listTemplates([target](const TemplateList &own) {
            if (target)
                fillTemplates(target, own);
        });
    };
    // Refills change the current item too, so both buttons follow each reload; with no current
    // item, both are disabled.
    QObject::connect(list, &QListWidget::currentItemChanged, panel,
                     [remove, create](const QListWidgetItem *item) {
                         create->setEnabled(item && item->flags() != Qt::NoItemFlags);
                         remove->setEnabled(item && !item->data(ownNameRole).isNull());
                     });
    // The source is copied before the modal closes, so the item is not read after closing.
    const auto createChosen = [&modal, &persistence, target] {
        const QListWidgetItem *item = target ? target->currentItem() : nullptr;
        if (!item || item->flags() == Qt::NoItemFlags)
            return;
        const QString source = item->data(sourceRole).toString();
        modal.closeModal();
        persistence.newFromTemplateCommand(source);
    };
    QObject::connect(create, &QPushButton::clicked, panel, createChosen);
    QObject::connect(list, &QListWidget::itemActivated, panel, createChosen);
    // The confirmation answers through a callback, so the name is copied by value. The list is
    // reloaded whether or not the removal succeeded.
    QObject::connect(remove, &QPushButton::clicked, panel, [&persistence, &ui, target, reload] {
        const QListWidgetItem *item = target ? target->currentItem() : nullptr;
        if (!item || item->data(ownNameRole).isNull())
            return;
        const QString name = item->data(ownNameRole).toString();
        ui.confirm(msg(MessageKey::templateRemoveConfirm).arg(name),
                   [&persistence, name, reload](bool yes) {
                       if (yes)
                           persistence.removeTemplate(name, [reload](bool) { reload(); });
                   });
    });
    QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });
    panel->onEscape = [&modal] { modal.closeModal(); };

    // An empty own list shows the shipped templates, with one chosen at once; the reload after
    // showing adds the user's own.
    fillTemplates(list, {});
    modal.showPanel(panel);
    list->setFocus(Qt::OtherFocusReason);
    reload();
}

void openSaveTemplateDialog(const AppState &state, ModalDialog &modal, Persistence &persistence,
                            HostUi &ui)
{
    auto *form = new DialogForm;
    QLineEdit *name = textField(state.file().project.name.trimmed());
    name->setObjectName(u"template-name"_s);
    form->addRow(msg(MessageKey::templateName), name);
    QLabel *error = form->addErrorLine();

    const auto save = [&modal, &persistence, &ui, name, error] {
        // simplified trims the ends and collapses inner whitespace, so "  Bouw   plan " is kept as
        // "Bouw plan".
        const QString chosen = fieldText(name).simplified();
        // A name whose file name comes out empty is refused with a message, and the dialog stays
        // open.
        const std::optional<QString> message =
            templateFileName(chosen).isEmpty()
                ? std::optional<QString>(msg(MessageKey::templateNameRequired))
                : std::nullopt;
        if (!showValidation(error, message, name))
            return false;
        modal.closeModal();
        // Names are compared by file name, not as typed, so two names that map to the same file
        // count as one template and the user is asked before it is replaced.
        persistence.listTemplates([&persistence, &ui, chosen](const TemplateList &own) {
            const QString file = templateFileName(chosen);
            const bool taken = std::any_of(own.templates.cbegin(), own.templates.cend(),
                                           [&file](const UserTemplate &entry) {
                                               return templateFileName(entry.name) == file;
                                           });
            if (!taken) {
                persistence.saveAsTemplate(chosen);
                return;
            }
            ui.confirm(msg(MessageKey::templateReplace).arg(chosen),
                       [&persistence, chosen](bool yes) {
                           if (yes)
                               persistence.saveAsTemplate(chosen);
                       });
        });
        // The same lambda serves the save button and is also handed to openDialog; true reports
        // that the dialog closed and the save went ahead.
        return true;
    };
    QPushButton *cancel = styledButton(msg(MessageKey::cancel));
    QPushButton *submit = styledButton(msg(MessageKey::save), u"primary"_s);
    submit->setObjectName(u"template-save"_s);
    QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });
    QObject::connect(submit, &QPushButton::clicked, &modal, save);
    modal.openDialog(msg(MessageKey::saveAsTemplate), form, actionRow({cancel, submit}), save);
}

} // namespace wendra
