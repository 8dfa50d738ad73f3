/*
 * Builds the flat row list the report tree shows from the report files of one folder. Each file
 * becomes a row, placed under its type's folder when it is readable and its type is configured,
 * else under the other-files folder, and each folder's rows are sorted by the chosen column. A
 * folder row keeps its expanded or contracted state in the sign of `level`, which refreshTree
 * carries over by folder text and expandAll and contractAll flip. Printer choices are kept in the
 * folder's StoredPrinters, read at refresh and written by updateDevMode and removeEntry.
 */
#include "platform/report/report_tree_manager.h"

#include "platform/core/date.h"
#include "platform/report/report_file.h"
#include "platform/errors/error_manager.h"
#include "platform/report/print_window.h"
#include "platform/report/printer_system.h"
#include "platform/report/stored_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <algorithm>
#include <map>

namespace gig::platform {

namespace {

// Level -1 marks a contracted folder and 1 an expanded one; the sign is all that expandAll and
// contractAll change.
ReportTreeRow folderRow(const QString &text, const QString &type, bool contracted)
{
    ReportTreeRow row;
    row.display = text;
    row.icon = ReportTreeRow::Folder;
    row.level = contracted ? -1 : 1;
    row.reportType = type;
    return row;
}

// The local modification time is split into a day serial and a clock value counted in hundredths,
// so 567 ms becomes 56.
ReportTreeRow reportRow(const ReportFileEntry &entry, const QString &printer)
{
    ReportTreeRow row;
    row.fileName = entry.fileName;
    row.shortName = QFileInfo(entry.fileName).completeBaseName();
    const QDateTime modified = entry.modified.toLocalTime();
    row.fileDate = dateSerial(modified.date());
    const QTime time = modified.time();
    row.fileTime = clockValue(time.hour(), time.minute(), time.second(), time.msec() / 10);
    row.fileSize = entry.size;
    row.fileAttrib = entry.readOnly ? 1 : 0;
    row.display = entry.name;
    row.icon = ReportTreeRow::Report;
    row.level = 2;
    row.reportType = entry.type;
    row.deviceName = printer;
    row.readOnly = entry.readOnly;
    row.readable = entry.readable;
    row.errorText = entry.errorText;
    return row;
}

} // namespace

// Out-of-range orders are pulled into ByTitle..ByPrinter, and any non-zero direction counts as
// descending (1).
void ReportTreeManager::setSort(int order, int direction)
{
    m_sortOrder = std::clamp(order, int(ByTitle), int(ByPrinter));
    m_sortDirection = direction ? 1 : 0;
}

// Example: while sorted by date ascending, a click on ByDate turns it descending and a click on
// ByPrinter sorts by printer ascending; either way the folder is read again.
void ReportTreeManager::setSortOrder(int column)
{
    if (column < ByTitle || column > ByPrinter)
        return;
    if (column == m_sortOrder)
        m_sortDirection = 1 - m_sortDirection;
    else
        setSort(column, 0);
    refreshTree();
}

// Descending swaps the comparator's arguments rather than reversing the sorted list, so
// stable_sort keeps rows that compare equal in their listed order both ways; sortField then
// records each row's position counted from 1.
void ReportTreeManager::sortReports(std::vector<ReportTreeRow> &reports) const
{
    const auto less = [this](const ReportTreeRow &a, const ReportTreeRow &b) {
        switch (m_sortOrder) {
        case ByFileName: return a.fileName.compare(b.fileName, Qt::CaseInsensitive) < 0;
        // Compares date and then time, so two files of the same day are ordered by their time.
        case ByDate: return std::pair(a.fileDate, a.fileTime) < std::pair(b.fileDate, b.fileTime);
        case ByTime: return a.fileTime < b.fileTime;
        case ByPrinter: return a.deviceName.compare(b.deviceName, Qt::CaseInsensitive) < 0;
        default: return a.display.compare(b.display, Qt::CaseInsensitive) < 0;
        }
    };
    if (m_sortDirection == 0)
        std::stable_sort(reports.begin(), reports.end(), less);
    else
        std::stable_sort(reports.begin(), reports.end(), [&less](const auto &a, const auto &b) { return less(b, a); });
    for (std::size_t i = 0; i < reports.size(); ++i)
        reports[i].sortField = int(i) + 1;
}

void ReportTreeManager::refreshTree()
{
    // Folders keep what the user made of them; a folder seen for the first time is expanded.
    std::map<QString, bool> contracted;
    for (const ReportTreeRow &row : m_rows) {
        if (row.icon == ReportTreeRow::Folder)
            contracted[row.display] = row.level < 0;
    }
    const auto wasContracted = [&contracted](const QString &text) {
        const auto found = contracted.find(text);
        return found != contracted.end() && found->second;
    };

    // The stored printer names are read once per refresh and looked up for each file.
    const StoredPrinters printers(m_findPath);
    std::map<QString, std::vector<ReportTreeRow>> byType;
    std::vector<ReportTreeRow> others;
    for (const ReportFileEntry &entry : listReportFiles(m_findPath)) {
        ReportTreeRow row = reportRow(entry, printers.printerName(entry.fileName));
        // Only a readable file whose type has a folder goes under that folder; any other file goes
        // to the other-files folder, titled with its type or its error text.
        const bool known = std::any_of(m_types.begin(), m_types.end(),
                                       [&entry](const TypeFolder &t) { return t.type == entry.type; });
        if (entry.readable && known) {
            byType[entry.type].push_back(std::move(row));
        } else {
            row.display = entry.readable ? QStringLiteral("%1 (report type \"%2\")").arg(entry.name, entry.type)
                                         : QStringLiteral("%1 (%2)").arg(entry.fileName, entry.errorText);
            others.push_back(std::move(row));
        }
    }

    // The old rows are dropped only after their folder states were copied out above.
    m_rows.clear();
    ReportTreeRow root;
    root.display = m_rootName;
    m_rows.push_back(root);
    const auto addFolder = [this, &wasContracted](const QString &text, const QString &type,
                                                   std::vector<ReportTreeRow> reports) {
        m_rows.push_back(folderRow(text, type, wasContracted(text)));
        sortReports(reports);
        m_rows.insert(m_rows.end(), reports.begin(), reports.end());
    };
    // Every configured type gets a folder even when it holds no report, since byType[] creates an
    // empty list; the other-files folder appears only when it has rows.
    for (const TypeFolder &type : m_types)
        addFolder(type.text, type.type, std::move(byType[type.type]));
    if (!others.empty())
        addFolder(m_otherName, QString(), std::move(others));
}

void ReportTreeManager::expandAll()
{
    for (ReportTreeRow &row : m_rows) {
        if (row.icon == ReportTreeRow::Folder)
            row.level = qAbs(row.level);
    }
}

void ReportTreeManager::contractAll()
{
    for (ReportTreeRow &row : m_rows) {
        if (row.icon == ReportTreeRow::Folder)
            row.level = -qAbs(row.level);
    }
}

QString ReportTreeManager::filePath(const ReportTreeRow &row) const
{
    return QDir(m_findPath).filePath(row.fileName);
}

// Dropping answers false when no printer was stored; storing answers false when the print window
// is cancelled or the choice cannot be stored, and then deviceName keeps its old value.
bool ReportTreeManager::updateDevMode(ReportTreeRow &row, bool store, QWidget *parent)
{
    if (row.fileName.isEmpty())
        return false;
    StoredPrinters printers(m_findPath);
    if (!store) {
        if (!printers.drop(row.fileName))
            return false;
        row.deviceName.clear();
        return true;
    }
    // A PDF file is no printer to keep: the print window asks for its name at each print.
    if (printerSystem().printerNames().isEmpty()) {
        appErrors().inform(QStringLiteral("Printer"),
                           QStringLiteral("No printer is installed on this computer, so none can be kept for %1. "
                                          "Its pages can still be printed to a PDF file from the print window.")
                               .arg(row.display));
        return false;
    }
    QPrinter printer;
    printers.apply(row.fileName, &printer);
    PrintWindow::Options options;
    options.title = QStringLiteral("Printer for %1").arg(row.display);
    options.orientation = true;
    options.pdf = false;
    if (!PrintWindow::run(printer, options, nullptr, parent) || !printers.store(row.fileName, printer))
        return false;
    // The shown name is read back from what was stored rather than taken from the QPrinter.
    row.deviceName = printers.printerName(row.fileName);
    return true;
}

// The stored printer is dropped only after the file is actually removed, so a file that stays
// keeps its printer.
bool ReportTreeManager::removeEntry(const ReportTreeRow &row)
{
    if (row.fileName.isEmpty() || !QFile::remove(filePath(row)))
        return false;
    StoredPrinters(m_findPath).drop(row.fileName);
    return true;
}

} // namespace gig::platform
