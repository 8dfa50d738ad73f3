#pragma once

#include "platform/office/sheet_cell.h"
#include "platform/office/xml_scanner.h"
#include "platform/office/zip_package.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace gig::platform {

// A workbook used as a template. What is written goes into a copy of the template's own package:
// only the sheet the workbook opens on changes, cell by cell, with the parts that must follow it
// (the styles of the cells written, the order to recalculate on opening); every other sheet,
// style, name, merge, formula and part stays as it is.
//
// Rows come in increasing order and are streamed to a work file, the template's rows merged in
// as they come: a cell that is written takes the new value and keeps the template's formatting
// under the new look, and a merged range that would hide it goes; a cell that is not written
// stays as the template has it.
class XlsxTemplate {
public:
    XlsxTemplate() = default;
    XlsxTemplate(const XlsxTemplate &) = delete;
    XlsxTemplate &operator=(const XlsxTemplate &) = delete;

    // Reads the parts that may change; false with a reason when the file is no workbook.
    bool open(const QString &path, const QString &workFolder);
    QString errorText() const { return m_error; }

    // The first template row below `row` that has not been written yet, 0 when there is none.
    int templateRowBefore(int row) const;
    // The columns of the template's cells in a row not written yet.
    std::vector<int> templateColumns(int row) const;

    // One row: its cells in increasing column order; a look of 0 changes no formatting.
    void startRow(int row);
    void writeCell(int column, const SheetCell &cell, int look, const CellLook &lookData);
    void endRow();

    void setColumnWidth(int column, double width);
    void addMerge(int firstRow, int firstColumn, int lastRow, int lastColumn);

    // What the file saved is: as the template is (saved into it), or a workbook without or
    // with macros, whatever the template's own kind.
    enum class FileKind { AsItIs, Workbook, MacroWorkbook };
    // Writes the finished package to `file`.
    bool save(const QString &file, FileKind kind);

private:
    struct Span {
        qsizetype begin = -1, end = -1;
        bool found() const { return begin >= 0; }
    };
    struct TemplateCell {
        int column = 0;
        int style = 0;
        Span formula; // its <f> element
        int sharedIndex = -1; // of a shared formula
        Span element;
        XmlScanner::Tag tag;
    };
    // A formula filled over a range: its first cell holds the text, the others name the group.
    struct SharedFormula {
        enum class State {
            Whole,      // its first cell stays
            Orphaned,   // its first cell was written over
            Remastered, // the first cell left holds the formula now
            Dropped,    // the formula could not be moved: the cells left keep their values
        };
        int row = 0, column = 0;         // the first cell
        int lastRow = 0, lastColumn = 0; // the far corner of the range
        QByteArrayView attributes;       // of the first cell's formula
        QString text;
        State state = State::Whole;
        int newRow = 0, newColumn = 0;
        bool isMaster(int r, int c) const { return r == row && c == column; }
    };
    struct TemplateRow {
        int style = -1; // the row's formatting for new cells, -1 = none
        Span element;
        XmlScanner::Tag tag;
        std::vector<TemplateCell> cells;
    };
    struct ColumnRange {
        int first = 0, last = 0;
        int style = 0;
        QByteArrayView attributes;
    };
    struct Merge {
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        QByteArray ref;
        bool overlaps(const Merge &other) const;
        // Whether the cell lies under the range but is not its first, so that it is not seen.
        bool hides(int row, int column) const;
    };
    // A list in the style sheet that grows (number formats, fonts, fills, cell formats).
    struct StyleList {
        explicit StyleList(QByteArrayView name) : localName(name.toByteArray()) {}
        QByteArray localName;
        XmlScanner::Tag tag;
        Span element;
        qsizetype close = -1; // where new entries go
        std::vector<QByteArrayView> entries;
        QByteArray added;
        int addedCount = 0;
        int count() const { return int(entries.size()) + addedCount; }
    };

    bool readPart(const QString &name, QByteArray &xml);
    bool readSheet();
    void readFormula(XmlScanner &scan, const XmlScanner::Tag &tag, int row, TemplateCell &cell);
    void readStyles();
    void writeRaw(const Span &span);
    void showCell(int column);
    // A template cell not written, as it stands or under a new start tag.
    void keepCell(const TemplateCell &cell, const QByteArray &restyledTag = {});
    // The formula element a kept cell takes instead of its own (empty: none); no answer when
    // it keeps its own.
    std::optional<QByteArray> keptFormula(const TemplateCell &cell);
    void writeNewCell(int column, const SheetCell &cell, int style);
    void flushRows(bool force);
    int columnStyle(int column) const;
    int styleFor(int base, int look, const CellLook &lookData);
    int fontFor(int base, int look, const CellLook &lookData);
    int fillFor(qint32 colour);
    int numberFormatFor(const QString &code);
    QByteArray sheetHead() const;
    QByteArray sheetTail() const;
    QByteArray stylesXml() const;
    QByteArray workbookXml() const;
    void setWorkbookType(FileKind kind, QByteArray &contentTypes, QByteArray &workbookRels,
                         std::vector<PackageChange> &changes) const;
    // Removes the parts the workbook relates to by a relationship type ending in `relation`.
    void dropRelatedParts(QByteArrayView relation, QByteArray &contentTypes, QByteArray &workbookRels,
                          std::vector<PackageChange> &changes) const;

    QString m_path;
    QString m_error;
    QByteArray m_contentTypes, m_workbookRels, m_workbook, m_sheet, m_styles;
    QString m_workbookPart, m_sheetPart, m_stylesPart;
    bool m_stylesMissing = false;

    // The sheet.
    QByteArray m_prefix; // of the sheet's elements
    XmlScanner::Tag m_sheetData;
    Span m_sheetDataElement;
    Span m_dimension, m_cols, m_mergeCells;
    QByteArray m_dimensionFirst;
    qsizetype m_mergeCellsPlace = -1; // where merged ranges go when the sheet has none
    std::map<int, TemplateRow> m_rows; // rows not yet written
    std::vector<ColumnRange> m_columnRanges;
    std::map<int, double> m_widths;
    std::vector<Merge> m_merges;
    bool m_mergesChanged = false;
    int m_lastRow = 0, m_lastColumn = 0; // the extent of the cells
    bool m_formulaReplaced = false;
    std::map<int, SharedFormula> m_sharedFormulas; // by group number

    // The row being written.
    int m_row = 0;
    TemplateRow *m_templateRow = nullptr;
    size_t m_nextTemplateCell = 0;
    bool m_rowChanged = false;
    QByteArray m_rowXml;

    QByteArray m_rowsOut; // rows not yet in the work file
    QFile m_rowsFile;
    bool m_rowsFailed = false;

    // The styles.
    QByteArray m_stylesPrefix;
    StyleList m_numberFormats{"numFmts"}, m_fonts{"fonts"}, m_fills{"fills"}, m_cellFormats{"cellXfs"};
    std::map<QByteArray, qsizetype> m_styleSections; // where each list of the style sheet begins
    qsizetype m_stylesEnd = -1;
    std::map<QString, int> m_numberFormatIds;
    int m_lastNumberFormatId = 163;
    std::map<std::pair<int, int>, int> m_styleCache, m_fontCache; // (base, look) -> new
    std::map<qint32, int> m_fillCache;
};

} // namespace gig::platform
