/*
 * Keeps each report's chosen printer and its page settings in printers.ini in the report folder,
 * one section per report file name holding the keys Printer, Paper, Orientation, Copies and
 * Colour. store reads these from a QPrinter and writes them in one settings edit. apply reads them
 * back onto a QPrinter and falls back to defaults for values that are missing or unreadable. drop
 * removes the report's section.
 */
#include "platform/report/stored_printers.h"

#include "platform/report/printer_system.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>

namespace gig::platform {

namespace {
const QString PrinterKey = QStringLiteral("Printer");
const QString PaperKey = QStringLiteral("Paper");
const QString OrientationKey = QStringLiteral("Orientation");
const QString CopiesKey = QStringLiteral("Copies");
const QString ColourKey = QStringLiteral("Colour");
} // namespace

StoredPrinters::StoredPrinters(const QString &reportFolder)
    : m_settings(QDir(reportFolder).filePath(FileName), MaxFileBytes)
{
}

QString StoredPrinters::printerName(const QString &reportFileName) const
{
    return m_settings.text(reportFileName, PrinterKey, PrinterSystem::MaxNameLength);
}

bool StoredPrinters::store(const QString &reportFileName, const QPrinter &printer)
{
    const QString name = printerSystem().selected(printer);
    // A printer the printer system cannot name stores nothing, so the file is never left with page
    // settings but no printer.
    if (name.isEmpty())
        return false;
    const QPageLayout layout = printer.pageLayout();
    return m_settings.edit([&](IniDocument &ini) {
        // The puts are chained with &&, so the first one refused skips the rest and the edit
        // lambda answers false.
        return ini.put(reportFileName, PrinterKey, name)
               && ini.put(reportFileName, PaperKey, layout.pageSize().key())
               && ini.putInt(reportFileName, OrientationKey, layout.orientation() == QPageLayout::Landscape ? 1 : 0)
               && ini.putInt(reportFileName, CopiesKey, printer.copyCount())
               && ini.putInt(reportFileName, ColourKey, printer.colorMode() == QPrinter::Color ? 1 : 0);
    });
}

bool StoredPrinters::apply(const QString &reportFileName, QPrinter *printer) const
{
    const QString name = printerName(reportFileName);
    // With no stored printer, `printer` is left untouched.
    if (name.isEmpty())
        return false;
    printerSystem().select(*printer, name);
    const QString paper = m_settings.get(reportFileName, PaperKey);
    // The stored paper is a QPageSize key, matched by trying every standard size id in turn; an
    // empty or unknown key leaves the printer's page size as it is.
    for (int id = 0; id <= QPageSize::LastPageSize && !paper.isEmpty(); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.key() == paper) {
            printer->setPageSize(size);
            break;
        }
    }
    // Only a stored 1 means landscape, matching store's 1/0; a missing or unreadable value gives
    // portrait.
    printer->setPageOrientation(m_settings.getInt(reportFileName, OrientationKey, 0) == 1
                                    ? QPageLayout::Landscape
                                    : QPageLayout::Portrait);
    // Missing, unreadable or non-positive copies become 1.
    printer->setCopyCount(qMax(1, m_settings.getInt(reportFileName, CopiesKey, 1)));
    // Unlike orientation, a missing colour value defaults to 1, so colour; only a stored value
    // other than 1 gives grey scale.
    printer->setColorMode(m_settings.getInt(reportFileName, ColourKey, 1) == 1 ? QPrinter::Color
                                                                               : QPrinter::GrayScale);
    return true;
}

bool StoredPrinters::drop(const QString &reportFileName)
{
    return m_settings.removeSection(reportFileName);
}

} // namespace gig::platform
