/*
 * Builds the export dialog's controls, keeps them in step with the document's print settings, and
 * drives the preview, printing and PDF export from them. The constructor builds the layout and
 * fills the controls through showControls. Each later change goes through changed: it reads the
 * controls back with chosenSettings, stores them as one undo step when they differ, and lays the
 * preview out again. Printing and the PDF both take their pages from laidOut, so they use the
 * layout the preview holds for those settings, laid out again only when it is stale. fitToWindow
 * is installed as sizeFor and switches between two side-by-side columns and one stacked column,
 * setting control heights by window width.
 */
#include "exportdialog.h"

#include "core/appstate.h"
#include "core/hostui.h"
#include "dialogform.h"
#include "document/validation.h"
#include "document/vocabulary.h"
#include "exportsaving.h"
#include "print/engine/printsettingsentry.h"
#include "printpreview.h"
#include "style/styletokens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wendra {

namespace {

// Width the fields column is fixed to in a wide window; in a narrow one fitToWindow lifts the
// limit.
constexpr int fieldsWidth = 280;
constexpr int fieldsRightPadding = 4;
constexpr int columnGap = 14;
// Upper bound of the dialog in a wide window, e.g. a 1400×1000 window gives min(1100, 1376) by
// min(820, 976), so 1100×820.
constexpr QSize largest(1100, 820);
constexpr int windowRoom = 24;     // the dialog keeps this much of the window free each way
constexpr int narrowWindow = 800;  // and from here down fills it but for
constexpr int narrowRoom = 16;     // this much,
constexpr int narrowPreview = 240; // stacking the preview, at least this high, under the fields
constexpr int touchWindow = 1099;  // from here down the controls are touch-sized
// A window 1099 wide or narrower gets 40-pixel controls and one 1100 wide gets 28, so touch sizes
// start above the width at which the columns stack.
constexpr int controlHeight = 28;
constexpr int touchControlHeight = 40;

// Each paper uses the same text as item data and as label, so select can find a size by its
// toText.
QList<QPair<QString, QString>> paperChoices()
{
    QList<QPair<QString, QString>> choices;
    for (PaperSize size : paperOrder())
        choices.append({toText(size), toText(size)});
    return choices;
}

// Reads the selected item's data key, not its label, and parses it with fromText; a key that does
// not parse gives a default-constructed T.
template<typename T> T chosen(const QComboBox *list, std::optional<T> (*fromText)(const QString &))
{
    return fromText(list->currentData().toString()).value_or(T{});
}

// Signals are blocked so setting a list from stored settings does not run changed, which would
// store and re-render; a value not in the list selects the first item.
void select(QComboBox *list, const QString &value)
{
    const QSignalBlocker quiet(list);
    const int index = list->findData(value);
    list->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

ExportDialog::ExportDialog(AppState &state, ModalDialog &modal, HostUi &ui,
                           PrintDialogRunner askPrinter)
    : m_state(state), m_modal(modal), m_ui(ui), m_askPrinter(std::move(askPrinter))
{
    setStyleClasses(this, u"dialog export-dialog"_s);
    setAccessibleName(msg(MessageKey::exportSettings));
    setStyleSheet(u"QLabel[class~=\"export-label\"], #preview-heading "
                  "{ color: %1; font-size: 12px; }"
                  "#full-page-text { font-size: 12.5px; }"
                  "#recommend-text { color: %2; }"
                  "#recommend-heading { font-weight: 700; }"_s.arg(
                      styleColour(tokens::muted), styleColour(tokens::strongText)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(0);
    column->addWidget(dialogHeading(msg(MessageKey::exportSettings)));
    column->addSpacing(14);

    // Side by side; in a narrow window one column that scrolls as a whole.
    auto *body = new QWidget;
    body->setObjectName(u"export-layout"_s);
    // Kept as a member so fitToWindow can turn the two columns into one stacked column.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, body);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(columnGap);

    m_fields = new QWidget;
    m_fields->setObjectName(u"export-fields"_s);
    buildFields(m_fields);
    m_fieldsScroll = new QScrollArea;
    // The fields get their own scroll area, so in a wide window they scroll inside their
    // fixed-width column while the preview stays put.
    m_columns->addWidget(plainScroller(m_fieldsScroll, m_fields));

    auto *previewWrap = new QWidget;
    previewWrap->setObjectName(u"export-preview-wrap"_s);
    auto *previewColumn = new QVBoxLayout(previewWrap);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(6);
    auto *previewHeading = new QLabel(msg(MessageKey::preview));
    previewHeading->setObjectName(u"preview-heading"_s);
    previewColumn->addWidget(previewHeading);
    m_preview = new PrintPreview;
    previewColumn->addWidget(m_preview, 1);
    // Stretch 1 gives the preview all the room the fields column does not take, across or down
    // depending on the direction.
    m_columns->addWidget(previewWrap, 1);

    auto *bodyScroll = new QScrollArea;
    bodyScroll->setObjectName(u"export-body"_s);
    // The body as a whole also scrolls, which the stacked narrow layout needs when fields and
    // preview together are taller than the dialog.
    column->addWidget(plainScroller(bodyScroll, body), 1);
    column->addSpacing(14);

    QPushButton *closeButton = styledButton(msg(MessageKey::close));
    QPushButton *printButton = styledButton(msg(MessageKey::print));
    QPushButton *pdfButton = styledButton(msg(MessageKey::exportPdfAction), u"primary"_s);
    closeButton->setObjectName(u"close"_s);
    printButton->setObjectName(u"print"_s);
    pdfButton->setObjectName(u"export-pdf"_s);
    connect(closeButton, &QPushButton::clicked, this, &ExportDialog::close);
    connect(printButton, &QPushButton::clicked, this, &ExportDialog::print);
    connect(pdfButton, &QPushButton::clicked, this, &ExportDialog::exportPdf);
    column->addWidget(actionRow({closeButton, printButton, pdfButton}));

    // Escape goes through close, so a number still being typed is stored before the dialog goes.
    onEscape = [this] { close(); };
    // fitToWindow also sets control heights and the column direction while it computes the size,
    // so the layout follows each window size it is asked about.
    sizeFor = [this](QSize window) { return fitToWindow(window); };
    // Fills the controls from the stored settings with their signals blocked, so opening stores
    // nothing; openExportDialog renders the first preview.
    showControls(m_state.file().print);
}

// Stacks a label over its control; the label's buddy is the control, so the label's mnemonic moves
// focus to it.
QWidget *ExportDialog::field(const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    setStyleClasses(box, u"export-field"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(3);
    auto *text = new QLabel(label);
    setStyleClasses(text, u"export-label"_s);
    text->setBuddy(control);
    layout->addWidget(text);
    layout->addWidget(control);
    return box;
}

void ExportDialog::buildFields(QWidget *column)
{
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, fieldsRightPadding, 0);
    layout->setSpacing(0);

    auto *recommend = new QFrame;
    recommend->setObjectName(u"recommend"_s);
    setStyleClasses(recommend, u"recommend"_s);
    recommend->setAttribute(Qt::WA_StyledBackground);
    auto *box = new QVBoxLayout(recommend);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *heading = new QLabel(msg(MessageKey::recommended));
    heading->setObjectName(u"recommend-heading"_s);
    box->addWidget(heading);
    box->addSpacing(4);
    m_recommendation = new QLabel;
    m_recommendation->setObjectName(u"recommend-text"_s);
    m_recommendation->setWordWrap(true);
    box->addWidget(m_recommendation);
    box->addSpacing(8);
    QPushButton *use = styledButton(msg(MessageKey::useRecommendation));
    use->setObjectName(u"use-recommendation"_s);
    connect(use, &QPushButton::clicked, this, &ExportDialog::useRecommendation);
    box->addWidget(use, 0, Qt::AlignLeft);
    layout->addWidget(recommend);

    // Every list holds a fixed key as item data and a translated label as text; chosen and select
    // work only on the keys.
    m_paper = choiceList(paperChoices(), {});
    m_orientation = choiceList({{u"auto"_s, msg(MessageKey::orientationAuto)},
                                {u"landscape"_s, msg(MessageKey::landscape)},
                                {u"portrait"_s, msg(MessageKey::portrait)}},
                               {});
    m_fit = choiceList({{u"auto"_s, msg(MessageKey::fitAuto)},
                        {u"width"_s, msg(MessageKey::fitWidth)},
                        {u"height"_s, msg(MessageKey::fitHeight)},
                        {u"actual"_s, msg(MessageKey::fitActual)},
                        {u"custom"_s, msg(MessageKey::fitCustom)}},
                       {});
    m_scale = new NumberField(25, 400);
    m_margins = choiceList({{u"small"_s, msg(MessageKey::marginSmall)},
                            {u"normal"_s, msg(MessageKey::marginNormal)},
                            {u"large"_s, msg(MessageKey::marginLarge)}},
                           {});
    m_split = choiceList({{u"off"_s, msg(MessageKey::splitOff)},
                          {u"auto"_s, msg(MessageKey::splitAuto)},
                          {u"manual"_s, msg(MessageKey::splitManual)}},
                         {});
    m_pages = new NumberField(1, 24);
    m_paper->setObjectName(u"paper"_s);
    m_orientation->setObjectName(u"orientation"_s);
    m_fit->setObjectName(u"fit"_s);
    m_scale->setObjectName(u"scale"_s);
    m_margins->setObjectName(u"margins"_s);
    m_split->setObjectName(u"split"_s);
    m_pages->setObjectName(u"horizontal-pages"_s);

    layout->addWidget(field(msg(MessageKey::paper), m_paper));
    layout->addWidget(field(msg(MessageKey::orientation), m_orientation));
    layout->addWidget(field(msg(MessageKey::fit), m_fit));
    // The scale and page-count boxes are kept whole, so showApplicableFields hides each control
    // together with its label.
    m_scaleField = field(msg(MessageKey::scale), m_scale);
    layout->addWidget(m_scaleField);
    layout->addWidget(field(msg(MessageKey::margin), m_margins));
    layout->addWidget(field(msg(MessageKey::splitTimeline), m_split));
    m_pagesField = field(msg(MessageKey::horizontalPages), m_pages);
    layout->addWidget(m_pagesField);

    // The box and its text side by side, the text wrapping in the narrow column.
    auto *checkRow = new QWidget;
    setStyleClasses(checkRow, u"check-row"_s);
    auto *checkLayout = new QHBoxLayout(checkRow);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    checkLayout->setSpacing(8);
    m_fullPage = new QCheckBox;
    m_fullPage->setObjectName(u"full-page"_s);
    m_fullPage->setAccessibleName(msg(MessageKey::fullPage));
    m_fullPage->setContentsMargins(0, 2, 0, 0);
    auto *checkText = new QLabel(msg(MessageKey::fullPage));
    checkText->setObjectName(u"full-page-text"_s);
    checkText->setWordWrap(true);
    checkText->setBuddy(m_fullPage);
    checkLayout->addWidget(m_fullPage, 0, Qt::AlignTop);
    checkLayout->addWidget(checkText, 1, Qt::AlignTop);
    layout->addSpacing(10);
    layout->addWidget(checkRow);

    m_error = errorLine();
    layout->addSpacing(8);
    layout->addWidget(m_error);
    layout->addStretch(1);

    // A list choice stores and previews at once through changed.
    for (QComboBox *list : {m_paper, m_orientation, m_fit, m_margins, m_split})
        connect(list, &QComboBox::currentIndexChanged, this, &ExportDialog::changed);
    connect(m_fullPage, &QCheckBox::toggled, this, &ExportDialog::changed);
    // Typing previews at once; the field's value is stored when the user is done with it,
    // so one edit of a number is one undo step however many keys it took.
    for (QLineEdit *number : {m_scale, m_pages}) {
        connect(number, &QLineEdit::textEdited, this, &ExportDialog::renderPreview);
        connect(number, &QLineEdit::editingFinished, this, &ExportDialog::changed);
    }
}

// Signals of every control are blocked while it is set, so filling the dialog neither stores nor
// re-renders.
void ExportDialog::showControls(const PrintSettings &settings)
{
    select(m_paper, toText(settings.paperSize));
    select(m_orientation, toText(settings.orientation));
    select(m_fit, toText(settings.fitMode));
    select(m_margins, toText(settings.margins));
    select(m_split, toText(settings.multiPage));
    const QSignalBlocker quietScale(m_scale);
    const QSignalBlocker quietPages(m_pages);
    const QSignalBlocker quietCheck(m_fullPage);
    m_scale->setText(QString::number(settings.customScale));
    m_pages->setText(QString::number(settings.horizontalPages));
    m_fullPage->setChecked(settings.fullPage);
    // Visibility follows what the controls read back, so a key that fell back to the first item is
    // reflected in which fields show.
    showApplicableFields(chosenSettings());
}

PrintSettings ExportDialog::chosenSettings() const
{
    // Starts from a default PrintSettings rather than the stored one, so the result depends only
    // on the controls.
    PrintSettings settings;
    settings.paperSize = chosen(m_paper, paperSizeFromText);
    settings.orientation = chosen(m_orientation, printOrientationFromText);
    settings.fitMode = chosen(m_fit, fitModeFromText);
    settings.margins = chosen(m_margins, marginSizeFromText);
    settings.multiPage = chosen(m_split, multiPageFromText);
    settings.customScale = customScaleFromEntry(numberEntry(m_scale->text()));
    settings.horizontalPages = horizontalPagesFromEntry(numberEntry(m_pages->text()));
    settings.fullPage = m_fullPage->isChecked();
    return settings;
}

void ExportDialog::showApplicableFields(const PrintSettings &settings)
{
    m_scaleField->setVisible(settings.fitMode == FitMode::Custom);
    m_pagesField->setVisible(settings.multiPage == MultiPage::Manual);
}

void ExportDialog::storeSettings(const PrintSettings &settings)
{
    // Unchanged settings make no commit, so closing right after a change, or storing twice before
    // printing, adds no empty undo step.
    if (settings == m_state.file().print)
        return;
    // One commit is one undo step holding the whole settings value.
    m_state.commit([settings](ProjectDocument &document) { document.print = settings; });
}

void ExportDialog::renderPreview()
{
    showPreview(chosenSettings());
}

const PrintLayout &ExportDialog::laidOut(const PrintSettings &settings)
{
    const PrintLayout &shown = m_preview->layout();
    // Lays out again when nothing is laid out yet or the layout was made with other settings;
    // either way the preview's own layout is returned.
    if (shown.pages.isEmpty() || !(shown.settings == settings))
        showPreview(settings);
    return m_preview->layout();
}

void ExportDialog::showPreview(const PrintSettings &settings)
{
    const PrintLayout layout = computePrintLayout(m_state.file(), settings);
    m_preview->showLayout(m_state.file(), layout);
    // An empty warning clears the line, which also removes a validation message from
    // validateFirst.
    m_error->setText(layout.warning);
    const Recommendation &recommendation = layout.recommendation;
    // The line reads paper name, a space, the orientation label, a full stop and space, then the
    // reason.
    m_recommendation->setText(toText(recommendation.paperSize) + QLatin1Char(' ') +
                              orientationLabel(recommendation.orientation) + u". "_s +
                              recommendation.reason);
}

void ExportDialog::changed()
{
    const PrintSettings settings = chosenSettings();
    showApplicableFields(settings);
    storeSettings(settings);
    // A number field shows what was stored: typed 1000 reads 400 once the user is done.
    for (auto [number, value] :
         {std::pair{m_scale, settings.customScale}, std::pair{m_pages, settings.horizontalPages}}) {
        // The focused field is skipped, so its text is not rewritten under the cursor while the
        // user is still in it.
        if (!number->hasFocus() && number->text() != QString::number(value)) {
            const QSignalBlocker quiet(number);
            number->setText(QString::number(value));
        }
    }
    // The preview is laid out last, from the very settings that were just stored.
    showPreview(settings);
}

void ExportDialog::useRecommendation()
{
    // The recommendation belongs to the current settings; laidOut lays out again only if the
    // preview's layout is stale.
    const Recommendation recommendation = laidOut(chosenSettings()).recommendation;
    select(m_paper, toText(recommendation.paperSize));
    select(m_orientation, toText(recommendation.orientation));
    // Both lists were set silently, so this single changed call stores paper and orientation
    // together as one undo step.
    changed();
}

bool ExportDialog::validateFirst()
{
    // A project problem shows in the error line and stops printing or export; the next preview
    // replaces it with the layout warning.
    if (const std::optional<QString> problem = validateProject(m_state.file().project)) {
        m_error->setText(*problem);
        return false;
    }
    return true;
}

void ExportDialog::print()
{
    if (!validateFirst())
        return;
    // Settings are stored before printing, so what is printed matches what the document holds.
    const PrintSettings settings = chosenSettings();
    storeSettings(settings);
    // The pages come from laidOut, the same layout the preview shows; a printer that cannot be
    // started gets a console line and a toast and leaves the dialog as it is.
    if (!printDocument(m_state.file(), laidOut(settings), m_askPrinter)) {
        qWarning() << "Printing failed: the printer could not be started.";
        m_ui.showToast(u"Afdrukken is niet gelukt."_s);
    }
}

void ExportDialog::exportPdf()
{
    if (!validateFirst())
        return;
    // Same order as print: validate, store, then hand over the preview's layout.
    const PrintSettings settings = chosenSettings();
    storeSettings(settings);
    // The window's modal area outlives the dialog: an export finishes even when the dialog
    // is closed while the save dialog, the PDF or the write is still under way.
    exportPdfCommand(m_ui, m_modal.root(), m_state.file(), laidOut(settings));
}

void ExportDialog::close()
{
    // A number still being typed counts as set.
    storeSettings(chosenSettings());
    // Closing comes after storing, so nothing typed is lost.
    m_modal.closeModal();
}

QSize ExportDialog::fitToWindow(QSize window)
{
    m_narrow = window.width() <= narrowWindow;
    // e.g. a 1000-wide window gets 40-pixel controls yet two columns; a 700-wide one gets 40-pixel
    // controls stacked in one column.
    const int height = window.width() <= touchWindow ? touchControlHeight : controlHeight;
    for (QWidget *control : std::initializer_list<QWidget *>{m_paper, m_orientation, m_fit, m_scale,
                                                             m_margins, m_split, m_pages})
        control->setFixedHeight(height);

    m_columns->setDirection(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (m_narrow) {
        m_fieldsScroll->setMinimumWidth(0);
        m_fieldsScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        // Stacked, the fields scroll area takes full width and their whole height, so only the
        // body scrolls rather than a box inside it.
        m_fieldsScroll->setMinimumHeight(m_fields->sizeHint().height());
        m_preview->setMinimumHeight(narrowPreview);
        // e.g. a 700×900 window gives a 684×884 dialog.
        return window - QSize(narrowRoom, narrowRoom);
    }
    // Wide: the fields column is fixed at 280 and the minimum heights set for the stacked layout
    // are lifted again.
    m_fieldsScroll->setFixedWidth(fieldsWidth);
    m_fieldsScroll->setMinimumHeight(0);
    m_preview->setMinimumHeight(0);
    // e.g. a 900×700 window gives min(1100, 876) by min(820, 676), so 876×676.
    return QSize(std::min(largest.width(), window.width() - windowRoom),
                 std::min(largest.height(), window.height() - windowRoom));
}

void openExportDialog(AppState &state, ModalDialog &modal, HostUi &ui, PrintDialogRunner askPrinter)
{
    auto *dialog = new ExportDialog(state, modal, ui, std::move(askPrinter));
    modal.showPanel(dialog);
    // A first render right away, so the dialog opens with content before its own layout is done.
    dialog->renderPreview();
    // Once more when laid out: only then does the preview know its width. A dialog closed
    // before then is hidden and waits to be deleted: it has nothing left to show.
    QTimer::singleShot(0, dialog, [dialog] {
        if (dialog->isVisible())
            dialog->renderPreview();
    });
}

} // namespace wendra
