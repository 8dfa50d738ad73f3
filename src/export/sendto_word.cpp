/*
 * Builds a document through the OfficeWord wrapper. init starts the wrapper, open creates a blank
 * document in the list's font, createHeader writes the title and inserts one table sized to the
 * row count, and writeColumn fills cells while moving a column cursor that endHeaderRow and
 * setDetail reset. close saves the document or copies it, then closes it. The comObjectInitFailed
 * and opened flags gate each later step, so a failed init or open turns the rest into no-ops.
 */
#include "export/sendto_word.h"

#include "platform/core/text.h"

#include <QDir>

#include <climits>

namespace gig::system {

using platform::clip;
using platform::OfficeWord;

namespace {

// 192 in each of the three low bytes, passed through colorEquate to shade header cells.
constexpr qint32 kSilver = 192 | (192 << 8) | (192 << 16);
constexpr qint32 kWhite = 0xFFFFFF;

} // namespace

void SendToWord::init(SendToRows &rows, const ListBoxProperties &list, const SendToOptions *options)
{
    SendToBase::init(rows, list, options);
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.Init"));
    previewProgram.clear();
    // Any result but 1 counts as failure; the flag makes open, createHeader and close return early
    // and keeps kill and discard from calling word.kill.
    if (word.init() != 1) {
        comObjectInitFailed = true;
        showError(QStringLiteral("Unable to Open Word."));
    }
}

void SendToWord::open()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.Open"));
    if (comObjectInitFailed)
        return;
    // On failure opened stays false, so createHeader, setDetail and close do nothing.
    if (word.newDoc() != 1) {
        showError(QStringLiteral("Unable to create file (%1).").arg(clip(fileName)));
        return;
    }
    opened = true;
    word.setSelection();
    word.setFontName(clip(listFontName));
    word.setFontSize(listFontSize);
    word.setFontColor(fontColorFg);
    word.setBackground(kWhite);
    word.setSelection();
}

// The list's widths scaled to the page's usable width, never widened. The real ratio is kept
// (not its whole part): a list only a little wider than the page would otherwise get columns
// of no width at all.
double SendToWord::measureWidthFactor() const
{
    const double usable = word.getInfo(OfficeWord::PageWidth) - word.getInfo(OfficeWord::LeftMargin)
                          - word.getInfo(OfficeWord::RightMargin);
    return totalWidth > 0 ? usable / totalWidth : 1.0;
}

void SendToWord::createHeader()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.CreateHeader"));
    if (comObjectInitFailed || !opened)
        return;
    word.setFontSize(14);
    word.alignCenter();
    word.insertText(clip(header) + QStringLiteral("\r\n\r\n"));
    word.setFontSize(listFontSize);
    // The row count is clamped to INT_MAX because insertTable takes an int; the cursor then starts
    // at cell (1,1).
    tableNumber = word.insertTable(noOfColumns, int(std::min<qint64>(noOfRows(), INT_MAX)));
    rowNumber = 1;
    columnNumber = 1;
    widthFactor = measureWidthFactor();
    // Below 0.9 the list is more than about 11% wider than the page, so the page turns landscape
    // and the factor is measured again; for example, usable 450 over total 600 gives 0.75.
    if (widthFactor < 0.9) {
        word.update(OfficeWord::Orientation, 1);
        widthFactor = measureWidthFactor();
    }
    widthFactor = std::min(widthFactor, 1.0);
    if (!noColumnHeadings)
        SendToBase::createHeader();
}

void SendToWord::writeColumn(const QString &text, const QString &alignment, bool blank, int column, int span,
                             bool header)
{
    // Only columns 1..MaxColumns index clm; other numbers skip width and alignment.
    const bool realColumn = column >= 1 && column <= MaxColumns;
    // Empty text leaves the cell unwritten but still shaded and stepped over; widths come only
    // from header cells.
    if (!blank && !clip(text).isEmpty()) {
        word.tableWriteToCell(clip(text), tableNumber, columnNumber, rowNumber);
        if (header && realColumn)
            word.tableSetColumnWidth(tableNumber, columnNumber, int(clm[column].width * widthFactor));
    }
    if (header) {
        word.tableSetCellBackgroundColor(tableNumber, columnNumber, rowNumber, colorEquate(kSilver));
    } else {
        // -1 means the column has no colour of its own; a colour equal to the list's default needs
        // no call.
        if (const qint32 colour = fontColor(column); colour != -1 && colour != fontColorFg)
            word.tableSetCellFontColor(tableNumber, columnNumber, rowNumber, colour);
        if (const qint32 colour = fontBackGroundColor(column); colour != -1 && colour != fontColorBg)
            word.tableSetCellBackgroundColor(tableNumber, columnNumber, rowNumber, colour);
    }
    // Merged cells become one table column, so the cursor moves by one; if the selection fails the
    // cells stay separate and the cursor skips them all, e.g. span 3 at column 2 moves to 5.
    if (span < 2) {
        ++columnNumber;
    } else if (word.setSelection2(tableNumber, columnNumber, rowNumber)) {
        word.moveRight(span - 1);
        word.tableMergeSelectedCells();
        ++columnNumber;
    } else {
        columnNumber += span;
    }
    if (realColumn) {
        const QString how = clip(alignment).toLower();
        // After the step, columnNumber-1 is the cell just written (or merged); unknown alignment
        // text leaves its default.
        const int written = columnNumber - 1;
        if (how == u"right" || how == u"decimal")
            word.tableSetCellAlign(tableNumber, written, rowNumber, OfficeWord::Align::Right);
        else if (how == u"center")
            word.tableSetCellAlign(tableNumber, written, rowNumber, OfficeWord::Align::Center);
        else if (how == u"left")
            word.tableSetCellAlign(tableNumber, written, rowNumber, OfficeWord::Align::Left);
    }
}

void SendToWord::endHeaderRow()
{
    ++rowNumber;
    columnNumber = 1;
}

void SendToWord::setDetail()
{
    if (!opened)
        return;
    columnNumber = 1;
    SendToBase::setDetail();
}

void SendToWord::close()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.Close"));
    if (comObjectInitFailed || !opened)
        return;
    if (writeToClipboard) {
        word.setSelection();
        word.copy();
    } else {
        // An existing file is replaced by the whole new one only, never removed first.
        QString name = clip(fileName);
        // A name with no folder separator is made absolute against the current directory.
        if (!name.contains(u'/') && !name.contains(u'\\'))
            name = QDir::current().filePath(name);
        if (word.saveAs(name) != 1)
            showWriteError(QStringLiteral("Unable to create file (%1).|%2").arg(name, word.errorText()));
        // The name Word reports after saving, when not empty, replaces fileName.
        wordFileName = word.getFileName();
        if (!wordFileName.isEmpty())
            fileName = wordFileName;
    }
    word.closeDoc();
    opened = false;
}

void SendToWord::kill()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.Kill"));
    // Saves or copies any open document before the application is shut down.
    close();
    if (!comObjectInitFailed)
        word.kill();
    SendToBase::kill();
}

void SendToWord::discard()
{
    if (traceProcedures())
        trace(QStringLiteral("SendToWord.Discard"));
    // Closed unsaved: nothing reaches a file or the clipboard.
    if (!comObjectInitFailed)
        word.kill();
    opened = false;
    SendToBase::discard();
}

} // namespace gig::system
