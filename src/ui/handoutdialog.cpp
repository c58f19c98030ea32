/*
 * Builds the handout export dialog and turns its choices into files. Its save step checks that the
 * document has parties and a valid first day, and works out the date window. It then gathers one
 * handout per selected party, closes the dialog and saves. The single-PDF choice writes every
 * handout into one file. Each other choice goes through saveEach, which asks for one path and
 * writes one file per party beside it.
 */
#include "handoutdialog.h"

#include "core/filenames.h"
#include "core/hostui.h"
#include "dialogform.h"
#include "document/operations.h"
#include "document/vocabulary.h"
#include "exportsaving.h"
#include "modaldialog.h"
#include "print/engine/csvexport.h"
#include "print/engine/icalendar.h"
#include "print/handoutpainter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// The file extension and the file-dialog filter name of an export format.
struct Output
{
    QString extension;
    QString filterName;
};

// Any format other than csv or ics maps to PDF, including an unknown one; the caller passes "pdf"
// for the per-party PDF choice.
Output outputOf(const QString &format)
{
    if (format == "csv"_L1)
        return {u"csv"_s, u"CSV"_s};
    if (format == "ics"_L1)
        return {u"ics"_s, u"iCalendar"_s};
    return {u"pdf"_s, u"PDF"_s};
}

// CSV and iCalendar hold one party each and read only the first handout, so saveEach passes
// one-element lists; the PDF takes all the handouts it is given.
ExportData handoutData(const ProjectDocument &document, const QString &format,
                       const QList<Handout> &handouts)
{
    if (format == "csv"_L1)
        return handoutCsvText(document, handouts.constFirst());
    if (format == "ics"_L1)
        return handoutCalendar(document, handouts.constFirst(), Day::today());
    return handoutPdf(document, handouts);
}

// A null handout stands for a file with several parties and gets the handout title instead of a
// party name; an unnamed project gets the unnamed text.
QString fileNameFor(const ProjectDocument &document, const Handout *handout, const QString &ext)
{
    const QString project =
        document.project.name.isEmpty() ? msg(MessageKey::unnamed) : document.project.name;
    const QString what = handout ? partyDisplayName(handout->party) : msg(MessageKey::handoutTitle);
    return filenames::safeFileName(project + u' ' + what, ext);
}

// Saves the files one after the other: the user picks where the first goes, the others go
// beside it under their own party's name.
void saveEach(HostUi &ui, QObject *context, const ProjectDocument &document, const QString &format,
              const QList<Handout> &handouts)
{
    const Output output = outputOf(format);
    askExportPath(
        ui, context, fileNameFor(document, &handouts.constFirst(), output.extension),
        output.extension, output.filterName,
        [&ui, context, document, format, handouts, output](const std::optional<QString> &path) {
            // A cancelled prompt writes none of the files.
            if (!path)
                return;
            const QDir folder = QFileInfo(*path).dir();
            for (qsizetype i = 0; i < handouts.size(); ++i) {
                const QString target =
                    i == 0 ? *path
                           : folder.filePath(fileNameFor(document, &handouts[i], output.extension));
                // Each file is written on its own, and only a failed write is reported, with a
                // toast naming its path.
                writeExport(ui, context, target, handoutData(document, format, {handouts[i]}),
                            [&ui](const ExportResult &written) {
                                if (written.outcome == ExportResult::Outcome::Failed)
                                    ui.showToast(exportFailureText(written.path));
                            });
            }
        });
}

} // namespace

