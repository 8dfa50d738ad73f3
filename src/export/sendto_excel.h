#pragma once

#include "export/sendto_base.h"

#include "platform/office/office_excel.h"

#include <array>

namespace gig::system {

// Writes the rows into a workbook cell by cell, the grid placed at a chosen start cell: column
// widths from the list, the header row shaded, group cells merged, the list's fonts and colours
// carried over through a palette. Texts a sheet would read as formulas are kept as text (a
// plain negative number stays a number), and so are dates unless date values were asked for.
// The workbook is saved as .xlsx, or its cells copied to the clipboard.
class SendToExcel : public SendToBase {
public:
    static constexpr int PaletteSize = 40;

    void init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options) override;
    void kill() override;
    void discard() override;
    void open() override;
    void createHeader() override;
    void writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                     bool header) override;
    void endHeaderRow() override;
    void setDetail() override;
    virtual void close();
    virtual void incrementColumn();
    virtual bool checkForFormula(const QString &text);
    virtual QString columnName(int column);
    virtual bool hasFormulaChars(const QString &text, int start);
    // The palette position holding the colour, 0 when none does.
    virtual int getPaletteColor(qint32 colour);
    virtual void addPaletteColor(qint32 colour);

    // The name a file is saved under: ".xls" becomes ".xlsx" (the format written), and a name
    // without that extension gets it. A workbook made from a template may be named ".xlsm", to
    // keep the template's macros.
    static QString workbookName(const QString &fileName, bool fromTemplate);

    platform::OfficeExcel excel;
    QString startColumn;  // letters of the start cell
    int startRow = 0;
    int rowNumber = 0;    // current row
    int columnNumber = 0; // current column (its letters through columnName)
    QString templateFile;
    double widthFactor = 0.25; // list width to sheet column width
    int numColors = 0;
    std::array<qint32, PaletteSize + 1> colorPalette{}; // [1..40]
    qint32 curColor = 0;
    int palettePos = 0;
    bool preserveData = false; // every cell written as typed, no text protection
    QString excelFileName;
    bool comObjectInitFailed = false;

private:
    void formatCell(int column, const platform::CellAddress &cell);
    int paletteFor(qint32 colour);
    int startColumnNumber() const;
    // Rows of the header and of the data, for their formatting and for copying.
    int m_headerFirstRow = 0, m_headerLastRow = 0, m_lastRow = 0;
    std::array<bool, MaxColumns + 2> m_dateColumn{}; // a column's picture is a date's
    bool m_checkFileName = false; // "/CheckFileName": stop to show the names of the file saved
};

} // namespace gig::system
