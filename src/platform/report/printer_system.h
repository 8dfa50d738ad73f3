#pragma once

#include "platform/report/page_model.h"

#include <QStringList>

#include <functional>
#include <vector>

class QPrinter;

namespace gig::platform {

// The printers of this computer, and where pages sent to one of them go. Every print window,
// every printer chosen or kept for a report, and every page printed on a printer (rather than
// into a PDF file) goes through the system in place, so that a stand-in (a test's) can list
// printers of its own and keep what was printed on which, without asking a real printer for
// anything. (A QPrinter takes only the name of a printer its toolkit knows: which printer one
// points at is asked of the system in place, never of the QPrinter.)
class PrinterSystem {
public:
    // The longest name the printer system gives a printer (CUPS's limit): a longer one names no
    // printer of this computer.
    static constexpr int MaxNameLength = 127;

    virtual ~PrinterSystem() = default;

    // The installed printers by name, without the PDF file; the default one, empty when none.
    virtual QStringList printerNames() const;
    virtual QString defaultPrinterName() const;
    // Points `printer` at the installed printer `name`, or with an empty name at a PDF file.
    virtual void select(QPrinter &printer, const QString &name);
    // The installed printer `printer` points at; empty when it prints to a PDF file.
    virtual QString selected(const QPrinter &printer) const;
    // Prints the pages numbered `chosen` (from 0, in that order) on `printer`, a printer of
    // printerNames() with its settings; as printPages does (see there).
    virtual bool print(const PageDocument &pages, const std::vector<int> &chosen, QPrinter &printer,
                       QString *errorText, const std::function<bool(int, int)> &progress);
};

// The system in place: this computer's unless a stand-in was put there.
PrinterSystem &printerSystem();
// Puts `system` in place, which the caller keeps alive meanwhile; nullptr puts this computer's
// back.
void setPrinterSystem(PrinterSystem *system);

} // namespace gig::platform
