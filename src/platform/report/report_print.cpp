#include "platform/report/report_print.h"

#include "platform/report/page_painter.h"
#include "platform/report/print_window.h"
#include "platform/report/printer_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>

namespace gig::platform {

namespace {

const QString StoppedText = QStringLiteral("The printing was stopped.");

// The pages go under a name of their own beside the file and take its name once all are there:
// printing that is stopped or fails leaves the file as it was.
bool printToPdfFile(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                    QString *errorText, const std::function<bool(int, int)> &progress)
{
    const QString file = printer.outputFileName();
    const QFileInfo info(file);
    QTemporaryFile part(info.dir().filePath(QStringLiteral(".%1-XXXXXX").arg(info.fileName())));
    if (!part.open()) {
        if (errorText)
            *errorText = QStringLiteral("The file %1 could not be created.").arg(file);
        return false;
    }
    part.close();
    printer.setOutputFileName(part.fileName());
    QString error;
    const bool printed = paintOnPrinter(pages, chosen, printer, &error, progress);
    printer.setOutputFileName(file);
    std::error_code renamed;
    if (printed)
        std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(), QFile::encodeName(file).toStdString(), renamed);
    if (printed && !renamed)
        return true;
    if (errorText)
        *errorText = error == StoppedText ? error : QStringLiteral("The file %1 could not be created.").arg(file);
    return false;
}

} // namespace

bool printPages(const PageDocument &pages, QPrinter &printer, const std::vector<PageRange> &ranges,
                QString *errorText, const std::function<bool(int, int)> &progress)
{
    std::vector<int> chosen;
    if (ranges.empty()) {
        for (std::size_t i = 0; i < pages.pages.size(); ++i)
            chosen.push_back(int(i));
    }
    for (const PageRange &range : ranges) {
        for (int page = qMax(1, range.first); page <= qMin(range.last, int(pages.pages.size()));
             ++page)
            chosen.push_back(page - 1);
    }
    if (chosen.empty())
        return true;
    PrinterSystem &system = printerSystem();
    return system.selected(printer).isEmpty() ? printToPdfFile(pages, chosen, printer, errorText, progress)
                                              : system.print(pages, chosen, printer, errorText, progress);
}

bool paintOnPrinter(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                    QString *errorText, const std::function<bool(int, int)> &progress)
{
    printer.setFullPage(true);
    if (!pages.pageSize.isEmpty()) {
        printer.setPageOrientation(pages.pageSize.width() > pages.pageSize.height()
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    }
    if (!pages.name.isEmpty())
        printer.setDocName(pages.name);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (errorText && printer.outputFormat() == QPrinter::PdfFormat)
            *errorText = QStringLiteral("The file %1 could not be created.").arg(printer.outputFileName());
        else if (errorText)
            *errorText = QStringLiteral("The printer %1 could not be started.").arg(printer.printerName());
        return false;
    }
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    QSizeF size = QSizeF(pages.pageSize).scaled(paper.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF(0, 0), size);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, pages, pages.page(std::size_t(chosen[i])), target);
        if (progress && !progress(int(i) + 1, int(chosen.size()))) {
            printer.abort();
            painter.end();
            if (errorText)
                *errorText = StoppedText;
            return false;
        }
    }
    painter.end();
    return true;
}

bool printDialog(QPrinter &printer, int pageCount, std::vector<PageRange> *ranges, QWidget *parent)
{
    PrintWindow::Options options;
    options.pageCount = qMax(1, pageCount);
    return PrintWindow::run(printer, options, ranges, parent);
}

} // namespace gig::platform
