/*
 * Prints laid-out report pages on an installed printer or into a PDF file. printPages turns the
 * chosen page ranges into page indexes from 0. It hands them to the printer system when that
 * system reports a selected printer, and otherwise to printToPdfFile. paintOnPrinter and
 * printToPdfFile both call fitToPages first, so that full-page mode and orientation match the
 * pages. Both then paint through paintSheets, which scales each page to the sheet and asks the
 * progress callback after each page.
 */
#include "platform/report/report_print.h"

#include "platform/core/file_error.h"
#include "platform/report/page_painter.h"
#include "platform/report/print_window.h"
#include "platform/report/printer_system.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace gig::platform {

namespace {

// The text both painting paths give when the progress callback answers false.
const QString StoppedText = QStringLiteral("The printing was stopped.");

// The paper is the page: the pages are placed from its corner, with no margins of the printer's.
void fitToPages(QPrinter &printer, const PageDocument &pages)
{
    printer.setFullPage(true);
    // An empty page size keeps the printer's orientation; a page wider than it is tall, such as
    // 842×595, turns the printer to landscape.
    if (!pages.pageSize.isEmpty()) {
        printer.setPageOrientation(pages.pageSize.width() > pages.pageSize.height()
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    }
    if (!pages.name.isEmpty())
        printer.setDocName(pages.name);
}

// Paints the pages numbered `chosen` on `device`, one a sheet of `paper` (in device pixels), each
// scaled to the sheet keeping its proportions; false when `progress` stops it.
bool paintSheets(QPainter &painter, QPagedPaintDevice &device, const QRectF &paper, const PageDocument &pages,
                 const std::vector<int> &chosen, const std::function<bool(int, int)> &progress)
{
    // The scaled page is anchored at the sheet's top-left corner, so any paper left over lies at
    // the right or the bottom.
    const QRectF target(QPointF(0, 0), QSizeF(pages.pageSize).scaled(paper.size(), Qt::KeepAspectRatio));
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // newPage comes only between pages, so the first page goes on the sheet the painter opened
        // with.
        if (i > 0)
            device.newPage();
        paintPage(painter, pages, pages.page(std::size_t(chosen[i])), target);
        // Progress is asked after the page is painted, counting from 1: the third of five pages
        // reports (3, 5).
        if (progress && !progress(int(i) + 1, int(chosen.size())))
            return false;
    }
    return true;
}

// The pages go into the printer's PDF file, saved whole once the last is in: printing that is
// stopped or cannot be written whole (a full disk) leaves an older file as it was.
bool printToPdfFile(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                    QString *errorText, const std::function<bool(int, int)> &progress)
{
    fitToPages(printer, pages);
    const QString fileName = printer.outputFileName();
    QSaveFile file(fileName);
    QPdfWriter writer(&file);
    // The printer's layout is copied but forced to full page with no margins, to match fitToPages
    // on the printer.
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    writer.setResolution(printer.resolution());
    writer.setPdfVersion(printer.pdfVersion());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    QPainter painter;
    QString error;
    // Each step runs only when the one before succeeded, and the first failure sets the text. On
    // any failure the QSaveFile is not committed, so no new file replaces the old one.
    if (!file.open(QIODevice::WriteOnly) || !painter.begin(&writer))
        error = QStringLiteral("The file %1 could not be created.").arg(fileName);
    else if (!paintSheets(painter, writer, layout.fullRectPixels(writer.resolution()), pages, chosen, progress))
        error = StoppedText;
    else if (!painter.end() || !commitWhole(file))
        error = QStringLiteral("The file %1 could not be written: %2").arg(fileName, writeFailureText(file));
    if (errorText)
        *errorText = error;
    return error.isEmpty();
}

} // namespace

bool printPages(const PageDocument &pages, QPrinter &printer, const std::vector<PageRange> &ranges,
                QString *errorText, const std::function<bool(int, int)> &progress)
{
    std::vector<int> chosen;
    // With no ranges every page is chosen.
    if (ranges.empty()) {
        for (std::size_t i = 0; i < pages.pages.size(); ++i)
            chosen.push_back(int(i));
    }
    for (const PageRange &range : ranges) {
        // Each range is clipped to 1..page count and turned into indexes, in the order given: with
        // 10 pages, the range 8–12 gives 7, 8 and 9. A page in two ranges is chosen twice.
        for (int page = qMax(1, range.first); page <= qMin(range.last, int(pages.pages.size()));
             ++page)
            chosen.push_back(page - 1);
    }
    // When nothing is chosen (every range out of bounds or reversed), the call succeeds, prints
    // nothing and leaves *errorText as it was.
    if (chosen.empty())
        return true;
    PrinterSystem &system = printerSystem();
    // When the printer system names no selected printer for `printer`, the output is the printer's
    // PDF file.
    return system.selected(printer).isEmpty() ? printToPdfFile(pages, chosen, printer, errorText, progress)
                                              : system.print(pages, chosen, printer, errorText, progress);
}

bool paintOnPrinter(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                    QString *errorText, const std::function<bool(int, int)> &progress)
{
    fitToPages(printer, pages);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (errorText)
            *errorText = QStringLiteral("The printer %1 could not be started.").arg(printer.printerName());
        return false;
    }
    if (!paintSheets(painter, printer, printer.paperRect(QPrinter::DevicePixel), pages, chosen, progress)) {
        // abort withdraws the job before the painter ends, so the pages already painted are not
        // printed.
        printer.abort();
        painter.end();
        if (errorText)
            *errorText = StoppedText;
        return false;
    }
    painter.end();
    return true;
}

bool printDialog(QPrinter &printer, int pageCount, std::vector<PageRange> *ranges, QWidget *parent)
{
    PrintWindow::Options options;
    // At least one page is offered, even for an empty document.
    options.pageCount = qMax(1, pageCount);
    return PrintWindow::run(printer, options, ranges, parent);
}

} // namespace gig::platform
