/*
 * Builds and runs the project settings dialog: text and date fields for the project record, a logo
 * block with a live preview, the baseline row, the calendar section, then Cancel and Save. Logo
 * changes stay in a shared string and reach the document only when Save passes validation, while
 * the baseline buttons commit at once. Save trims the fields and validates the name and period. It
 * points a message at the field it concerns, or else commits a new ProjectInfo and closes the
 * dialog. When the dialog opens with a message, the focus goes to the field that message names.
 */
#include "projectsettings.h"

#include "baselinecommands.h"
#include "calendarsection.h"
#include "core/appstate.h"
#include "core/hostui.h"
#include "dialogform.h"
#include "document/baselineedits.h"
#include "document/validation.h"
#include "document/vocabulary.h"
#include "flowlayout.h"
#include "logo/logopicture.h"
#include "longtextfield.h"
#include "modaldialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The preview label has a fixed size, and the logo image is fitted into a box 12 px narrower and 8
// px lower inside it.
constexpr QSize previewSize{180, 72};
constexpr QSize previewImageBox{168, 64};

// The file chooser's filter: the three image kinds the import takes, in either letter case.
QList<FileFilter> logoFilters()
{
    QStringList extensions;
    // Each extension is listed in lower and upper case, as png and PNG and so on, eight patterns
    // in all.
    for (const char *ext : {"png", "jpg", "jpeg", "svg"}) {
        extensions.append(QLatin1String(ext));
        extensions.append(QString::fromLatin1(ext).toUpper());
    }
    return {FileFilter{u"Afbeeldingen"_s, extensions}};
}

// Held by value in the save handler, and used by fieldOf to map a validation message to its
// control.
struct SettingsControls
{
    QLineEdit *name;
    QLineEdit *company;
    QLineEdit *projectNumber;
    QLineEdit *address;
    QPlainTextEdit *description;
    DateField *start;
    DateField *end;
    QLabel *preview;
    QLabel *error;
};

// Shows `logo` in the preview, or "Geen logo".
void showLogo(QLabel *preview, const QString &logo, const QString &altText)
{
    // An empty logo skips decoding, and a logo that fails to decode is treated like no logo.
    const QImage image =
        logo.isEmpty() ? QImage() : logoImage(logo, previewImageBox, preview->devicePixelRatioF());
    if (image.isNull()) {
        preview->setPixmap({});
        preview->setText(msg(MessageKey::noLogo));
        // The muted style class marks the placeholder text and is removed again once an image is
        // shown.
        setStyleClasses(preview, u"muted"_s);
        preview->setAccessibleName(msg(MessageKey::noLogo));
        return;
    }
    preview->setText({});
    preview->setPixmap(QPixmap::fromImage(image));
    setStyleClasses(preview, QString());
    preview->setAccessibleName(altText);
}

// The control a validation message of the project record is about.
QWidget *fieldOf(const SettingsControls &c, const QString &message)
{
    // An invalid-date message points at the end field when the start has a value, otherwise at the
    // start. Any other message, known or not, points at the name.
    if (message == msg(MessageKey::dateInvalid))
        return c.start->value() ? c.end : c.start;
    if (message == msg(MessageKey::endBeforeStart))
        return c.end;
    return c.name;
}

// The baseline's row: what there is, and taking or removing it at once (each one undo step,
// apart from the dialog's own save).
QWidget *baselineBlock(AppState &state, HostUi &ui)
{
    auto *block = new QWidget;
    block->setObjectName(u"baseline-block"_s);
    auto *line = new FlowLayout(block, 8);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *status = new QLabel;
    status->setObjectName(u"baseline-status"_s);
    QPushButton *take = styledButton(msg(MessageKey::baselineTake));
    QPushButton *remove = styledButton(msg(MessageKey::baselineRemove));
    take->setObjectName(u"baseline-take"_s);
    remove->setObjectName(u"baseline-remove"_s);
    line->addWidget(status);
    line->addWidget(take);
    line->addWidget(remove);
    // show reads the baseline from the state each time, so after take or remove it reflects what
    // was committed. Remove is enabled only while a baseline exists.
    const auto show = [&state, status, remove] {
        const std::optional<Baseline> &baseline = state.file().baseline;
        status->setText(
            baseline ? msg(MessageKey::baselineTakenOn).arg(formatDateLong(baseline->takenOn))
                     : msg(MessageKey::baselineNone));
        remove->setEnabled(baseline.has_value());
    };
    show();
    // Each handler runs its command and then refreshes this row. The state and ui references are
    // captured and must outlive these buttons.
    QObject::connect(take, &QPushButton::clicked, take, [&state, &ui, show] {
        takeBaselineCommand(state, ui);
        show();
    });
    QObject::connect(remove, &QPushButton::clicked, remove, [&state, show] {
        removeBaselineCommand(state);
        show();
    });
    return block;
}

} // namespace

