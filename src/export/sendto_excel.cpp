/*
 * Writes the rows into an Excel workbook through the `excel` object. init reads the header, start
 * column, start row and template from the options and starts Excel. open creates a workbook, or
 * opens the template. createHeader places an optional title, lets the base write the header grid
 * and formats the header and detail ranges. writeColumn writes each cell at columnNumber and
 * rowNumber and then moves right, while endHeaderRow and setDetail return to the start column.
 * close saves the workbook or copies it, and kill closes it and ends Excel. Colours are mapped to
 * workbook palette positions through colorPalette, numColors and palettePos.
 */
#include "export/sendto_excel.h"

#include "export/sendto_trace.h"

#include "platform/core/text.h"
#include "platform/errors/error_manager.h"

#include <QDir>
#include <QFileInfo>

namespace gig::system {

using platform::CellAddress;
using platform::clip;

namespace {

// A light grey as a colour reference (225 in each channel), used as the header background.
constexpr qint32 kHeaderGrey = 225 | (225 << 8) | (225 << 16);

// The distance between two colours, for a palette that is full.
int colourDistance(qint32 a, qint32 b)
{
    // This is the sum of squared channel differences; for example, 0x0000FF against 0x0000F0 gives
    // 15² = 225.
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        const int d = ((a >> shift) & 0xff) - ((b >> shift) & 0xff);
        sum += d * d;
    }
    return sum;
}

} // namespace

void SendToExcel::init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options)
{
    SendToBase::init(rows, list, options);
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.Init"));
    // With /CheckFileName, close stops the program with file-name diagnostics.
    m_checkFileName = sendToSwitch(QStringLiteral("/CheckFileName"));
    // A column counts as a date column when its picture contains "@d" in any case, for example
    // "@D6".
    for (int column = 1; column <= MaxColumns; ++column)
        m_dateColumn[std::size_t(column)] = clm[column].picture.contains(u"@d", Qt::CaseInsensitive);
    if (options)
        header = options->header;
    // The start column keeps at most two characters, trimmed and upper-cased, so "ab" becomes
    // "AB". A number is turned into a name by excel.columnName, and any character outside A–Z
    // resets the column to "A" with a message.
    startColumn = platform::upper(clip(options ? platform::fitToWidth(options->startColumn, 2) : QString()));
    if (platform::isNumeric(startColumn)) {
        startColumn = excel.columnName(startColumn.toInt());
    } else {
        for (const QChar c : startColumn) {
            if (c < u'A' || c > u'Z') {
                showError(QStringLiteral("The provided Start Column (%1) was invalid and has been reset to column A.")
                              .arg(clip(options->startColumn)));
                startColumn = QStringLiteral("A");
                break;
            }
        }
    }
    // Without options the start row is 0, which createHeader raises to 1.
    startRow = options ? options->startRow : 0;
    templateFile = options ? options->templateFile : QString();
    previewProgram.clear();
    // Any answer other than 1 marks the start as failed and returns before the palette is set up.
    // open, close, addPaletteColor, kill and discard all check that flag.
    if (excel.init() != 1) {
        comObjectInitFailed = true;
        showError(QStringLiteral("Unable to Open Excel.|%1").arg(excel.errorText()));
        return;
    }
    // Converts list width units into sheet column widths: a width of 80 becomes 20.
    widthFactor = 0.25;
    // The palette starts with a single entry, black at position 1, and addPaletteColor fills
    // positions 2 and up.
    numColors = 1;
    palettePos = 1;
    colorPalette.fill(-1);
    colorPalette[1] = 0; // black, as the workbook's first entry starts
    curColor = 0;
}

