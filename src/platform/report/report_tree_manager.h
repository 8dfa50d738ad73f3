#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class QWidget;

namespace gig::platform {

// One line of the report tree: the root, a folder of one report type, or a report file.
struct ReportTreeRow {
    enum Icon { Root = 1, Folder = 2, Report = 3 };

    QString fileName;  // the report file, relative to the folder; empty for the root and folders
    QString shortName; // the file name without its extension
    qint64 fileDate = 0; // day serial
    qint64 fileTime = 0; // clock value
    qint64 fileSize = 0;
    int fileAttrib = 0;
    QString display;     // the text shown: the report's title, the folder's text
    int icon = Root;
    // 1 a folder, 2 a report, 0 the root; negative while the row's folder is contracted.
    int level = 0;
    QString reportType;
    int sortField = 0;
    QString deviceName; // the printer stored for the report, empty when none
    bool readOnly = false; // the file may not be changed or deleted
    bool readable = true;  // false: the file is no report this program reads (see errorText)
    QString errorText;

    bool isReport() const { return qAbs(level) > 1; }
};

// The saved reports of one folder as a tree: a root row, a folder row per report type (in the
// order of the types given) with a row per report file of that type under it, and, when the
// folder holds files that are not readable reports or whose type has no folder, one more folder
// of those, listed but never runnable (their files may still be deleted). Stored printers are
// the report folder's (StoredPrinters).
class ReportTreeManager {
public:
    struct TypeFolder {
        QString type;
        QString text;
    };

    // Report columns a sort order can follow.
    enum SortOrder { ByTitle = 0, ByFileName = 1, ByDate = 2, ByTime = 3, ByPrinter = 4 };

    void setFindPath(const QString &folder) { m_findPath = folder; }
    const QString &findPath() const { return m_findPath; }
    void setRootLevelName(const QString &name) { m_rootName = name; }
    void setReportTypes(std::vector<TypeFolder> types) { m_types = std::move(types); }
    // The folder text of the files that cannot be run.
    void setOtherFilesName(const QString &name) { m_otherName = name; }
    void setSort(int order, int direction);
    int sortOrder() const { return m_sortOrder; }
    int sortDirection() const { return m_sortDirection; }
    // A click on a column's header: sorts by it, or the other way round when it already does.
    void setSortOrder(int column);

    // Reads the folder again. A folder keeps the expanded or contracted state it had.
    void refreshTree();
    std::vector<ReportTreeRow> &rows() { return m_rows; }
    const std::vector<ReportTreeRow> &rows() const { return m_rows; }

    void expandAll();
    void contractAll();

    // The file of a report row, within the folder.
    QString filePath(const ReportTreeRow &row) const;
    // Stores a printer for the report of `row` (asking for it in the print window, modal for
    // the calling logical thread, among the installed printers; with none installed, the user is
    // told so), or drops the stored one; answers whether anything changed.
    bool updateDevMode(ReportTreeRow &row, bool store, QWidget *parent);
    // Deletes the report file of `row` and its stored printer; false when the file stays.
    bool removeEntry(const ReportTreeRow &row);

private:
    void sortReports(std::vector<ReportTreeRow> &reports) const;

    QString m_findPath;
    QString m_rootName;
    QString m_otherName = QStringLiteral("Other Files");
    std::vector<TypeFolder> m_types;
    int m_sortOrder = ByTitle;
    int m_sortDirection = 0;
    std::vector<ReportTreeRow> m_rows;
};

} // namespace gig::platform
