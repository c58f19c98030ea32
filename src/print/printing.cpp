/*
 * Turns a laid-out set of pages into a print job. preparePrinter fixes the sheet, margins and job
 * name, the caller's dialog runner lets the user pick a printer and pages, and printPages paints
 * the chosen pages through a PagePainter. printDocument runs the three in that order: the dialog
 * sees the prepared printer, and the painting uses the ranges the dialog set.
 */
#include "printing.h"

#include "document/vocabulary.h"
#include "pagepainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace wendra {

namespace {

QPageSize::PageSizeId pageSizeId(PaperSize size)
{
    switch (size) {
    case PaperSize::A4:
        return QPageSize::A4;
    case PaperSize::A3:
        return QPageSize::A3;
    case PaperSize::A2:
        return QPageSize::A2;
    case PaperSize::A1:
        return QPageSize::A1;
    }
    // Reached only when the enum holds a value outside the listed cases, which then prints on A4.
    return QPageSize::A4;
}

QPageLayout sheetLayout(const PrintLayout &layout)
{
    // Zero margins in millimetres put the origin at the corner of the sheet, so the layout's
    // millimetres land on paper unshifted.
    return QPageLayout(QPageSize(pageSizeId(layout.settings.paperSize)),
                       layout.orientation == PrintOrientation::Portrait ? QPageLayout::Portrait
                                                                        : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

PrintDialogRunner systemPrintDialog(QWidget *parent)
{
    return [parent](QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

void preparePrinter(QPrinter &printer, const ProjectDocument &document, const PrintLayout &layout)
{
    printer.setPageLayout(sheetLayout(layout));
    // Last: setting the layout resets it.
    printer.setFullPage(true);
    // The job in the print queue, and the file that printing to a file suggests, carry the
    // project's name.
    const QString name = document.project.name.trimmed();
    printer.setDocName(name.isEmpty() ? msg(MessageKey::unnamed) : name);
    printer.setCreator(msg(MessageKey::appName));
}

bool printPages(QPrinter &printer, const ProjectDocument &document, const PrintLayout &layout)
{
    // The pages the print dialog asked for ("Pagina's vanaf 2 tot 2", or a list): all when it
    // names none.
    const QPageRanges chosen =
        printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    // Pointers into layout.pages, in layout order; a range naming pages 2 and 4 of five keeps just
    // those two.
    QList<const PrintPage *> wanted;
    for (const PrintPage &page : layout.pages) {
        if (chosen.isEmpty() || chosen.contains(page.number))
            wanted.append(&page);
    }
    // No page matches the chosen ranges: this counts as success and no job is started.
    if (wanted.isEmpty())
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PagePainter pages(document, layout);
    // A new sheet is requested only between pages, because begin already opened the first one, so
    // n pages give n sheets.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        // save and restore stop the scale from compounding over pages; at 1200 dpi the factor is
        // 1200 / 25.4 ≈ 47.2 dots per mm.
        painter.save();
        scaleToMillimetres(painter, printer.resolution() / 25.4);
        pages.paint(painter, *wanted.at(i));
        painter.restore();
    }
    return painter.end();
}

bool printDocument(const ProjectDocument &document, const PrintLayout &layout,
                   const PrintDialogRunner &askPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document, layout);
    // A cancelled dialog is not a failure, so it returns true.
    if (!askPrinter(printer))
        return true;
    return printPages(printer, document, layout);
}

} // namespace wendra