void openProjectSettings(AppState &state, ModalDialog &modal, HostUi &ui,
                         const ImportLogo &importLogo, const QString &message)
{
    const ProjectInfo &project = state.file().project;
    // The logo is the one field held outside the controls until the dialog is saved.
    auto logo = std::make_shared<QString>(project.logo);
    // The alt text uses the company name as it was when the dialog opened; editing the company
    // field does not change it.
    const QString altText = project.company.isEmpty() ? msg(MessageKey::logo) : project.company;

    auto *form = new DialogForm;
    SettingsControls c{};
    c.name = textField(project.name);
    c.company = textField(project.company);
    c.projectNumber = textField(project.projectNumber);
    c.address = textField(project.address);
    c.description = multiLineField(project.description);
    c.start = new DateField(project.startDate);
    c.end = new DateField(project.endDate);
    c.name->setObjectName(u"project-name"_s);
    c.company->setObjectName(u"project-company-field"_s);
    c.projectNumber->setObjectName(u"project-number"_s);
    c.address->setObjectName(u"project-address"_s);
    c.description->setObjectName(u"project-description"_s);
    c.start->setObjectName(u"project-start"_s);
    c.end->setObjectName(u"project-end"_s);

    auto *block = new QWidget;
    block->setObjectName(u"logo-block"_s);
    auto *blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(8);
    c.preview = new QLabel;
    c.preview->setObjectName(u"logo-preview"_s);
    c.preview->setFixedSize(previewSize);
    c.preview->setAlignment(Qt::AlignCenter);
    blockColumn->addWidget(c.preview);
    auto *logoActions = new QWidget;
    logoActions->setObjectName(u"logo-actions"_s);
    auto *actionLine = new FlowLayout(logoActions, 8);
    actionLine->setContentsMargins(0, 0, 0, 0);
    actionLine->setSpacing(8);
    QPushButton *upload = styledButton(msg(MessageKey::uploadLogo));
    QPushButton *replace = styledButton(msg(MessageKey::replaceLogo));
    QPushButton *remove = styledButton(msg(MessageKey::removeLogo));
    upload->setObjectName(u"logo-upload"_s);
    replace->setObjectName(u"logo-replace"_s);
    remove->setObjectName(u"logo-remove"_s);
    actionLine->addWidget(upload);
    actionLine->addWidget(replace);
    actionLine->addWidget(remove);
    blockColumn->addWidget(logoActions);
    showLogo(c.preview, *logo, altText);

    form->addRow(msg(MessageKey::projectName), c.name);
    form->addRow(msg(MessageKey::company), c.company);
    form->addRow(msg(MessageKey::projectNumber), c.projectNumber);
    form->addRow(msg(MessageKey::address), c.address);
    form->addRow(msg(MessageKey::description), c.description, true);
    form->addRow(msg(MessageKey::start), c.start);
    form->addRow(msg(MessageKey::end), c.end);
    form->addRow(msg(MessageKey::logo), block, true);
    form->addRow(msg(MessageKey::baseline), baselineBlock(state, ui), true);
    addCalendarSection(form, state);
    c.error = form->addErrorLine();
    // The error line starts with the message passed in, which is empty unless the dialog was
    // reopened after a refused save.
    c.error->setText(message);

    // Uploading and replacing are one action: choose a file, import it, show it.
    upload->setEnabled(bool(importLogo));
    // Upload and replace are disabled when no importer is given.
    replace->setEnabled(bool(importLogo));
    // These are guarded pointers, because the file chooser answers asynchronously and the dialog
    // may be gone by then.
    const QPointer<QLabel> preview(c.preview);
    const QPointer<QLabel> error(c.error);
    // The error line also carries the form's validation message; removing the logo takes away
    // only the message of a refused logo file.
    auto logoError = std::make_shared<QString>();
    // Clears the error line only if it still shows the logo error, so a validation message written
    // over it since is left alone. Example: a refused file sets both to its error, then a failed
    // save replaces the line, so removing the logo keeps the save's message.
    const auto clearLogoError = [error, logoError] {
        if (error && !logoError->isEmpty() && error->text() == *logoError)
            error->clear();
        logoError->clear();
    };
    const auto chooseLogo = [&ui, importLogo, logo, preview, error, altText, logoError] {
        ui.askOpenPath(msg(MessageKey::logo), logoFilters(),
                       [importLogo, logo, preview, error, altText, logoError](const auto &path) {
                           // The dialog may have closed while the chooser was open.
                           if (!path || !preview || !error)
                               return;
                           const LogoImport result = importLogo(*path);
                           if (!result.error.isEmpty()) {
                               *logoError = result.error;
                               error->setText(result.error);
                               return;
                           }
                           *logo = result.dataUrl;
                           // A successful import clears the whole error line, a validation message
                           // included.
                           error->clear();
                           showLogo(preview, *logo, altText);
                       });
    };
    QObject::connect(upload, &QPushButton::clicked, upload, chooseLogo);
    QObject::connect(replace, &QPushButton::clicked, replace, chooseLogo);
    QObject::connect(remove, &QPushButton::clicked, remove,
                     [logo, preview, altText, clearLogoError] {
                         logo->clear();
                         clearLogoError();
                         showLogo(preview, *logo, altText);
                     });

    // Returns false to keep the dialog open, or true after committing and closing. The same
    // handler is also passed to openDialog.
    const auto save = [&state, &modal, c, logo] {
        ProjectInfo next;
        // Text fields are trimmed before validation, so a name made only of spaces is validated as
        // an empty string.
        next.name = fieldText(c.name).trimmed();
        next.company = fieldText(c.company).trimmed();
        next.projectNumber = fieldText(c.projectNumber).trimmed();
        next.address = fieldText(c.address).trimmed();
        next.description = fieldText(c.description).trimmed();
        const std::optional<Day> start = c.start->value();
        const std::optional<Day> end = c.end->value();
        const std::optional<QString> problem = validateProject(next.name, start, end);
        // showValidation gets the control the message is about, or null when there is no problem.
        // A false result returns before anything is committed.
        if (!showValidation(c.error, problem, problem ? fieldOf(c, *problem) : nullptr))
            return false;
        // The dates are read only after validation, which is relied on to have refused a missing
        // start or end.
        next.startDate = *start;
        next.endDate = *end;
        next.logo = *logo;
        const ProjectInfo &current = state.file().project;
        // Only a new period moves the chart: it then opens at the project's start.
        if (next.startDate != current.startDate || next.endDate != current.endDate)
            state.view().requestScroll(ScrollRequest::Opening);
        // The whole project record is replaced in one commit.
        state.commit([next](ProjectDocument &document) { document.project = next; });
        modal.closeModal();
        return true;
    };

    QPushButton *cancel = styledButton(msg(MessageKey::cancel));
    QPushButton *saveButton = styledButton(msg(MessageKey::saveAction), u"primary"_s);
    cancel->setObjectName(u"cancel"_s);
    saveButton->setObjectName(u"save"_s);
    QObject::connect(cancel, &QPushButton::clicked, cancel, [&modal] { modal.closeModal(); });
    QObject::connect(saveButton, &QPushButton::clicked, saveButton, save);
    modal.openDialog(msg(MessageKey::settingsTitle), form, actionRow({cancel, saveButton}), save);
    // Opened by a save that found the record invalid: at the field the message names.
    if (!message.isEmpty())
        fieldOf(c, message)->setFocus(Qt::OtherFocusReason);
}

} // namespace wendra
