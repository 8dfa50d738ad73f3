/*
 * Sends printer listing, choosing and printing through one PrinterSystem object: its own methods
 * ask QPrinterInfo and QPrinter directly, and printerSystem() answers with the object given to
 * setPrinterSystem() while one is set, else with a built-in instance.
 */
#include "platform/report/printer_system.h"

#include "platform/report/report_print.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace gig::platform {

namespace {

// Null while the built-in instance is in use.
PrinterSystem *g_inPlace = nullptr;

} // namespace

QStringList PrinterSystem::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterSystem::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

void PrinterSystem::select(QPrinter &printer, const QString &name)
{
    if (name.isEmpty()) {
        // Only the output format changes; the printer's name is left as it was.
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

QString PrinterSystem::selected(const QPrinter &printer) const
{
    // PDF output reads as an empty name, the same way select() takes it, so selecting what
    // selected() answered points the printer the same way again.
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

bool PrinterSystem::print(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                          QString *errorText, const std::function<bool(int, int)> &progress)
{
    return paintOnPrinter(pages, chosen, printer, errorText, progress);
}

PrinterSystem &printerSystem()
{
    // A function-local static built on the first call and used whenever nothing else is set.
    static PrinterSystem computers;
    return g_inPlace ? *g_inPlace : computers;
}

void setPrinterSystem(PrinterSystem *system)
{
    g_inPlace = system;
}

} // namespace gig::platform