void SendToExcel::open()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.Open"));
    if (comObjectInitFailed)
        return;
    // The copy flag is set before the workbook is created or opened.
    excel.setKeepForCopy(writeToClipboard);
    const int answer = clip(templateFile).isEmpty() ? excel.newWorkbook() : excel.openWorkbook(clip(templateFile));
    // opened is what SendToBase::hasOutput reads; if it stays false, the header, detail and close
    // steps do nothing.
    if (answer == 1) {
        opened = true;
        return;
    }
    if (clip(templateFile).isEmpty())
        showError(QStringLiteral("Unable to create file (%1).|%2").arg(clip(fileName), excel.errorText()));
    else
        showError(QStringLiteral("Unable to open the template (%1).|%2|Choose another template in the Send To window, "
                                 "or clear its Template box.")
                      .arg(clip(templateFile), excel.errorText()));
}

int SendToExcel::startColumnNumber() const
{
    // This is at least 1 even when columnNumber gives 0 or less.
    return std::max(1, platform::columnNumber(startColumn));
}

void SendToExcel::createHeader()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.CreateHeader"));
    if (startRow <= 0)
        startRow = 1;
    if (clip(startColumn).isEmpty())
        startColumn = QStringLiteral("A");
    // The position is set even when nothing is open, so the rows and columns stay consistent.
    rowNumber = startRow;
    columnNumber = startColumnNumber();
    if (!opened)
        return;
    if (!clip(header).isEmpty()) {
        excel.writeToCell(CellAddress{columnNumber, rowNumber}, clip(header));
        // For example, with a start row of 1 the title goes in row 1 and the header grid starts in
        // row 3.
        rowNumber += 2; // an empty row below the title
    }
    m_headerFirstRow = rowNumber;
    if (!noColumnHeadings)
        SendToBase::createHeader();
    // With noColumnHeadings this comes out one less than m_headerFirstRow, which skips the header
    // formatting below.
    m_headerLastRow = rowNumber - 1;
    m_lastRow = m_headerFirstRow + int(noOfRows()) - 1;

    // The ranges run from the start column over the list's columns. The header rows are the
    // ones the header grid wrote (a group heading row and the column headings below it).
    const QString first = excel.columnName(startColumnNumber());
    // The range is capped at column 702.
    const QString last = excel.columnName(std::min(startColumnNumber() + noOfColumns - 1, 702));
    // After this call palettePos points at the grey's entry, either newly added or, in a full
    // palette, the nearest colour; the header background uses it.
    addPaletteColor(kHeaderGrey);
    if (m_headerLastRow >= m_headerFirstRow) {
        const QString from = first + QString::number(m_headerFirstRow);
        const QString to = last + QString::number(m_headerLastRow);
        excel.setCellBackgroundColor(from, to, palettePos);
        excel.setCellFontColor(from, to, 1);
    }
    const QString from = first + QString::number(m_headerLastRow + 1);
    // The detail range covers at least one row, even when there are no records.
    const QString to = last + QString::number(std::max(m_lastRow, m_headerLastRow + 1));
    if (!clip(listFontName).isEmpty())
        excel.setCellFontName(from, to, clip(listFontName));
    if (listFontSize != 0)
        excel.setCellFontSize(from, to, listFontSize);
    if (fontColorFg != -1)
        excel.setCellFontColorValue(from, to, fontColorFg);
    if (listFontStyle != 0 && !getFontStyle(listFontStyle).isEmpty())
        excel.setCellFontStyle(from, to, getFontStyle(listFontStyle));
}

