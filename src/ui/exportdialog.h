#pragma once

#include "modaldialog.h"
#include "print/printing.h"

#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace wendra {

class AppState;
class HostUi;
class PrintPreview;

// "PDF en afdrukken": the document's print settings with a live preview of the printed pages,
// the paper recommendation and the readability warning; then printing through the system or
// exporting the PDF. Every change is stored in the document at once as one undoable step, so
// there is nothing to cancel; a change that stores the settings already held makes no step.
class ExportDialog : public DialogPanel
{
    Q_OBJECT
public:
    ExportDialog(AppState &state, ModalDialog &modal, HostUi &ui, PrintDialogRunner askPrinter);

    // The settings as the controls show them: the number fields rounded and clamped, empty or
    // zero entries giving their defaults. Only reads: the document and the dialog stay as they
    // are.
    PrintSettings chosenSettings() const;
    // Lays the pages out with the controls' settings and shows them, the warning and the
    // recommendation.
    void renderPreview();

    PrintPreview *preview() const { return m_preview; }

private:
    // Stores `settings` in the document when they differ from the ones it holds.
    void storeSettings(const PrintSettings &settings);
    // Shows only the number fields that apply to `settings`.
    void showApplicableFields(const PrintSettings &settings);
    void showPreview(const PrintSettings &settings);
    // The pages the preview shows, laid out again first when they were laid out with other
    // settings than `settings`. Printing and the PDF take these pages, so what they put on
    // paper is what the preview showed.
    const PrintLayout &laidOut(const PrintSettings &settings);
    void buildFields(QWidget *column);
    QWidget *field(const QString &label, QWidget *control);
    void changed();
    void useRecommendation();
    void print();
    void exportPdf();
    bool validateFirst();
    void close();
    void showControls(const PrintSettings &settings);
    // The dialog's size for a window, switching to one scrolling column in narrow windows.
    QSize fitToWindow(QSize window);

    AppState &m_state;
    ModalDialog &m_modal;
    HostUi &m_ui;
    PrintDialogRunner m_askPrinter;

    QBoxLayout *m_columns = nullptr;
    QScrollArea *m_fieldsScroll = nullptr;
    QWidget *m_fields = nullptr;
    QLabel *m_recommendation = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_orientation = nullptr;
    QComboBox *m_fit = nullptr;
    QLineEdit *m_scale = nullptr;
    QWidget *m_scaleField = nullptr;
    QComboBox *m_margins = nullptr;
    QComboBox *m_split = nullptr;
    QLineEdit *m_pages = nullptr;
    QWidget *m_pagesField = nullptr;
    QCheckBox *m_fullPage = nullptr;
    QLabel *m_error = nullptr;
    PrintPreview *m_preview = nullptr;
    bool m_narrow = false;
};

// Opens the export dialog in the modal layer, replacing what it held.
void openExportDialog(AppState &state, ModalDialog &modal, HostUi &ui,
                      PrintDialogRunner askPrinter);

} // namespace wendra