void openHandoutDialog(const ProjectDocument &document, ModalDialog &modal, HostUi &ui,
                       QObject *context, const QString &partyId)
{
    auto *form = new DialogForm;
    // The empty id means all parties: the save step keeps every party when the chosen id is empty.
    QList<QPair<QString, QString>> parties = {{QString(), msg(MessageKey::handoutAllParties)}};
    for (const Party &party : document.parties)
        parties.append({party.id, partyDisplayName(party)});
    QComboBox *party = choiceList(parties, partyId);
    // The first day defaults to the Monday of the current week.
    auto *from = new DateField(mondayOf(Day::today()));
    QList<QPair<QString, QString>> weekChoices;
    // The data of each week count is its number as text, read back with toInt when the date window
    // is built.
    for (int weeks = 1; weeks <= 12; ++weeks)
        weekChoices.append({QString::number(weeks), QString::number(weeks)});
    weekChoices.append({u"all"_s, msg(MessageKey::handoutWholeProject)});
    QComboBox *weeks = choiceList(weekChoices, u"3"_s);
    QComboBox *format = choiceList({{u"pdf"_s, msg(MessageKey::handoutPdfOne)},
                                    {u"pdf-each"_s, msg(MessageKey::handoutPdfEach)},
                                    {u"csv"_s, msg(MessageKey::handoutCsvEach)},
                                    {u"ics"_s, msg(MessageKey::handoutIcsEach)}},
                                   u"pdf"_s);
    party->setObjectName(u"handout-party"_s);
    from->setObjectName(u"handout-from"_s);
    weeks->setObjectName(u"handout-weeks"_s);
    format->setObjectName(u"handout-format"_s);
    form->addRow(msg(MessageKey::party), party);
    form->addRow(msg(MessageKey::handoutFrom), from);
    form->addRow(msg(MessageKey::handoutWeeks), weeks);
    form->addRow(msg(MessageKey::handoutFormat), format);
    QLabel *error = form->addErrorLine();
    // The whole project needs no first day.
    const auto followWeeks = [from, weeks] {
        from->setEnabled(weeks->currentData().toString() != "all"_L1);
    };
    QObject::connect(weeks, &QComboBox::currentIndexChanged, from, followWeeks);

    const auto save = [&modal, &ui, context, document, party, from, weeks, format, error] {
        // Returning false keeps the dialog open, with the message shown at the field concerned.
        if (document.parties.isEmpty()) {
            showValidation(error, msg(MessageKey::handoutNoParties), party);
            return false;
        }
        const bool whole = weeks->currentData().toString() == "all"_L1;
        if (!whole && !showValidation(error,
                                      !from->value() ? std::optional(msg(MessageKey::dateInvalid))
                                                     : std::nullopt,
                                      from->edit()))
            return false;
        const HandoutWindow window = whole
                                         ? wholeProjectWindow(document)
                                         : weeksFrom(*from->value(), weeks->currentData().toInt());
        QList<Handout> handouts;
        const QString chosen = party->currentData().toString();
        // Handouts follow the document's party order, whichever party was picked.
        for (const Party &each : document.parties) {
            if (chosen.isEmpty() || each.id == chosen)
                handouts.append(handoutFor(document, each, window));
        }
        const QString kind = format->currentData().toString();
        // The dialog closes before any save prompt opens.
        modal.closeModal();
        if (kind == "pdf"_L1) {
            // With exactly one handout the file is named after its party; with several, after the
            // handout title.
            const Handout *only = handouts.size() == 1 ? &handouts.constFirst() : nullptr;
            saveExport(ui, context, fileNameFor(document, only, u"pdf"_s), u"pdf"_s, u"PDF"_s,
                       handoutPdf(document, handouts), [&ui](const ExportResult &written) {
                           if (written.outcome == ExportResult::Outcome::Failed)
                               ui.showToast(exportFailureText(written.path));
                       });
        } else {
            // The per-party PDF choice is passed on as the pdf format; csv and ics pass through
            // unchanged.
            saveEach(ui, context, document, kind == "pdf-each"_L1 ? u"pdf"_s : kind, handouts);
        }
        return true;
    };
    QPushButton *cancel = styledButton(msg(MessageKey::cancel));
    QPushButton *submit = styledButton(msg(MessageKey::export_), u"primary"_s);
    QObject::connect(cancel, &QPushButton::clicked, &modal, [&modal] { modal.closeModal(); });
    QObject::connect(submit, &QPushButton::clicked, &modal, save);
    modal.openDialog(msg(MessageKey::handoutTitle), form, actionRow({cancel, submit}), save);
}

} // namespace wendra
