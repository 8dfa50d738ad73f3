#pragma once

#include "platform/office/cell_address.h"
#include "platform/office/sheet_cell.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace gig::platform {

class XlsxTemplate;

// The spreadsheet operation set the Excel exporter drives, writing an .xlsx file directly.
//
// Cells are named as the sheet names them ("C5"); a range is its first and last cell, a blank
// last cell meaning the first alone. A text is written as a user would type it (see
// TypedText): numbers and dates become values, a leading apostrophe keeps text.
//
// Rows stream out in constant memory: a row is held until the writer has moved a few rows
// past it, so that formatting of the rows just written still reaches them, and then written
// for good. Writing to a row already written out is ignored.
//
// Colours: the palette holds positions 1 to 56, each a colour reference (0x00BBGGRR); cell
// formatting names a palette position (0 = automatic). The font colour of a range can also be
// given as a plain colour reference.
class OfficeExcel {
public:
    OfficeExcel();
    ~OfficeExcel();
    OfficeExcel(const OfficeExcel &) = delete;
    OfficeExcel &operator=(const OfficeExcel &) = delete;

    // Answers 1 when the writer is ready (its work folder could be made).
    int init();
    static QString columnName(int column) { return gig::platform::columnName(column); }

    // Keep every cell's text for copy(); set before the workbook is opened.
    void setKeepForCopy(bool keep) { m_keepForCopy = keep; }

    // Answer 1 when a workbook is open. openWorkbook opens an .xlsx file as a template: the cells
    // go into the sheet it opens on, everything else in it is kept (see XlsxTemplate); save()
    // writes back to it.
    int newWorkbook();
    int openWorkbook(const QString &path);
    bool isOpen() const { return m_sheet != nullptr || m_template != nullptr; }

    void writeToCell(QStringView cell, const QString &text) { writeToCell(CellAddress::parse(cell), text); }
    void writeToCell(const CellAddress &cell, const QString &text);
    void setColumnWidth(QStringView letters, double width);
    void mergeCells(QStringView first, QStringView last);

    void setCellFontName(QStringView first, QStringView last, const QString &name);
    void setCellFontSize(QStringView first, QStringView last, double size);
    // "Regular", "Bold", "Italic" or "Bold Italic"
    void setCellFontStyle(QStringView first, QStringView last, QStringView style);
    void setCellFontColor(QStringView first, QStringView last, int palettePosition);
    void setCellFontColorValue(QStringView first, QStringView last, qint32 colour);
    void setCellBackgroundColor(QStringView first, QStringView last, int palettePosition);
    void setPaletteColor(int position, qint32 colour);

    // Puts the texts of the range on the clipboard, tab-separated, a text that would not paste
    // whole or as text in quotes; answers 1 when it could (only with setKeepForCopy).
    int copy(QStringView first, QStringView last);

    // The file format written is always the current one.
    int getOfficeVersion() const { return 16; }
    // Write the workbook and put it in place of any file of that name (only once it is whole);
    // answer 1 on success. save() writes to the file the workbook was opened from.
    int save();
    int saveAs(const QString &path);
    QString getFileName() const { return m_fileName; }
    QString errorText() const { return m_error; }
    void closeWorkbook();
    void kill() { closeWorkbook(); }

private:
    using Cell = SheetCell;
    struct Row {
        std::vector<std::pair<int, Cell>> cells; // by column; cells mostly come in column order
        Cell &at(int column);
    };
    struct Rule { // formatting of a range of more than one cell
        int firstRow, firstColumn, lastRow, lastColumn;
        CellLook look;
    };
    struct Range {
        CellAddress first, last;
        bool isValid() const { return first.isValid() && last.isValid(); }
        bool isSingle() const { return first.row == last.row && first.column == last.column; }
    };

    Range range(QStringView first, QStringView last) const;
    Cell *cellAt(const CellAddress &address);
    template <typename Change>
    void format(QStringView first, QStringView last, Change change);
    void flushRowsBefore(int row);
    void writeRow(int row, Row &cells);
    void writeTemplateRowsBefore(int row);
    const char *utf8(const QString &text);
    // The look of a cell, an index into m_looks (0 = plain).
    int lookFor(int row, int column, const Cell &cell);
    lxw_format *lxwFormat(int look);
    int numberFormatIndex(const QString &format);
    void typeInto(Cell &cell, const QString &text);
    int finish(const QString &path);
    void discard();

    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    std::unique_ptr<XlsxTemplate> m_template;
    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_workFile;
    QString m_fileName;
    QString m_templateFile;
    QString m_error;
    QString m_writeError; // why the rows could not be written out
    bool m_keepForCopy = false;

    std::map<int, Row> m_pending; // rows not yet written out
    std::vector<std::vector<std::pair<int, Cell>>> m_spareCells;
    int m_writtenThrough = 0;     // last row written out
    int m_lastRowTouched = 0;
    std::map<std::pair<int, int>, QString> m_kept; // (row, column) -> text, for copy()
    std::multimap<int, std::pair<CellAddress, CellAddress>> m_merges; // by first row

    std::vector<Rule> m_rules;
    std::vector<CellLook> m_cellStyles;
    std::vector<QString> m_numberFormats;
    static constexpr size_t kPlacesKept = 16;
    std::array<qint16, 8 * kPlacesKept> m_lookFormats{}; // by look and places: into m_numberFormats
    std::vector<CellLook> m_looks;                        // [0] plain
    QHash<QString, int> m_lookIndex;
    QHash<quint64, int> m_ruleLooks;   // cells without own formatting, by the rules over them
    std::vector<lxw_format *> m_lxwFormats; // by look
    std::string m_utf8; // reused for each text written out
    std::array<qint32, 57> m_palette{};
};

} // namespace gig::platform