// Header cells also set the sheet column width from the list, as width × widthFactor. Examples
// with no preserve flags: "=1+2" is written as "'=1+2" and so stays text; "-5" is written as
// typed; "'abc" becomes "''abc".
void SendToExcel::writeColumn(const QString &text, const QString &, bool blank, int column, int span, bool header)
{
    const CellAddress cell{columnNumber, rowNumber};
    const QString value = clip(text);
    if (!blank && !value.isEmpty()) {
        const bool realColumn = column >= 1 && column <= MaxColumns;
        if (header && realColumn)
            excel.setColumnWidth(excel.columnName(columnNumber), clm[column].width * widthFactor);
        // Dates stay text unless date values were asked for, whatever their look. A text that
        // begins with an apostrophe keeps it: typed as it is, the sheet would take it away.
        const bool isDate = realColumn && m_dateColumn[std::size_t(column)];
        const bool asTyped = !(realColumn && clm[column].forceText) && !value.startsWith(u'\'')
                             && (preserveData || (isDate ? preserveDateData : !checkForFormula(value)));
        excel.writeToCell(cell, asTyped ? value : u'\'' + value);
    }
    // Only detail cells get per-cell formatting; header cells keep the grey set in createHeader.
    if (!header)
        formatCell(column, cell);
    if (span < 2) {
        incrementColumn();
        return;
    }
    // For example, span 3 at column 5 merges columns 5 to 7, and the next cell goes in column 8.
    columnNumber += span - 1;
    excel.mergeCells(cell.name(), CellAddress{columnNumber, rowNumber}.name());
    incrementColumn();
}

void SendToExcel::formatCell(int column, const CellAddress &cell)
{
    // Fillers with column 0 get no formatting.
    if (column < 1 || column > MaxColumns)
        return;
    // Most cells look as the list does: their name is spelt only for a cell that differs.
    const auto at = [&cell] { return cell.name(); };
    // Each attribute is set only where it differs from the list-wide value. A font colour of black
    // (0) or none (-1) is skipped, as is a background equal to the list's background.
    const QString name = fontName(column);
    if (!name.isEmpty() && name != listFontName && clip(name) != clip(listFontName))
        excel.setCellFontName(at(), {}, clip(name));
    if (const int size = fontSize(column); size != listFontSize)
        excel.setCellFontSize(at(), {}, size);
    if (const int style = fontStyle(column); style != listFontStyle)
        excel.setCellFontStyle(at(), {}, getFontStyle(style));
    if (const qint32 colour = fontColor(column); colour != -1 && colour != 0)
        excel.setCellFontColor(at(), {}, paletteFor(colour));
    if (const qint32 colour = fontBackGroundColor(column); colour != -1 && colour != fontColorBg)
        excel.setCellBackgroundColor(at(), {}, paletteFor(colour));
}

// Returns the palette position of the colour, found by getPaletteColor or added by
// addPaletteColor; both leave palettePos set.
int SendToExcel::paletteFor(qint32 colour)
{
    if (getPaletteColor(colour) == 0)
        addPaletteColor(colour);
    return palettePos;
}

void SendToExcel::incrementColumn()
{
    ++columnNumber;
}

QString SendToExcel::columnName(int column)
{
    return excel.columnName(column);
}

// start is 1-based: 1 scans the whole text and 2 skips the first character.
bool SendToExcel::hasFormulaChars(const QString &text, int start)
{
    for (qsizetype i = std::max(0, start - 1); i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'+':
        case u'-':
        case u'/':
        case u'*':
        case u'^':
        case u'=': return true;
        default: break;
        }
    }
    return false;
}

bool SendToExcel::checkForFormula(const QString &text)
{
    // Only leading spaces are skipped, not other blanks. A leading '-' alone, as in "-5", does not
    // make a formula.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    const QString trimmed = lead == 0 ? text : text.mid(lead);
    if (!hasFormulaChars(trimmed, 1))
        return false;
    if (trimmed.startsWith(u'-'))
        return hasFormulaChars(trimmed, 2);
    return true;
}

int SendToExcel::getPaletteColor(qint32 colour)
{
    // Only positions up to numColors are compared. When nothing matches the result is 0, and
    // palettePos and curColor are left unchanged.
    for (int position = 1; position <= PaletteSize; ++position) {
        if (position <= numColors && colorPalette[position] == colour) {
            curColor = colour;
            palettePos = position;
            return position;
        }
    }
    return 0;
}

