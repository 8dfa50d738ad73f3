#include "platform/report/default_printer.h"

#include "platform/threads/thread_manager.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace gig::platform {

QPrinter &defaultPrinter()
{
    static QPrinter printer;
    return printer;
}

bool printSetup(QWidget *parent)
{
    QPrintDialog dialog(&defaultPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    return ThreadManager::instance().waitModal(&dialog) == QDialog::Accepted;
}

} // namespace gig::platform
