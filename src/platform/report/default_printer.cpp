/*
 * Keeps one QPrinter for the whole process, made on first use, and opens the print window on it
 * with its orientation choice.
 */
#include "platform/report/default_printer.h"

#include "platform/report/print_window.h"

#include <QPrinter>

namespace gig::platform {

QPrinter &defaultPrinter()
{
    static QPrinter printer;
    return printer;
}

bool printSetup(QWidget *parent)
{
    PrintWindow::Options options;
    options.title = QStringLiteral("Print Setup");
    options.orientation = true;
    return PrintWindow::run(defaultPrinter(), options, nullptr, parent);
}

} // namespace gig::platform