void SendToExcel::addPaletteColor(qint32 colour)
{
    // Entries are added without checking for duplicates; paletteFor does that check.
    if (comObjectInitFailed)
        return;
    curColor = colour;
    // A full palette adds nothing to the workbook and picks the nearest colour it holds; on a tie
    // the lower position wins.
    if (numColors >= PaletteSize) {
        // A full palette lends the nearest colour it holds.
        palettePos = 1;
        for (int position = 2; position <= PaletteSize; ++position)
            if (colourDistance(colorPalette[position], colour) < colourDistance(colorPalette[palettePos], colour))
                palettePos = position;
        return;
    }
    ++numColors;
    colorPalette[numColors] = colour;
    palettePos = numColors;
    excel.setPaletteColor(numColors, colour);
}

// Examples: "out.xls" becomes "out.xlsx", "out." becomes "out.xlsx", and "out" becomes "out.xlsx".
// ".xlsm" is kept only when the workbook came from a template.
QString SendToExcel::workbookName(const QString &fileName, bool fromTemplate)
{
    QString name = clip(fileName);
    if (name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)
        || (fromTemplate && name.endsWith(QStringLiteral(".xlsm"), Qt::CaseInsensitive)))
        return name;
    if (name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return name + u'x';
    while (name.endsWith(u'.'))
        name.chop(1);
    return name + QStringLiteral(".xlsx");
}

void SendToExcel::close()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.Close"));
    if (comObjectInitFailed || !opened)
        return;
    if (writeToClipboard) {
        // For the clipboard, the copy runs from the start cell to the last column and the last
        // row, at least the start row.
        excel.copy(CellAddress{startColumnNumber(), startRow}.name(),
                   CellAddress{std::min(startColumnNumber() + noOfColumns - 1, 702), std::max(m_lastRow, startRow)}.name());
    } else {
        int answer = 0;
        QString name;
        // Saving under the template's own name saves it in place. Any other name goes through
        // workbookName, and a name without a slash is placed in the current directory.
        if (clip(fileName) == clip(templateFile)) {
            name = clip(templateFile);
            answer = excel.save();
        } else {
            name = workbookName(fileName, !clip(templateFile).isEmpty());
            if (!name.contains(u'/') && !name.contains(u'\\'))
                name = QDir::current().filePath(name);
            answer = excel.saveAs(name);
        }
        if (answer != 1)
            showWriteError(QStringLiteral("Unable to create file (%1).|%2").arg(name, excel.errorText()));
        const QString asked = clip(fileName);
        excelFileName = excel.getFileName();
        // fileName takes the name Excel reports, when Excel reports one.
        if (!excelFileName.isEmpty())
            fileName = excelFileName;
        if (debugOutput)
            trace(QStringLiteral("SendToExcel.Close: %1 written as %2").arg(name, excelFileName));
        if (m_checkFileName)
            platform::appErrors().stop(QStringLiteral("Excel: FN: %1\nEFN: %2\nFName: %3\nofficeVersion %4")
                                           .arg(asked, excelFileName, name)
                                           .arg(excel.getOfficeVersion()));
    }
    // The workbook is closed, and opened cleared, on both paths, so a second close returns early.
    excel.closeWorkbook();
    opened = false;
    if (m_checkFileName && !writeToClipboard)
        platform::appErrors().stop(QStringLiteral("Check if the %1 is there").arg(clip(fileName)));
}

void SendToExcel::endHeaderRow()
{
    ++rowNumber;
    // Moves to the next row and back to the start column.
    columnNumber = startColumnNumber();
}

void SendToExcel::setDetail()
{
    if (!opened)
        return;
    // Each record starts again at the start column.
    columnNumber = startColumnNumber();
    SendToBase::setDetail();
}

void SendToExcel::kill()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.Kill"));
    // close saves or copies the workbook before Excel is ended.
    close();
    if (!comObjectInitFailed)
        excel.kill();
    SendToBase::kill();
}

void SendToExcel::discard()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToExcel.Discard"));
    // Closed unsaved: nothing reaches a file or the clipboard.
    if (!comObjectInitFailed)
        excel.kill();
    opened = false;
    SendToBase::discard();
}

} // namespace gig::system
