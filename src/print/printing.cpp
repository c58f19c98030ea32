#include "printing.h"

#include "pagepainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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
    return QPageSize::A4;
}

QPageLayout sheetLayout(const PrintLayout &layout)
{
    return QPageLayout(QPageSize(pageSizeId(layout.settings.paperSize)),
                       layout.orientation == PrintOrientation::Portrait ? QPageLayout::Portrait
                                                                        : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws the pages on any paged device whose resolution is `dotsPerInch`; `newPage` turns the
// sheet. False when the painter could not start on the device.
bool paintPages(QPagedPaintDevice &device, int dotsPerInch, const ProjectDocument &document,
                const PrintLayout &layout)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const PagePainter pages(document);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        painter.save();
        scaleToMillimetres(painter, dotsPerInch / 25.4);
        pages.paint(painter, layout.pages.at(i));
        painter.restore();
    }
    return painter.end();
}

} // namespace

PrintDialogRunner systemPrintDialog(QWidget *parent)
{
    return [parent](QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

void preparePrinter(QPrinter &printer, const PrintLayout &layout)
{
    printer.setPageLayout(sheetLayout(layout));
    // Last: setting the layout resets it.
    printer.setFullPage(true);
}

bool printPages(QPrinter &printer, const ProjectDocument &document, const PrintLayout &layout)
{
    return paintPages(printer, printer.resolution(), document, layout);
}

bool printDocument(const ProjectDocument &document, const PrintDialogRunner &askPrinter)
{
    const PrintLayout layout = computePrintLayout(document);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    if (!askPrinter(printer))
        return true;
    return printPages(printer, document, layout);
}

} // namespace wendra
